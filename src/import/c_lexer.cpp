#include "c_lexer.h"

#include <array>
#include <cstring>

namespace {

constexpr int END = -1;

enum CharClass : std::uint8_t {
  IDENTIFIER_START = 1,
  IDENTIFIER_PART = 2,
  NUMBER_PART = 4,
  // What a block comment's scan steps over: neither a possible end nor a
  // line end.
  PLAIN_COMMENT = 8,
  LINE_END = 16,
  // A byte that is a token of its own wherever it stands: none that may
  // begin a comment, a literal, a directive, a number or a line splice.
  LONE_PUNCTUATOR = 32,
  BLANK = 64,  // of the blanks, those that can never end a line
};

constexpr std::array<std::uint8_t, 256> CHAR_CLASSES = [] {
  std::array<std::uint8_t, 256> classes{};
  for (int c = 0; c < 256; ++c) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
    bool digit = c >= '0' && c <= '9';
    classes[c] = (letter ? IDENTIFIER_START : 0) |
                 (letter || digit ? IDENTIFIER_PART | NUMBER_PART : 0) |
                 (c == '.' ? NUMBER_PART : 0) |
                 (c != '*' && c != '\n' && c != '\r' ? PLAIN_COMMENT : 0) |
                 (c == '\n' || c == '\r' ? LINE_END : 0) |
                 (c == ' ' || c == '\t' ? BLANK : 0);
    constexpr std::string_view NOT_LONE = "./\\\"'#\n\r \t\v\f";
    if (!letter && !digit && c != 0 &&
        NOT_LONE.find(static_cast<char>(c)) == std::string_view::npos)
      classes[c] |= LONE_PUNCTUATOR;
  }
  return classes;
}();

bool has_class(char c, CharClass wanted) {
  return CHAR_CLASSES[static_cast<unsigned char>(c)] & wanted;
}

bool at_end(const CLexer& lexer) {
  return lexer.position >= lexer.text.size();
}

// A line ends at LF, CR LF or a CR alone, as the C preprocessor reads
// them: answers whether the character at ends one.  Of CR LF the LF ends
// the line and the CR is a blank.
bool ends_line(std::string_view text, std::size_t at) {
  return text[at] == '\n' ||
         (text[at] == '\r' && (at + 1 == text.size() || text[at + 1] != '\n'));
}

bool line_end_here(const CLexer& lexer) {
  return !at_end(lexer) && ends_line(lexer.text, lexer.position);
}

// Steps over backslash-newline pairs (any of the line ends) at the
// position.  Answers whether there was one.
bool skip_splices(CLexer& lexer) {
  bool skipped = false;
  const std::string_view text = lexer.text;
  while (lexer.position < text.size() && text[lexer.position] == '\\') {
    std::size_t next = lexer.position + 1;
    if (next + 1 < text.size() && text[next] == '\r' && text[next + 1] == '\n')
      ++next;
    if (next >= text.size() || !ends_line(text, next)) break;
    lexer.position = next + 1;
    ++lexer.physical_line;
    skipped = true;
  }
  return skipped;
}

int peek(CLexer& lexer) {
  if (!at_end(lexer) && lexer.text[lexer.position] == '\\') skip_splices(lexer);
  return at_end(lexer) ? END
                       : static_cast<unsigned char>(lexer.text[lexer.position]);
}

SourceLocation here(const CLexer& lexer) {
  return {lexer.file, lexer.physical_line + lexer.line_offset};
}

// Where the run of characters of the class that begins at from ends.
std::size_t run_end(std::string_view text, std::size_t from, CharClass part) {
  // On locals: a store to the lexer's position might be read back through
  // the text's characters, which keeps a loop on it from the registers.
  if (from >= text.size()) return from;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* at = begin + from;
  while (at != end && has_class(*at, part)) ++at;
  return static_cast<std::size_t>(at - begin);
}

void skip_block_comment(CLexer& lexer, SourceLocation start) {
  const std::string_view text = lexer.text;
  while (!at_end(lexer)) {
    // Most of a comment is plain text, which neither ends it nor a line.
    lexer.position = run_end(text, lexer.position, PLAIN_COMMENT);
    if (at_end(lexer)) break;
    char c = text[lexer.position++];
    if (ends_line(text, lexer.position - 1)) {
      ++lexer.physical_line;
      lexer.line_start = true;
    } else if (c == '*' && peek(lexer) == '/') {
      ++lexer.position;
      return;
    }
  }
  warn_at(*lexer.messages, start,
          "unterminated comment; the rest of the file is not read");
}

// Where the next CR or LF stands at or after from, or npos.
std::size_t next_line_break(std::string_view text, std::size_t from) {
  while (from < text.size() && !has_class(text[from], LINE_END)) ++from;
  return from < text.size() ? from : std::string_view::npos;
}

// Up to the line end, which stays for the caller; a continued line goes on.
void skip_line_comment(CLexer& lexer) {
  const std::string_view text = lexer.text;
  for (;;) {
    std::size_t end = next_line_break(text, lexer.position);
    while (end != std::string_view::npos && !ends_line(text, end))
      end = next_line_break(text, end + 1);
    if (end == std::string_view::npos) {
      lexer.position = text.size();
      return;
    }
    std::size_t before = end;
    if (before > lexer.position && text[before - 1] == '\r') --before;
    if (before == lexer.position || text[before - 1] != '\\') {
      lexer.position = end;
      return;
    }
    lexer.position = end + 1;
    ++lexer.physical_line;
  }
}

// At a '/': skips the comment that starts there and answers true, or
// answers false with nothing taken.
bool skip_comment(CLexer& lexer) {
  const std::size_t position = lexer.position;
  const long long line = lexer.physical_line;
  const SourceLocation start = here(lexer);
  ++lexer.position;
  int next = peek(lexer);
  if (next == '*' || next == '/') {
    ++lexer.position;
    if (next == '*')
      skip_block_comment(lexer, start);
    else
      skip_line_comment(lexer);
    return true;
  }
  lexer.position = position;
  lexer.physical_line = line;
  return false;
}

// A comment that begins a line outside a directive is kept as a heading.
bool skip_heading_or_comment(CLexer& lexer) {
  const std::size_t start = lexer.position;
  const bool heading = lexer.line_start && !lexer.in_directive;
  if (!skip_comment(lexer)) return false;
  if (heading) {
    lexer.heading = lexer.text.substr(start, lexer.position - start);
    ++lexer.headings;
  }
  return true;
}

// Blanks and comments within a line.
void skip_blanks(CLexer& lexer) {
  for (;;) {
    int c = peek(lexer);
    if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f')
      ++lexer.position;
    else if (c != '/' || !skip_comment(lexer))
      return;
  }
}

// The characters of the class from the position on.
std::string_view take_run(CLexer& lexer, CharClass part) {
  const std::string_view text = lexer.text;
  std::size_t start = lexer.position;
  lexer.position = run_end(text, start, part);
  std::string_view run(text.data() + start, lexer.position - start);
  if (at_end(lexer) || text[lexer.position] != '\\') return run;
  lexer.joined.assign(run);
  while (skip_splices(lexer) && !at_end(lexer) &&
         has_class(text[lexer.position], part)) {
    start = lexer.position;
    lexer.position = run_end(text, start, part);
    lexer.joined.append(text.substr(start, lexer.position - start));
  }
  return lexer.joined;
}

// A string or character literal, up to its closing quote or the line end.
std::string_view take_quoted(CLexer& lexer, char quote) {
  std::string& literal = lexer.joined;
  literal.assign(1, quote);
  ++lexer.position;
  for (;;) {
    int c = peek(lexer);
    if (c == END || line_end_here(lexer)) break;
    literal += static_cast<char>(c);
    ++lexer.position;
    if (c == quote) break;
    if (c == '\\') {
      int escaped = peek(lexer);
      if (escaped == END || line_end_here(lexer)) break;
      literal += static_cast<char>(escaped);
      ++lexer.position;
    }
  }
  return literal;
}

bool take_token(CLexer& lexer, CToken& token, int c) {
  token.where = here(lexer);
  bool line_start = lexer.line_start;
  lexer.line_start = false;
  const std::string_view text = lexer.text;
  if (c == '#' && line_start && !lexer.in_directive) {
    lexer.in_directive = true;
    token.kind = CTokenKind::HASH;
    token.text = std::string_view(text.data() + lexer.position++, 1);
  } else if (has_class(static_cast<char>(c), IDENTIFIER_START)) {
    token.kind = CTokenKind::IDENTIFIER;
    token.text = take_run(lexer, IDENTIFIER_PART);
  } else if ((c >= '0' && c <= '9') ||
             (c == '.' && lexer.position + 1 < text.size() &&
              text[lexer.position + 1] >= '0' &&
              text[lexer.position + 1] <= '9')) {
    token.kind = CTokenKind::NUMBER;
    token.text = take_run(lexer, NUMBER_PART);
  } else if (c == '"' || c == '\'') {
    token.kind = c == '"' ? CTokenKind::STRING : CTokenKind::CHARACTER;
    token.text = take_quoted(lexer, static_cast<char>(c));
  } else {
    token.kind = CTokenKind::PUNCTUATOR;
    token.text = std::string_view(text.data() + lexer.position++, 1);
  }
  return true;
}

bool end_directive(CLexer& lexer, CToken& token) {
  lexer.in_directive = false;
  token.kind = CTokenKind::DIRECTIVE_END;
  token.text = {};
  token.where = here(lexer);
  return true;
}

void note_nul(CLexer& lexer) {
  if (!lexer.nul_seen)
    warn_at(*lexer.messages, here(lexer),
            "NUL byte, read as a blank: is this a text file?");
  lexer.nul_seen = true;
}

// Most tokens are a name, a number or a single byte, after blanks on the
// same line: taken here at once, as take_token would take them.  Anything
// else (a comment, a line end, a splice, a literal) answers false, with
// only the blanks taken, for the full path.
bool take_plain_token(CLexer& lexer, CToken& token) {
  const std::string_view text = lexer.text;
  std::size_t at = run_end(text, lexer.position, BLANK);
  lexer.position = at;
  if (at >= text.size()) return false;
  const char c = text[at];
  CharClass run;
  if (has_class(c, IDENTIFIER_START)) {
    token.kind = CTokenKind::IDENTIFIER;
    run = IDENTIFIER_PART;
  } else if (c >= '0' && c <= '9') {
    token.kind = CTokenKind::NUMBER;
    run = NUMBER_PART;
  } else if (has_class(c, LONE_PUNCTUATOR)) {
    token.kind = CTokenKind::PUNCTUATOR;
    token.text = std::string_view(text.data() + at, 1);
    token.where = here(lexer);
    lexer.line_start = false;
    ++lexer.position;
    return true;
  } else {
    return false;
  }
  const std::size_t end = run_end(text, at, run);
  if (end != text.size() && text[end] == '\\') return false;
  token.text = std::string_view(text.data() + at, end - at);
  token.where = here(lexer);
  lexer.line_start = false;
  lexer.position = end;
  return true;
}

}  // namespace

CLexer make_c_lexer(std::string_view text, std::uint32_t file,
                    Messages& messages) {
  CLexer lexer;
  lexer.text = text;
  lexer.file = file;
  lexer.messages = &messages;
  return lexer;
}

bool next_c_token(CLexer& lexer, CToken& token) {
  if (take_plain_token(lexer, token)) return true;
  for (;;) {
    int c = peek(lexer);
    if (c == END) return lexer.in_directive && end_directive(lexer, token);
    if (line_end_here(lexer)) {
      ++lexer.position;
      ++lexer.physical_line;
      lexer.line_start = true;
      if (lexer.in_directive) return end_directive(lexer, token);
    } else if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
      ++lexer.position;
    } else if (c == 0) {
      note_nul(lexer);
      ++lexer.position;
    } else if (c != '/') {
      return take_token(lexer, token, c);
    } else if (!skip_heading_or_comment(lexer)) {
      return take_token(lexer, token, c);
    }
  }
}

bool read_header_name(CLexer& lexer, std::string& name, bool& angle) {
  skip_blanks(lexer);
  int open = peek(lexer);
  if (open != '"' && open != '<') return false;
  const char close = open == '<' ? '>' : '"';
  const std::size_t position = lexer.position;
  const long long line = lexer.physical_line;
  ++lexer.position;
  name.clear();
  for (;;) {
    int c = peek(lexer);
    if (c == close) break;
    if (c == END || line_end_here(lexer)) {
      lexer.position = position;
      lexer.physical_line = line;
      return false;
    }
    name += static_cast<char>(c);
    ++lexer.position;
  }
  ++lexer.position;
  angle = open == '<';
  return true;
}

void mark_next_line(CLexer& lexer, long long line, std::uint32_t file) {
  lexer.line_offset = line - lexer.physical_line;
  lexer.file = file;
}
