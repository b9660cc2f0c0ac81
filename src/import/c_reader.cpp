#include "c_reader.h"

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "c_lexer.h"
#include "numbers.h"
#include "rules/register_rules.h"

namespace {

// A declaration is a few tokens.  One that runs longer is none this reader
// can read, and its further tokens are not kept.
constexpr std::size_t MAX_DECLARATION_WORDS = 64;
// As the C preprocessor's own limit for #line.
constexpr long long MAX_MARKED_LINE = 2147483647;

constexpr const char SIXTEEN_BIT[] = "16-bit SFR";
constexpr const char THIRTY_TWO_BIT[] = "32-bit SFR";
constexpr const char* EXTERNAL_DATA = LEFT_OUT_EXTERNAL_DATA;

// How a declaration begins: with a storage keyword of its own (__sfr,
// __sbit and their wide forms, which begin a declaration wherever they
// stand), a keyword of the older compilers or the keyword dialect, a macro
// of portable headers, __xdata, or volatile, which may begin what a
// register declaration became under another compiler's macros.  All but the
// first count only at the start of a statement.
enum class Form : std::uint8_t { NONE, AT, KEYWORD, MACRO, XDATA, VOLATILE };

struct Word {
  CTokenKind kind = CTokenKind::PUNCTUATOR;
  std::string_view text;  // into the file's text, or into Statement::spliced
};

struct Statement {
  Form form = Form::NONE;
  std::array<Word, MAX_DECLARATION_WORDS> words;  // the first count are its
  std::size_t count = 0;
  // Copies of the tokens that line continuations split, which the lexer
  // keeps only until its next token; a deque, so that none moves.
  std::deque<std::string> spliced;
  std::size_t spliced_count = 0;
  bool broken = false;  // too long, or ended by a brace
  int depth = 0;  // parentheses of a macro form, braces of an __xdata one
  SourceLocation where;
};

using Words = std::span<const Word>;

bool is_one_of(std::string_view text,
               std::initializer_list<std::string_view> words) {
  for (std::string_view word : words)
    if (text == word) return true;
  return false;
}

// Every word that can begin a declaration, with what a declaration that
// begins with it is.
struct Keyword {
  std::string_view text;
  Form form;
  std::uint8_t kind;   // KIND_SFR or KIND_SFRBIT
  const char* reason;  // why it is left out on purpose; null: it is not
};

// In order of length, so that a word is compared with those of its own
// length only.
constexpr Keyword KEYWORDS[] = {
    {"sfr", Form::KEYWORD, KIND_SFR, nullptr},
    {"SFR", Form::MACRO, KIND_SFR, nullptr},
    {"sbit", Form::KEYWORD, KIND_SFRBIT, nullptr},
    {"SBIT", Form::MACRO, KIND_SFRBIT, nullptr},
    {"SFRX", Form::MACRO, KIND_SFR, EXTERNAL_DATA},
    {"__sfr", Form::AT, KIND_SFR, nullptr},
    {"sfr16", Form::KEYWORD, KIND_SFR, SIXTEEN_BIT},
    {"sfr32", Form::KEYWORD, KIND_SFR, THIRTY_TWO_BIT},
    {"SFR16", Form::MACRO, KIND_SFR, SIXTEEN_BIT},
    {"SFR32", Form::MACRO, KIND_SFR, THIRTY_TWO_BIT},
    {"__sbit", Form::AT, KIND_SFRBIT, nullptr},
    {"SFR16E", Form::MACRO, KIND_SFR, SIXTEEN_BIT},
    {"SFR32E", Form::MACRO, KIND_SFR, THIRTY_TWO_BIT},
    {"__sfr16", Form::AT, KIND_SFR, SIXTEEN_BIT},
    {"__sfr32", Form::AT, KIND_SFR, THIRTY_TWO_BIT},
    {"__xdata", Form::XDATA, KIND_SFR, EXTERNAL_DATA},
    {"SFR16LEX", Form::MACRO, KIND_SFR, EXTERNAL_DATA},
    {"volatile", Form::VOLATILE, KIND_SFR, nullptr},
};
constexpr std::size_t KEYWORD_COUNT = std::size(KEYWORDS);
constexpr std::size_t LONGEST_KEYWORD = 8;

// Where the keywords of each length begin in KEYWORDS, and end (at the
// next length's beginning).
constexpr std::array<std::uint8_t, LONGEST_KEYWORD + 2> KEYWORDS_OF_LENGTH =
    [] {
      std::array<std::uint8_t, LONGEST_KEYWORD + 2> first{};
      std::size_t at = 0;
      for (std::size_t length = 0; length <= LONGEST_KEYWORD + 1; ++length) {
        while (at < KEYWORD_COUNT && KEYWORDS[at].text.size() < length) ++at;
        first[length] = static_cast<std::uint8_t>(at);
      }
      return first;
    }();

constexpr Keyword NO_KEYWORD = {"", Form::NONE, KIND_SFR, nullptr};

// A word of up to LONGEST_KEYWORD characters as one number, so that a
// keyword is told by one comparison.
constexpr std::uint64_t packed(std::string_view text) {
  std::uint64_t word = 0;
  for (std::size_t at = 0; at < text.size(); ++at)
    word |= std::uint64_t{static_cast<unsigned char>(text[at])} << (8 * at);
  return word;
}

constexpr std::array<std::uint64_t, KEYWORD_COUNT> PACKED_KEYWORDS = [] {
  std::array<std::uint64_t, KEYWORD_COUNT> words{};
  for (std::size_t at = 0; at < KEYWORD_COUNT; ++at)
    words[at] = packed(KEYWORDS[at].text);
  return words;
}();

const Keyword& keyword_of(std::string_view text) {
  // Most identifiers are none of the keywords: the first character or the
  // length tells.
  if (text.empty() || text.size() > LONGEST_KEYWORD ||
      (text[0] != '_' && text[0] != 's' && text[0] != 'S' && text[0] != 'v'))
    return NO_KEYWORD;
  const std::uint64_t word = packed(text);
  for (std::size_t at = KEYWORDS_OF_LENGTH[text.size()];
       at < KEYWORDS_OF_LENGTH[text.size() + 1]; ++at)
    if (PACKED_KEYWORDS[at] == word) return KEYWORDS[at];
  return NO_KEYWORD;
}

Form form_of(const CToken& token, bool statement_start) {
  if (token.kind != CTokenKind::IDENTIFIER) return Form::NONE;
  Form form = keyword_of(token.text).form;
  return form == Form::AT || statement_start ? form : Form::NONE;
}

bool is_punctuator(const Word& word, char c) {
  return word.kind == CTokenKind::PUNCTUATOR && word.text.size() == 1 &&
         word.text[0] == c;
}

bool is_identifier(const Word& word) {
  return word.kind == CTokenKind::IDENTIFIER;
}

// --- Constant addresses ------------------------------------------------------

bool parse_sum(Words words, std::size_t& at, std::uint64_t& value);

// A constant or a parenthesized sum.
bool parse_term(Words words, std::size_t& at, std::uint64_t& value) {
  if (at >= words.size()) return false;
  if (words[at].kind == CTokenKind::NUMBER)
    return parse_c_integer(words[at++].text, value);
  if (!is_punctuator(words[at], '(')) return false;
  ++at;
  if (!parse_sum(words, at, value) || at >= words.size() ||
      !is_punctuator(words[at], ')'))
    return false;
  ++at;
  return true;
}

bool parse_sum(Words words, std::size_t& at, std::uint64_t& value) {
  if (!parse_term(words, at, value)) return false;
  while (at < words.size() && is_punctuator(words[at], '+')) {
    std::uint64_t term;
    ++at;
    if (!parse_term(words, at, term)) return false;
    value = saturating_add(value, term);
  }
  return true;
}

// A C integer constant, perhaps in parentheses, or a sum of such.
bool evaluate(Words words, std::uint64_t& value) {
  std::size_t at = 0;
  return parse_sum(words, at, value) && at == words.size();
}

// --- Declarations ------------------------------------------------------------

std::string malformed_constant(std::string_view word) {
  CIntegerFault fault = c_integer_fault(word);
  std::string shown = shown_text(word);
  if (fault.wrong.empty())
    return joined({"malformed constant '", shown, "': no ", fault.radix,
                   " digit after its prefix"});
  const char* article = fault.radix[0] == 'o' ? "an " : "a ";
  return joined({"malformed constant '", shown, "': '",
                 shown_text(fault.wrong), "' is not ", article, fault.radix,
                 " digit or an integer suffix"});
}

const char* name_hint(const ImportSession& session) {
  return session.preprocessed ? UNDEFINED_MACRO_HINT : PREPROCESSOR_HINT;
}

struct DeclarationContext {
  ImportSession& session;
  SourceLocation where;
};

// Why words that should give a number do not: a malformed constant among
// them, told by its wrong characters; else a name, which a macro may stand
// for; else an expression this reader does not evaluate.
void not_constant(DeclarationContext& context, std::string_view name,
                  const char* what, Words words) {
  RegisterSet& set = context.session.registers;
  Messages& messages = context.session.messages;
  std::uint64_t value;
  for (const Word& word : words)
    if (word.kind == CTokenKind::NUMBER && !parse_c_integer(word.text, value))
      return leave_out_with_warning(set, messages, name,
                                    malformed_constant(word.text),
                                    context.where);
  bool named = std::any_of(words.begin(), words.end(), is_identifier);
  leave_out_with_warning(set, messages, name,
                         std::string(what) + " is not a constant",
                         context.where, named ? name_hint(context.session) : nullptr);
}

void unreadable(DeclarationContext& context, std::string_view keyword) {
  std::string reason =
      joined({"an unreadable ", shown_text(keyword), " declaration"});
  warn_at(context.session.messages, context.where, "%s; left out",
          reason.c_str());
  leave_out(context.session.registers, "?", reason, context.where);
}

void offer(DeclarationContext& context, std::string_view name,
           std::uint8_t kind, std::uint64_t address) {
  offer_register(context.session.registers, context.session.messages,
                 {name, kind, address, context.where});
}

void offer_address(DeclarationContext& context, std::string_view name,
                   std::uint8_t kind, Words address) {
  std::uint64_t value;
  if (evaluate(address, value))
    offer(context, name, kind, value);
  else
    not_constant(context, name, "its address", address);
}

// A bit given as an SFR, by name or address, and the bit's number in it.
void offer_bit(DeclarationContext& context, std::string_view name, Words owner,
               Words bit) {
  RegisterSet& set = context.session.registers;
  Messages& messages = context.session.messages;
  std::uint64_t base, number;
  if (owner.size() == 1 && is_identifier(owner[0])) {
    unsigned found;
    if (!owner_sfr_address(set, messages, name, owner[0].text, context.where,
                           found, name_hint(context.session)))
      return;
    base = found;
  } else if (!evaluate(owner, base)) {
    return not_constant(context, name, "the SFR of the bit", owner);
  }
  if (!evaluate(bit, number))
    return not_constant(context, name, "its bit number", bit);
  offer_bit_of_sfr(set, messages, name, base, number, context.where);
}

// KEYWORD __at ADDRESS with no name after it: after the preprocessor, a
// name that is also a macro defined as nothing.
void nameless(DeclarationContext& context, std::string_view keyword) {
  std::string reason =
      joined({"an ", shown_text(keyword), " declaration without a name"});
  warn_at(context.session.messages, context.where, "%s; left out%s",
          reason.c_str(),
          context.session.preprocessed
              ? ": is its name a macro defined as nothing?"
              : "");
  leave_out(context.session.registers, "?", reason, context.where);
}

// KEYWORD __at ADDRESS NAME (also "at"): the words after the keyword.
void read_at_form(DeclarationContext& context, const Keyword& keyword,
                  Words rest) {
  if (rest.size() >= 2 && is_one_of(rest[0].text, {"__at", "at"}) &&
      is_identifier(rest[0]) &&
      (rest.back().kind == CTokenKind::NUMBER || is_punctuator(rest.back(), ')')))
    return nameless(context, keyword.text);
  if (rest.size() < 3 || !is_identifier(rest.back()) ||
      !is_one_of(rest[0].text, {"__at", "at"}) || !is_identifier(rest[0]))
    return unreadable(context, keyword.text);
  std::string_view name = rest.back().text;
  if (const char* reason = keyword.reason)
    return leave_out(context.session.registers, name, reason, context.where);
  offer_address(context, name, keyword.kind, rest.subspan(1, rest.size() - 2));
}

// sfr NAME = ADDRESS, sbit NAME = ADDRESS, sbit NAME = OWNER ^ BIT, or
// the older sfr at ADDRESS NAME.
void read_keyword_form(DeclarationContext& context, const Keyword& keyword,
                       Words rest) {
  if (rest.size() >= 3 && rest[0].text == "at" && !is_punctuator(rest[1], '='))
    return read_at_form(context, keyword, rest);
  if (rest.size() < 3 || !is_identifier(rest[0]) ||
      !is_punctuator(rest[1], '='))
    return unreadable(context, keyword.text);
  std::string_view name = rest[0].text;
  if (const char* reason = keyword.reason)
    return leave_out(context.session.registers, name, reason, context.where);
  Words value = rest.subspan(2);
  if (keyword.kind == KIND_SFRBIT)
    for (std::size_t at = 0; at < value.size(); ++at)
      if (is_punctuator(value[at], '^'))
        return offer_bit(context, name, value.first(at),
                         value.subspan(at + 1));
  offer_address(context, name, keyword.kind, value);
}

// No macro form takes more.
constexpr std::size_t MAX_ARGUMENTS = 3;

struct Arguments {
  std::array<Words, MAX_ARGUMENTS> words;
  std::size_t count = 0;  // MAX_ARGUMENTS + 1 when there are more
};

// The arguments of MACRO ( ... ), split at the commas outside parentheses.
bool split_arguments(Words rest, Arguments& arguments) {
  if (rest.size() < 2 || !is_punctuator(rest[0], '(') ||
      !is_punctuator(rest.back(), ')'))
    return false;
  Words inside = rest.subspan(1, rest.size() - 2);
  int depth = 0;
  std::size_t start = 0;
  auto add = [&arguments](Words argument) {
    if (arguments.count < MAX_ARGUMENTS)
      arguments.words[arguments.count] = argument;
    arguments.count = std::min(arguments.count + 1, MAX_ARGUMENTS + 1);
  };
  for (std::size_t at = 0; at < inside.size(); ++at) {
    if (is_punctuator(inside[at], '(')) ++depth;
    if (is_punctuator(inside[at], ')')) --depth;
    if (depth == 0 && is_punctuator(inside[at], ',')) {
      add(inside.subspan(start, at - start));
      start = at + 1;
    }
  }
  add(inside.subspan(start));
  return true;
}

void read_macro_form(DeclarationContext& context, const Keyword& macro,
                     Words rest) {
  Arguments arguments;
  if (!split_arguments(rest, arguments) || arguments.words[0].size() != 1 ||
      !is_identifier(arguments.words[0][0]))
    return unreadable(context, macro.text);
  std::string_view name = arguments.words[0][0].text;
  if (const char* reason = macro.reason)
    return leave_out(context.session.registers, name, reason, context.where);
  if (macro.text == "SFR" && arguments.count == 2)
    return offer_address(context, name, KIND_SFR, arguments.words[1]);
  if (macro.text == "SBIT" && arguments.count == 3)
    return offer_bit(context, name, arguments.words[1], arguments.words[2]);
  unreadable(context, macro.text);
}

// __xdata ... __at ... NAME: a register in external data memory.  Without
// __at it is a variable, no register.
void read_xdata_form(DeclarationContext& context, Words words) {
  bool placed = false;
  std::string_view name = "?";
  for (const Word& word : words) {
    placed = placed || word.text == "__at";
    if (is_identifier(word)) name = word.text;
  }
  if (placed)
    leave_out(context.session.registers, name, EXTERNAL_DATA, context.where);
}

// The declarations of one file that give no address, such as
// "volatile unsigned char AUXR;": what the register macros of portable
// headers make of a register for a compiler they do not know.
struct Unplaced {
  SourceLocation first;
  std::size_t count = 0;
  std::vector<std::string> names;  // the first few, as shown_text shows them
};

// No more are named in the warning.
constexpr std::size_t UNPLACED_NAMES_SHOWN = 4;

struct UnplacedByFile {
  std::vector<Unplaced> files;  // in the order first met
  std::unordered_map<std::uint32_t, std::size_t> index;
};

// volatile TYPE... NAME: nothing but names.
void read_volatile_form(DeclarationContext& context, Words words,
                        UnplacedByFile& unplaced) {
  if (words.size() < 3 ||
      !std::all_of(words.begin(), words.end(), is_identifier))
    return;
  std::string_view name = words.back().text;
  auto [entry, added] =
      unplaced.index.try_emplace(context.where.file, unplaced.files.size());
  if (added) unplaced.files.push_back({context.where, 0, {}});
  Unplaced& file = unplaced.files[entry->second];
  ++file.count;
  if (file.names.size() < UNPLACED_NAMES_SHOWN)
    file.names.push_back(shown_text(name));
  leave_out(context.session.registers, name, "no address", context.where);
}

void warn_unplaced(ImportSession& session, const UnplacedByFile& unplaced) {
  for (const Unplaced& file : unplaced.files) {
    std::string names;
    for (const std::string& name : file.names)
      names += (names.empty() ? "" : ", ") + name;
    if (file.count > file.names.size()) names += ", ...";
    warn_at(session.messages, file.first,
            "%zu declaration%s without an address left out (%s): the header "
            "may have been preprocessed for another compiler",
            file.count, file.count == 1 ? "" : "s", names.c_str());
  }
}

void read_statement(ImportSession& session, const Statement& statement,
                    UnplacedByFile& unplaced) {
  DeclarationContext context{session, statement.where};
  Words words(statement.words.data(), statement.count);
  // The words of a statement begin with its keyword.
  const Keyword& keyword = keyword_of(words[0].text);
  if (statement.broken && statement.form == Form::VOLATILE) return;
  if (statement.broken) return unreadable(context, words[0].text);
  Words rest = words.subspan(1);
  switch (statement.form) {
    case Form::AT:
      return read_at_form(context, keyword, rest);
    case Form::KEYWORD:
      return read_keyword_form(context, keyword, rest);
    case Form::MACRO:
      return read_macro_form(context, keyword, rest);
    case Form::XDATA:
      return read_xdata_form(context, words);
    case Form::VOLATILE:
      return read_volatile_form(context, words, unplaced);
    case Form::NONE:
      return;
  }
}

// --- Statements --------------------------------------------------------------

// A copy of the word's text, which the lexer keeps only until its next
// token.
void keep_spliced(Statement& statement, Word& word) {
  if (statement.spliced.size() == statement.spliced_count)
    statement.spliced.emplace_back();
  std::string& copy = statement.spliced[statement.spliced_count++];
  copy.assign(word.text);
  word.text = copy;
}

// source is the file's text, which outlives the statement.
void add_word(Statement& statement, const CToken& token,
              std::string_view source) {
  if (statement.count == MAX_DECLARATION_WORDS) {
    statement.broken = true;
    return;
  }
  Word& word = statement.words[statement.count++];
  word.kind = token.kind;
  word.text = token.text;
  std::less_equal<const char*> not_after;
  if (!not_after(source.data(), token.text.data()) ||
      !not_after(token.text.data() + token.text.size(),
                 source.data() + source.size()))
    keep_spliced(statement, word);
}

void begin_statement(Statement& statement, Form form, const CToken& token,
                     std::string_view source) {
  statement.form = form;
  statement.count = 0;
  statement.spliced_count = 0;
  statement.broken = false;
  statement.depth = 0;
  statement.where = token.where;
  add_word(statement, token, source);
}

struct CReader {
  ImportSession& session;
  std::string_view source;
  Statement statement;
  bool statement_start = true;
  UnplacedByFile unplaced;
};

void end_statement(CReader& reader) {
  Statement& statement = reader.statement;
  read_statement(reader.session, statement, reader.unplaced);
  statement.form = Form::NONE;
}

bool is_punctuator_token(const CToken& token, char c) {
  return token.kind == CTokenKind::PUNCTUATOR && token.text[0] == c;
}

// A __sfr or __sbit within a statement begins a declaration of its own:
// after volatile, one that volatile qualifies; after anything else, one
// whose statement before lacks its ';', which a compiler would not let
// pass.  Answers whether the token begins a declaration.
bool begins_declaration(CReader& reader, const CToken& token) {
  if (form_of(token, false) != Form::AT) return false;
  if (reader.statement.form == Form::VOLATILE) {
    reader.statement.form = Form::NONE;
    return true;
  }
  end_statement(reader);
  warn_at(reader.session.messages, token.where, "missing ';' before '%s'",
          std::string(token.text).c_str());
  return true;
}

// A token of a statement being read.  Answers false when the token is not
// the statement's, so that the caller takes it afresh.
bool continue_statement(CReader& reader, const CToken& token) {
  Statement& statement = reader.statement;
  bool opens = is_punctuator_token(token, '{');
  bool closes = is_punctuator_token(token, '}');
  if (statement.form == Form::XDATA && (statement.depth > 0 || opens)) {
    statement.depth += opens ? 1 : closes ? -1 : 0;
    return true;
  }
  if (statement.form == Form::MACRO && statement.count == 1 &&
      !is_punctuator_token(token, '(')) {
    statement.form = Form::NONE;  // a name like any other, no macro form
    return false;
  }
  if (is_punctuator_token(token, ';') || opens || closes) {
    statement.broken = statement.broken || opens || closes;
    end_statement(reader);
    reader.statement_start = true;
    return true;
  }
  if (begins_declaration(reader, token)) return false;
  add_word(statement, token, reader.source);
  if (statement.form == Form::MACRO) {
    statement.depth += is_punctuator_token(token, '(')   ? 1
                       : is_punctuator_token(token, ')') ? -1
                                                         : 0;
    if (statement.depth == 0) {
      end_statement(reader);
      reader.statement_start = true;
    }
  }
  return true;
}

void take_token(CReader& reader, const CToken& token) {
  if (reader.statement.form != Form::NONE &&
      continue_statement(reader, token))
    return;
  Form form = form_of(token, reader.statement_start);
  if (form != Form::NONE) {
    begin_statement(reader.statement, form, token, reader.source);
    reader.statement_start = false;
    return;
  }
  reader.statement_start = is_punctuator_token(token, ';') ||
                           is_punctuator_token(token, '{') ||
                           is_punctuator_token(token, '}');
}

// --- Directives --------------------------------------------------------------

void skip_directive(CLexer& lexer, CToken& token) {
  while (token.kind != CTokenKind::DIRECTIVE_END && next_c_token(lexer, token)) {
  }
}

// The text of a string literal: escapes as the C preprocessor writes them
// in line markers (\\, \" and octal).
std::string string_value(std::string_view literal) {
  std::string value;
  std::size_t end = literal.size();
  if (end >= 2 && literal[end - 1] == '"') --end;
  for (std::size_t at = 1; at < end; ++at) {
    char c = literal[at];
    if (c == '\\' && at + 1 < end) {
      c = literal[++at];
      if (c >= '0' && c <= '7') {
        int code = 0;
        for (int digits = 0; digits < 3 && at < end && literal[at] >= '0' &&
                             literal[at] <= '7';
             ++digits)
          code = code * 8 + (literal[at++] - '0');
        --at;
        c = static_cast<char>(code);
      }
    }
    value += c;
  }
  return value;
}

bool parse_marked_line(std::string_view digits, long long& line) {
  if (digits.empty()) return false;
  line = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    line = line * 10 + (c - '0');
    if (line > MAX_MARKED_LINE) return false;
  }
  return true;
}

// "# LINE" or "#line LINE", then perhaps "FILE" and flags.
void read_line_marker(ImportSession& session, CLexer& lexer, CToken& token) {
  long long line;
  if (token.kind != CTokenKind::NUMBER ||
      !parse_marked_line(token.text, line))
    return skip_directive(lexer, token);
  std::uint32_t file = lexer.file;
  if (next_c_token(lexer, token) && token.kind == CTokenKind::STRING) {
    std::string name = string_value(token.text);
    file = file_name_index(session.messages, name);
    // The preprocessor's own inputs, as "<built-in>", are no files.
    if (session.preprocessed && !name.empty() && name[0] != '<')
      session.marked_files.note(name);
  }
  skip_directive(lexer, token);
  mark_next_line(lexer, line, file);
}

void read_include(ImportSession& session, CLexer& lexer, CToken& token,
                  SourceLocation where) {
  std::string name;
  bool angle = false;
  bool readable = read_header_name(lexer, name, angle);
  skip_directive(lexer, token);
  if (!readable) {
    warn_at(session.messages, where,
            "#include not followed: no \"FILE\" or <FILE> (%s)",
            PREPROCESSOR_HINT);
    return;
  }
  if (session.follow_include) session.follow_include(session, {name, angle, where});
}

// #define NAME TARGET, both identifiers, is kept for the slip rules, which
// know whether TARGET is a register; any other #define is skipped.
void read_define(ImportSession& session, CLexer& lexer, CToken& token,
                 SourceLocation where) {
  if (!next_c_token(lexer, token) || token.kind != CTokenKind::IDENTIFIER)
    return skip_directive(lexer, token);
  std::string name(token.text);
  if (!next_c_token(lexer, token) || token.kind != CTokenKind::IDENTIFIER)
    return skip_directive(lexer, token);
  std::string target(token.text);
  if (next_c_token(lexer, token) && token.kind == CTokenKind::DIRECTIVE_END)
    session.aliases.push_back(
        {upper_case(name), upper_case(target), where,
         static_cast<std::uint32_t>(session.registers.declarations)});
  skip_directive(lexer, token);
}

void read_directive(ImportSession& session, CLexer& lexer,
                    SourceLocation where) {
  CToken token;
  if (!next_c_token(lexer, token)) return;
  if (token.kind == CTokenKind::IDENTIFIER && token.text == "include")
    return read_include(session, lexer, token, where);
  if (token.kind == CTokenKind::IDENTIFIER && token.text == "define")
    return read_define(session, lexer, token, where);
  if (token.kind == CTokenKind::IDENTIFIER && token.text == "line") {
    next_c_token(lexer, token);
    return read_line_marker(session, lexer, token);
  }
  if (token.kind == CTokenKind::NUMBER)
    return read_line_marker(session, lexer, token);
  skip_directive(lexer, token);
}

// Only the last heading before a declaration is kept, and only so much of
// it as names an SFR in its first words.
constexpr std::size_t HEADING_KEPT = 80;

void keep_heading(ImportSession& session, std::string_view text) {
  auto before = static_cast<std::uint32_t>(session.registers.declarations + 1);
  std::string kept(text.substr(0, HEADING_KEPT));
  if (!session.headings.empty() && session.headings.back().before == before)
    session.headings.back().text = std::move(kept);
  else
    session.headings.push_back({std::move(kept), before});
}

}  // namespace

void read_c_text(ImportSession& session, std::string_view text,
                 std::uint32_t file) {
  CLexer lexer = make_c_lexer(text, file, session.messages);
  CReader reader{session, text, {}, true, {}};
  CToken token;
  std::size_t headings = 0;
  while (!session.failed && next_c_token(lexer, token)) {
    if (lexer.headings != headings) {
      headings = lexer.headings;
      keep_heading(session, lexer.heading);
    }
    if (token.kind == CTokenKind::HASH)
      read_directive(session, lexer, token.where);
    else
      take_token(reader, token);
  }
  if (session.failed) return;
  if (reader.statement.form != Form::NONE) end_statement(reader);
  warn_unplaced(session, reader.unplaced);
}
