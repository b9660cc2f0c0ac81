#include "node_numbers.h"

#include <new>
#include <vector>

#include "report/diagnostics.h"

namespace {

// The node pool hands out nodes one after another within a block, so numbers
// go to runs of up to RUN_LENGTH nodes that lie next to each other: a number
// is its run's place times RUN_LENGTH plus the node's place in the run, and
// the runs' first nodes fit in a small table that stays in the cache.  A
// node that does not follow the last one starts a new run, which leaves a
// gap in the numbers.
constexpr std::size_t RUN_LENGTH = 256;

struct NodeNumbers {
  std::vector<ChainNode*> runs;
  std::vector<std::uint16_t> lengths;  // of the runs
  std::size_t next = 0;        // the number of the next node of the last run
  ChainNode* after = nullptr;  // the node that would continue the last run
};

NodeNumbers numbers;

void start_run(ChainNode* node) {
  if (numbers.runs.size() >= UINT32_MAX / RUN_LENGTH)
    report_fatal("out of memory");
  numbers.next = numbers.runs.size() * RUN_LENGTH;
  numbers.runs.push_back(node);
  numbers.lengths.push_back(0);
}

}  // namespace

std::uint32_t number_node(ChainNode* node) {
  try {
    if (numbers.runs.empty() || node != numbers.after ||
        numbers.next % RUN_LENGTH == 0)
      start_run(node);
  } catch (const std::bad_alloc&) {
    report_fatal("out of memory");
  }
  numbers.after = node + 1;
  ++numbers.lengths.back();
  return static_cast<std::uint32_t>(numbers.next++);
}

ChainNode* numbered_node(std::uint32_t number) {
  return numbers.runs[number / RUN_LENGTH] + number % RUN_LENGTH;
}

bool is_node_number(std::size_t number) {
  std::size_t run = number / RUN_LENGTH;
  return run < numbers.runs.size() && number % RUN_LENGTH < numbers.lengths[run];
}

std::size_t next_node_number(std::size_t number) {
  ++number;
  std::size_t run = number / RUN_LENGTH;
  if (run < numbers.runs.size() && number % RUN_LENGTH >= numbers.lengths[run])
    number = (run + 1) * RUN_LENGTH;
  return number;
}

void clear_node_numbers() { numbers = NodeNumbers{}; }
