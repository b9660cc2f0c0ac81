#include "register_rules.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <string>

#include "definition_format.h"

namespace {

// Every name of a definition file is checked: one look-up per character in
// a table made from REGISTER_NAME_CHARACTERS, not a search of it.
constexpr std::array<bool, 256> IS_NAME_CHARACTER = [] {
  std::array<bool, 256> table{};
  for (const char* p = REGISTER_NAME_CHARACTERS; *p; ++p)
    table[static_cast<unsigned char>(*p)] = true;
  return table;
}();

// Every line's name is looked up among the predefined ones first; a name
// longer than all of them needs no comparing.
constexpr std::size_t longest_predefined_name() {
  std::size_t longest = 0;
  for (const RegisterRecord& record : PREDEFINED_REGISTERS)
    longest = std::max(longest, std::char_traits<char>::length(record.name));
  return longest;
}

constexpr std::size_t LONGEST_PREDEFINED_NAME = longest_predefined_name();

}  // namespace

const RegisterRecord* find_predefined(std::string_view name) {
  if (name.empty() || name.size() > LONGEST_PREDEFINED_NAME) return nullptr;
  for (const RegisterRecord& record : PREDEFINED_REGISTERS)
    if (record.name[0] == name[0] && name == record.name) return &record;
  return nullptr;
}

bool is_name_character(unsigned char c) { return IS_NAME_CHARACTER[c]; }

bool is_name_start_character(unsigned char c) {
  return is_name_character(c) && !(c >= '0' && c <= '9');
}

bool is_valid_register_name(std::string_view name) {
  if (name.empty() ||
      !is_name_start_character(static_cast<unsigned char>(name[0])))
    return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return is_name_character(static_cast<unsigned char>(c));
  });
}

std::size_t longest_definable_name(std::uint8_t kind) {
  const char* directive = kind_directive(kind);
  if (!directive) return 0;
  return MAX_LINE_LENGTH - 1 - std::strlen(directive) - 1 -
         SHORTEST_ADDRESS_WORD;
}

bool is_known_kind(std::uint8_t code) {
  switch (code) {
    case KIND_CORE:
    case KIND_BANK:
    case KIND_SFR:
    case KIND_SFRBIT:
    case KIND_POINTER:
    case KIND_UNDERSCORE_POINTER:
      return true;
    default:
      return false;
  }
}

const char* kind_name(std::uint8_t kind) {
  switch (kind) {
    case KIND_CORE:
      return "CORE";
    case KIND_BANK:
      return "BANK";
    case KIND_SFR:
      return "SFR";
    case KIND_SFRBIT:
      return "SFRBIT";
    case KIND_POINTER:
      return "POINTER";
    case KIND_UNDERSCORE_POINTER:
      return "UNDERSCORE_POINTER";
    default:
      return "?";
  }
}

bool is_definable_kind(std::uint8_t kind) {
  return kind == KIND_SFR || kind == KIND_SFRBIT;
}

const char* kind_directive(std::uint8_t kind) {
  if (kind == KIND_SFR) return "DATA";
  if (kind == KIND_SFRBIT) return "BIT";
  return nullptr;
}

bool directive_kind(std::string_view directive, std::uint8_t& kind) {
  for (std::uint8_t candidate : {KIND_SFR, KIND_SFRBIT})
    if (directive == kind_directive(candidate)) {
      kind = candidate;
      return true;
    }
  return false;
}

bool is_sfr_address(unsigned value) {
  return value >= SFR_ADDRESS_FIRST && value <= SFR_ADDRESS_LAST;
}

// The bit addresses 80H to 0FFH are the bits of the bit-addressable SFRs,
// so both ranges are the same.
bool is_sfrbit_address(unsigned value) { return is_sfr_address(value); }

bool is_bit_addressable(unsigned sfr_address) {
  return is_sfr_address(sfr_address) && bit_number(sfr_address) == 0;
}
