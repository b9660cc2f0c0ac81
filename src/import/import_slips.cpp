#include "import_slips.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "rules/register_rules.h"

namespace {

// What an import hands the rules, in declaration order: the registers, the
// aliases after the declaration they follow, the declarations set aside.
struct Item {
  std::uint32_t declaration;
  std::uint8_t order;  // of a register, alias or set-aside at one number
  std::size_t index;
};

enum ItemOrder : std::uint8_t { REGISTER, SET_ASIDE, ALIAS };

struct SlipSource {
  SlipInput input;
  std::vector<std::string> names;          // the registers' upper-case names
  std::vector<SourceLocation> places;      // by origin
  std::vector<bool> known_place;           // false for a predefined SFR
};

std::vector<Item> items_in_order(const ImportSession& session) {
  std::vector<Item> items;
  const RegisterSet& set = session.registers;
  for (std::size_t i = 0; i < set.registers.size(); ++i)
    items.push_back({set.registers[i].declaration, REGISTER, i});
  for (std::size_t i = 0; i < set.set_aside.size(); ++i)
    items.push_back({set.set_aside[i].declaration, SET_ASIDE, i});
  for (std::size_t i = 0; i < session.aliases.size(); ++i)
    items.push_back({session.aliases[i].after, ALIAS, i});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return std::tie(a.declaration, a.order) < std::tie(b.declaration, b.order);
  });
  return items;
}

// The SFRs sfrtab predefines are in every register data file: bits of PSW
// have their SFR.  They come first, no place of their own.
void add_predefined_sfrs(SlipSource& source) {
  for (const RegisterRecord& record : PREDEFINED_REGISTERS)
    if (record.kind == KIND_SFR) {
      source.input.registers.push_back(
          {record.name, KIND_SFR, static_cast<std::uint8_t>(record.value),
           static_cast<std::uint32_t>(source.places.size()), false, {}});
      source.places.push_back({});
      source.known_place.push_back(false);
    }
}

// The headings are in the order of the declarations they stand before.
std::string_view heading_before(const ImportSession& session,
                                std::uint32_t declaration) {
  auto it = std::lower_bound(
      session.headings.begin(), session.headings.end(), declaration,
      [](const Heading& heading, std::uint32_t number) {
        return heading.before < number;
      });
  return it != session.headings.end() && it->before == declaration
             ? std::string_view(it->text)
             : std::string_view();
}

void add_item(SlipSource& source, const ImportSession& session,
              const Item& item, std::uint32_t& last_declaration) {
  auto origin = static_cast<std::uint32_t>(source.places.size());
  const RegisterSet& set = session.registers;
  if (item.order == REGISTER) {
    const ImportedRegister& record = set.registers[item.index];
    source.input.registers.push_back(
        {source.names[item.index], record.kind, record.address, origin,
         record.declaration != last_declaration + 1,
         heading_before(session, record.declaration)});
    last_declaration = record.declaration;
    source.places.push_back(record.where);
  } else if (item.order == SET_ASIDE) {
    const SetAside& aside = set.set_aside[item.index];
    source.input.left_out.push_back(
        {aside.name,
         aside.external ? SlipLeftOut::EXTERNAL_DATA : SlipLeftOut::PREDEFINED,
         aside.kind, aside.address, origin});
    source.places.push_back(aside.where);
  } else {
    const DefinedAlias& alias = session.aliases[item.index];
    source.input.aliases.push_back({alias.name, alias.target, origin});
    source.places.push_back(alias.where);
  }
  source.known_place.push_back(true);
}

void build_source(SlipSource& source, const ImportSession& session) {
  const RegisterSet& set = session.registers;
  source.names.reserve(set.registers.size());
  for (const ImportedRegister& record : set.registers)
    source.names.push_back(upper_case(register_name(record)));
  source.input.declaration_order = true;
  add_predefined_sfrs(source);
  std::uint32_t last_declaration = 0;
  for (const Item& item : items_in_order(session))
    add_item(source, session, item, last_declaration);
  // The predefined SFRs are no declarations before the first one.
  for (SlipRegister& record : source.input.registers)
    if (source.known_place[record.origin]) {
      record.after_gap = true;
      break;
    }
}

void print_line(ImportSession& session, const SlipSource& source,
                std::uint32_t origin, const char* level, std::string_view name,
                const std::string& text, const std::string& tail) {
  Messages& messages = session.messages;
  std::string place = source.known_place[origin]
                          ? place_text(messages, source.places[origin])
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
