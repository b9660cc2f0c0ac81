// The names a C header of registers cannot declare: a compiler takes them
// for macros of its own, so the declaration is rejected or silently turns
// into something else.
#ifndef SFRTAB_DUMP_HEADER_NAMES_H
#define SFRTAB_DUMP_HEADER_NAMES_H

#include <string>
#include <string_view>

#include "regfile/regfile_reader.h"

// Why a register named name cannot be declared in a header whose include
// guard is guard, or null when it can: the guard itself; a name reserved for
// the compiler, beginning with "__" or with '_' and a capital letter, which
// the standard predefined macros (__LINE__, __STDC__) and the compiler's
// own (__SDCC_mcs51) are; SDCC, and names beginning with "SDCC_", which the
// compiler predefines without the underscores.
const char* header_name_clash(std::string_view name, std::string_view guard);

// True when name can be an include guard: a C identifier that is no
// reserved name.
bool is_usable_guard(std::string_view name);

// The first SFR or SFR bit of contents that cannot be declared, as the
// problem of the file ("NAME: why"); false when there is one.
bool check_header_names(const RegfileContents& contents, std::string_view guard,
                        std::string& problem);

#endif
