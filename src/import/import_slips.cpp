#include "import_slips.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "rules/ascii_case.h"
#include "rules/register_rules.h"

namespace {

// What an import hands the rules, in declaration order: the registers, the
// aliases after the declaration they follow, the declarations set aside.
struct Item {
  std::uint32_t declaration;
  std::uint8_t order;  // of a register, alias or set-aside at one number
  std::uint32_t index;
};

enum ItemOrder : std::uint8_t { REGISTER, SET_ASIDE, ALIAS };

// The origin of an item is its place in items after the predefined SFRs,
// which have no place in the source.  A place is looked up only for a
// finding: a copy of every place was a sixth of the import's memory.
struct SlipSource {
  SlipInput input;
  std::string names;  // the registers' upper-case names, one after another
  std::vector<Item> items;
  std::uint32_t predefined = 0;  // the predefined SFRs' origins come first
  // The first heading that may stand before the next register: registers
  // come in declaration order, so the search for each goes on from the last.
  std::size_t next_heading = 0;
};

bool item_before(const Item& a, const Item& b) {
  return std::tie(a.declaration, a.order) < std::tie(b.declaration, b.order);
}

// Items of one kind never compare equal to items of another, so merging the
// three kinds, each sorted stably, gives what a stable sort of all gives.
// Each comes in declaration order already, and a sort of a million items
// cost more than the rules that read them.
void add_sorted(std::vector<Item>& items, std::vector<Item> more) {
  if (more.empty()) return;  // a merge would copy every item for nothing
  if (!std::is_sorted(more.begin(), more.end(), item_before))
    std::stable_sort(more.begin(), more.end(), item_before);
  if (items.empty()) {
    items = std::move(more);
    return;
  }
  std::vector<Item> merged(items.size() + more.size());
  std::merge(items.begin(), items.end(), more.begin(), more.end(),
             merged.begin(), item_before);
  items = std::move(merged);
}

std::vector<Item> items_in_order(const ImportSession& session) {
  const RegisterSet& set = session.registers;
  std::vector<Item> registers, set_aside, aliases;
  registers.reserve(set.registers.size());
  for (std::uint32_t i = 0; i < set.registers.size(); ++i)
    registers.push_back({set.registers[i].declaration, REGISTER, i});
  for (std::uint32_t i = 0; i < set.set_aside.size(); ++i)
    set_aside.push_back({set.set_aside[i].declaration, SET_ASIDE, i});
  for (std::uint32_t i = 0; i < session.aliases.size(); ++i)
    aliases.push_back({session.aliases[i].after, ALIAS, i});
  std::vector<Item> items;
  add_sorted(items, std::move(registers));
  add_sorted(items, std::move(set_aside));
  add_sorted(items, std::move(aliases));
  return items;
}

// The SFRs sfrtab predefines are in every register data file: bits of PSW
// have their SFR.  They come first, no place of their own.
void add_predefined_sfrs(SlipSource& source) {
  for (const RegisterRecord& record : PREDEFINED_REGISTERS)
    if (record.kind == KIND_SFR)
      source.input.registers.push_back(
          {record.name, KIND_SFR, static_cast<std::uint8_t>(record.value),
           source.predefined++, false, {}});
}

// The headings are in the order of the declarations they stand before,
// and declaration is at least that of the register asked about last.
std::string_view heading_before(SlipSource& source,
                                const ImportSession& session,
                                std::uint32_t declaration) {
  const std::vector<Heading>& headings = session.headings;
  std::size_t& at = source.next_heading;
  while (at < headings.size() && headings[at].before < declaration) ++at;
  return at < headings.size() && headings[at].before == declaration
             ? std::string_view(headings[at].text)
             : std::string_view();
}

// The register's name in upper case, added to names, which has room for
// every name: the views of those before stay valid.
std::string_view add_upper_name(SlipSource& source,
                                const ImportedRegister& record) {
  const std::size_t start = source.names.size();
  source.names.append(register_name(record));
  char* const name = source.names.data() + start;
  for (std::size_t at = 0; at < record.name_size; ++at)
    name[at] = ascii_upper(name[at]);
  return std::string_view(name, record.name_size);
}

void add_item(SlipSource& source, const ImportSession& session,
              const Item& item, std::uint32_t& last_declaration) {
  const std::uint32_t origin =
      source.predefined + static_cast<std::uint32_t>(&item - source.items.data());
  const RegisterSet& set = session.registers;
  if (item.order == REGISTER) {
    const ImportedRegister& record = set.registers[item.index];
    source.input.registers.push_back(
        {add_upper_name(source, record), record.kind, record.address, origin,
         record.declaration != last_declaration + 1,
         heading_before(source, session, record.declaration)});
    last_declaration = record.declaration;
  } else if (item.order == SET_ASIDE) {
    const SetAside& aside = set.set_aside[item.index];
    source.input.left_out.push_back(
        {aside.name,
         aside.external ? SlipLeftOut::EXTERNAL_DATA : SlipLeftOut::PREDEFINED,
         aside.kind, aside.address, origin});
  } else {
    const DefinedAlias& alias = session.aliases[item.index];
    source.input.aliases.push_back({alias.name, alias.target, origin});
  }
}

void build_source(SlipSource& source, const ImportSession& session) {
  const RegisterSet& set = session.registers;
  std::size_t name_bytes = 0;
  for (const ImportedRegister& record : set.registers)
    name_bytes += record.name_size;
  source.names.reserve(name_bytes);
  source.input.declaration_order = true;
  source.input.registers.reserve(set.registers.size() +
                                 std::size(PREDEFINED_REGISTERS));
  add_predefined_sfrs(source);
  source.items = items_in_order(session);
  std::uint32_t last_declaration = 0;
  for (const Item& item : source.items)
    add_item(source, session, item, last_declaration);
  // The predefined SFRs are no declarations before the first one.
  if (source.input.registers.size() > source.predefined)
    source.input.registers[source.predefined].after_gap = true;
}

// Where the item of origin was read; false for a predefined SFR.
bool place_of(const ImportSession& session, const SlipSource& source,
              std::uint32_t origin, SourceLocation& place) {
  if (origin < source.predefined) return false;
  const Item& item = source.items[origin - source.predefined];
  const RegisterSet& set = session.registers;
  place = item.order == REGISTER    ? set.registers[item.index].where
          : item.order == SET_ASIDE ? set.set_aside[item.index].where
                                    : session.aliases[item.index].where;
  return true;
}

void print_line(ImportSession& session, const SlipSource& source,
                std::uint32_t origin, const char* level, std::string_view name,
                const std::string& text, const std::string& tail) {
  Messages& messages = session.messages;
  SourceLocation where;
  std::string place = place_of(session, source, origin, where)
                          ? place_text(messages, where)
                          : std::string("sfrimport");
  std::fprintf(messages.err, "%s: %s: '%s' %s%s\n", place.c_str(), level,
               shown_text(name).c_str(), text.c_str(), tail.c_str());
}

}  // namespace

std::size_t report_import_slips(ImportSession& session,
                                const SlipSwitches& switches) {
  SlipSource source;
  build_source(source, session);
  const SlipReport report = find_slips(source.input, switches);
  for (const SlipFinding& finding : report.findings)
    print_line(session, source, finding.origin, finding_level(switches),
               finding.name, finding.text, rule_tag(finding.rule));
  for (const SlipNote& note : report.notes)
    print_line(session, source, note.origin, "note", note.name, note.text, "");
  session.messages.warning_count += report.findings.size();
  return report.findings.size();
}
