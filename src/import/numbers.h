// The numbers of the two input languages: C integer constants and the
// assembler's radix forms.  Values saturate instead of wrapping, so that an
// overlong constant can only ever read as too large, never as a small
// address.
#ifndef SFRTAB_IMPORT_NUMBERS_H
#define SFRTAB_IMPORT_NUMBERS_H

#include <cstdint>
#include <string_view>

constexpr std::uint64_t SATURATED_VALUE = UINT64_MAX;

// A C integer constant: decimal, 0x or 0X hex, 0b or 0B binary, octal with a
// leading 0, then any u and l suffix (at most one u, l or ll).  Answers false
// for anything else, a sign or a digit separator included.
bool parse_c_integer(std::string_view word, std::uint64_t& value);

// What is wrong with a word that begins with a digit and that
// parse_c_integer refuses: the characters from the first that is neither a
// digit of the constant's radix nor part of a valid suffix, or none when the
// prefix has no digit after it; and the radix's name, as "hex".
struct CIntegerFault {
  std::string_view wrong;
  const char* radix;
};
CIntegerFault c_integer_fault(std::string_view word);

// An assembler number: a radix suffix in the last character (H hex, B or Y
// binary, O or Q octal, D or T decimal, none decimal; either case), or a 0x
// prefix.  A hex number must begin with a digit, as the assembler wants.
bool parse_asm_number(std::string_view word, std::uint64_t& value);

// The sum a + b, saturated.
std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b);

#endif
