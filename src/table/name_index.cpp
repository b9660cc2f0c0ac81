#include "name_index.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "driver/diagnostics.h"

namespace {

// Open addressing with linear probing over a power-of-two table.  The table
// doubles before it is three quarters full.
//
// The name hashes of the slots are kept in an array of their own, 0 marking
// an empty slot, and a probe reads only that array until a hash agrees.  So
// a lookup of an unknown name (every line of the first pass) touches neither
// the node array nor any node, record or name, and doubling the table never
// reads a name again.  With a million registers those scattered reads cost
// more than all the rest of a run.
std::vector<ChainNode*> slots;
std::vector<std::uint32_t> slot_hashes;
std::size_t used = 0;

std::uint32_t strong_hash(const char* name) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
       *p; ++p)
    h = (h ^ *p) * 1099511628211ull;
  std::uint32_t folded = static_cast<std::uint32_t>(h ^ (h >> 29));
  return folded ? folded : 1;  // 0 is an empty slot
}

std::size_t slot_mask() { return slots.size() - 1; }

// The slot that holds name, or else the empty slot where it belongs.
std::size_t probe(const char* name, std::uint32_t hash) {
  std::size_t i = hash & slot_mask();
  while (slot_hashes[i] &&
         (slot_hashes[i] != hash || std::strcmp(slots[i]->record->name, name)))
    i = (i + 1) & slot_mask();
  return i;
}

void place(ChainNode* node, std::uint32_t hash) {
  std::size_t i = hash & slot_mask();
  while (slot_hashes[i]) i = (i + 1) & slot_mask();
  slots[i] = node;
  slot_hashes[i] = hash;
}

void grow() {
  std::vector<ChainNode*> old;
  std::vector<std::uint32_t> old_hashes;
  try {
    old.swap(slots);
    old_hashes.swap(slot_hashes);
    std::size_t size = old.empty() ? 1024 : old.size() * 2;
    slots.assign(size, nullptr);
    slot_hashes.assign(size, 0);
  } catch (const std::bad_alloc&) {
    report_fatal("out of memory");
  }
  for (std::size_t i = 0; i < old.size(); ++i)
    if (old_hashes[i]) place(old[i], old_hashes[i]);
}

}  // namespace

ChainNode* index_find(const char* name) {
  if (slots.empty()) return nullptr;
  std::size_t i = probe(name, strong_hash(name));
  return slot_hashes[i] ? slots[i] : nullptr;
}

void index_insert(ChainNode* node) {
  if ((used + 1) * 4 > slots.size() * 3) grow();
  std::uint32_t hash = strong_hash(node->record->name);
  std::size_t i = probe(node->record->name, hash);
  if (slot_hashes[i]) return;  // the first definition keeps answering
  slots[i] = node;
  slot_hashes[i] = hash;
  ++used;
}

void index_clear() {
  slots.clear();
  slots.shrink_to_fit();
  slot_hashes.clear();
  slot_hashes.shrink_to_fit();
  used = 0;
}
