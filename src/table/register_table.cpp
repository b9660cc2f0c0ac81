/*
 * Keeps user registers reachable in three ways: bucket chains for file order, a hash index for
 * lookup by name, and node numbers for the order of definition. add_register() feeds all three
 * from one chain node, and lookup() tries the predefined registers before the index. The place a
 * lookup returns can be passed to the add that follows it. Records and names lie in the pools, so
 * pointers to them last as long as the table.
 */
#include "register_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "report/diagnostics.h"

namespace {

constexpr RegisterTotals predefined_totals() {
  RegisterTotals totals;
  for (const RegisterRecord& record : PREDEFINED_REGISTERS) {
    totals.register_count += 1;
    totals.name_bytes +=
        std::char_traits<char>::length(record.name) + NAME_ENTRY_OVERHEAD;
  }
  return totals;
}

}  // namespace

RegisterTable::RegisterTable() : totals_(predefined_totals()) {}

RegisterTable::RegisterTable(RegisterTotals start) : totals_(start) {}

void RegisterTable::add_name_to_totals(std::size_t length) {
  std::size_t entry_bytes = length + NAME_ENTRY_OVERHEAD;
  // Tested before adding, since the sums would wrap. With name_bytes at UINT32_MAX - 3, P1 needs 2
  // + 2 = 4 bytes and is fatal, while P needs 3 and just fits.
  if (totals_.register_count == UINT32_MAX ||
      entry_bytes > UINT32_MAX - totals_.name_bytes)
    report_fatal("too many registers for one register data file");
  totals_.register_count += 1;
  totals_.name_bytes += static_cast<std::uint32_t>(entry_bytes);
}

NameKey RegisterTable::key(const char* name, std::size_t length) const {
  NameHash hash = new_hash();
  std::size_t i = 0;
  // Eight characters at a time, then the rest singly: 11 characters make one word and three single
  // adds. The key must equal one built character by character, or the two would find different
  // slots.
  for (; i + 8 <= length; i += 8) hash.add_word(name + i);
  for (; i < length; ++i) hash.add(static_cast<unsigned char>(name[i]));
  return key(hash);
}

LookupResult RegisterTable::lookup(const char* name) const {
  return lookup(name, key(name, std::strlen(name)));
}

LookupResult RegisterTable::lookup(const char* name, const NameKey& key) const {
  LookupResult result;
  if (const RegisterRecord* record =
          find_predefined(std::string_view(name, key.length))) {
    result.found = LookupResult::PREDEFINED;
    result.predefined = record;
    return result;
  }
  // Different names can have equal hashes, so the text decides.
  result.place = index_.find(key.hash, [&](std::uint32_t candidate) {
    return std::strcmp(numbers_.node(candidate)->record->name, name) == 0;
  });
  if (result.place.number != NameIndex::NO_ENTRY) {
    result.found = LookupResult::USER;
    result.node = numbers_.node(result.place.number);
  }
  return result;
}

void RegisterTable::add_register(RegisterRecord* record) {
  add_register(record, key(record->name, std::strlen(record->name)));
}

void RegisterTable::add_register(RegisterRecord* record, const NameKey& key,
                                 const LookupResult& looked_up) {
  // From here on the record points to the pool's copy, so the caller's buffer may change.
  record->name = pools_.copy_text(record->name, key.length);
  ChainNode* node = pools_.new_node();
  *node = {record, nullptr};
  add_name_to_totals(key.length);
  if (tails_[key.bucket])
    tails_[key.bucket]->next = node;
  else
    heads_[key.bucket] = node;
  tails_[key.bucket] = node;
  // The node's record must be set by now: the index reads names through node numbers.
  enter_in_index(numbers_.number(node), key, looked_up.place);
}

void RegisterTable::enter_in_index(std::uint32_t number, const NameKey& key,
                                   const NameIndex::Place& found) {
  const char* name = numbers_.node(number)->record->name;
  try {
    index_.insert(key.hash, number, [&](std::uint32_t candidate) {
      return std::strcmp(numbers_.node(candidate)->record->name, name) == 0;
    }, found);
  } catch (const std::bad_alloc&) {
    report_fatal("out of memory");
  }
}

void RegisterTable::collect_bucket_group(std::size_t first,
                                         BucketGroup& group) const {
  const ChainNode* at[VISIT_GROUP_BUCKETS];
  group.chains = std::min(VISIT_GROUP_BUCKETS, HASH_BUCKETS - first);
  for (std::size_t chain = 0; chain < group.chains; ++chain) {
    at[chain] = heads_[first + chain];
    group.records[chain].clear();
  }
  try {
    // Each round takes one record from each chain that has any left, and a round that takes none
    // ends the loop: chains of 3, 1 and 0 records need four rounds.
    for (bool stepped = true; stepped;) {
      stepped = false;
      for (std::size_t chain = 0; chain < group.chains; ++chain) {
        if (!at[chain]) continue;
        group.records[chain].push_back(at[chain]->record);
        at[chain] = at[chain]->next;
        stepped = true;
      }
    }
  } catch (const std::bad_alloc&) {
    report_fatal("out of memory");
  }
}

void RegisterTable::visit_in_file_order(RegisterVisitor& visitor) const {
  visit_registers([&visitor](const RegisterRecord& record) { visitor.visit(record); });
}
