#include "register_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "report/diagnostics.h"
#include "name_index.h"
#include "node_numbers.h"
#include "pools.h"

RegisterTotals register_totals;

namespace {

ChainNode* chain_heads[HASH_BUCKETS];
ChainNode* chain_tails[HASH_BUCKETS];  // so that appending never walks a chain

constexpr std::uint32_t predefined_name_bytes() {
  std::uint32_t bytes = 0;
  for (const RegisterRecord& record : PREDEFINED_REGISTERS)
    bytes += std::char_traits<char>::length(record.name) + NAME_ENTRY_OVERHEAD;
  return bytes;
}

}  // namespace

void reset_totals() { register_totals = RegisterTotals{}; }

namespace {

void add_name_to_totals(std::size_t length) {
  // The writer adds the predefined registers last; keep room for them.
  constexpr std::uint32_t max_count = UINT32_MAX - PREDEFINED_COUNT;
  constexpr std::uint32_t max_bytes = UINT32_MAX - predefined_name_bytes();
  std::size_t entry_bytes = length + NAME_ENTRY_OVERHEAD;
  if (register_totals.register_count >= max_count ||
      entry_bytes > max_bytes - register_totals.name_bytes)
    report_fatal("too many registers for one register data file");
  register_totals.register_count += 1;
  register_totals.name_bytes += static_cast<std::uint32_t>(entry_bytes);
}

}  // namespace

void add_to_totals(const char* name) { add_name_to_totals(std::strlen(name)); }

std::size_t hash_name(const char* name) {
  std::uint16_t h = 0;
  for (const char* p = name; *p; ++p) {
    // The character counts as a signed byte: codes 128 to 255 subtract 256.
    int c = static_cast<signed char>(*p);
    h = static_cast<std::uint16_t>(h * 4 + c);
  }
  return h % HASH_BUCKETS;
}

NameKey name_key(const char* name, std::size_t length) {
  NameHash hash;
  std::size_t i = 0;
  for (; i + 8 <= length; i += 8) hash.add_word(name + i);
  for (; i < length; ++i) hash.add(static_cast<unsigned char>(name[i]));
  return name_key(hash);
}

void prepare_lookup(const NameKey& key) { index_prefetch(key.hash); }

void expect_more_registers(std::size_t count) { index_expect(count); }

namespace {

// The number of the register defined next after the last one
// is_next_defined answered yes for.
std::size_t next_defined = FIRST_NODE_NUMBER;

}  // namespace

bool is_next_defined(const char* name) {
  if (!is_node_number(next_defined) ||
      std::strcmp(numbered_node(static_cast<std::uint32_t>(next_defined))
                      ->record->name,
                  name) != 0)
    return false;
  next_defined = next_node_number(next_defined);
  return true;
}

LookupResult lookup_register(const char* name) {
  return lookup_register(name, name_key(name, std::strlen(name)));
}

LookupResult lookup_register(const char* name, const NameKey& key) {
  LookupResult result;
  if (const RegisterRecord* record =
          find_predefined(std::string_view(name, key.length))) {
    result.found = LookupResult::PREDEFINED;
    result.predefined = record;
  } else if (ChainNode* node = index_find(name, key.hash)) {
    result.found = LookupResult::USER;
    result.node = node;
  }
  return result;
}

void add_register(RegisterRecord* record) {
  add_register(record, name_key(record->name, std::strlen(record->name)));
}

void add_register(RegisterRecord* record, const NameKey& key) {
  ChainNode* node = new_node();
  node->record = record;
  node->next = nullptr;
  add_name_to_totals(key.length);
  std::size_t bucket = key.bucket;
  if (chain_tails[bucket])
    chain_tails[bucket]->next = node;
  else
    chain_heads[bucket] = node;
  chain_tails[bucket] = node;
  index_insert(number_node(node), key.hash);
}

const ChainNode* chain_head(std::size_t bucket) { return chain_heads[bucket]; }

void collect_bucket_group(std::size_t first, BucketGroup& group) {
  const ChainNode* at[VISIT_GROUP_BUCKETS];
  group.chains = std::min(VISIT_GROUP_BUCKETS, HASH_BUCKETS - first);
  for (std::size_t chain = 0; chain < group.chains; ++chain) {
    at[chain] = chain_heads[first + chain];
    group.records[chain].clear();
  }
  try {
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

void clear_register_table() {
  for (std::size_t bucket = 0; bucket < HASH_BUCKETS; ++bucket)
    chain_heads[bucket] = chain_tails[bucket] = nullptr;
  index_clear();
  clear_node_numbers();
  next_defined = FIRST_NODE_NUMBER;
  reset_totals();
}
