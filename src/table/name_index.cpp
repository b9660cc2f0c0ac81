#include "name_index.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "report/diagnostics.h"
#include "name_hash.h"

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
// 32-bit number (see NodeNumbers).
struct Slot {
  std::uint32_t hash;
  std::uint32_t node;
};

// Nodes by number.  The node pool hands out nodes one after another within a
// block, so numbers go to runs of up to RUN_LENGTH nodes that lie next to
// each other: a number is its run's place times RUN_LENGTH plus the node's
// place in the run, and the runs' first nodes fit in a small table that stays
// in the cache.  A node that does not follow the last one starts a new run.
constexpr std::size_t RUN_LENGTH = 256;

struct NodeNumbers {
  std::vector<ChainNode*> runs;
  std::vector<std::uint16_t> lengths;  // of the runs
  std::size_t next = 0;         // the number of the next node of the last run
  ChainNode* after = nullptr;   // the node that would continue the last run

  std::uint32_t number(ChainNode* node) {
    if (runs.empty() || node != after || next % RUN_LENGTH == 0) {
      if (runs.size() >= UINT32_MAX / RUN_LENGTH) report_fatal("out of memory");
      next = runs.size() * RUN_LENGTH;
      try {
        runs.push_back(node);
        lengths.push_back(0);
      } catch (const std::bad_alloc&) {
        report_fatal("out of memory");
      }
    }
    after = node + 1;
    ++lengths.back();
    return static_cast<std::uint32_t>(next++);
  }
  ChainNode* node(std::uint32_t number) const {
    return runs[number / RUN_LENGTH] + number % RUN_LENGTH;
  }
  // Numbers go up in the order the nodes were numbered, with a gap after a
  // run that is not full.
  bool numbered(std::size_t number) const {
    std::size_t run = number / RUN_LENGTH;
    return run < runs.size() && number % RUN_LENGTH < lengths[run];
  }
  std::size_t after_number(std::size_t number) const {
    ++number;
    std::size_t run = number / RUN_LENGTH;
    if (run < runs.size() && number % RUN_LENGTH >= lengths[run])
      number = (run + 1) * RUN_LENGTH;
    return number;
  }
};

NodeNumbers numbers;

// The number of the entry made next after the last one index_next_entry_is
// answered yes for.
std::size_t next_entry = 0;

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

// One page: a run on a file of a few hundred definitions never grows it.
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
          std::strcmp(numbers.node(slots[i].node)->record->name, name) != 0))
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
  if (slots[at].hash) return numbers.node(slots[at].node);
  last_miss = {hash, at, entries};
  return nullptr;
}

void index_insert(ChainNode* node, std::uint32_t hash) {
  if ((used + 1) * 4 > slot_count * 3) {
    grow();
    ++entries;
  }
  // Even for another name of the same hash the remembered slot is right: it
  // is the first empty one where a probe for the hash stops, and a slot of
  // the same name before it would keep answering first.
  std::size_t at = last_miss.entries == entries && last_miss.hash == hash
                       ? last_miss.slot
                       : probe(node->record->name, hash);
  if (slots[at].hash) return;  // the first definition keeps answering
  slots[at] = {hash, numbers.number(node)};
  ++used;
  ++entries;
}

void index_expect(std::size_t count) { expected = count; }

bool index_next_entry_is(const char* name) {
  if (!numbers.numbered(next_entry) ||
      std::strcmp(numbers.node(static_cast<std::uint32_t>(next_entry))
                      ->record->name,
                  name) != 0)
    return false;
  next_entry = numbers.after_number(next_entry);
  return true;
}

void index_clear() {
  std::free(slots);
  slots = nullptr;
  slot_count = 0;
  used = 0;
  expected = 0;
  numbers = NodeNumbers{};
  next_entry = 0;
  ++entries;
}
