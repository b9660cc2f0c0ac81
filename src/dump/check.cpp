#include "check.h"

#include <algorithm>
#include <utility>

#include "deftext/definition_writer.h"
#include "rules/register_rules.h"
#include "sfr_names.h"

namespace {

std::string hex_of(unsigned value) {
  std::string text;
  append_assembler_hex(text, value);
  return text;
}

void check_bit_has_sfr(const RegfileRegister& bit, const SfrNames& names,
                       std::vector<Oddity>& oddities) {
  unsigned byte = bit_byte(bit.value);
  if (!sfr_name_at(names, byte).empty()) return;
  oddities.push_back({bit.name, "bit " + hex_of(bit.value) + " is in byte " +
                                    hex_of(byte) + ", which has no SFR"});
}

// Every SFR by name, for the pin names; of one name the first in file order.
using SfrsByName = std::vector<const RegfileRegister*>;

SfrsByName sfrs_by_name(const RegfileContents& contents) {
  SfrsByName sfrs;
  for (const RegfileRegister& record : contents.registers)
    if (record.kind == KIND_SFR) sfrs.push_back(&record);
  std::stable_sort(sfrs.begin(), sfrs.end(),
                   [](const RegfileRegister* a, const RegfileRegister* b) {
                     return a->name < b->name;
                   });
  return sfrs;
}

const RegfileRegister* find_sfr(const SfrsByName& sfrs, std::string_view name) {
  auto it = std::lower_bound(
      sfrs.begin(), sfrs.end(), name,
      [](const RegfileRegister* a, std::string_view b) { return a->name < b; });
  return it != sfrs.end() && (*it)->name == name ? *it : nullptr;
}

// A name such as P1_7: an SFR's name, '_' and a bit number.
void check_pin_name(const RegfileRegister& bit, const SfrsByName& sfrs,
                    std::vector<Oddity>& oddities) {
  std::string_view name = bit.name;
  if (name.size() < 3 || name[name.size() - 2] != '_') return;
  char digit = name.back();
  if (digit < '0' || digit > static_cast<char>('0' + BIT_NUMBER_MASK)) return;
  const RegfileRegister* sfr = find_sfr(sfrs, name.substr(0, name.size() - 2));
  if (!sfr) return;
  unsigned number = static_cast<unsigned>(digit - '0');
  std::string like = "named like bit " + std::to_string(number) + " of " +
                     std::string(sfr->name);
  if (!is_bit_addressable(sfr->value))
    oddities.push_back({bit.name, like + ", but " + std::string(sfr->name) +
                                      " (" + hex_of(sfr->value) +
                                      ") is not bit-addressable"});
  else if (bit.value != sfr->value + number)
    oddities.push_back({bit.name, "at " + hex_of(bit.value) + ", but " + like +
                                      ", which is " +
                                      hex_of(sfr->value + number)});
}

// Several names at one address, SFRs and bits apart: one note, on the first
// name, that lists the others.
void note_aliases(const RegfileContents& contents, std::uint8_t kind,
                  std::vector<Oddity>& oddities) {
  std::vector<std::pair<unsigned, std::string_view>> at;
  for (const RegfileRegister& record : contents.registers)
    if (record.kind == kind) at.emplace_back(record.value, record.name);
  std::sort(at.begin(), at.end());
  for (std::size_t first = 0, end; first < at.size(); first = end) {
    for (end = first + 1; end < at.size() && at[end].first == at[first].first;)
      ++end;
    if (end - first < 2) continue;
    std::string message = std::string("note: ") +
                          (kind == KIND_SFR ? "SFR " : "bit ") +
                          hex_of(at[first].first) + " is also named ";
    for (std::size_t i = first + 1; i < end; ++i)
      message +=
          std::string(i > first + 1 ? ", " : "") + std::string(at[i].second);
    oddities.push_back({at[first].second, std::move(message), true});
  }
}

}  // namespace

std::vector<Oddity> find_oddities(const RegfileContents& contents) {
  const SfrNames names = first_sfr_names(contents);
  const SfrsByName sfrs = sfrs_by_name(contents);
  std::vector<Oddity> oddities;
  for (const RegfileRegister& record : contents.registers) {
    if (record.kind != KIND_SFRBIT) continue;
    check_bit_has_sfr(record, names, oddities);
    check_pin_name(record, sfrs, oddities);
  }
  note_aliases(contents, KIND_SFR, oddities);
  note_aliases(contents, KIND_SFRBIT, oddities);
  std::stable_sort(
      oddities.begin(), oddities.end(),
      [](const Oddity& a, const Oddity& b) { return a.name < b.name; });
  return oddities;
}

bool print_oddities(std::string_view path, const std::vector<Oddity>& oddities,
                    std::FILE* out) {
  std::string line;
  for (const Oddity& oddity : oddities) {
    line.assign(path);
    line += ": ";
    line.append(oddity.name);
    line += ": ";
    line += oddity.message;
    line += '\n';
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size())
      return false;
  }
  return true;
}

bool any_suspect(const std::vector<Oddity>& oddities) {
  return std::any_of(oddities.begin(), oddities.end(),
                     [](const Oddity& oddity) { return !oddity.note; });
}
