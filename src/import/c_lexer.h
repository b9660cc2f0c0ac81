// The tokens of C text as the importer needs them: comments removed, line
// continuations joined, each token with the line it starts on.  A '#' that
// begins a line starts a directive, whose tokens run to the end of its
// (joined) line and are followed by a DIRECTIVE_END token.  Not a
// preprocessor: nothing is expanded or evaluated.
#ifndef SFRTAB_IMPORT_C_LEXER_H
#define SFRTAB_IMPORT_C_LEXER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "messages.h"

enum class CTokenKind : std::uint8_t {
  IDENTIFIER,
  NUMBER,     // a preprocessing number: a digit, then digits, letters, '.', '_'
  STRING,     // with its quotes; ends at the line end when not closed
  CHARACTER,  // the same with single quotes
  PUNCTUATOR, // any other single byte
  HASH,       // the '#' that starts a directive
  DIRECTIVE_END,
};

struct CToken {
  CTokenKind kind = CTokenKind::PUNCTUATOR;
  // Valid until the next token is taken: a view of the input, or of the
  // lexer's own copy when a line continuation splits the token.
  std::string_view text;
  SourceLocation where;
};

struct CLexer {
  std::string_view text;
  std::size_t position = 0;
  long long physical_line = 1;
  long long line_offset = 0;  // set by line markers
  std::uint32_t file = 0;     // set by line markers
  bool line_start = true;
  bool in_directive = false;
  bool nul_seen = false;
  std::string joined;  // a token split by line continuations
  // The last comment that began a line outside a directive, and how many
  // such there were: a heading, which may name the SFR that the
  // declarations under it belong to.
  std::string_view heading;
  std::size_t headings = 0;
  Messages* messages = nullptr;
};

// A lexer at the start of text, the file with the given name index.
CLexer make_c_lexer(std::string_view text, std::uint32_t file,
                    Messages& messages);

// The next token; false at the end of the text.  An unterminated comment is
// a warning at the line where it starts, and ends the text there; a NUL byte
// is read as a blank, with one warning for the file.
bool next_c_token(CLexer& lexer, CToken& token);

// In a directive, right after "include": the file name of "F" or <F>, and
// whether it had angle brackets.  Answers false, taking nothing, when
// neither form follows.
bool read_header_name(CLexer& lexer, std::string& name, bool& angle);

// A line marker: the line after the directive being read is line of file.
// Call it once the directive's DIRECTIVE_END has been taken.
void mark_next_line(CLexer& lexer, long long line, std::uint32_t file);

#endif
