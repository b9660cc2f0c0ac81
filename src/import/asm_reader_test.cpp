/*
 * Feeds short assembler texts to the reader through ImportTrial and compares the registers and
 * messages that come out, both as text. One table covers the forms of a declaration and its
 * warnings; two further tests cover NUL bytes and the count of lines that declare nothing.
 */
#include "asm_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "import_test_support.h"

namespace {

// An empty registers string expects nothing to be imported, an empty messages string no warning.
struct AsmCase {
  const char* text;
  const char* registers;
  const char* messages;
};

TEST(AsmReader, DeclarationForms) {
  // Some values worked out: 202Q is 2*64 + 2 = 130, so 82H; plain 80 is decimal, so 50H and below
  // the SFR range; -0FF40H wraps in 16 bits to 10000H - 0FF40H = 0C0H, while -80H wraps to 0FF80H
  // and is refused.
  const AsmCase cases[] = {
      {"P0 DATA 80H", "P0 DATA 80H\n", ""},
      {"\tp1\tdata\t90h\t; port 1\r\n", "p1 DATA 90H\n", ""},
      {"CY BIT 0D7H", "CY BIT 0D7H\n", ""},
      {"P1 DATA 90H\nP1_0 BIT P1.0\nX BIT psw.7\nY BIT 0D0H.1",
       "P1 DATA 90H\nP1_0 BIT 90H\nX BIT 0D7H\nY BIT 0D1H\n", ""},
      // The assembler's radix forms, and C's hex prefix.
      {"A1 DATA 10000000B\nA2 DATA 128\nA3 DATA 0x81\nA4 DATA 202Q\n"
       "A5 DATA 203o\nA6 DATA 132D\nA7 DATA 10000101y\nA8 DATA 134t",
       "A1 DATA 80H\nA2 DATA 80H\nA3 DATA 81H\nA4 DATA 82H\nA5 DATA 83H\n"
       "A6 DATA 84H\nA7 DATA 85H\nA8 DATA 86H\n",
       ""},
      {"X DATA 80", "", "t.inc:1: warning: 'X' left out: not an SFR address (50H)\n"},
      {"X DATA 0FFFH", "",
       "t.inc:1: warning: 'X' left out: not an SFR address (0FFFH)\n"},
      // sfrtab's own forms: a hex digit first, a sign, a prefix before the
      // suffix, the low 16 bits of what is too large.
      {"X DATA FFH\nY DATA +0A0H\nZ DATA 0x90H\nW DATA -0FF40H\nV DATA 65664",
       "X DATA 0FFH\nY DATA 0A0H\nZ DATA 90H\nW DATA 0C0H\nV DATA 80H\n", ""},
      {"X DATA -80H", "",
       "t.inc:1: warning: 'X' left out: not an SFR address (0FF80H)\n"},
      {"X DATA 80Q1", "",
       "t.inc:1: warning: 'X' left out: '80Q1' is not a number\n"},
      {"X DATA P0+1", "",
       "t.inc:1: warning: 'X' left out: 'P0+1' is not a number\n"},
      {"X DATA", "", "t.inc:1: warning: 'X' left out: no address\n"},
      {"X DATA 80H 81H", "",
       "t.inc:1: warning: 'X' left out: more than an address after the "
       "directive\n"},
      {"1X DATA 80H", "",
       "t.inc:1: warning: '1X' left out: not a valid register name\n"},
      {"P.1 BIT 80H", "",
       "t.inc:1: warning: 'P.1' left out: not a valid register name\n"},
      {"X BIT 90H.8", "",
       "t.inc:1: warning: 'X' left out: bit number 8 is not 0 to 7\n"},
      {"X BIT 91H.0", "",
       "t.inc:1: warning: 'X' left out: the SFR at 91H is not "
       "bit-addressable\n"},
      {"X BIT FOO.1", "",
       "t.inc:1: warning: 'X' left out: 'FOO' is no SFR declared before\n"},
      {"X BIT 90H.Z", "", "t.inc:1: warning: 'X' left out: 'Z' is not a number\n"},
      {"X BIT 9ZH.1", "", "t.inc:1: warning: 'X' left out: '9ZH' is not a number\n"},
      // Predefined names are left out without a warning.
      {"SP DATA 81H\nc BIT 0D7H", "", ""},
      // Controls, comments and blank lines.
      {"$NOMOD51\n  $INCLUDE (REG52.INC)\n; P0 DATA 80H\n\n   \n", "", ""},
  };
  for (const AsmCase& c : cases) {
    SCOPED_TRACE(c.text);
    // A new trial for each case, so that a name declared in one, such as P1, cannot serve as an
    // owner in the next.
    ImportTrial trial;
    trial.read_asm(c.text);
    EXPECT_EQ(trial.registers(), c.registers);
    EXPECT_EQ(trial.messages(), c.messages);
  }
}

TEST(AsmReader, NulBytesAreBlanksWithOneWarning) {
  ImportTrial trial;
  trial.read_asm(std::string("X\0DATA 80H\nY DATA\0 90H\n", 23));
  EXPECT_EQ(trial.registers(), "X DATA 80H\nY DATA 90H\n");
  EXPECT_EQ(trial.messages(),
            "t.inc:1: warning: NUL byte, read as a blank: is this a text "
            "file?\n");
}

// Lines that declare no register are counted, once for the file.
TEST(AsmReader, OtherLinesAreCounted) {
  ImportTrial trial;
  trial.read_asm(
      "FOO EQU 80H\n"
      "BAR CODE 1000H\n"
      "XR XDATA 7F00H\n"
      "IR IDATA 80H\n"
      "start:\n"
      "  MOV A, B ; DATA\n"
      "P0 DATA 80H\n"
      "DATA 80H\n");
  EXPECT_EQ(trial.registers(), "P0 DATA 80H\n");
  EXPECT_EQ(trial.messages(), "");
  // ASSERT, not EXPECT, since the next line reads element 0 and must not run on an empty list.
  ASSERT_EQ(trial.session.registers.other_lines.size(), 1u);
  // All lines but P0's count. The last one does too: its directive stands first, so its second
  // word is 80H.
  EXPECT_EQ(trial.session.registers.other_lines[0].count, 7u);
}

}  // namespace
