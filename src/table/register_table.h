// The register table: the 31 predefined registers, the user registers in 265
// hash chains, the running totals for the register data file's header, and
// the order in which the registers are written.
#ifndef SFRTAB_TABLE_REGISTER_TABLE_H
#define SFRTAB_TABLE_REGISTER_TABLE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "rules/register_rules.h"
#include "name_hash.h"

struct ChainNode {
  RegisterRecord* record;
  ChainNode* next;
};

constexpr std::size_t HASH_BUCKETS = 265;

struct LookupResult {
  enum Found { NONE, PREDEFINED, USER };
  Found found = NONE;
  const RegisterRecord* predefined = nullptr;  // the row, for PREDEFINED
  ChainNode* node = nullptr;                   // for USER
};

// Both start at 0 and hold what the register data file's header will say;
// user registers are added as they are defined, the predefined ones by the
// writer.
struct RegisterTotals {
  std::uint32_t register_count = 0;
  std::uint32_t name_bytes = 0;
};
extern RegisterTotals register_totals;

// A name adds its length plus 2 to name_bytes: the '$' before it and the NUL
// after it in the file.
constexpr std::uint32_t NAME_ENTRY_OVERHEAD = 2;

void reset_totals();

// Bucket 0 to 264 of a name.
std::size_t hash_name(const char* name);

// What a lookup and a definition need to know of a name besides its text,
// worked out once per line: its length, its hash in the index of the user
// registers and its bucket.
struct NameKey {
  std::size_t length = 0;
  std::uint32_t hash = 0;
  std::size_t bucket = 0;
};
NameKey name_key(const char* name, std::size_t length);
// The key of the name whose characters went into hash.
inline NameKey name_key(const NameHash& hash) {
  return {hash.length(), hash.finish(), hash.chain_hash() % HASH_BUCKETS};
}

// Starts fetching what a lookup of the key will read first, without waiting
// for it.  With many registers each lookup waits on memory; a reader that
// knows the names of the lines to come prepares all their lookups, so that
// the waits overlap instead of queueing.  Changes nothing else.
void prepare_lookup(const NameKey& key);

LookupResult lookup_register(const char* name);
// The same, for a name whose key is made already.
LookupResult lookup_register(const char* name, const NameKey& key);

// Whether name is a user register's: the one defined next after the last
// register this answered yes for, and at first the one defined first.  A
// second pass over the same files names the registers in the order they
// were defined, so a reader that asks this first seldom needs a lookup,
// which with many registers waits on memory.  No means only that name is not
// that register's.
bool is_next_defined(const char* name);

// A reader's guess of how many more registers are coming.  The table makes
// room for them when it must grow next, instead of growing step by step:
// each step takes fresh memory, which the system must clear, and moves every
// entry.  Changes nothing else.
void expect_more_registers(std::size_t count);

// Hangs a filled-in user record at the tail of its chain and adds it to the
// totals; does not look for duplicates.  FATAL "out of memory" when no chain
// node can be had, "too many registers for one register data file" when the
// header's 32-bit totals could no longer hold the registers, the predefined
// ones included.
void add_register(RegisterRecord* record);
// The same, for a record whose name's key is made already.
void add_register(RegisterRecord* record, const NameKey& key);

// The head of a bucket's chain, or null (for tests).
const ChainNode* chain_head(std::size_t bucket);

// Visiting walks this many neighbouring chains side by side.  Every step
// along a chain is a read from somewhere else in the node pool; with a
// million registers one chain waits on memory at each step, sixteen wait
// together.
constexpr std::size_t VISIT_GROUP_BUCKETS = 16;

// The records of a group of neighbouring chains, one list per chain.
struct BucketGroup {
  std::size_t chains = 0;
  std::vector<const RegisterRecord*> records[VISIT_GROUP_BUCKETS];
};

// Fills group with the chains of buckets first, first + 1, ... (fewer than
// VISIT_GROUP_BUCKETS at the end), each from head to tail; the step of
// visit_registers.  FATAL "out of
// memory" when the lists cannot grow.
void collect_bucket_group(std::size_t first, BucketGroup& group);

// Visits every register in file order: the predefined ones in table order,
// then the user registers bucket by bucket, each chain from head to tail.
template <typename Visitor>
void visit_registers(Visitor&& visit) {
  for (const RegisterRecord& record : PREDEFINED_REGISTERS) visit(record);
  BucketGroup group;
  for (std::size_t first = 0; first < HASH_BUCKETS;
       first += VISIT_GROUP_BUCKETS) {
    collect_bucket_group(first, group);
    for (std::size_t chain = 0; chain < group.chains; ++chain) {
      const std::vector<const RegisterRecord*>& records = group.records[chain];
      for (std::size_t i = 0; i < records.size(); ++i) {
        // The records, and the names they point to, are scattered as well:
        // ask for them some steps before the visitor needs them.
        if (i + 32 < records.size()) __builtin_prefetch(records[i + 32]);
        if (i + 16 < records.size()) __builtin_prefetch(records[i + 16]->name);
        visit(*records[i]);
      }
    }
  }
}

// Empties the chains and the index and resets the totals (for tests); the
// storage pools keep what they hold.
void clear_register_table();

#endif
