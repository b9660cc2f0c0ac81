/*
 * Sorts names by whether a C compiler keeps them for itself, with two outcomes. A name for which
 * header_name_clash gives a reason makes check_header_names stop there, while one that is merely
 * '_' and a capital is collected by reserved_header_names. Both pass over registers that are
 * neither SFRs nor SFR bits. A guard gets the stricter test: is_usable_guard refuses both sorts of
 * name.
 */
#include "header_names.h"

#include "report/shown_text.h"
#include "rules/register_rules.h"

namespace {

constexpr std::string_view COMPILER_PREFIX = "SDCC_";

bool begins_with_two_underscores(std::string_view name) {
  return name.starts_with("__");
}

bool is_sfr_or_bit(const RegfileRegister& record) {
  return record.kind == KIND_SFR || record.kind == KIND_SFRBIT;
}

bool is_predefined_by_compiler(std::string_view name) {
  // The bare name is compared without the prefix's last character: SDCC and SDCC_X match, SDCCX
  // does not.
  return name == COMPILER_PREFIX.substr(0, COMPILER_PREFIX.size() - 1) ||
         name.starts_with(COMPILER_PREFIX);
}

bool is_identifier_character(char c, bool first) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         (!first && c >= '0' && c <= '9');
}

}  // namespace

bool is_reserved_for_compiler(std::string_view name) {
  return name.size() >= 2 && name[0] == '_' && name[1] >= 'A' &&
         name[1] <= 'Z';
}

const char* header_name_clash(std::string_view name, std::string_view guard) {
  // Tested first, so that a name equal to the guard gets the advice about --guard whatever else
  // applies to it.
  if (name == guard)
    return "named like the include guard of the header; give another guard "
           "with --guard";
  if (begins_with_two_underscores(name))
    return "a name reserved for the C compiler, which may predefine it as a "
           "macro";
  if (is_predefined_by_compiler(name))
    return "a name that SDCC predefines as a macro";
  return nullptr;
}

bool is_usable_guard(std::string_view name) {
  if (name.empty() || begins_with_two_underscores(name) ||
      is_reserved_for_compiler(name) || is_predefined_by_compiler(name))
    return false;
  // A digit fails only at index 0: 8052_H is refused, _8052_H passes.
  for (std::size_t i = 0; i < name.size(); ++i)
    if (!is_identifier_character(name[i], i == 0)) return false;
  return true;
}

bool check_header_names(const RegfileContents& contents, std::string_view guard,
                        std::string& problem) {
  for (const RegfileRegister& record : contents.registers) {
    if (!is_sfr_or_bit(record)) continue;
    if (const char* clash = header_name_clash(record.name, guard)) {
      problem = shown_text(record.name) + ": " + clash;
      return false;
    }
  }
  return true;
}

std::vector<std::string_view> reserved_header_names(
    const RegfileContents& contents) {
  std::vector<std::string_view> names;
  for (const RegfileRegister& record : contents.registers)
    if (is_sfr_or_bit(record) && is_reserved_for_compiler(record.name))
      names.push_back(record.name);
  return names;
}
