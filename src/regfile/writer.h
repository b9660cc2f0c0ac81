// Writes the register data file from the register table (layout in
// format.h), through the atomic replacement of output/output_file.h.
#ifndef SFRTAB_REGFILE_WRITER_H
#define SFRTAB_REGFILE_WRITER_H

// Writes the whole file and closes it; adds the predefined registers to the
// running totals first.  Returns only when every byte is in the file and
// the file is in place.  FATAL "can't open '%s' for writing" when the file
// cannot be created, "write_error" when a byte of the header or the register
// table is refused, "write error" when the name table or the final flush and
// close fail, "can't replace '%s'" (the target, links resolved) when the
// finished file cannot be renamed over it.
void write_register_file(const char* output_name);

#endif
