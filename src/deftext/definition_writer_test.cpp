/*
 * Checks the text that append_assembler_hex, append_definition and append_comment produce, and the
 * reasons definition_refusal gives, against tables of expected results. The tests for definition
 * lines and comments go one step further: reports_of feeds the expected text back through
 * DefinitionReader, and an empty report means that the reader accepts what the writer makes. That
 * round trip goes through the global run_state, which reports_of resets before and after each
 * reading. Many names are sized to land exactly on the limit of 200 characters per line or one
 * past it.
 */
#include "deftext/definition_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "reader/definition_reader.h"
#include "report/diagnostics.h"
#include "rules/register_rules.h"
#include "table/register_table.h"

namespace {

using namespace std::string_literals;  // texts with NUL bytes inside

// What sfrtab's reader reports for text in pass 1, into a fresh table.
std::string reports_of(const std::string& text) {
  // Clears what an earlier reading left in the shared state, so that the result depends on this
  // text alone.
  reset_run_state();
  char* reports = nullptr;
  std::size_t size = 0;
  // The memory stream sets reports and size reliably only once it is flushed or closed, so result
  // is built after the fclose below. The buffer then belongs to this function, which must free it.
  run_state.report_stream = open_memstream(&reports, &size);
  std::string copy = text + '\0';  // fmemopen takes no empty buffer
  std::FILE* stream = fmemopen(copy.data(), text.size(), "r");
  EXPECT_NE(stream, nullptr);
  run_state.current_file = "back.def";
  RegisterTable table;
  DefinitionReader(table, 1).read_stream(stream);
  std::fclose(stream);
  std::fclose(run_state.report_stream);
  // Built from the size, so a NUL byte inside a report would not cut it short.
  std::string result(reports, size);
  std::free(reports);
  reset_run_state();
  return result;
}

// At least two digits are written, and a 0 goes in front when the first digit would be a letter:
// 0xD0 becomes 0D0H, while 0x19 stays 19H. Without it an assembler would take the number for a
// name.
TEST(DefinitionWriter, AssemblerHex) {
  const struct {
    unsigned value;
    const char* text;
  } cases[] = {
      {0, "00H"},     {5, "05H"},     {0x19, "19H"},     {0x81, "81H"},
      {0xD0, "0D0H"}, {0xFF, "0FFH"}, {0x1234, "1234H"}, {0xF000, "0F000H"},
  };
  for (const auto& c : cases) {
    std::string text;
    append_assembler_hex(text, c.value);
    EXPECT_EQ(text, c.text);
  }
}

TEST(DefinitionWriter, Refusals) {
  // The lengths straddle the limit with the shortest line possible: 191 + " DATA " (6) + 3 digits
  // make 200 and fit, 192 make 201. " BIT " takes 5, so there 192 still fits and 193 does not.
  const std::string name_191(191, 'M'), name_192(192, 'N'), name_193(193, 'O');
  const struct {
    std::string name;
    std::uint8_t kind;
    unsigned value;
    const char* refusal;  // null: written
  } cases[] = {
      {"P1", KIND_SFR, 0x90, nullptr},
      {"SP", KIND_SFR, 0x81, nullptr},  // sfrtab only warns about these
      {"_9", KIND_SFRBIT, 0x80, nullptr},
      {"R0", KIND_BANK, 7, "no definition line gives this kind"},
      {"X", KIND_CORE, 0x90, "no definition line gives this kind"},
      {"X", 10, 0x90, "no definition line gives this kind"},
      {"1P", KIND_SFR, 0x90, "not a valid register name"},
      {"P-1", KIND_SFR, 0x90, "not a valid register name"},
      {"p1", KIND_SFR, 0x90, "not a valid register name"},
      {"", KIND_SFR, 0x90, "not a valid register name"},
      {name_191, KIND_SFR, 0x90, nullptr},
      {name_192, KIND_SFR, 0x90, "name too long for a definition line"},
      {name_192, KIND_SFRBIT, 0x90, nullptr},  // "BIT" is a letter shorter
      {name_193, KIND_SFRBIT, 0x90, "name too long for a definition line"},
      {"P1", KIND_SFR, 0x7F, "not an SFR address"},
      {"P1", KIND_SFR, 0x100, "not an SFR address"},
      {"CY", KIND_SFRBIT, 0x7F, "not an SFR bit address"},
  };
  for (const auto& c : cases) {
    const char* refusal = definition_refusal(c.name, c.kind, c.value);
    if (c.refusal)
      EXPECT_STREQ(refusal, c.refusal) << c.name;
    else
      EXPECT_EQ(refusal, nullptr) << c.name << ": " << refusal;
    // Text already present shows that a refused definition leaves the string as it was, without a
    // half-written line. The outcome of append_definition must also agree with the verdict of
    // definition_refusal.
    std::string text = "kept";
    bool written = append_definition(text, {c.name, c.kind,
                                            static_cast<std::uint16_t>(c.value),
                                            {}},
                                     16);
    EXPECT_EQ(written, c.refusal == nullptr) << c.name;
    if (!written) {
      EXPECT_EQ(text, "kept") << c.name;
    }
  }
}

// A line over 200 characters gives up its parts in a fixed order: the comment, then the alignment,
// then the hex form. With width 194, "P1" would need 194 + 1 + 9 = 204 characters and loses its
// padding; with 190 it needs exactly 200 and keeps it.
TEST(DefinitionWriter, LinesAlignAndFallBackToFitTheLimit) {
  const std::string l185(185, 'L'), m191(191, 'M'), n192(192, 'N');
  // Control bytes, DEL and NUL each turn into one "?", so the length stays the same; the high byte
  // E4 passes through unchanged.
  const std::string controls = "a\tb\r\n\x1A"s + '\0' + "\x7F\xE4";
  const struct {
    DefinitionLine line;
    std::size_t width;
    std::string text;
  } cases[] = {
      {{"P1", KIND_SFR, 0x90, {}}, 16, "P1               DATA 90H\n"},
      {{"CY", KIND_SFRBIT, 0xD7, {}}, 16, "CY               BIT  0D7H\n"},
      {{"P1", KIND_SFR, 0x90, {}}, 0, "P1 DATA 90H\n"},
      {{"T2CONTROLX_12345", KIND_SFR, 0xC8, {}}, 4,
       "T2CONTROLX_12345 DATA 0C8H\n"},
      // Comments line up behind values of any width.
      {{"P1", KIND_SFR, 0x90, "port 1"}, 4, "P1   DATA 90H   ; port 1\n"},
      {{"CY", KIND_SFRBIT, 0xD7, "PSW.7"}, 4, "CY   BIT  0D7H  ; PSW.7\n"},
      {{"P1", KIND_SFR, 0x90, controls}, 0,
       "P1 DATA 90H   ; a?b?????\xE4\n"},
      // 195 characters and a comment of 5 make exactly 200.
      {{l185, KIND_SFR, 0xD0, "x"}, 16, l185 + " DATA 0D0H  ; x\n"},
      {{l185, KIND_SFR, 0x90, "x"}, 16, l185 + " DATA 90H   ; x\n"},
      {{l185, KIND_SFR, 0xD0, "xy"}, 16, l185 + " DATA 0D0H\n"},
      // 201 with the hex form, 200 in decimal.
      {{m191, KIND_SFR, 0xD0, {}}, 16, m191 + " DATA 208\n"},
      {{n192, KIND_SFRBIT, 0xD0, {}}, 16, n192 + " BIT 208\n"},
      // The alignment goes before the hex form does.
      {{"P1", KIND_SFR, 0xD0, {}}, 194, "P1 DATA 0D0H\n"},
      {{"P1", KIND_SFR, 0xD0, {}}, 190, "P1" + std::string(189, ' ') +
                                            "DATA 0D0H\n"},
  };
  for (const auto& c : cases) {
    std::string text = "; kept\n";
    EXPECT_TRUE(append_definition(text, c.line, c.width));
    EXPECT_EQ(text, "; kept\n" + c.text) << c.line.name;
    // 200 characters and the line feed.
    EXPECT_LE(c.text.size(), 201u) << c.line.name;
  }
  // Every line reads back without a report; one file per line, since some
  // names come twice.
  for (const auto& c : cases) EXPECT_EQ(reports_of(c.text), "") << c.line.name;
}

// A comment with n line feeds gives at least n + 1 lines, so "ends\n" yields an empty ";" line at
// its end. Empty lines are a bare ";" without a blank after it.
TEST(DefinitionWriter, CommentsSplitAtLineFeedsAndAtTheLimit) {
  // "; " takes 2 of the 200 characters, which leaves 198 for text. So 198 fill one line, 199 spill
  // one letter onto a second, and 396 fill two without an empty third.
  const std::string a198(198, 'a'), b199(199, 'b'), c396(396, 'c');
  const struct {
    std::string comment;
    std::string text;
  } cases[] = {
      {"", ";\n"},
      {"regs.def", "; regs.def\n"},
      {"two\nlines", "; two\n; lines\n"},
      {"ends\n", "; ends\n;\n"},
      {"\n\n", ";\n;\n;\n"},
      {a198, "; " + a198 + "\n"},
      {b199, "; " + std::string(198, 'b') + "\n; b\n"},
      {c396, "; " + std::string(198, 'c') + "\n; " + std::string(198, 'c') +
                 "\n"},
      // Nothing but a line feed ends a comment line early: no Ctrl-Z, NUL
      // or carriage return gets through.
      {"P1\rDATA 90H\x1A"s + '\0' + "\t\x7F", "; P1?DATA 90H????\n"},
  };
  for (const auto& c : cases) {
    std::string text = "kept\n";
    append_comment(text, c.comment);
    EXPECT_EQ(text, "kept\n" + c.text) << c.comment;
    EXPECT_EQ(reports_of(c.text), "") << c.comment;
  }
}

}  // namespace
