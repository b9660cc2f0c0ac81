// What makes a register, for every program of the tool: the kinds and their
// codes, the predefined registers, the characters of a name, the address
// ranges of SFRs and SFR bits, and which SFRs are bit-addressable.  sfrtab's
// reader, the register data file reader, sfrdump and sfrimport all ask here,
// so none of them can accept what another rejects.
#ifndef SFRTAB_RULES_REGISTER_RULES_H
#define SFRTAB_RULES_REGISTER_RULES_H

#include <cstddef>
#include <cstdint>
#include <string_view>

// The codes are written into the register data file.
enum RegisterKind : std::uint8_t {
  KIND_CORE = 0,
  KIND_BANK = 1,
  KIND_SFR = 2,
  KIND_SFRBIT = 3,
  KIND_POINTER = 8,
  KIND_UNDERSCORE_POINTER = 16,
};

struct RegisterRecord {
  const char* name;  // upper case; a user register's lives in the string pool
  std::uint8_t kind;
  std::uint16_t value;  // address for SFR and SFR bit, else register number
};

constexpr std::size_t PREDEFINED_COUNT = 31;

// In the order of the register data file.
inline constexpr RegisterRecord PREDEFINED_REGISTERS[PREDEFINED_COUNT] = {
    {"A", KIND_CORE, 0},
    {"C", KIND_CORE, 1},
    {"DPTR", KIND_POINTER, 2},
    {"PC", KIND_POINTER, 3},
    {"VSP", KIND_POINTER, 4},
    {"FP", KIND_POINTER, 5},
    {"VFP", KIND_POINTER, 6},
    {"R0", KIND_BANK, 7},
    {"R1", KIND_BANK, 8},
    {"R2", KIND_BANK, 9},
    {"R3", KIND_BANK, 10},
    {"R4", KIND_BANK, 11},
    {"R5", KIND_BANK, 12},
    {"R6", KIND_BANK, 13},
    {"R7", KIND_BANK, 14},
    {"R01", KIND_BANK, 15},
    {"R23", KIND_BANK, 16},
    {"R45", KIND_BANK, 17},
    {"R67", KIND_BANK, 18},
    {"R0123", KIND_BANK, 19},
    {"R4567", KIND_BANK, 20},
    {"_PC", KIND_UNDERSCORE_POINTER, 21},
    {"_SP", KIND_UNDERSCORE_POINTER, 22},
    {"_VSP", KIND_UNDERSCORE_POINTER, 23},
    {"_FP", KIND_UNDERSCORE_POINTER, 24},
    {"_VFP", KIND_UNDERSCORE_POINTER, 25},
    {"SP", KIND_SFR, 0x81},
    {"DPL", KIND_SFR, 0x82},
    {"DPH", KIND_SFR, 0x83},
    {"PSW", KIND_SFR, 0xD0},
    {"B", KIND_SFR, 0xF0},
};

// The predefined register named name (upper case, exact), or null.
const RegisterRecord* find_predefined(std::string_view name);

// --- Names -----------------------------------------------------------------

constexpr char REGISTER_NAME_CHARACTERS[] =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

bool is_name_character(unsigned char c);

// A name character that is not a digit.
bool is_name_start_character(unsigned char c);

// Not empty, every character one of REGISTER_NAME_CHARACTERS, the first not
// a digit.
bool is_valid_register_name(std::string_view name);

// The longest name that a definition line of this kind (SFR or SFR bit) can
// carry: the line's limit less a blank, the directive, a blank and the
// shortest address word.
std::size_t longest_definable_name(std::uint8_t kind);

// --- Kinds -----------------------------------------------------------------

// Whether code is one of the RegisterKind codes.
bool is_known_kind(std::uint8_t code);

// CORE, BANK, SFR, SFRBIT, POINTER or UNDERSCORE_POINTER; "?" for a code
// that is no kind.
const char* kind_name(std::uint8_t kind);

// Only SFRs and SFR bits can be defined by a definition line.
bool is_definable_kind(std::uint8_t kind);

// The directive that defines the kind: "DATA" for an SFR, "BIT" for an SFR
// bit; null for any other kind.
const char* kind_directive(std::uint8_t kind);

// The kind that directive defines, upper case and exact (the inverse of
// kind_directive); false for a word that is no directive.
bool directive_kind(std::string_view directive, std::uint8_t& kind);

// The address check of a definition looks only at the kind's low three bits,
// so a code such as 10 is checked as an SFR.
constexpr std::uint8_t ADDRESS_CHECK_KIND_MASK = 0x07;

// --- Addresses -------------------------------------------------------------

// SFRs and SFR bits both live in the upper half of the 8051's direct
// address space.
constexpr std::uint16_t SFR_ADDRESS_FIRST = 0x80;
constexpr std::uint16_t SFR_ADDRESS_LAST = 0xFF;

bool is_sfr_address(unsigned value);
bool is_sfrbit_address(unsigned value);

// An SFR at a multiple of 8 is bit-addressable: its bits 0 to 7 have the bit
// addresses address + 0 to address + 7.
bool is_bit_addressable(unsigned sfr_address);

// The SFR byte that a bit address belongs to, and the bit's number in it.
constexpr unsigned BIT_NUMBER_MASK = 0x07;
constexpr unsigned bit_byte(unsigned bit_address) {
  return bit_address & ~BIT_NUMBER_MASK;
}
constexpr unsigned bit_number(unsigned bit_address) {
  return bit_address & BIT_NUMBER_MASK;
}

#endif
