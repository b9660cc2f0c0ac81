// The register table: the 31 predefined registers, the user registers in the
// register data file's hash chains, an index of them by name, the running
// totals for the file's header, and the order in which they are written.
// The run makes one and hands it to the reader and the writer.
#ifndef SFRTAB_TABLE_REGISTER_TABLE_H
#define SFRTAB_TABLE_REGISTER_TABLE_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "regfile/format.h"
#include "regfile/writer.h"
#include "rules/register_rules.h"
#include "chain_node.h"
#include "name_hash.h"
#include "name_index.h"
#include "node_numbers.h"
#include "pools.h"

struct LookupResult {
  enum Found { NONE, PREDEFINED, USER };
  Found found = NONE;
  const RegisterRecord* predefined = nullptr;  // the row, for PREDEFINED
  const ChainNode* node = nullptr;             // for USER
  NameIndex::Place place;  // where the index looked, for add_register
};

// What the register data file's header will say: the predefined registers
// from the start, each user register as it is defined.
struct RegisterTotals {
  std::uint32_t register_count = 0;
  std::uint32_t name_bytes = 0;
};

// What a lookup and a definition need to know of a name besides its text,
// worked out once per line: its length, its hash in the index and its
// bucket.
struct NameKey {
  std::size_t length = 0;
  std::uint32_t hash = 0;
  std::size_t bucket = 0;
};

class RegisterTable final : public RegisterSource {
 public:
  RegisterTable();
  // A table whose totals start at start instead (for tests of the limits).
  explicit RegisterTable(RegisterTotals start);
  RegisterTable(const RegisterTable&) = delete;
  RegisterTable& operator=(const RegisterTable&) = delete;

  // A hash to add a name's characters to as they are copied, and the key
  // that follows from it.
  NameHash new_hash() const { return index_.new_hash(); }
  static NameKey key(const NameHash& hash) {
    return {hash.length(), hash.finish(), hash.bucket()};
  }
  // The key of length characters at name.
  NameKey key(const char* name, std::size_t length) const;

  // Starts fetching what a lookup of the key will read first, without
  // waiting for it.  With many registers each lookup waits on memory; a
  // reader that knows the names of the lines to come prepares all their
  // lookups, so that the waits overlap instead of queueing.
  void prepare_lookup(const NameKey& key) const { index_.prefetch(key.hash); }

  LookupResult lookup(const char* name) const;
  // The same, for a name whose key is made already.
  LookupResult lookup(const char* name, const NameKey& key) const;

  // A guess of how many more registers are coming.  The table makes room for
  // them when it must grow next, instead of growing step by step: each step
  // takes fresh memory, which the system must clear, and moves every entry.
  void expect_more_registers(std::size_t count) { index_.expect(count); }

  // A fresh record slot for a definition, fields not yet set.  FATAL "out of
  // memory" when the heap has no block to give.
  RegisterRecord* new_record() { return pools_.new_record(); }

  // Copies the filled-in record's name into the table, hangs the record at
  // the tail of its chain and adds it to the totals; does not look for
  // duplicates.  looked_up, the lookup of the name just before, saves the
  // index a probe.  FATAL "can't allocate memory for strings" when the name
  // finds no room, "out of memory" when no chain node or index slot can be
  // had, "too many registers for one register data file" when the header's
  // 32-bit totals could no longer hold the registers.
  void add_register(RegisterRecord* record);
  // The same, for a record whose name's key is made already.
  void add_register(RegisterRecord* record, const NameKey& key,
                    const LookupResult& looked_up = {});

  // The user registers in the order of definition: the record at a place,
  // null past the last, and the place after a place.
  static constexpr std::size_t FIRST_DEFINED = NodeNumbers::FIRST;
  const RegisterRecord* defined_at(std::size_t place) const {
    return numbers_.is_number(place)
               ? numbers_.node(static_cast<std::uint32_t>(place))->record
               : nullptr;
  }
  std::size_t next_defined(std::size_t place) const {
    return numbers_.next(place);
  }

  RegisterTotals totals() const { return totals_; }

  // The head of a bucket's chain, or null (for tests).
  const ChainNode* chain_head(std::size_t bucket) const { return heads_[bucket]; }
  PoolUsage pool_usage() const { return pools_.usage(); }
  std::size_t index_capacity() const { return index_.capacity(); }

  // Visits every register in file order: the predefined ones in table order,
  // then the user registers bucket by bucket, each chain from head to tail.
  template <typename Visitor>
  void visit_registers(Visitor&& visit) const;

  std::uint32_t register_count() const override { return totals_.register_count; }
  std::uint32_t name_bytes() const override { return totals_.name_bytes; }
  void visit_in_file_order(RegisterVisitor& visitor) const override;

 private:
  // Visiting walks this many neighbouring chains side by side.  Every step
  // along a chain is a read from somewhere else in the node pool; with a
  // million registers one chain waits on memory at each step, sixteen wait
  // together.
  static constexpr std::size_t VISIT_GROUP_BUCKETS = 16;
  // The records of a group of neighbouring chains, one list per chain.
  struct BucketGroup {
    std::size_t chains = 0;
    std::vector<const RegisterRecord*> records[VISIT_GROUP_BUCKETS];
  };
  // Fills group with the chains of buckets first, first + 1, ... (fewer
  // than VISIT_GROUP_BUCKETS at the end), each from head to tail.  FATAL
  // "out of memory" when the lists cannot grow.
  void collect_bucket_group(std::size_t first, BucketGroup& group) const;
  void add_name_to_totals(std::size_t length);
  void enter_in_index(std::uint32_t number, const NameKey& key,
                      const NameIndex::Place& found);

  Pools pools_;
  NodeNumbers numbers_;
  NameIndex index_;
  ChainNode* heads_[HASH_BUCKETS] = {};
  ChainNode* tails_[HASH_BUCKETS] = {};  // so that appending never walks a chain
  RegisterTotals totals_;
};

template <typename Visitor>
void RegisterTable::visit_registers(Visitor&& visit) const {
  for (const RegisterRecord& record : PREDEFINED_REGISTERS) visit(record);
  BucketGroup group;
  for (std::size_t first = 0; first < HASH_BUCKETS; first += VISIT_GROUP_BUCKETS) {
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

#endif
