// An index of the user registers by name, kept beside the hash chains.  The
// chains fix the file order but are few; with a million registers a walk of
// one chain would dominate every lookup.  The index answers the same first
// match in constant expected time.
#ifndef SFRTAB_TABLE_NAME_INDEX_H
#define SFRTAB_TABLE_NAME_INDEX_H

#include <cstddef>
#include <cstdint>

#include "register_table.h"

// The hash a name is entered under is NameKey::hash (register_table.h): a
// caller that has it already passes it on instead of having it worked out
// again.

// Asks for the slot where a probe for the hash starts, without waiting for
// it, so that lookups of names known in advance need not queue for memory.
void index_prefetch(std::uint32_t hash);

// The first node entered under name, whose key has hash, or null.
ChainNode* index_find(const char* name, std::uint32_t hash);

// Enters the node of number (node_numbers.h) under its record's name, whose
// key has hash, unless the name is already there, so the index keeps
// answering with the first definition.  FATAL "out of memory" when the index
// cannot grow.
void index_insert(std::uint32_t number, std::uint32_t hash);

// When the index next grows, it grows at once to hold count entries more
// than it holds then (or more, as it would anyway).
void index_expect(std::size_t count);

void index_clear();

#endif
