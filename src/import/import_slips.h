// The slip rules on what an import keeps, with what only the source shows:
// the order of declaration, #define aliases and the declarations left out.
// Findings go to standard error as "FILE:LINE: warning: 'NAME' TEXT
// [-WRULE]" ("error" under -Werror) and count as warnings for --strict.
#ifndef SFRTAB_IMPORT_IMPORT_SLIPS_H
#define SFRTAB_IMPORT_IMPORT_SLIPS_H

#include <cstddef>

#include "import_session.h"
#include "slips/slip_rules.h"

// Reports every finding, and with --notes every note; answers the number
// of findings.
std::size_t report_import_slips(ImportSession& session,
                                const SlipSwitches& switches);

#endif
