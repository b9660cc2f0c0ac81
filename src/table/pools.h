// Block storage for names, records and chain nodes.  Memory is taken from the
// heap in whole blocks and never given back: everything lives until the
// process ends.
#ifndef SFRTAB_TABLE_POOLS_H
#define SFRTAB_TABLE_POOLS_H

#include <cstddef>

#include "register_table.h"

constexpr std::size_t POOL_BLOCK_SIZE = 2048;  // bytes of a string block
constexpr std::size_t POOL_BLOCK_SLOTS = 256;  // slots of a record or node block

// A lasting copy of text, with its NUL; equal texts are not shared.  A name
// that does not fit the rest of the current block starts a new block and the
// rest is abandoned.  FATAL "can't allocate memory for strings" when the heap
// has no block to give.
const char* intern_name(const char* text);
// The same, for a text of length characters.
const char* intern_name(const char* text, std::size_t length);

// A fresh record slot, fields not yet set.  FATAL "out of memory" when the
// heap has no block to give.
RegisterRecord* new_record();

// A fresh chain node slot.  FATAL "out of memory" when the heap has no block.
ChainNode* new_node();

// What the pools have taken so far (for tests).
struct PoolUsage {
  std::size_t string_blocks;
  std::size_t string_bytes_left;  // in the current string block
  std::size_t record_blocks;
  std::size_t node_blocks;
};
PoolUsage pool_usage();

// Starts every pool afresh; blocks already taken stay allocated and reachable
// (for tests).
void reset_pools();

// Starts every pool afresh and gives every block back to the heap; nothing
// handed out before may be used again (for the fuzzer, which reads many
// files in one process).
void release_pools();

#endif
