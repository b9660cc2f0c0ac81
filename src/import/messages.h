// sfrimport's messages on standard error, one line each: warnings in the
// compiler form "FILE:LINE: warning: MESSAGE", or "sfrimport: MESSAGE" when no
// file is involved, and the errors that stop a run, "sfrimport: MESSAGE".
// Every text taken from the input is shown with control characters as '?',
// so that no input can split a message line or write to the terminal.
#ifndef SFRTAB_IMPORT_MESSAGES_H
#define SFRTAB_IMPORT_MESSAGES_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "report/shown_text.h"

// Where a declaration or a directive was read: an index into the run's file
// names, and the line there (after any line marker).
struct SourceLocation {
  std::uint32_t file = 0;
  long long line = 0;
};

struct Messages {
  std::FILE* err = stderr;
  std::size_t warning_count = 0;
  // The names of every file read or named by a line marker, each once, in
  // a deque so that views of them stay valid as names are added.
  std::deque<std::string> file_names;
  std::unordered_map<std::string, std::uint32_t> file_index;
};

// The index of name among the file names, added when new.
std::uint32_t file_name_index(Messages& messages, std::string_view name);
const std::string& file_name(const Messages& messages, std::uint32_t index);

void warn_at(Messages& messages, SourceLocation where, const char* format,
             ...) __attribute__((format(printf, 3, 4)));
void warn(Messages& messages, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// "sfrimport: MESSAGE", not counted as a warning.
void report_failure(Messages& messages, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The pieces one after another.  Texts are joined with this rather than
// with + on a literal, which g++ 12 at -O3 takes for an overlapping copy.
std::string joined(std::initializer_list<std::string_view> pieces);

// "FILE:LINE", as messages and the closing comment give a place.
std::string place_text(const Messages& messages, SourceLocation where);

// value in the assembler's hex form (80H, 0D7H), any size.
std::string hex_text(std::uint64_t value);

#endif
