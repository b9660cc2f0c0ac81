#include "name_index.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "report/diagnostics.h"
#include "name_hash.h"
#include "node_numbers.h"

namespace {

// Open addressing with linear probing over a power-of-two table.  The table
// doubles before it is three quarters full.
//
// A slot keeps the hash of its name beside the node, 0 marking an empty
// slot, and a probe follows a node only when the hashes agree.  So a lookup
// of an unknown name (every line of the first pass) reads nothing but the
// slots, and doubling the table never reads a name again.  With millions of
// registers each of those scattered reads costs about as much as all the
// other work on a definition line, and every byte of the table is memory the
// system must clear first, so a slot is 8 bytes: the node is named by a
// 32-bit number (node_numbers.h).
struct Slot {
  std::uint32_t hash;
  std::uint32_t node;
};

// The empty slot where the last unsuccessful find ended, while nothing has
// been entered since: a definition of that name, which follows its lookup at
// once, goes there without another probe.
struct Miss {
  std::uint32_t hash = 0;
  std::size_t slot = 0;
  std::uint64_t entries = UINT64_MAX;  // the value of entries then
};

Miss last_miss;
std::uint64_t entries = 0;  // counts every change of the table

Slot* slots = nullptr;
std::size_t slot_count = 0;
std::size_t used = 0;
std::size_t expected = 0;  // entries more, as last told

// 3 KiB, within one page.  It holds 192 names, three quarters of it; the
// 193rd user register doubles it.
constexpr std::size_t FIRST_SLOT_COUNT = 256;
// Smaller tables are left to small pages.
constexpr std::size_t HUGE_PAGE_BYTES = std::size_t{2} << 20;

// The table is zero-filled (every slot empty) and, where the system has
// them, in huge pages: every probe lands on another page, and on small pages
// a probe of a large table waits for a page-table walk on top of the read
// itself.  It comes from the heap, aligned for huge pages, so that memory
// checkers watch it like any other allocation.
Slot* allocate_slots(std::size_t count) {
  std::size_t bytes = count * sizeof(Slot);
  bool huge = bytes >= HUGE_PAGE_BYTES;
  void* memory = nullptr;
  if (posix_memalign(&memory, huge ? HUGE_PAGE_BYTES : 64, bytes) != 0)
    report_fatal("out of memory");
#ifdef MADV_HUGEPAGE
  if (huge)
    madvise(memory, bytes & ~(HUGE_PAGE_BYTES - 1), MADV_HUGEPAGE);  // advice only
#endif
  std::memset(memory, 0, bytes);
  return static_cast<Slot*>(memory);
}

// The place of the slot that holds name, or else of the empty slot where it
// belongs.
std::size_t probe(const char* name, std::uint32_t hash) {
  std::size_t mask = slot_count - 1;
  std::size_t i = hash & mask;
  while (slots[i].hash &&
         (slots[i].hash != hash ||
          std::strcmp(numbered_node(slots[i].node)->record->name, name) != 0))
    i = (i + 1) & mask;
  return i;
}

void place(const Slot& moved) {
  std::size_t mask = slot_count - 1;
  std::size_t i = moved.hash & mask;
  while (slots[i].hash) i = (i + 1) & mask;
  slots[i] = moved;
}

// A guess is only believed up to what 32-bit node numbers can name.
constexpr std::size_t LARGEST_EXPECTED = std::size_t{1} << 31;

void grow() {
  Slot* old = slots;
  std::size_t old_count = slot_count;
  slot_count = old ? old_count * 2 : FIRST_SLOT_COUNT;
  std::size_t wanted = used + std::min(expected, LARGEST_EXPECTED);
  while (wanted * 4 > slot_count * 3) slot_count *= 2;
  slots = allocate_slots(slot_count);
  for (std::size_t i = 0; i < old_count; ++i)
    if (old[i].hash) place(old[i]);
  std::free(old);
}

}  // namespace

void index_prefetch(std::uint32_t hash) {
  if (slots) __builtin_prefetch(&slots[hash & (slot_count - 1)]);
}

ChainNode* index_find(const char* name, std::uint32_t hash) {
  if (!slots) return nullptr;
  std::size_t at = probe(name, hash);
  if (slots[at].hash) return numbered_node(slots[at].node);
  last_miss = {hash, at, entries};
  return nullptr;
}

void index_insert(std::uint32_t number, std::uint32_t hash) {
  if ((used + 1) * 4 > slot_count * 3) {
    grow();
    ++entries;
  }
  // Even for another name of the same hash the remembered slot is right: it
  // is the first empty one where a probe for the hash stops, and a slot of
  // the same name before it would keep answering first.
  std::size_t at = last_miss.entries == entries && last_miss.hash == hash
                       ? last_miss.slot
                       : probe(numbered_node(number)->record->name, hash);
  if (slots[at].hash) return;  // the first definition keeps answering
  slots[at] = {hash, number};
  ++used;
  ++entries;
}

void index_expect(std::size_t count) { expected = count; }

void index_clear() {
  std::free(slots);
  slots = nullptr;
  slot_count = 0;
  used = 0;
  expected = 0;
  ++entries;
}
