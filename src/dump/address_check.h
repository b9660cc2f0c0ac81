// A register data file can hold any 16-bit value for any register; sfrtab
// only ever writes SFRs at SFR addresses and bits inside the bit-addressable
// SFRs.  --check, which speaks of addresses, refuses a file that breaks
// this, rather than guess what such a register means.
#ifndef SFRTAB_DUMP_ADDRESS_CHECK_H
#define SFRTAB_DUMP_ADDRESS_CHECK_H

#include "regfile/regfile_reader.h"

// Answers false with the register's entry for the first SFR outside 80H to
// 0FFH, or the first SFR bit that lies in no bit-addressable SFR byte.
bool check_register_addresses(const RegfileContents& contents,
                              RegfileProblem& problem);

#endif
