// The first number entered under each 64-bit key, in rounds that each start
// empty.  The sibling rule makes several keys of every name at an address,
// millions in all: a node for each in a standard map cost more than every
// other rule together.  Here a slot is 16 bytes in one array kept from
// round to round, and a slot is empty when it was last filled in an earlier
// round, so that starting a round clears nothing.
//
// A slot's place comes from the key mixed with a seed picked at start-up:
// keys cannot be made in advance to fill one run of slots.
#ifndef SFRTAB_SLIPS_FIRST_BY_KEY_H
#define SFRTAB_SLIPS_FIRST_BY_KEY_H

#include <cstddef>
#include <cstdint>
#include <vector>

class FirstByKey {
 public:
  explicit FirstByKey(std::uint64_t seed) : seed_(seed) {}

  static constexpr std::uint32_t NONE = UINT32_MAX;

  // Starts a round with room for count keys.
  void start_round(std::size_t count);

  // Asks for the slot where a probe for key starts, without waiting for it.
  // Inlined by force: g++ 12 takes a call whose only effect is a prefetch
  // for one without effects, and drops it.
  [[gnu::always_inline]] void prefetch(std::uint64_t key) const {
    __builtin_prefetch(&slots_[place_of(key)]);
  }

  // The number entered first under key in this round; or, when key is new
  // to the round, enters number under it and answers NONE.
  std::uint32_t first_or_enter(std::uint64_t key, std::uint32_t number) {
    for (std::size_t i = place_of(key);; i = (i + 1) & mask_) {
      Slot& slot = slots_[i];
      if (slot.round != round_) {
        slot = {key, number, round_};
        return NONE;
      }
      if (slot.key == key) return slot.number;
    }
  }

 private:
  struct Slot {
    std::uint64_t key;
    std::uint32_t number;
    std::uint32_t round;  // 0 for a slot never filled
  };

  std::size_t place_of(std::uint64_t key) const {
    std::uint64_t mixed = key ^ seed_;
    mixed = (mixed ^ (mixed >> 33)) * 0xFF51AFD7ED558CCDull;
    mixed = (mixed ^ (mixed >> 33)) * 0xC4CEB9FE1A85EC53ull;
    return static_cast<std::size_t>(mixed ^ (mixed >> 33)) & mask_;
  }

  std::uint64_t seed_;
  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
  std::uint32_t round_ = 0;
};

#endif
