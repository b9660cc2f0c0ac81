// The names a C header of registers cannot declare: a compiler takes them
// for macros of its own, so the declaration is rejected or silently turns
// into something else.
#ifndef SFRTAB_DUMP_HEADER_NAMES_H
#define SFRTAB_DUMP_HEADER_NAMES_H

#include <string>
#include <string_view>
#include <vector>

#include "regfile/regfile_reader.h"

// Why a register named name cannot be declared in a header whose include
// guard is guard, or null when it can: the guard itself; a name beginning
// with "__", which the C standard reserves for the compiler and which the
// standard predefined macros (__LINE__, __STDC__) and SDCC's own
// (__SDCC_mcs51) have; SDCC, and names beginning with "SDCC_", which the
// compiler predefines without the underscores.
const char* header_name_clash(std::string_view name, std::string_view guard);

// A name beginning with '_' and a capital letter is reserved for the
// compiler too, but SDCC predefines none, and its own headers declare SFRs
// so named (_XPAGE): such a name is declared, with a warning.
bool is_reserved_for_compiler(std::string_view name);

// True when name can be an include guard: a C identifier that is none of
// the names above.
bool is_usable_guard(std::string_view name);

// The first SFR or SFR bit of contents that cannot be declared, as the
// problem of the file ("NAME: why"); false when there is one.
bool check_header_names(const RegfileContents& contents, std::string_view guard,
                        std::string& problem);

// The SFRs and SFR bits of contents that is_reserved_for_compiler, in file
// order.
std::vector<std::string_view> reserved_header_names(
    const RegfileContents& contents);

#endif
