// An index of the user registers by name, kept beside the hash chains.  The
// chains fix the file order but are few; with a million registers a walk of
// one chain would dominate every lookup.  The index answers the same first
// match in constant expected time.
#ifndef SFRTAB_TABLE_NAME_INDEX_H
#define SFRTAB_TABLE_NAME_INDEX_H

#include "register_table.h"

// The first node entered under name, or null.
ChainNode* index_find(const char* name);

// Enters node under its record's name unless the name is already there, so
// the index keeps answering with the first definition.  FATAL "out of memory"
// when the index cannot grow.
void index_insert(ChainNode* node);

void index_clear();

#endif
