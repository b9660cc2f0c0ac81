/*
 * Numbers nodes run by run, and tells numbers in use from gaps by each run's length.
 */
#include "node_numbers.h"

#include <new>

#include "report/diagnostics.h"

void NodeNumbers::start_run(ChainNode* node) {
  // At most 16777215 runs, so the highest number, 4294967039, stays below NO_ENTRY.
  if (runs_.size() >= UINT32_MAX / RUN_LENGTH) report_fatal("out of memory");
  next_ = runs_.size() * RUN_LENGTH;
  runs_.push_back(node);
  lengths_.push_back(0);
}

std::uint32_t NodeNumbers::number(ChainNode* node) {
  try {
    // A multiple of RUN_LENGTH here means the last run is full.
    if (runs_.empty() || node != after_ || next_ % RUN_LENGTH == 0)
      start_run(node);
  } catch (const std::bad_alloc&) {
    report_fatal("out of memory");
  }
  after_ = node + 1;
  ++lengths_.back();
  return static_cast<std::uint32_t>(next_++);
}

bool NodeNumbers::is_number(std::size_t number) const {
  std::size_t run = number / RUN_LENGTH;
  return run < runs_.size() && number % RUN_LENGTH < lengths_[run];
}

std::size_t NodeNumbers::next(std::size_t number) const {
  ++number;
  std::size_t run = number / RUN_LENGTH;
  // With 3 nodes in run 0, next(2) skips from 3 to 256, where run 1 starts.
  if (run < runs_.size() && number % RUN_LENGTH >= lengths_[run])
    number = (run + 1) * RUN_LENGTH;
  return number;
}
