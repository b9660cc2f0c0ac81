#include "name_index.h"

#include <sys/random.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>
#include <utility>

#include "table_memory.h"

namespace {

// 2 KiB, within one page.  It holds 192 names, three quarters of it; the
// 193rd doubles it.
constexpr std::size_t FIRST_SLOT_COUNT = 256;

// A guess is only believed up to what 32-bit numbers can name.
constexpr std::size_t LARGEST_EXPECTED = std::size_t{1} << 31;

}  // namespace

std::uint64_t start_up_seed() {
  std::uint64_t seed = 0;
  if (getrandom(&seed, sizeof seed, GRND_NONBLOCK) == sizeof seed) return seed;
  // No entropy yet, so early in a boot: the clock differs from run to run.
  auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  return static_cast<std::uint64_t>(now) * 0x9E3779B97F4A7C15ull;
}

NameIndex::NameIndex(NameIndex&& other) noexcept
    : seed_(other.seed_),
      slots_(std::exchange(other.slots_, nullptr)),
      slot_count_(std::exchange(other.slot_count_, 0)),
      used_(std::exchange(other.used_, 0)),
      expected_(other.expected_),
      changes_(++other.changes_) {}  // places found in other count no more

NameIndex& NameIndex::operator=(NameIndex&& other) noexcept {
  std::swap(seed_, other.seed_);
  std::swap(slots_, other.slots_);
  std::swap(slot_count_, other.slot_count_);
  std::swap(used_, other.used_);
  std::swap(expected_, other.expected_);
  ++changes_;
  ++other.changes_;
  return *this;
}

NameIndex::~NameIndex() { release_table_memory(slots_); }

std::uint32_t NameIndex::hash_of(const char* text, std::size_t length) const {
  NameHash hash = new_hash();
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) hash.add_word(text + i);
  for (; i < length; ++i) hash.add(static_cast<unsigned char>(text[i]));
  return hash.finish();
}

void NameIndex::place(const Slot& moved) {
  std::size_t mask = slot_count_ - 1;
  std::size_t i = moved.hash & mask;
  while (slots_[i].hash) i = (i + 1) & mask;
  slots_[i] = moved;
}

void NameIndex::grow() {
  std::size_t count = slots_ ? slot_count_ * 2 : FIRST_SLOT_COUNT;
  std::size_t wanted = used_ + std::min(expected_, LARGEST_EXPECTED);
  while (wanted * 4 > count * 3) count *= 2;
  void* memory = allocate_table_memory(count * sizeof(Slot));
  if (!memory) throw std::bad_alloc();
  std::memset(memory, 0, count * sizeof(Slot));  // every slot empty
  Slot* old = std::exchange(slots_, static_cast<Slot*>(memory));
  std::size_t old_count = std::exchange(slot_count_, count);
  for (std::size_t i = 0; i < old_count; ++i)
    if (old[i].hash) place(old[i]);
  release_table_memory(old);
  ++changes_;
}
