// Which SFR a bit belongs to, as every view of sfrdump names it: the first
// SFR in file order at the bit's byte.
#ifndef SFRTAB_DUMP_SFR_NAMES_H
#define SFRTAB_DUMP_SFR_NAMES_H

#include <array>
#include <string>
#include <string_view>

#include "regfile/regfile_reader.h"
#include "rules/register_rules.h"

// The first SFR in file order at each address from 80H to FFH; empty where
// the file has none.
using SfrNames =
    std::array<std::string_view, SFR_ADDRESS_LAST - SFR_ADDRESS_FIRST + 1>;

SfrNames first_sfr_names(const RegfileContents& contents);

// The SFR at address, or empty; address must be an SFR address.
inline std::string_view sfr_name_at(const SfrNames& names, unsigned address) {
  return names[address - SFR_ADDRESS_FIRST];
}

// Appends the SFR and bit number that an SFR bit address stands for (PSW.7),
// the byte in assembler hex where the file names no SFR there (0C0H.1).
void append_bit_owner(std::string& text, unsigned bit_address,
                      const SfrNames& names);

#endif
