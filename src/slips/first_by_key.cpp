#include "first_by_key.h"

#include <algorithm>

void FirstByKey::start_round(std::size_t count) {
  // At most half full, so that a probe for a new key stops soon.
  std::size_t size = 16;
  while (size < 2 * count) size *= 2;
  if (slots_.size() < size) slots_.resize(size, Slot{0, 0, 0});
  mask_ = size - 1;
  if (++round_ == 0) {
    // After 2^32 rounds the numbers come round again: forget them all.
    std::fill(slots_.begin(), slots_.end(), Slot{0, 0, 0});
    round_ = 1;
  }
}
