#include "pools.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "report/diagnostics.h"
#include "table_memory.h"

namespace {

// The blocks are cut from larger pieces of the heap.  With a million
// registers the pools take some 40 MiB, and the system maps and clears each
// page of it on first use; pieces of 2 MiB in huge pages take one fault
// each instead of 512.  A small run never gets that far: the first pieces
// are small, each twice the one before.
constexpr std::size_t BLOCK_ALIGNMENT = 64;

}  // namespace

Pools::~Pools() {
  for (void* piece : pieces_) release_table_memory(piece);
}

// A new piece for a block of bytes; the rest of the last one is abandoned.
void Pools::take_piece(std::size_t bytes, const char* failure_message) {
  std::size_t size = std::max(next_piece_size_, bytes);
  void* piece = allocate_table_memory(size);
  if (!piece) report_fatal("%s", failure_message);
  try {
    pieces_.push_back(piece);
  } catch (const std::bad_alloc&) {
    release_table_memory(piece);
    report_fatal("%s", failure_message);
  }
  piece_next_ = static_cast<char*>(piece);
  piece_left_ = size;
  next_piece_size_ = std::min(2 * next_piece_size_, HUGE_PAGE_BYTES);
}

void* Pools::take_block(std::size_t bytes, const char* failure_message) {
  bytes = (bytes + BLOCK_ALIGNMENT - 1) & ~(BLOCK_ALIGNMENT - 1);
  if (bytes > piece_left_) take_piece(bytes, failure_message);
  void* block = piece_next_;
  piece_next_ += bytes;
  piece_left_ -= bytes;
  return block;
}

template <typename Slot>
Slot* Pools::take_slot(SlotPool<Slot>& pool) {
  if (pool.slots_left == 0) {
    pool.next = static_cast<Slot*>(
        take_block(POOL_BLOCK_SLOTS * sizeof(Slot), "out of memory"));
    pool.slots_left = POOL_BLOCK_SLOTS;
    ++pool.blocks;
  }
  --pool.slots_left;
  return pool.next++;
}

const char* Pools::copy_text(const char* text) {
  return copy_text(text, std::strlen(text));
}

const char* Pools::copy_text(const char* text, std::size_t length) {
  std::size_t size = length + 1;
  if (size > string_bytes_left_) {
    // A definition line holds at most 201 characters, so any name fits a
    // fresh block; a longer text gets a block of its own size.
    std::size_t block_size = std::max(size, POOL_BLOCK_SIZE);
    string_next_ = static_cast<char*>(
        take_block(block_size, "can't allocate memory for strings"));
    string_bytes_left_ = block_size;
    ++string_blocks_;
  }
  char* copy = string_next_;
  std::memcpy(copy, text, size);
  string_next_ += size;
  string_bytes_left_ -= size;
  return copy;
}

RegisterRecord* Pools::new_record() { return take_slot(records_); }

ChainNode* Pools::new_node() { return take_slot(nodes_); }

PoolUsage Pools::usage() const {
  return {string_blocks_, string_bytes_left_, records_.blocks, nodes_.blocks};
}
