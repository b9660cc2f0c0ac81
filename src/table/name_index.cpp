#include "name_index.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "report/diagnostics.h"

namespace {

// Open addressing with linear probing over a power-of-two table.  The table
// doubles before it is three quarters full.
//
// A slot keeps the hash of its name beside the node, 0 marking an empty
// slot, and a probe follows a node only when the hashes agree.  So a lookup
// of an unknown name (every line of the first pass) reads nothing but the
// slots, and doubling the table never reads a name again.  With millions of
// registers each of those scattered reads costs about as much as all the
// other work on a definition line, so the slot is packed into 12 bytes and
// one read of it answers a probe.
struct Slot {
  std::uint32_t hash;
  unsigned char node[sizeof(ChainNode*)];  // a pointer, unaligned

  ChainNode* get() const {
    ChainNode* p;
    std::memcpy(&p, node, sizeof p);
    return p;
  }
  void set(ChainNode* p, std::uint32_t name_hash) {
    std::memcpy(node, &p, sizeof p);
    hash = name_hash;
  }
};

Slot* slots = nullptr;
std::size_t slot_count = 0;
std::size_t used = 0;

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

std::uint32_t strong_hash(const char* name) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
       *p; ++p)
    h = (h ^ *p) * 1099511628211ull;
  std::uint32_t folded = static_cast<std::uint32_t>(h ^ (h >> 29));
  return folded ? folded : 1;  // 0 is an empty slot
}

// The slot that holds name, or else the empty slot where it belongs.
Slot& probe(const char* name, std::uint32_t hash) {
  std::size_t mask = slot_count - 1;
  std::size_t i = hash & mask;
  while (slots[i].hash &&
         (slots[i].hash != hash ||
          std::strcmp(slots[i].get()->record->name, name) != 0))
    i = (i + 1) & mask;
  return slots[i];
}

void place(const Slot& moved) {
  std::size_t mask = slot_count - 1;
  std::size_t i = moved.hash & mask;
  while (slots[i].hash) i = (i + 1) & mask;
  slots[i] = moved;
}

void grow() {
  Slot* old = slots;
  std::size_t old_count = slot_count;
  slot_count = old ? old_count * 2 : FIRST_SLOT_COUNT;
  slots = allocate_slots(slot_count);
  for (std::size_t i = 0; i < old_count; ++i)
    if (old[i].hash) place(old[i]);
  std::free(old);
}

}  // namespace

ChainNode* index_find(const char* name) {
  if (!slots) return nullptr;
  const Slot& slot = probe(name, strong_hash(name));
  return slot.hash ? slot.get() : nullptr;
}

void index_insert(ChainNode* node) {
  if ((used + 1) * 4 > slot_count * 3) grow();
  std::uint32_t hash = strong_hash(node->record->name);
  Slot& slot = probe(node->record->name, hash);
  if (slot.hash) return;  // the first definition keeps answering
  slot.set(node, hash);
  ++used;
}

void index_clear() {
  std::free(slots);
  slots = nullptr;
  slot_count = 0;
  used = 0;
}
