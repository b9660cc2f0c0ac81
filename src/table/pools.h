// Block storage for names, records and chain nodes.  Memory is taken in whole
// blocks, cut from larger pieces of the heap, and given back only when the
// pools end: everything handed out lives as long as they do.
#ifndef SFRTAB_TABLE_POOLS_H
#define SFRTAB_TABLE_POOLS_H

#include <cstddef>
#include <vector>

#include "rules/register_rules.h"
#include "chain_node.h"

constexpr std::size_t POOL_BLOCK_SIZE = 2048;  // bytes of a string block
constexpr std::size_t POOL_BLOCK_SLOTS = 256;  // slots of a record or node block

// What the pools have taken so far (for tests).
struct PoolUsage {
  std::size_t string_blocks;
  std::size_t string_bytes_left;  // in the current string block
  std::size_t record_blocks;
  std::size_t node_blocks;
};

class Pools {
 public:
  Pools() = default;
  Pools(const Pools&) = delete;
  Pools& operator=(const Pools&) = delete;
  ~Pools();

  // A lasting copy of text, with its NUL; equal texts get copies of their
  // own.  A text that does not fit the rest of the current block starts a new
  // block and the rest is abandoned.  FATAL "can't allocate memory for
  // strings" when the heap has no block to give.
  const char* copy_text(const char* text);
  // The same, for a text of length characters.
  const char* copy_text(const char* text, std::size_t length);

  // A fresh record slot, fields not yet set.  FATAL "out of memory" when the
  // heap has no block to give.
  RegisterRecord* new_record();

  // A fresh chain node slot.  FATAL "out of memory" when the heap has no
  // block to give.
  ChainNode* new_node();

  PoolUsage usage() const;

 private:
  template <typename Slot>
  struct SlotPool {
    Slot* next = nullptr;
    std::size_t slots_left = 0;
    std::size_t blocks = 0;
  };
  template <typename Slot>
  Slot* take_slot(SlotPool<Slot>& pool);
  void* take_block(std::size_t bytes, const char* failure_message);
  void take_piece(std::size_t bytes, const char* failure_message);

  // Every piece of the heap taken, given back when the pools end.
  std::vector<void*> pieces_;
  char* piece_next_ = nullptr;
  std::size_t piece_left_ = 0;
  std::size_t next_piece_size_ = std::size_t{64} << 10;  // the first one's
  char* string_next_ = nullptr;
  std::size_t string_bytes_left_ = 0;
  std::size_t string_blocks_ = 0;
  SlotPool<RegisterRecord> records_;
  SlotPool<ChainNode> nodes_;
};

#endif
