// The three ways sfrdump shows a register data file: rows in file order, the
// SFR map, and the user registers as a definition file.
#ifndef SFRTAB_DUMP_LISTING_H
#define SFRTAB_DUMP_LISTING_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "regfile/regfile_reader.h"

// One row per register in file order: position (from 1), name, kind, value,
// and for an SFR bit the SFR and bit number it stands for (PSW.7), the SFR
// given by its address (0C8H.1) when the file names none there.  Answers
// false as soon as out refuses a write.
bool print_register_rows(const RegfileContents& contents, std::FILE* out);

// The SFRs at 80H to FFH, a row of eight addresses for each of 80H, 88H, ...
// F8H, every name at an address whole in its cell, one below the other, the
// bit-addressable column marked.  A column is as wide as its longest name
// while the map stays within 80 columns; past that a long name reaches into
// its neighbours' room on a line of its own.  Answers false as soon as out
// refuses a write.
bool print_sfr_map(const RegfileContents& contents, std::FILE* out);

// Whether print_definitions gives lines from which sfrtab builds contents
// again byte for byte.  Answers false with the first obstacle in file order
// and the offset of the entry it lies in: predefined registers that are not
// sfrtab's own, a user register that no definition line can carry (a kind
// other than SFR and SFR bit, a name too long for a line, an address outside
// its kind's range), one with a predefined name or a name given before, or
// one out of the order in which sfrtab writes the registers.
bool check_definable(const RegfileContents& contents, RegfileProblem& problem);

// The user registers, those after the predefined ones, as definition lines
// in file order: read by sfrtab in this order they land in the same chains,
// so the file it writes is the same byte for byte.  Answers false as soon as
// out refuses a write.  The registers must have passed check_definable.
bool print_definitions(const RegfileContents& contents, std::FILE* out);

#endif
