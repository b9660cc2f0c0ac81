/*
 * Turns registers and free text into lines of definition text, appended to the caller's string,
 * which may already hold earlier lines. append_definition refuses unusable registers first, then
 * has append_whole_aligned build the line in a fixed buffer. Only when that does not fit does it
 * write piece by piece into the string and cut back with resize. Both ways must lay out columns
 * identically, so a change to one belongs in the other too. Lengths are held to MAX_LINE_LENGTH
 * without the line feed.
 */
#include "definition_writer.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "rules/definition_format.h"
#include "rules/register_rules.h"

namespace {

constexpr std::size_t DIRECTIVE_COLUMN = 4;  // "DATA"
constexpr std::size_t VALUE_COLUMN = 4;      // "0FFH"
constexpr std::size_t COMMENT_GAP = 2;
// The closing NUL lets += take the array as a C string; the sizes below subtract 1 for it.
constexpr char COMMENT_PREFIX[] = {COMMENT_START, ' ', '\0'};
constexpr std::size_t COMMENT_ROOM =
    MAX_LINE_LENGTH - (sizeof COMMENT_PREFIX - 1);

// Written for every line of a large file: digits by hand, not printf, from
// the end of the buffer.  Answers the word, which lies in buffer.
using HexWord = char[20];
// Sixteen digits of a 64-bit value, a leading 0 and the H take 18 of the 20 characters. The view
// dies with the caller's buffer.
std::string_view hex_word(HexWord& word, std::uint64_t value) {
  std::size_t first = sizeof word;
  word[--first] = 'H';
  std::size_t digits = 0;
  // The body runs once even for 0, which so gets a digit and ends as 00H.
  do {
    word[--first] = "0123456789ABCDEF"[value & 0xF];
    value >>= 4;
    ++digits;
  } while (value != 0);
  // This has to precede the letter test: 0xA becomes 0AH here and needs no second 0, while 0xD0
  // has two digits and gets its 0 below.
  if (digits == 1) word[--first] = '0';
  if (word[first] > '9') word[--first] = '0';
  return {word + first, sizeof word - first};
}

void pad(std::string& text, std::size_t line_start, std::size_t size) {
  std::size_t length = text.size() - line_start;
  if (length < size) text.append(size - length, ' ');
}

// Answers where the value begins.
std::size_t append_aligned(std::string& text, const DefinitionLine& definition,
                           std::size_t name_width) {
  std::size_t start = text.size();
  text.append(definition.name);
  pad(text, start, name_width);
  text += ' ';
  text += kind_directive(definition.kind);
  // A name longer than name_width moves the directive column with it, so the padding is counted
  // from the longer of the two.
  pad(text, start,
      std::max(name_width, definition.name.size()) + 1 + DIRECTIVE_COLUMN);
  text += ' ';
  std::size_t value_start = text.size();
  HexWord word;
  text.append(hex_word(word, definition.value));
  return value_start;
}

void append_unaligned(std::string& text, const DefinitionLine& definition,
                      bool hex) {
  text.append(definition.name);
  text += ' ';
  text += kind_directive(definition.kind);
  text += ' ';
  if (hex)
    append_assembler_hex(text, definition.value);
  else
    text += std::to_string(definition.value);
}

bool is_control_character(char c) {
  // Where char is signed, bytes from 0x80 up would be negative and pass as control characters
  // without the cast.
  unsigned char byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

void append_sanitized(std::string& text, std::string_view piece) {
  // Most pieces have no control character: one append, not one a character.
  if (std::none_of(piece.begin(), piece.end(), is_control_character)) {
    text.append(piece);
    return;
  }
  for (char c : piece) text += is_control_character(c) ? '?' : c;
}

void append_comment_piece(std::string& text, std::string_view piece) {
  text += COMMENT_PREFIX;
  append_sanitized(text, piece);
  // No trailing blank after an empty comment's prefix.
  if (piece.empty()) text.pop_back();
  text += '\n';
}

// The aligned line with its comment, as append_aligned and the comment
// column make it, when all of it fits the limit: made in a buffer and
// appended at once with its line feed.  Answers false, appending nothing,
// when it does not fit.
bool append_whole_aligned(std::string& text, const DefinitionLine& definition,
                          std::size_t name_width) {
  const std::string_view name = definition.name;
  const std::string_view directive = kind_directive(definition.kind);
  HexWord word;
  const std::string_view hex = hex_word(word, definition.value);
  // With name P0, width 4, DATA and 80H, the value starts at 4 + 1 + 4 + 1 = 10 and the comment
  // text at 10 + 4 + 2 + 2 = 18.
  const std::size_t name_end = std::max(name_width, name.size());
  const std::size_t value_start =
      name_end + 1 + std::max(directive.size(), DIRECTIVE_COLUMN) + 1;
  std::size_t size = value_start + hex.size();
  const std::string_view comment = definition.comment;
  const std::size_t comment_start = value_start +
                                    std::max(hex.size(), VALUE_COLUMN) +
                                    COMMENT_GAP + (sizeof COMMENT_PREFIX - 1);
  if (!comment.empty()) size = comment_start + comment.size();
  // Must come before any write to line, whose one extra character is kept for the line feed.
  if (size > MAX_LINE_LENGTH) return false;
  char line[MAX_LINE_LENGTH + 1];
  // The blanks between columns come from here; the copies below fill in only the words.
  std::memset(line, ' ', size);
  std::memcpy(line, name.data(), name.size());
  std::memcpy(line + name_end + 1, directive.data(), directive.size());
  std::memcpy(line + value_start, hex.data(), hex.size());
  if (!comment.empty()) {
    std::memcpy(line + comment_start - (sizeof COMMENT_PREFIX - 1),
                COMMENT_PREFIX, sizeof COMMENT_PREFIX - 1);
    for (std::size_t at = 0; at < comment.size(); ++at)
      line[comment_start + at] =
          is_control_character(comment[at]) ? '?' : comment[at];
  }
  line[size] = '\n';
  text.append(line, size + 1);
  return true;
}

}  // namespace

void replace_control_characters(std::string& text) {
  for (char& c : text)
    if (is_control_character(c)) c = '?';
}

void append_assembler_hex(std::string& text, std::uint64_t value) {
  HexWord word;
  text.append(hex_word(word, value));
}

std::size_t definition_name_width(std::size_t longest) {
  return std::min(longest, NAME_COLUMN_MAX);
}

const char* definition_refusal(std::string_view name, std::uint8_t kind,
                               unsigned value) {
  // The kind goes first because the name limit and the address range below depend on it.
  if (!is_definable_kind(kind))
    return "no definition line gives this kind";
  if (!is_valid_register_name(name)) return "not a valid register name";
  if (name.size() > longest_definable_name(kind))
    return "name too long for a definition line";
  if (kind == KIND_SFR ? !is_sfr_address(value) : !is_sfrbit_address(value))
    return kind == KIND_SFR ? "not an SFR address" : "not an SFR bit address";
  return nullptr;
}

bool append_definition(std::string& text, const DefinitionLine& definition,
                       std::size_t name_width) {
  if (definition_refusal(definition.name, definition.kind, definition.value))
    return false;
  // Most lines fit whole; the rest are cut down below.
  if (append_whole_aligned(text, definition, name_width)) return true;
  const std::size_t start = text.size();
  auto fits = [&text, start] { return text.size() - start <= MAX_LINE_LENGTH; };
  std::size_t value_start = append_aligned(text, definition, name_width);
  std::size_t value_end = text.size();
  if (!definition.comment.empty()) {
    // Comments line up: every address word fits the widest, "0FFH".
    pad(text, value_start, VALUE_COLUMN);
    text.append(COMMENT_GAP, ' ');
    text += COMMENT_PREFIX;
    append_sanitized(text, definition.comment);
  }
  // Cutting at value_end also drops the padding before the comment; without a comment it changes
  // nothing.
  if (!fits()) text.resize(value_end);
  // Each round rewrites the line from start. Decimal can save a character, as 255 for 0FFH.
  // Nothing measures the line after that, so the name limit in definition_refusal has to guarantee
  // the fit.
  for (bool hex : {true, false}) {
    if (fits()) break;
    text.resize(start);
    append_unaligned(text, definition, hex);
  }
  text += '\n';
  return true;
}

void append_comment(std::string& text, std::string_view comment) {
  for (;;) {
    // Without a line feed find answers npos, which min turns into the size, marking the last
    // piece. Empty text, or the end of a text closed by a line feed, still gives a bare comment
    // line.
    std::size_t end = std::min(comment.find('\n'), comment.size());
    std::string_view piece = comment.substr(0, end);
    // A piece of exactly COMMENT_ROOM characters stays whole, so no empty line follows it.
    while (piece.size() > COMMENT_ROOM) {
      append_comment_piece(text, piece.substr(0, COMMENT_ROOM));
      piece.remove_prefix(COMMENT_ROOM);
    }
    append_comment_piece(text, piece);
    if (end == comment.size()) return;
    comment.remove_prefix(end + 1);
  }
}
