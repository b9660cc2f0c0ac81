// sfrdump --check: the slip rules run on the registers of one register data
// file, which holds no order of declaration, so the findings come sorted by
// name.
#ifndef SFRTAB_DUMP_CHECK_H
#define SFRTAB_DUMP_CHECK_H

#include <cstdio>
#include <string_view>

#include "regfile/regfile_reader.h"
#include "slips/slip_rules.h"

// The SFRs and SFR bits of contents as the rules take them.  The registers
// must have passed check_register_addresses.
SlipInput slip_input_of(const RegfileContents& contents);

// One line for each finding, "PATH: NAME: warning: TEXT [-WRULE]" ("error"
// under -Werror), and with --notes one for each note, "PATH: NAME: note:
// TEXT".  Answers false as soon as out refuses a write.
bool print_slips(std::string_view path, const SlipReport& report,
                 const SlipSwitches& switches, std::FILE* out);

#endif
