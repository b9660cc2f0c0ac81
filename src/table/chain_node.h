// A user register's place in its hash chain.
#ifndef SFRTAB_TABLE_CHAIN_NODE_H
#define SFRTAB_TABLE_CHAIN_NODE_H

#include "rules/register_rules.h"

struct ChainNode {
  RegisterRecord* record;
  ChainNode* next;
};

#endif
