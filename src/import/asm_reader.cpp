/*
 * Turns assembler text into registers offered to the import session. The text is cut into lines, a
 * line into words, and the second word decides whether it is a declaration. Its value is then read
 * as a number or as owner and bit, and a declaration that fails on the way leaves a warning in
 * place of a register. Lines go in file order, because a bit's owner is looked up by name while
 * reading.
 */
#include "asm_reader.h"

#include <array>

#include "numbers.h"
#include "reader/number.h"
#include "rules/register_rules.h"

namespace {

constexpr char COMMENT = ';';
constexpr char CONTROL = '$';
constexpr char BIT_SEPARATOR = '.';

// A declaration has three words; a fourth only needs to be seen.
constexpr std::size_t WORDS_LOOKED_AT = 4;

// CR counts as a blank so that a CR LF line leaves none on its last word; NUL separates words, as
// the warning in read_asm_text says.
bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f' ||
         c == '\0';
}

struct AsmLine {
  std::array<std::string_view, WORDS_LOOKED_AT> words;
  std::size_t count = 0;
};

// The words are views of the line. Splitting stops at the fourth, so a count of 4 means four or
// more.
AsmLine split_line(std::string_view line) {
  AsmLine split;
  std::size_t at = 0;
  while (split.count < WORDS_LOOKED_AT) {
    while (at < line.size() && is_blank(line[at])) ++at;
    if (at == line.size()) break;
    std::size_t start = at;
    while (at < line.size() && !is_blank(line[at])) ++at;
    split.words[split.count++] = line.substr(start, at - start);
  }
  return split;
}

// Only word is folded, and only its ASCII letters; upper must come in capitals.
bool equal_folded(std::string_view word, std::string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    char c = word[i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != upper[i]) return false;
  }
  return true;
}

// A value as sfrtab reads it, so that a definition file imports as sfrtab
// builds it; failing that, in the assembler's own forms that sfrtab lacks
// (a 0x prefix, a Q suffix).
bool read_value(std::string_view word, std::uint64_t& value) {
  // The order decides the value: 65664 is taken here as its low 16 bits, 80H, and the second
  // reader sees only what this one refuses.
  std::uint16_t number;
  if (convert_number(word, &number)) {
    value = number;
    return true;
  }
  return parse_asm_number(word, value);
}

struct AsmDeclaration {
  ImportSession& session;
  std::string_view name;
  SourceLocation where;
};

void not_a_number(AsmDeclaration& line, std::string_view word) {
  leave_out_with_warning(line.session.registers, line.session.messages,
                         line.name,
                         joined({"'", shown_text(word), "' is not a number"}),
                         line.where);
}

// OWNER.BIT: OWNER a number or an SFR's name.
void read_owner_bit(AsmDeclaration& line, std::string_view value,
                    std::size_t dot) {
  RegisterSet& set = line.session.registers;
  Messages& messages = line.session.messages;
  std::string_view owner = value.substr(0, dot);
  std::string_view bit = value.substr(dot + 1);
  std::uint64_t base, number;
  // The first character chooses: 0D0H.1 has a number as owner, while FFH.1 goes to the name lookup
  // although FFH alone reads as a number.
  if (!owner.empty() && owner[0] >= '0' && owner[0] <= '9') {
    if (!read_value(owner, base)) return not_a_number(line, owner);
  } else {
    unsigned found;
    if (!owner_sfr_address(set, messages, line.name, owner, line.where,
                           found))
      return;
    base = found;
  }
  if (!read_value(bit, number)) return not_a_number(line, bit);
  // Neither base nor number has been checked for range here; 90H.8 and 91H.0 are both turned down
  // in this call.
  offer_bit_of_sfr(set, messages, line.name, base, number, line.where);
}

// Needs at least two words, the second DATA or BIT in either case, so whatever is not BIT is DATA.
void read_declaration(AsmDeclaration& line, const AsmLine& split) {
  RegisterSet& set = line.session.registers;
  Messages& messages = line.session.messages;
  bool is_bit = equal_folded(split.words[1], "BIT");
  if (split.count < 3)
    return leave_out_with_warning(set, messages, line.name, "no address",
                                  line.where);
  if (split.count > 3)
    return leave_out_with_warning(set, messages, line.name,
                                  "more than an address after the directive",
                                  line.where);
  std::string_view value = split.words[2];
  // Only BIT splits at a dot, the first one; after DATA the dot stays in the word to be read as a
  // number.
  std::size_t dot = value.find(BIT_SEPARATOR);
  if (is_bit && dot != std::string_view::npos)
    return read_owner_bit(line, value, dot);
  std::uint64_t address;
  if (!read_value(value, address)) return not_a_number(line, value);
  offer_register(set, messages,
                 {line.name, is_bit ? KIND_SFRBIT : KIND_SFR, address,
                  line.where});
}

// Answers whether the line declares a register (well or badly).
bool read_line(ImportSession& session, std::string_view line,
               SourceLocation where) {
  // Without a ';' find gives npos and the whole line stays. Cutting first keeps a comment's words
  // from counting as a fourth word.
  line = line.substr(0, line.find(COMMENT));
  AsmLine split = split_line(line);
  // Blank and control lines answer true as well, which keeps them out of the count of other lines.
  if (split.count == 0 || split.words[0][0] == CONTROL) return true;
  if (split.count < 2 || (!equal_folded(split.words[1], "DATA") &&
                          !equal_folded(split.words[1], "BIT")))
    return false;
  AsmDeclaration declaration{session, split.words[0], where};
  read_declaration(declaration, split);
  return true;
}

}  // namespace

void read_asm_text(ImportSession& session, std::string_view text,
                   std::uint32_t file) {
  std::size_t other_lines = 0;
  SourceLocation where{file, 0};
  bool nul_seen = false;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a line feed takes all that is left; a final line feed adds no empty
    // line.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++where.line;
    if (!nul_seen && line.find('\0') != std::string_view::npos) {
      warn_at(session.messages, where,
              "NUL byte, read as a blank: is this a text file?");
      nul_seen = true;
    }
    if (!read_line(session, line, where)) ++other_lines;
  }
  if (other_lines > 0)
    session.registers.other_lines.push_back({file, other_lines});
}
