#include "definition_reader.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <new>

#include "report/diagnostics.h"
#include "rules/register_rules.h"
#include "blank_scan.h"
#include "line_reader.h"
#include "number.h"
#include "tokenizer.h"

// The first word of a line, the register's name on a definition line, with
// what a lookup of it needs.  The pending record refers to the text until
// the definition is entered.
struct DefinitionReader::LineName {
  char text[LINE_BUFFER_SIZE];
  std::size_t end = 0;  // where the next word is looked for
  NameKey key;          // a length of 0: the line has no word
  bool keyed = false;   // whether the rest of the key is made yet
  // Whether the word is taken yet: pass 2 leaves the names of lines ahead
  // in the line while the registers come in the order of definition.
  bool taken = true;
};

// What the reading of one stream keeps from line to line.
struct DefinitionReader::StreamState {
  LineReader reader;
  // The names of the lines found ahead, by their places among them, and the
  // name of a line that was not found ahead.
  LineName ahead[LOOK_AHEAD_LINES];
  LineName own;
  char word[LINE_BUFFER_SIZE];
  // The record slot the next definition fills; a definition uses it up.
  RegisterRecord* pending = nullptr;
  // Whether the names of the lines to come are looked up in the index,
  // their keys made and their lookups prepared: in pass 2 only while they
  // are not the registers in the order of definition.
  bool lookups_to_prepare = true;
  // For the guess of the registers to come: the size of a regular file (0
  // for any other stream) and the registers counted before it.
  std::uint64_t file_bytes = 0;
  std::uint32_t registers_before = 0;
};

namespace {

// Lines between two guesses of the registers to come.
constexpr std::int32_t GUESS_INTERVAL = 1024;

// A guess believes in at most this many registers to come for each one
// defined so far: the rest of a file may be anything, zeros or one long
// comment, and memory must follow what the file holds, not its size.
constexpr std::uint64_t GUESS_LIMIT_PER_DEFINED = 8;

// Whether the word at text is word, as the tokenizer would take it: the same
// characters once folded, and a word's end after them.  Read from the line,
// not from a copy just stored.
bool is_word(const char* text, const char* word, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i)
    if (WORD_CHARACTER[static_cast<unsigned char>(text[i])] != word[i])
      return false;
  return WORD_CHARACTER[static_cast<unsigned char>(text[length])] == '\0';
}

struct Directive {
  const char* word;
  std::size_t length;
  std::uint8_t kind;
};

Directive directive_of(std::uint8_t kind) {
  const char* word = kind_directive(kind);
  return {word, std::strlen(word), kind};
}

// The directive at text, and its length in *length, for the words of the
// definable kinds; false for any other word, which parse_directive then
// takes, as it would take all of them.
bool take_known_directive(const char* text, RegisterRecord* record,
                          std::size_t* length) {
  static const Directive known[] = {directive_of(KIND_SFR),
                                    directive_of(KIND_SFRBIT)};
  for (const Directive& directive : known) {
    if (!is_word(text, directive.word, directive.length)) continue;
    record->kind = directive.kind;
    *length = directive.length;
    return true;
  }
  return false;
}

// Whether the word at text, folded, is name, which has no separator in it:
// the comparison that copying the word and comparing the copy would make.
bool is_word_at(const char* text, const char* name) {
  std::size_t i = 0;
  for (; name[i] != '\0'; ++i)
    if (WORD_CHARACTER[static_cast<unsigned char>(text[i])] != name[i])
      return false;
  return WORD_CHARACTER[static_cast<unsigned char>(text[i])] == '\0';
}

bool starts_word(const char* text) {
  return WORD_CHARACTER[static_cast<unsigned char>(*text)] != '\0';
}

void advance_line_number() {
  // Beyond the widest number the count stays put rather than overflow.
  if (run_state.current_line < INT32_MAX) ++run_state.current_line;
}

// Names are checked in both passes: a file changed between the passes must
// not bring a name into the register data file that no reader of it accepts.
// With the files unchanged, pass 2 never meets a bad name, because pass 1
// would have reported it and stopped the run.  The record refers to name,
// not to a copy: the table copies it when the register is defined, so that
// dropped lines, and the lines of pass 2, take no memory.
bool check_register_name(const char* name, std::size_t length,
                         RegisterRecord* record) {
  if (!is_valid_register_name(std::string_view(name, length))) {
    report_error("invalid register name '%s'", name);
    return false;
  }
  record->name = name;
  return true;
}

bool parse_directive(const char* word, RegisterRecord* record) {
  if (directive_kind(word, record->kind)) return true;
  report_error("unknown directive '%s'", word);
  return false;
}

std::uint64_t regular_file_size(std::FILE* stream) {
  int descriptor = fileno(stream);
  struct stat status;
  if (descriptor < 0 || fstat(descriptor, &status) != 0 ||
      !S_ISREG(status.st_mode) || status.st_size <= 0)
    return 0;
  return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace

DefinitionReader::DefinitionReader(RegisterTable& table, int pass)
    : table_(table), pass_(pass) {}

DefinitionReader::~DefinitionReader() = default;

// Copies the line's first word into name.  The key of a name that will be
// looked up is made on the way, from the characters as they are copied; in
// pass 2 most names are not looked up, and theirs is left until one is.
void DefinitionReader::take_name(const char* line, LineName& name,
                                 bool keyed) const {
  std::size_t length;
  std::size_t blanks = count_blanks(line);
  if (keyed) {
    NameHash hash = table_.new_hash();
    name.end = blanks + next_token(line + blanks, name.text, length,
                                   [&hash](char c) {
                                     hash.add(static_cast<unsigned char>(c));
                                   });
    name.key = RegisterTable::key(hash);
  } else {
    name.end = blanks + next_token(line + blanks, name.text, length,
                                   [](char) {});
    name.key = NameKey{length};
  }
  name.keyed = keyed;
  name.taken = true;
}

const NameKey& DefinitionReader::key_of(LineName& name) const {
  if (!name.keyed) {
    name.key = table_.key(name.text, name.key.length);
    name.keyed = true;
  }
  return name.key;
}

// Whether name is that of the user register defined next after the last one
// pass 2 met in order.  Pass 2 reads the same files as pass 1, so it names
// the registers in the order they were defined: asked first, this seldom
// leaves a line for a lookup, which with many registers waits on memory.
bool DefinitionReader::follows_definition_order(const char* name) const {
  const RegisterRecord* next = table_.defined_at(next_defined_);
  return next && std::strcmp(next->name, name) == 0;
}

// Pass 2: whether the line names the register defined next, and if so
// moves past it.  That register's name passed its check when it was
// defined, so the line's word is compared where it stands, neither copied
// nor checked again: most lines of pass 2 need nothing else.
bool DefinitionReader::passes_in_order(const char* line) {
  const RegisterRecord* next = table_.defined_at(next_defined_);
  if (!next || !is_word_at(line + count_blanks(line), next->name)) return false;
  StreamState& state = *stream_;
  if (!state.pending) state.pending = table_.new_record();
  state.lookups_to_prepare = false;
  next_defined_ = table_.next_defined(next_defined_);
  return true;
}

// Answers whether the line ends here because its name is already known,
// after the report that pass 1 makes for it.
bool DefinitionReader::report_known_name(const char* name,
                                         const LookupResult& known) const {
  if (known.found == LookupResult::NONE) return false;
  if (pass_ == 2) return true;
  if (known.found == LookupResult::PREDEFINED)
    report_warning("redefinition of register '%s' ignored", name);
  else
    report_error("multiple defined register '%s'", name);
  return true;
}

// Pass 2: a line that names the register defined next passes without a
// lookup, and moves the cursor on.
bool DefinitionReader::passes_as_next_defined(const char* name) {
  StreamState& state = *stream_;
  state.lookups_to_prepare = !follows_definition_order(name);
  if (state.lookups_to_prepare) return false;
  next_defined_ = table_.next_defined(next_defined_);
  return true;
}

// The directive and the value from at on, into record, and a check that
// nothing follows them.  Answers false when the line is dropped; the reason
// has been reported.
bool DefinitionReader::take_directive_and_value(const char* line,
                                                std::size_t at,
                                                RegisterRecord* record) {
  char (&word)[LINE_BUFFER_SIZE] = stream_->word;
  at += count_blanks(line + at);
  if (!starts_word(line + at)) {
    report_error("missing directive");
    return false;
  }
  std::size_t length;
  if (!take_known_directive(line + at, record, &length)) {
    length = next_token(line + at, word);
    if (!parse_directive(word, record)) return false;
  }
  at += length;
  at += count_blanks(line + at);
  at += next_token(line + at, word, length, [](char) {});
  if (length == 0) {
    report_error("missing value");
    return false;
  }
  if (!parse_address(word, length, record)) return false;
  if (starts_word(line + at + count_blanks(line + at)))
    report_error("extra characters on line");
  return true;
}

// One line: name, lookup, directive, value, anything left over.
void DefinitionReader::process_line(const char* line, LineName& name) {
  if (!name.taken) {
    if (passes_in_order(line)) return;
    take_name(line, name, false);
  }
  if (name.key.length == 0) return;  // blank or comment line
  StreamState& state = *stream_;
  if (!state.pending) state.pending = table_.new_record();
  RegisterRecord* record = state.pending;
  if (!check_register_name(name.text, name.key.length, record)) return;
  if (pass_ == 2 && passes_as_next_defined(name.text)) return;
  LookupResult known = table_.lookup(name.text, key_of(name));
  if (report_known_name(name.text, known)) return;
  if (!take_directive_and_value(line, name.end, record)) return;
  table_.add_register(record, key_of(name), known);
  state.pending = nullptr;
}

// With many registers each lookup waits on memory.  The lines to come are
// in the reader's buffer already: their names are taken early, and the
// lookups they will make prepared together, so that the waits overlap.
void DefinitionReader::prepare_lines_ahead() {
  StreamState& state = *stream_;
  if (state.reader.ahead_count >= LOOK_AHEAD_LINES / 2) return;
  Line found[LOOK_AHEAD_LINES];
  std::size_t count = look_ahead(state.reader, found, LOOK_AHEAD_LINES);
  for (std::size_t i = 0; i < count; ++i) {
    LineName& name = state.ahead[found[i].ahead_slot];
    if (pass_ == 2 && !state.lookups_to_prepare) {
      name.taken = false;
      continue;
    }
    take_name(found[i].text, name, state.lookups_to_prepare);
    if (name.key.length > 0 && state.lookups_to_prepare)
      table_.prepare_lookup(name.key);
  }
}

// The rest of a regular file is guessed to hold as many definitions a byte
// as the part read so far, so that the table can make room for them at once;
// never more than a few times the registers defined so far.
void DefinitionReader::guess_registers_to_come() const {
  const StreamState& state = *stream_;
  const LineReader& reader = state.reader;
  std::uint64_t consumed = reader.bytes_read - (reader.filled - reader.next);
  std::uint32_t defined = table_.totals().register_count - state.registers_before;
  if (defined == 0 || consumed == 0 || consumed >= state.file_bytes) return;
  double per_byte = static_cast<double>(defined) / static_cast<double>(consumed);
  double to_come = per_byte * static_cast<double>(state.file_bytes - consumed);
  double limit = static_cast<double>(defined * GUESS_LIMIT_PER_DEFINED);
  table_.expect_more_registers(static_cast<std::size_t>(std::min(to_come, limit)));
}

void DefinitionReader::read_stream(std::FILE* stream) {
  try {
    stream_ = std::make_unique<StreamState>();
  } catch (const std::bad_alloc&) {
    report_fatal("out of memory");
  }
  StreamState& state = *stream_;
  state.reader.stream = stream;
  state.file_bytes = regular_file_size(stream);
  state.registers_before = table_.totals().register_count;
  table_.expect_more_registers(0);  // a guess about another file no longer holds
  Line line;
  for (;;) {
    advance_line_number();
    if (state.file_bytes != 0 && run_state.current_line % GUESS_INTERVAL == 0)
      guess_registers_to_come();
    LineRead read = read_line(state.reader, line);
    if (read == LineRead::END) break;
    if (read == LineRead::LINE) {
      bool found_ahead = line.ahead_slot != NOT_AHEAD;
      if (!found_ahead) take_name(line.text, state.own, pass_ == 1);
      process_line(line.text, found_ahead ? state.ahead[line.ahead_slot] : state.own);
    }
    // Only now: the line's place among those found ahead is free again.
    prepare_lines_ahead();
  }
  stream_.reset();
}
