// The register table's chain nodes by number, in the order they were
// defined.  The name index names a node by its number in 4 bytes instead of
// a pointer's 8, and the table walks the registers in the order of
// definition with it.
#ifndef SFRTAB_TABLE_NODE_NUMBERS_H
#define SFRTAB_TABLE_NODE_NUMBERS_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "chain_node.h"

// The node pool hands out nodes one after another within a block, so numbers
// go to runs of up to RUN_LENGTH nodes that lie next to each other: a number
// is its run's place times RUN_LENGTH plus the node's place in the run, and
// the runs' first nodes fit in a small table that stays in the cache.  A
// node that does not follow the last one starts a new run, which leaves a
// gap in the numbers.
class NodeNumbers {
 public:
  // Gives node, just hung into its chain, the next number.  Numbers rise
  // with the order of definition but have gaps.  FATAL "out of memory" when
  // the numbers run out or their table cannot grow.
  std::uint32_t number(ChainNode* node);

  ChainNode* node(std::uint32_t number) const {
    return runs_[number / RUN_LENGTH] + number % RUN_LENGTH;
  }

  bool is_number(std::size_t number) const;

  // The first number, and the number after number, in the order of
  // definition; past the last node's they are not node numbers.
  static constexpr std::size_t FIRST = 0;
  std::size_t next(std::size_t number) const;

 private:
  static constexpr std::size_t RUN_LENGTH = 256;
  void start_run(ChainNode* node);

  std::vector<ChainNode*> runs_;
  std::vector<std::uint16_t> lengths_;  // of the runs
  std::size_t next_ = 0;         // the number of the next node of the last run
  ChainNode* after_ = nullptr;   // the node that would continue the last run
};

#endif
