// Registers that are probably wrong, for sfrdump --check: the slips that
// per-part register files are known for.
#ifndef SFRTAB_DUMP_CHECK_H
#define SFRTAB_DUMP_CHECK_H

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "regfile/regfile_reader.h"

// What was found about one register.  A note (several names at one address)
// is worth knowing but not wrong.
struct Oddity {
  std::string_view name;
  std::string message;
  bool note = false;
};

// Looks for
// - an SFR bit whose byte has no SFR in the file;
// - an SFR bit named like a pin of an SFR of the file (P1_7: the SFR's name,
//   '_', a bit number 0 to 7) that is not that bit of that SFR;
// - several SFRs, or several bits, at one address (a note on the first name,
//   listing the others).
// Answers them sorted by name, the rules of one name in that order.  The
// registers must have passed check_register_addresses.
std::vector<Oddity> find_oddities(const RegfileContents& contents);

// One line each, "PATH: NAME: message".  Answers false as soon as out
// refuses a write.
bool print_oddities(std::string_view path, const std::vector<Oddity>& oddities,
                    std::FILE* out);

// Whether any of them is more than a note.
bool any_suspect(const std::vector<Oddity>& oddities);

#endif
