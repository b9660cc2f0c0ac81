// Assembler include files, and definition files, which share their form:
// one declaration a line, "NAME DATA ADDR" for an SFR, "NAME BIT ADDR" or
// "NAME BIT OWNER.BIT" for an SFR bit.  ';' starts a comment, a line that
// begins with '$' is an assembler control.  Every other line (EQU, CODE,
// XDATA, IDATA, labels, instructions) declares no register and is only
// counted.
#ifndef SFRTAB_IMPORT_ASM_READER_H
#define SFRTAB_IMPORT_ASM_READER_H

#include <cstdint>
#include <string_view>

#include "import_session.h"

void read_asm_text(ImportSession& session, std::string_view text,
                   std::uint32_t file);

#endif
