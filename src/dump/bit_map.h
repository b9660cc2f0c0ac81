// sfrdump --bits: the bit-addressable SFRs as datasheets draw them, a row
// for each byte with the SFR's names and the names of its bits, bit 7 first.
#ifndef SFRTAB_DUMP_BIT_MAP_H
#define SFRTAB_DUMP_BIT_MAP_H

#include <cstdio>

#include "regfile/regfile_reader.h"

// A row for each of 80H, 88H, ... F8H at which the file has an SFR or an
// SFR bit: the address, the SFRs' names, then a cell for each of bit 7 to
// bit 0 with the names of that bit, empty where none is named.  Several
// names of one SFR or bit stand one below the other, in file order; every
// name whole.  Within 80 columns unless the names are too long for it.
// Answers false as soon as out refuses a write.
bool print_bit_map(const RegfileContents& contents, std::FILE* out);

#endif
