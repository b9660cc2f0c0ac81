// Writes the register data file (layout in format.h), through the atomic
// replacement of output/output_file.h.
#ifndef SFRTAB_REGFILE_WRITER_H
#define SFRTAB_REGFILE_WRITER_H

#include <cstdint>

#include "rules/register_rules.h"

class RegisterVisitor {
 public:
  virtual void visit(const RegisterRecord& record) = 0;

 protected:
  ~RegisterVisitor() = default;
};

// The registers a file is written from, the predefined ones included.
class RegisterSource {
 public:
  virtual std::uint32_t register_count() const = 0;
  // The size of the name table: every name's length plus NAME_ENTRY_OVERHEAD.
  virtual std::uint32_t name_bytes() const = 0;
  // Hands every register to visitor, in the order of the file.
  virtual void visit_in_file_order(RegisterVisitor& visitor) const = 0;

 protected:
  ~RegisterSource() = default;
};

// Writes the whole file and closes it.  Returns only when every byte is in
// the file and the file is in place.  FATAL "can't open '%s' for writing"
// when the file cannot be created, "write_error" when a byte of the header or
// the register table is refused, "write error" when the name table or the
// final flush and close fail, "can't replace '%s'" (the target, links
// resolved) when the finished file cannot be renamed over it.
void write_register_file(const char* output_name, const RegisterSource& registers);

#endif
