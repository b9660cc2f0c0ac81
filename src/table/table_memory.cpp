/*
 * Takes aligned memory with posix_memalign, which free can give back.
 */
#include "table_memory.h"

#include <sys/mman.h>

#include <cstdlib>

void* allocate_table_memory(std::size_t bytes) {
  bool huge = bytes >= HUGE_PAGE_BYTES;
  void* memory = nullptr;
  if (posix_memalign(&memory, huge ? HUGE_PAGE_BYTES : 64, bytes) != 0)
    return nullptr;
#ifdef MADV_HUGEPAGE
  // The length is rounded down to whole huge pages: of 5 MiB, 4 are advised.
  if (huge)
    madvise(memory, bytes & ~(HUGE_PAGE_BYTES - 1), MADV_HUGEPAGE);  // advice only
#endif
  return memory;
}

void release_table_memory(void* memory) { std::free(memory); }
