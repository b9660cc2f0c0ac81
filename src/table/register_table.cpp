#include "register_table.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "report/diagnostics.h"
#include "name_index.h"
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

// Adds one register to the totals, or ends the run when the header's 32-bit
// fields could no longer hold them.  The writer adds the predefined
// registers last, so room is kept for them.
void add_to_totals(const char* name) {
  constexpr std::uint32_t max_count = UINT32_MAX - PREDEFINED_COUNT;
  constexpr std::uint32_t max_bytes = UINT32_MAX - predefined_name_bytes();
  std::size_t entry_bytes = std::strlen(name) + NAME_ENTRY_OVERHEAD;
  if (register_totals.register_count >= max_count ||
      entry_bytes > max_bytes - register_totals.name_bytes)
    report_fatal("too many registers for one register data file");
  register_totals.register_count += 1;
  register_totals.name_bytes += static_cast<std::uint32_t>(entry_bytes);
}

}  // namespace

void reset_totals() { register_totals = RegisterTotals{}; }

std::size_t hash_name(const char* name) {
  std::uint16_t h = 0;
  for (const char* p = name; *p; ++p) {
    // The character counts as a signed byte: codes 128 to 255 subtract 256.
    int c = static_cast<signed char>(*p);
    h = static_cast<std::uint16_t>(h * 4 + c);
  }
  return h % HASH_BUCKETS;
}

LookupResult lookup_register(const char* name) {
  LookupResult result;
  if (const RegisterRecord* record = find_predefined(std::string_view(name))) {
    result.found = LookupResult::PREDEFINED;
    result.predefined = record;
  } else if (ChainNode* node = index_find(name)) {
    result.found = LookupResult::USER;
    result.node = node;
  }
  return result;
}

void add_register(RegisterRecord* record) {
  ChainNode* node = new_node();
  node->record = record;
  node->next = nullptr;
  add_to_totals(record->name);
  std::size_t bucket = hash_name(record->name);
  if (chain_tails[bucket])
    chain_tails[bucket]->next = node;
  else
    chain_heads[bucket] = node;
  chain_tails[bucket] = node;
  index_insert(node);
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
  reset_totals();
}
