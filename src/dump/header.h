// The SFRs and SFR bits of a register data file as a C header, so that a C
// program compiled with it sees the registers the assembler sees.
#ifndef SFRTAB_DUMP_HEADER_H
#define SFRTAB_DUMP_HEADER_H

#include <cstdio>
#include <string>
#include <string_view>

#include "regfile/regfile_reader.h"

enum class HeaderDialect {
  SDCC,     // __sfr __at (0x90) P1;   __sbit __at (0x97) P1_7;
  KEYWORD,  // sfr P1 = 0x90;          sbit P1_7 = 0x97;
};

// The include guard for a header written from path: the base name in upper
// case, every character that cannot be part of an identifier as '_', a '_'
// before a leading digit, and "_H" (reg.dat gives REG_DAT_H).
std::string include_guard(std::string_view path);

// Writes the header: a comment naming sfrdump and path, the include guard
// (a C identifier, include_guard(path) unless the caller chose another),
// then the SFRs by address (names at one address in file order), each
// address followed by the bits of its byte in bit order with a comment
// naming SFR and bit, and last the bits whose byte has no SFR.  Every SFR
// and SFR bit must lie in the SFR space (check_register_addresses, or
// check_definable, which demands more).  Answers false as soon as out
// refuses a write.
bool print_c_header(const RegfileContents& contents, std::string_view path,
                    std::string_view guard, HeaderDialect dialect,
                    std::FILE* out);

#endif
