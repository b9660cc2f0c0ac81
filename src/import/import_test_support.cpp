/*
 * Feeds the readers text held in memory and shows what they left in the session as plain strings a
 * test can compare. Both readers work on the one session, so a test may read several texts in turn
 * before asking for messages, registers or left-out declarations.
 */
#include "import_test_support.h"

#include <cstdlib>

#include "asm_reader.h"
#include "c_reader.h"
#include "deftext/definition_writer.h"
#include "rules/register_rules.h"

ImportTrial::ImportTrial() {
  session.messages.err = open_memstream(&buffer_, &size_);
  file_name_index(session.messages, "t.h");  // file 0, for locations made by hand
}

ImportTrial::~ImportTrial() {
  // Closing comes first because it still writes to the buffer, which open_memstream leaves to its
  // caller to free.
  std::fclose(session.messages.err);
  std::free(buffer_);
}

void ImportTrial::read_c(std::string_view text) {
  read_c_text(session, text, file_name_index(session.messages, "t.h"));
}

void ImportTrial::read_asm(std::string_view text) {
  read_asm_text(session, text, file_name_index(session.messages, "t.inc"));
}

std::string ImportTrial::messages() {
  // buffer_ and size_ are brought up to date only by a flush or a close.
  std::fflush(session.messages.err);
  return std::string(buffer_, size_);
}

std::string ImportTrial::registers() const {
  std::string text;
  const RegisterSet& set = session.registers;
  for (const ImportedRegister& record : set.registers) {
    text.append(register_name(record));
    text += ' ';
    text += kind_directive(record.kind);
    text += ' ';
    append_assembler_hex(text, record.address);
    text += '\n';
  }
  return text;
}

std::string ImportTrial::left_out() const {
  std::string text;
  for (const LeftOut& entry : session.registers.left_out)
    text += entry.name + " (" + place_text(session.messages, entry.where) +
            "): " + entry.reason + "\n";
  return text;
}
