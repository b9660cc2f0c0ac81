#include "pools.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "report/diagnostics.h"

namespace {

// Every piece of the heap ever taken, so that leak checkers see it as still
// reachable.  The list itself is never destroyed: it must outlive the checks
// made at exit.
std::vector<void*>& all_pieces = *new std::vector<void*>;

// The blocks are cut from larger pieces of the heap.  With a million
// registers the pools take some 40 MiB, and the system maps and clears each
// page of it on first use; pieces of 2 MiB, aligned and advised as huge
// pages, take one fault each instead of 512.  A small run never gets that
// far: the first pieces are small, each twice the one before.
constexpr std::size_t FIRST_PIECE_SIZE = std::size_t{64} << 10;
constexpr std::size_t HUGE_PIECE_SIZE = std::size_t{2} << 20;
constexpr std::size_t BLOCK_ALIGNMENT = 64;

struct PieceSource {
  char* next = nullptr;
  std::size_t left = 0;
  std::size_t next_size = FIRST_PIECE_SIZE;
};

PieceSource pieces;

void* allocate_piece(std::size_t size) {
  if (size < HUGE_PIECE_SIZE) return std::malloc(size);
  void* piece = nullptr;
  if (posix_memalign(&piece, HUGE_PIECE_SIZE, size) != 0) return nullptr;
#ifdef MADV_HUGEPAGE
  madvise(piece, size & ~(HUGE_PIECE_SIZE - 1), MADV_HUGEPAGE);  // advice only
#endif
  return piece;
}

// A new piece for a block of bytes; the rest of the last one is abandoned.
void take_piece(std::size_t bytes, const char* failure_message) {
  std::size_t size = std::max(pieces.next_size, bytes);
  void* piece = allocate_piece(size);
  if (!piece) report_fatal("%s", failure_message);
  try {
    all_pieces.push_back(piece);
  } catch (const std::bad_alloc&) {
    report_fatal("%s", failure_message);
  }
  pieces.next = static_cast<char*>(piece);
  pieces.left = size;
  pieces.next_size = std::min(2 * pieces.next_size, HUGE_PIECE_SIZE);
}

void* take_block(std::size_t bytes, const char* failure_message) {
  bytes = (bytes + BLOCK_ALIGNMENT - 1) & ~(BLOCK_ALIGNMENT - 1);
  if (bytes > pieces.left) take_piece(bytes, failure_message);
  void* block = pieces.next;
  pieces.next += bytes;
  pieces.left -= bytes;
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
  pieces = PieceSource{};
}

void release_pools() {
  for (void* piece : all_pieces) std::free(piece);
  all_pieces.clear();
  reset_pools();
}
