// For the importer's tests: a session whose messages go to memory, and the
// registers it kept shown one to a line.
#ifndef SFRTAB_IMPORT_IMPORT_TEST_SUPPORT_H
#define SFRTAB_IMPORT_IMPORT_TEST_SUPPORT_H

#include <cstdio>
#include <string>
#include <string_view>

#include "import_session.h"

class ImportTrial {
 public:
  ImportTrial();
  ~ImportTrial();
  ImportTrial(const ImportTrial&) = delete;
  ImportTrial& operator=(const ImportTrial&) = delete;

  // Reads text as the C header (or assembler file) "t.h" ("t.inc").
  void read_c(std::string_view text);
  void read_asm(std::string_view text);

  // Everything written to the message stream so far.
  std::string messages();
  // "NAME DIRECTIVE ADDRESS" for each kept register, name as declared.
  std::string registers() const;
  // "NAME (FILE:LINE): REASON" for each declaration left out.
  std::string left_out() const;

  ImportSession session;

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
};

#endif
