// The register declarations of C headers: the __sfr/__sbit __at forms, the
// older sfr at/sbit at forms, the keyword dialect (sfr NAME = ADDR; sbit
// NAME = OWNER ^ BIT;) and the SFR()/SBIT() macros of portable headers.
// Directives are skipped whole, except #include, which is followed where it
// stands, and the line markers of the C preprocessor's output, which set
// the file and line that messages name.  Conditionals are not evaluated:
// every branch is read.
#ifndef SFRTAB_IMPORT_C_READER_H
#define SFRTAB_IMPORT_C_READER_H

#include <cstdint>
#include <string_view>

#include "import_session.h"

// Reads text, the file with the given name index, to its end, or until
// session.failed is set.
void read_c_text(ImportSession& session, std::string_view text,
                 std::uint32_t file);

// The hints of a warning about a name where a number should be: the name
// may be a macro, which is expanded only when the run preprocesses; after
// the preprocessor it is a macro that is not defined.
constexpr const char PREPROCESSOR_HINT[] =
    "macros are not expanded: import with --preprocess";
constexpr const char UNDEFINED_MACRO_HINT[] =
    "no macro of that name is defined (-D NAME=VALUE defines one)";

#endif
