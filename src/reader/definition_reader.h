// Reads register definition files and enters their good lines into the
// register table.
#ifndef SFRTAB_READER_DEFINITION_READER_H
#define SFRTAB_READER_DEFINITION_READER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "table/register_table.h"

// Pass 1 defines the registers and reports every bad line.  Pass 2 reads the
// same files again: a known name passes in silence, and only a line that is
// new since pass 1 is checked and defined.  One reader serves all the files
// of one pass, in order.
class DefinitionReader {
 public:
  DefinitionReader(RegisterTable& table, int pass);
  DefinitionReader(const DefinitionReader&) = delete;
  DefinitionReader& operator=(const DefinitionReader&) = delete;
  ~DefinitionReader();

  // Reads stream to its end, reporting every bad line with its location.
  // FATAL "read error" when reading fails.
  void read_stream(std::FILE* stream);

 private:
  struct LineName;
  struct StreamState;

  void process_line(const char* line, LineName& name);
  bool follows_definition_order(const char* name) const;
  bool passes_in_order(const char* line);
  bool passes_as_next_defined(const char* name);
  bool take_directive_and_value(const char* line, std::size_t at,
                                RegisterRecord* record);
  bool report_known_name(const char* name, const LookupResult& known) const;
  void prepare_lines_ahead();
  void take_name(const char* line, LineName& name, bool keyed) const;
  const NameKey& key_of(LineName& name) const;
  void guess_registers_to_come() const;

  RegisterTable& table_;
  const int pass_;
  // Pass 2: the place, in the order of definition, of the register that is
  // likely named next.
  std::size_t next_defined_ = RegisterTable::FIRST_DEFINED;
  // The state of the stream being read; some 70 KiB, kept off the stack.
  std::unique_ptr<StreamState> stream_;
};

#endif
