// The definition file an import writes: a first comment that names
// sfrimport and the inputs, one aligned definition line per kept register
// in declaration order (a bit of a known SFR with "; SFR.BIT" after it),
// then one comment block with what was left out and why.  sfrtab reads it
// without a single report.
#ifndef SFRTAB_IMPORT_IMPORT_OUTPUT_H
#define SFRTAB_IMPORT_IMPORT_OUTPUT_H

#include <cstdio>
#include <string>
#include <vector>

#include "import_session.h"

// Answers false as soon as out refuses a write.
bool write_definition_file(const ImportSession& session,
                           const std::vector<std::string>& inputs,
                           std::FILE* out);

#endif
