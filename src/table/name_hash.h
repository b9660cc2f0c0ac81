// The hash of a register name in the index of the user registers.  It is
// made eight bytes a step, and a reader that copies a name character by
// character anyway makes it on the way, from registers rather than from the
// bytes it has just stored.
#ifndef SFRTAB_TABLE_NAME_HASH_H
#define SFRTAB_TABLE_NAME_HASH_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// The name's bytes form little-endian words of eight, the last one filled up
// with zeros; each word is mixed into the state, the length at the end.
class NameHash {
 public:
  void add(unsigned char c) {
    word_ |= std::uint64_t{c} << (8 * (length_ % 8));
    if (++length_ % 8 == 0) {
      state_ = mix(state_, word_);
      word_ = 0;
    }
  }

  // Eight characters at once, after a multiple of eight.
  void add_word(const char* eight) {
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

 private:
  static constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ull;
  static std::uint64_t mix(std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * MULTIPLIER;
    return h ^ (h >> 32);
  }

  std::uint64_t state_ = MULTIPLIER;
  std::uint64_t word_ = 0;
  std::size_t length_ = 0;
};

#endif
