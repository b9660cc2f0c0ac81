#include "name_index.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "driver/diagnostics.h"

namespace {

// Open addressing with linear probing over a power-of-two table; a slot holds
// a node or null.  The table doubles before it is three quarters full.
std::vector<ChainNode*> slots;
std::size_t used = 0;

std::uint64_t strong_hash(const char* name) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
       *p; ++p)
    h = (h ^ *p) * 1099511628211ull;
  return h ^ (h >> 29);
}

std::size_t home_slot(const char* name) {
  return static_cast<std::size_t>(strong_hash(name)) & (slots.size() - 1);
}

void place(ChainNode* node) {
  std::size_t i = home_slot(node->record->name);
  while (slots[i]) i = (i + 1) & (slots.size() - 1);
  slots[i] = node;
}

void grow() {
  std::vector<ChainNode*> old;
  try {
    old.swap(slots);
    slots.assign(old.empty() ? 1024 : old.size() * 2, nullptr);
  } catch (const std::bad_alloc&) {
    report_fatal("out of memory");
  }
  for (ChainNode* node : old)
    if (node) place(node);
}

}  // namespace

ChainNode* index_find(const char* name) {
  if (slots.empty()) return nullptr;
  for (std::size_t i = home_slot(name); slots[i];
       i = (i + 1) & (slots.size() - 1))
    if (std::strcmp(slots[i]->record->name, name) == 0) return slots[i];
  return nullptr;
}

void index_insert(ChainNode* node) {
  if (index_find(node->record->name)) return;
  if ((used + 1) * 4 > slots.size() * 3) grow();
  place(node);
  ++used;
}

void index_clear() {
  slots.clear();
  slots.shrink_to_fit();
  used = 0;
}
