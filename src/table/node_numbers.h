// The register table's chain nodes by number, in the order they were
// defined.  The name index names a node by its number in 4 bytes instead of
// a pointer's 8, and the table walks the registers in the order of
// definition with it.
#ifndef SFRTAB_TABLE_NODE_NUMBERS_H
#define SFRTAB_TABLE_NODE_NUMBERS_H

#include <cstddef>
#include <cstdint>

#include "register_table.h"

// Gives node, just hung into its chain, the next number.  Numbers rise with
// the order of definition but have gaps (see node_numbers.cpp).  FATAL "out
// of memory" when the numbers run out or their table cannot grow.
std::uint32_t number_node(ChainNode* node);

ChainNode* numbered_node(std::uint32_t number);

bool is_node_number(std::size_t number);

// The first number, and the number after number, in the order of definition;
// past the last node's they are not node numbers.
constexpr std::size_t FIRST_NODE_NUMBER = 0;
std::size_t next_node_number(std::size_t number);

void clear_node_numbers();

#endif
