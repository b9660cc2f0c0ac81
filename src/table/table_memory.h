// Memory for large tables that are read at scattered places: the pools'
// pieces, the name index's slots.
#ifndef SFRTAB_TABLE_TABLE_MEMORY_H
#define SFRTAB_TABLE_TABLE_MEMORY_H

#include <cstddef>

// From this size on a table is aligned and advised as huge pages.
constexpr std::size_t HUGE_PAGE_BYTES = std::size_t{2} << 20;

// bytes of memory aligned to 64 bytes, or null when the heap has none.  A
// table of HUGE_PAGE_BYTES or more goes into huge pages where the system has
// them: each read lands on another page, and on small pages it waits for a
// page-table walk on top of the read itself, and the system maps and clears
// each small page on first use.  It comes from the heap, so that memory
// checkers watch it like any other allocation.
void* allocate_table_memory(std::size_t bytes);
void release_table_memory(void* memory);

#endif
