#include "pools.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "report/diagnostics.h"

namespace {

// Every block ever taken, so that leak checkers see it as still reachable.
// The list itself is never destroyed: it must outlive the checks made at exit.
std::vector<void*>& all_blocks = *new std::vector<void*>;

void* take_block(std::size_t bytes, const char* failure_message) {
  void* block = std::malloc(bytes);
  if (!block) report_fatal("%s", failure_message);
  try {
    all_blocks.push_back(block);
  } catch (const std::bad_alloc&) {
    report_fatal("%s", failure_message);
  }
  return block;
}

struct StringPool {
  char* next = nullptr;
  std::size_t bytes_left = 0;
  std::size_t blocks = 0;
};

template <typename Slot>
struct SlotPool {
  Slot* next = nullptr;
  std::size_t slots_left = 0;
  std::size_t blocks = 0;

  Slot* take() {
    if (slots_left == 0) {
      next = static_cast<Slot*>(
          take_block(POOL_BLOCK_SLOTS * sizeof(Slot), "out of memory"));
      slots_left = POOL_BLOCK_SLOTS;
      ++blocks;
    }
    --slots_left;
    return next++;
  }
};

StringPool strings;
SlotPool<RegisterRecord> records;
SlotPool<ChainNode> nodes;

}  // namespace

const char* intern_name(const char* text) {
  return intern_name(text, std::strlen(text));
}

const char* intern_name(const char* text, std::size_t length) {
  std::size_t size = length + 1;
  if (size > strings.bytes_left) {
    // A definition line holds at most 201 characters, so any name fits a
    // fresh block; a longer text gets a block of its own size.
    std::size_t block_size = size > POOL_BLOCK_SIZE ? size : POOL_BLOCK_SIZE;
    strings.next = static_cast<char*>(
        take_block(block_size, "can't allocate memory for strings"));
    strings.bytes_left = block_size;
    ++strings.blocks;
  }
  char* copy = strings.next;
  std::memcpy(copy, text, size);
  strings.next += size;
  strings.bytes_left -= size;
  return copy;
}

RegisterRecord* new_record() { return records.take(); }

ChainNode* new_node() { return nodes.take(); }

PoolUsage pool_usage() {
  return {strings.blocks, strings.bytes_left, records.blocks, nodes.blocks};
}

void reset_pools() {
  strings = StringPool{};
  records = SlotPool<RegisterRecord>{};
  nodes = SlotPool<ChainNode>{};
}

void release_pools() {
  for (void* block : all_blocks) std::free(block);
  all_blocks.clear();
  reset_pools();
}
