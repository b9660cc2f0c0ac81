// The registers of two register data files compared by name.
#ifndef SFRTAB_DUMP_DIFF_H
#define SFRTAB_DUMP_DIFF_H

#include <cstdio>
#include <vector>

#include "regfile/regfile_reader.h"

// One difference: a register only in the old file (new_record null), only
// in the new one (old_record null), or in both with another kind or value.
struct RegisterChange {
  const RegfileRegister* old_record = nullptr;
  const RegfileRegister* new_record = nullptr;
};

// The differences sorted by name.  A name that a file holds more than once
// is matched occurrence by occurrence, in file order.
std::vector<RegisterChange> compare_registers(const RegfileContents& old_file,
                                              const RegfileContents& new_file);

// Whether both files list the same registers in the same order, and so are
// the same bytes.
bool same_register_order(const RegfileContents& old_file,
                         const RegfileContents& new_file);

// One line per change, in columns: "- NAME KIND VALUE" (only in the old
// file), "+ NAME KIND VALUE" (only in the new one), "~ NAME OLDKIND OLDVALUE
// -> NEWKIND NEWVALUE", values in assembler hex.  Answers false as soon as
// out refuses a write.
bool print_register_changes(const std::vector<RegisterChange>& changes,
                            std::FILE* out);

// The line that says two files differ only in the order of their registers.
constexpr char SAME_REGISTERS_LINE[] = "same registers, in a different order\n";

#endif
