// The two hashes of a register name: the one of the name index, made eight
// bytes a step from a seed, and the bucket hash of the register data file
// (regfile/format.h).  A reader that copies a name character by character
// anyway makes both on the way, from registers rather than from the bytes it
// has just stored.
#ifndef SFRTAB_TABLE_NAME_HASH_H
#define SFRTAB_TABLE_NAME_HASH_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "regfile/format.h"

// The name's bytes form little-endian words of eight, the last one filled up
// with zeros; each word is mixed into the state, the length at the end.  The
// state starts from a seed that the index picks at start-up, so that names
// made to fall into one run of slots of one run fall apart in any other.
class NameHash {
 public:
  explicit NameHash(std::uint64_t seed) : state_(MULTIPLIER ^ seed) {}

  void add(unsigned char c) {
    bucket_hash_ = bucket_hash_step(bucket_hash_, static_cast<char>(c));
    word_ |= std::uint64_t{c} << (8 * (length_ % 8));
    if (++length_ % 8 == 0) {
      state_ = mix(state_, word_);
      word_ = 0;
    }
  }

  // Eight characters at once, after a multiple of eight.
  void add_word(const char* eight) {
    for (int i = 0; i < 8; ++i)
      bucket_hash_ = bucket_hash_step(bucket_hash_, eight[i]);
    std::uint64_t word;
    std::memcpy(&word, eight, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
      word = __builtin_bswap64(word);
    state_ = mix(state_, word);
    length_ += 8;
  }

  // Never 0, which marks an empty slot of the index.
  std::uint32_t finish() const {
    std::uint64_t h = state_;
    if (length_ % 8 != 0) h = mix(h, word_);
    h = mix(h, length_);
    // The index takes the low bits: fold the high ones in.
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    std::uint32_t folded = static_cast<std::uint32_t>(h);
    return folded ? folded : 1;
  }

  std::size_t length() const { return length_; }

  // The file's bucket of the characters added.
  std::size_t bucket() const { return bucket_of_hash(bucket_hash_); }

 private:
  static constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ull;
  static std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * MULTIPLIER;
    return h ^ (h >> 32);
  }

  std::uint64_t state_;
  std::uint64_t word_ = 0;
  std::size_t length_ = 0;
  std::uint16_t bucket_hash_ = 0;
};

#endif
