// An index of names by hash: open addressing with linear probing over a
// power-of-two table, which doubles before it is three quarters full.  The
// index keeps numbers, not names; the caller says which number stands for a
// name.  sfrtab keeps its user registers in one beside their hash chains,
// which fix the file order but are few: with a million registers a walk of
// one chain would dominate every lookup.  sfrimport keeps its registers in
// one.
//
// A slot keeps the hash of its name beside the number, 0 marking an empty
// slot, and a probe asks about a number only when the hashes agree.  So a
// lookup of an unknown name reads nothing but the slots, and doubling the
// table never reads a name again.  With millions of names each of those
// scattered reads costs about as much as all the other work on a line, and
// every byte of the table is memory the system must clear first, so a slot
// is 8 bytes.
//
// The hashes come from NameHash with the index's seed, picked at start-up:
// names cannot be made in advance to fill one run of slots.
#ifndef SFRTAB_TABLE_NAME_INDEX_H
#define SFRTAB_TABLE_NAME_INDEX_H

#include <cstddef>
#include <cstdint>

#include "name_hash.h"

// A seed that differs from run to run.
std::uint64_t start_up_seed();

class NameIndex {
 public:
  NameIndex() : NameIndex(start_up_seed()) {}
  explicit NameIndex(std::uint64_t seed) : seed_(seed) {}
  NameIndex(const NameIndex&) = delete;
  NameIndex& operator=(const NameIndex&) = delete;
  NameIndex(NameIndex&& other) noexcept;
  NameIndex& operator=(NameIndex&& other) noexcept;
  ~NameIndex();

  static constexpr std::uint32_t NO_ENTRY = UINT32_MAX;

  // A hash to add a name's characters to, one by one.
  NameHash new_hash() const { return NameHash(seed_); }
  // The hash of length characters at text.
  std::uint32_t hash_of(const char* text, std::size_t length) const;

  // Asks for the slot where a probe for hash starts, without waiting for it,
  // so that lookups of names known in advance need not queue for memory.
  void prefetch(std::uint32_t hash) const {
    if (slots_) __builtin_prefetch(&slots_[hash & (slot_count_ - 1)]);
  }

  // What a find learnt: the number found, or NO_ENTRY and the empty slot
  // where a probe for the hash stops.  An insert of the same hash right
  // after it goes there without another probe; once anything has changed in
  // the index the place no longer counts.
  struct Place {
    std::uint32_t number = NO_ENTRY;
    std::uint32_t hash = 0;
    std::size_t slot = 0;
    std::uint64_t changes = UINT64_MAX;  // the index's changes_ then
  };

  // The first number entered under hash for which is_name(number) holds, or
  // NO_ENTRY, in the place answered.
  template <typename IsName>
  Place find(std::uint32_t hash, IsName&& is_name) const {
    if (!slots_) return {};
    std::size_t at = probe(hash, is_name);
    if (slots_[at].hash) return {slots_[at].number, hash, at, changes_};
    return {NO_ENTRY, hash, at, changes_};
  }

  // Enters number under hash unless a number for which is_name holds is
  // there already, so that the index keeps answering with the first; answers
  // whether it entered it.  found, when it is what a find of hash answered
  // and nothing has changed since, saves the probe.  Throws std::bad_alloc when
  // the index must grow and cannot.
  template <typename IsName>
  bool insert(std::uint32_t hash, std::uint32_t number, IsName&& is_name) {
    return insert(hash, number, is_name, Place());
  }
  template <typename IsName>
  bool insert(std::uint32_t hash, std::uint32_t number, IsName&& is_name,
              const Place& found) {
    if ((used_ + 1) * 4 > slot_count_ * 3) grow();
    // Even for another name of the same hash the slot found is right: it is
    // the first empty one where a probe for the hash stops, and a slot of the
    // same name before it would have answered the find.
    bool still_true = found.changes == changes_ && found.hash == hash &&
                      found.number == NO_ENTRY;
    std::size_t at = still_true ? found.slot : probe(hash, is_name);
    if (slots_[at].hash) return false;
    slots_[at] = {hash, number};
    ++used_;
    ++changes_;
    return true;
  }

  // When the index next grows, it grows at once to hold count entries more
  // than it holds then (or more, as it would anyway).
  void expect(std::size_t count) { expected_ = count; }

  std::size_t size() const { return used_; }
  std::size_t capacity() const { return slot_count_; }  // slots, used or not

 private:
  struct Slot {
    std::uint32_t hash;
    std::uint32_t number;
  };
  // The place of the slot that holds the name, or else of the empty slot
  // where it belongs.
  template <typename IsName>
  std::size_t probe(std::uint32_t hash, IsName& is_name) const {
    std::size_t mask = slot_count_ - 1;
    std::size_t i = hash & mask;
    while (slots_[i].hash && (slots_[i].hash != hash || !is_name(slots_[i].number)))
      i = (i + 1) & mask;
    return i;
  }
  void grow();
  void place(const Slot& moved);

  std::uint64_t seed_;
  Slot* slots_ = nullptr;
  std::size_t slot_count_ = 0;
  std::size_t used_ = 0;
  std::size_t expected_ = 0;
  std::uint64_t changes_ = 0;  // counts every change of the slots
};

#endif
