#include "definition_reader.h"

#include <cstdint>

#include "report/diagnostics.h"
#include "rules/register_rules.h"
#include "table/pools.h"
#include "table/register_table.h"
#include "line_reader.h"
#include "number.h"
#include "tokenizer.h"

namespace {

// The words of the line being processed.  The name has a buffer of its own
// because the pending record refers to it until the definition is entered.
struct LineWords {
  char name[LINE_BUFFER_SIZE];
  char word[LINE_BUFFER_SIZE];
};

void advance_line_number() {
  // Beyond the widest number the count stays put rather than overflow.
  if (run_state.current_line < INT32_MAX) ++run_state.current_line;
}

// Names are checked in both passes: a file changed between the passes must
// not bring a name into the register data file that no reader of it accepts.
// With the files unchanged, pass 2 never meets a bad name, because pass 1
// would have reported it and stopped the run.  The record refers to name,
// not to a copy: see enter_definition.
bool check_register_name(const char* name, RegisterRecord* record) {
  if (!is_valid_register_name(name)) {
    report_error("invalid register name '%s'", name);
    return false;
  }
  record->name = name;
  return true;
}

// Answers whether the line ends here because its name is already known, after
// the report that pass 1 makes for it.
bool is_known_name(const char* name) {
  LookupResult known = lookup_register(name);
  if (known.found == LookupResult::NONE) return false;
  if (run_state.current_pass == 2) return true;
  if (known.found == LookupResult::PREDEFINED)
    report_warning("redefinition of register '%s' ignored", name);
  else
    report_error("multiple defined register '%s'", name);
  return true;
}

bool parse_directive(const char* word, RegisterRecord* record) {
  if (directive_kind(word, record->kind)) return true;
  report_error("unknown directive '%s'", word);
  return false;
}

// The name goes into the string pool only once the register is defined, so
// that dropped lines, and the lines of pass 2, take no memory.
void enter_definition(RegisterRecord* record) {
  record->name = intern_name(record->name);
  add_register(record);
}

// One line: name, lookup, directive, value, anything left over.  *pending is
// the record slot the line may fill; a definition uses it up.
void process_line(const char* line, LineWords& words, RegisterRecord** pending) {
  std::size_t at = next_token(line, words.name);
  if (words.name[0] == '\0') return;  // blank or comment line
  if (!*pending) *pending = new_record();
  RegisterRecord* record = *pending;
  if (!check_register_name(words.name, record)) return;
  if (is_known_name(words.name)) return;
  at += next_token(line + at, words.word);
  if (words.word[0] == '\0') {
    report_error("missing directive");
    return;
  }
  if (!parse_directive(words.word, record)) return;
  at += next_token(line + at, words.word);
  if (words.word[0] == '\0') {
    report_error("missing value");
    return;
  }
  if (!parse_address(words.word, record)) return;
  at += next_token(line + at, words.word);
  if (words.word[0] != '\0') report_error("extra characters on line");
  enter_definition(record);
  *pending = nullptr;
}

}  // namespace

void read_definition_stream(std::FILE* stream) {
  LineReader reader;
  reader.stream = stream;
  char line[LINE_BUFFER_SIZE];
  LineWords words;
  RegisterRecord* pending = nullptr;
  for (;;) {
    advance_line_number();
    LineRead read = read_line(reader, line);
    if (read == LineRead::END) return;
    if (read == LineRead::LINE) process_line(line, words, &pending);
  }
}
