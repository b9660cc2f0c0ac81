// Writes the register data file from the register table (layout in
// format.h).
#ifndef SFRTAB_REGFILE_WRITER_H
#define SFRTAB_REGFILE_WRITER_H

#include <cstdint>

// Writes the whole file and closes it; adds the predefined registers to the
// running totals first.  Returns only when every byte is in the file.
// FATAL "can't open '%s' for writing" when the file cannot be created,
// "write_error" when a byte of the header or the register table is refused,
// "write error" when the name table or the final flush and close fail.
void write_register_file(const char* output_name);

// Each writes to the open output; FATAL "write_error" when a byte is refused.
void put_byte(std::uint8_t byte);
void put_word(std::uint16_t value);    // low byte first
void put_dword(std::uint32_t value);   // low word first

#endif
