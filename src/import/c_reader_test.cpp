#include "c_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_test_support.h"
#include "rules/register_rules.h"

namespace {

const std::string HINT = std::string("; ") + PREPROCESSOR_HINT;

struct FormCase {
  const char* text;
  const char* registers;  // as ImportTrial::registers shows them
  std::string messages;
};

// Each declaration form, with the register it gives or the warning it gets.
TEST(CReader, DeclarationForms) {
  const FormCase cases[] = {
      // The __at forms, with and without parentheses.
      {"__sfr __at (0x80) P0;", "P0 DATA 80H\n", ""},
      {"__sfr __at 0x80 P0;", "P0 DATA 80H\n", ""},
      {"__sbit __at (0xD7) CY;", "CY BIT 0D7H\n", ""},
      {"__sbit __at 0x80+3 P0_3;", "P0_3 BIT 83H\n", ""},
      {"__sfr __at ((0x80) + (1 + 2)) P;", "P DATA 83H\n", ""},
      // The older compilers' forms.
      {"sfr at 0x90 P1;", "P1 DATA 90H\n", ""},
      {"sbit at (0x91) P1_1;", "P1_1 BIT 91H\n", ""},
      // The keyword dialect, bits by address, by SFR and by number.
      {"sfr P1 = 0x90;", "P1 DATA 90H\n", ""},
      {"sbit P1_2 = 0x92;", "P1_2 BIT 92H\n", ""},
      {"sfr P1 = 0x90; sbit P1_7 = P1 ^ 7;", "P1 DATA 90H\nP1_7 BIT 97H\n", ""},
      {"sfr p1 = 0x90; sbit X = P1^(1 + 2);", "p1 DATA 90H\nX BIT 93H\n", ""},
      {"sbit CY = PSW^7;", "CY BIT 0D7H\n", ""},
      {"sbit X = 0xD0 ^ 1;", "X BIT 0D1H\n", ""},
      {"sfr at = 0x90;", "at DATA 90H\n", ""},
      // The macros of portable headers.
      {"SFR(P0, 0x80);", "P0 DATA 80H\n", ""},
      {"SBIT(P0_1, 0x80, 1);", "P0_1 BIT 81H\n", ""},
      {"SFR(P0, 0x80) SFR(P1, 0x90)", "P0 DATA 80H\nP1 DATA 90H\n", ""},
      // Every kind of C integer constant.
      {"SFR(A1, 0x80u); SFR(A2, 0200); SFR(A3, 128L); SFR(A4, 0X80ull);"
       " SFR(A5, 0b10000001);",
       "A1 DATA 80H\nA2 DATA 80H\nA3 DATA 80H\nA4 DATA 80H\nA5 DATA 81H\n", ""},
      // Declarations across lines, and several on one line.
      {"__sfr\n__at\n(0x80)\nP0\n;__sfr __at 0x81 P1;",
       "P0 DATA 80H\nP1 DATA 81H\n", ""},
      // A missing ';' before a __sfr is told where the next one starts.
      {"__sfr __at (0x80) P0\n__sfr __at (0x90) P1;",
       "P0 DATA 80H\nP1 DATA 90H\n",
       "t.h:2: warning: missing ';' before '__sfr'\n"},
      // Not declarations: keywords elsewhere than at a statement's start,
      // a variable in external memory, a macro name not called.
      {"int sfr = 3; x = SFR; __xdata unsigned char buffer[4];", "", ""},
      // Addresses that are not constants.
      {"__sfr __at (PORT_BASE) P0;", "",
       "t.h:1: warning: 'P0' left out: its address is not a constant" + HINT +
           "\n"},
      {"SFR(P0, 0x80 * 2);", "",
       "t.h:1: warning: 'P0' left out: its address is not a constant\n"},
      {"__sfr __at (-1) P0;", "",
       "t.h:1: warning: 'P0' left out: its address is not a constant\n"},
      {"SBIT(X, BASE, 1);", "",
       "t.h:1: warning: 'X' left out: 'BASE' is no SFR declared before" +
           HINT + "\n"},
      {"SBIT(X, (BASE), 1);", "",
       "t.h:1: warning: 'X' left out: the SFR of the bit is not a constant" +
           HINT + "\n"},
      {"sbit X = 0x90 ^ N;", "",
       "t.h:1: warning: 'X' left out: its bit number is not a constant" +
           HINT + "\n"},
      // Malformed constants, told by the characters that are wrong.
      {"__sfr __at 0x9G P1;", "",
       "t.h:1: warning: 'P1' left out: malformed constant '0x9G': 'G' is not "
       "a hex digit or an integer suffix\n"},
      {"SFR(P4, 0xC9H);", "",
       "t.h:1: warning: 'P4' left out: malformed constant '0xC9H': 'H' is not "
       "a hex digit or an integer suffix\n"},
      {"__sfr __at (0x80 + 0b12) P0;", "",
       "t.h:1: warning: 'P0' left out: malformed constant '0b12': '2' is not "
       "a binary digit or an integer suffix\n"},
      {"SBIT(X, 0x80, 08);", "",
       "t.h:1: warning: 'X' left out: malformed constant '08': '8' is not "
       "an octal digit or an integer suffix\n"},
      {"sbit X = 144uX ^ 1;", "",
       "t.h:1: warning: 'X' left out: malformed constant '144uX': 'uX' is not "
       "a decimal digit or an integer suffix\n"},
      {"__sfr __at 0xu P0;", "",
       "t.h:1: warning: 'P0' left out: malformed constant '0xu': no hex digit "
       "after its prefix\n"},
      // Addresses out of range.
      {"__sfr __at (0x7F) LOW;", "",
       "t.h:1: warning: 'LOW' left out: not an SFR address (7FH)\n"},
      {"__sfr __at (0x100) HIGH;", "",
       "t.h:1: warning: 'HIGH' left out: not an SFR address (100H)\n"},
      {"__sbit __at (0x20) FLAG;", "",
       "t.h:1: warning: 'FLAG' left out: not an SFR bit address (20H)\n"},
      {"SFR(BIG, 0x1000000000000000000000);", "",
       "t.h:1: warning: 'BIG' left out: not an SFR address "
       "(0FFFFFFFFFFFFFFFFH)\n"},
      // Bits that no SFR gives.
      {"sfr P9 = 0x91; sbit P9_0 = P9 ^ 0;", "P9 DATA 91H\n",
       "t.h:1: warning: 'P9_0' left out: the SFR at 91H is not "
       "bit-addressable\n"},
      {"SBIT(X, 0x81, 1);", "",
       "t.h:1: warning: 'X' left out: the SFR at 81H is not bit-addressable\n"},
      {"SBIT(X, 0x20, 1);", "",
       "t.h:1: warning: 'X' left out: the SFR of the bit is not at an SFR "
       "address (20H)\n"},
      {"sfr P1 = 0x90; sbit X = P1 ^ 8;", "P1 DATA 90H\n",
       "t.h:1: warning: 'X' left out: bit number 8 is not 0 to 7\n"},
      {"sbit X = FOO ^ 1;", "",
       "t.h:1: warning: 'X' left out: 'FOO' is no SFR declared before" + HINT +
           "\n"},
      {"sbit B0 = 0x80; sbit X = B0 ^ 1;", "B0 BIT 80H\n",
       "t.h:1: warning: 'X' left out: 'B0' is not an SFR\n"},
      // Declarations that cannot be read.
      {"__sfr P0;", "",
       "t.h:1: warning: an unreadable __sfr declaration; left out\n"},
      {"SFR(P0);", "", "t.h:1: warning: an unreadable SFR declaration; left out\n"},
      {"SBIT(P0, 0x80);", "",
       "t.h:1: warning: an unreadable SBIT declaration; left out\n"},
      {"sfr P0 == 0x80;", "",
       "t.h:1: warning: 'P0' left out: its address is not a constant\n"},
      {"SFR(P0, 0x80;", "",
       "t.h:1: warning: an unreadable SFR declaration; left out\n"},
      {"__sfr __at (0x80) P0 {", "",
       "t.h:1: warning: an unreadable __sfr declaration; left out\n"},
      {"__sfr __at 0x93 ; __sbit __at (0x80);", "",
       "t.h:1: warning: an __sfr declaration without a name; left out\n"
       "t.h:1: warning: an __sbit declaration without a name; left out\n"},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.text);
    ImportTrial trial;
    trial.read_c(c.text);
    EXPECT_EQ(trial.registers(), c.registers);
    EXPECT_EQ(trial.messages(), c.messages);
  }
}

// After the preprocessor a name where a number should be is a macro that
// is not defined; a malformed constant is told as without it.
TEST(CReader, HintsAfterThePreprocessor) {
  ImportTrial trial;
  trial.session.preprocessed = true;
  trial.read_c("__sfr __at (PORT_BASE + 1) P1;\nSBIT(X, BASE, 1);\n"
               "__sfr __at 0x9G P2;\n__sfr __at 0x93 ;\n");
  const std::string hint = std::string("; ") + UNDEFINED_MACRO_HINT + "\n";
  EXPECT_EQ(trial.messages(),
            "t.h:1: warning: 'P1' left out: its address is not a constant" +
                hint +
                "t.h:2: warning: 'X' left out: 'BASE' is no SFR declared "
                "before" +
                hint +
                "t.h:3: warning: 'P2' left out: malformed constant '0x9G': "
                "'G' is not a hex digit or an integer suffix\n"
                "t.h:4: warning: an __sfr declaration without a name; left "
                "out: is its name a macro defined as nothing?\n");
}

// Register macros expanded for a compiler they do not know leave
// declarations without an address: one warning for each file, where the
// first stands, with the count and the first names.
TEST(CReader, DeclarationsWithoutAnAddress) {
  ImportTrial trial;
  trial.read_c(
      "__sfr __at (0x80) P0;\n"
      "volatile unsigned char AUXR; volatile bool P4_0;\n"
      "volatile unsigned short T3; volatile unsigned char B1;\n"
      "volatile unsigned char B2;\n"
      "# 1 \"other.h\"\n"
      "volatile unsigned char ONE;\n"
      "# 9 \"t.h\"\n"
      "volatile unsigned char B3;\n"
      // Not without an address, or no declaration of one.
      "volatile unsigned char V = 3; volatile int; volatile struct { int a; } S;\n"
      "volatile __sfr __at (0x90) P1;\n");
  EXPECT_EQ(trial.registers(), "P0 DATA 80H\nP1 DATA 90H\n");
  EXPECT_EQ(trial.messages(),
            "t.h:2: warning: 6 declarations without an address left out "
            "(AUXR, P4_0, T3, B1, ...): the header may have been preprocessed "
            "for another compiler\n"
            "other.h:1: warning: 1 declaration without an address left out "
            "(ONE): the header may have been preprocessed for another "
            "compiler\n");
  EXPECT_EQ(trial.left_out(),
            "AUXR (t.h:2): no address\nP4_0 (t.h:2): no address\n"
            "T3 (t.h:3): no address\nB1 (t.h:3): no address\n"
            "B2 (t.h:4): no address\nONE (other.h:1): no address\n"
            "B3 (t.h:9): no address\n");
}

// What is left out on purpose gets no warning, only a line in the listing.
TEST(CReader, LeftOutOnPurpose) {
  ImportTrial trial;
  trial.read_c(
      "__sfr16 __at (0x8C8A) TMR0;\n"
      "__sfr32 __at (0xE4E3E2E1) LONG0;\n"
      "sfr16 T2 = 0xCC; sfr32 L1 = 0x90;\n"
      "SFR16(TMR2, 0xCC); SFR16E(TMR3, 0x9594); SFR32(L2, 0x90);\n"
      "SFR32E(L3, 0x93929190); SFRX(XR, 0x7F00); SFR16LEX(XW, 0x7F10);\n"
      "__xdata __at (0x7F00) volatile unsigned char CAN;\n"
      "__xdata __at 0x7000 struct { unsigned char a; } can_ctrl;\n"
      "__sfr __at (0xD0) PSW; SFR(sp, 0x81); sbit at 0xD7 C;\n"
      "SFR(P0, 0x80);\n");
  EXPECT_EQ(trial.messages(), "");
  EXPECT_EQ(trial.registers(), "P0 DATA 80H\n");
  EXPECT_EQ(trial.left_out(),
            "TMR0 (t.h:1): 16-bit SFR\n"
            "LONG0 (t.h:2): 32-bit SFR\n"
            "T2 (t.h:3): 16-bit SFR\n"
            "L1 (t.h:3): 32-bit SFR\n"
            "TMR2 (t.h:4): 16-bit SFR\n"
            "TMR3 (t.h:4): 16-bit SFR\n"
            "L2 (t.h:4): 32-bit SFR\n"
            "L3 (t.h:5): 32-bit SFR\n"
            "XR (t.h:5): in external data memory\n"
            "XW (t.h:5): in external data memory\n"
            "CAN (t.h:6): in external data memory\n"
            "can_ctrl (t.h:7): in external data memory\n"
            "PSW (t.h:8): predefined by sfrtab\n"
            "sp (t.h:8): predefined by sfrtab\n"
            "C (t.h:8): predefined by sfrtab\n");
}

// Every branch of a conditional is read; the first declaration of a name
// is kept, a later one is left out, with a warning when it says something
// else.
TEST(CReader, RepeatedNames) {
  ImportTrial trial;
  trial.read_c(
      "#ifdef PART_A\n"
      "SFR(P4, 0xC0);\n"
      "#else\n"
      "SFR(P4, 0xC0);\n"
      "SFR(P4, 0xE8);\n"
      "SFR(p4, 0xC0);\n"
      "SBIT(P4, 0xC0, 0);\n"
      "#endif\n");
  EXPECT_EQ(trial.registers(), "P4 DATA 0C0H\n");
  EXPECT_EQ(trial.messages(),
            "t.h:5: warning: 'P4' left out: declared before at t.h:2 with "
            "address 0C0H, here 0E8H\n"
            "t.h:6: warning: 'p4' left out: the same name as 'P4' (t.h:2) in "
            "upper case\n"
            "t.h:7: warning: 'P4' left out: declared before at t.h:2 as an "
            "SFR\n");
  EXPECT_EQ(trial.left_out(),
            "P4 (t.h:4): declared before at t.h:2\n"
            "P4 (t.h:5): declared before at t.h:2 with address 0C0H, here "
            "0E8H\n"
            "p4 (t.h:6): the same name as 'P4' (t.h:2) in upper case\n"
            "P4 (t.h:7): declared before at t.h:2 as an SFR\n");
}

TEST(CReader, CommentsHideDeclarations) {
  ImportTrial trial;
  trial.read_c(
      "/* __sfr __at (0x80) P0; */ // __sfr __at (0x81) P1;\n"
      "/* a comment\n"
      "   over lines: SFR(P2, 0xA0); */ SFR(P3, 0xB0);\n"
      "// a comment continued \\\n"
      "SFR(P4, 0xC0);\n"
      "char* s = \"/* not a comment\"; SFR(P5, 0xC8); // */\n"
      "char c = '\"'; SFR(P6, 0xD8);\n"
      "/\\\n* split opening */ SFR(P7, 0xE8); /**/SFR(P8, 0xF8);\n");
  EXPECT_EQ(trial.messages(), "");
  EXPECT_EQ(trial.registers(),
            "P3 DATA 0B0H\nP5 DATA 0C8H\nP6 DATA 0D8H\nP7 DATA 0E8H\n"
            "P8 DATA 0F8H\n");
}

TEST(CReader, ContinuationsJoinLines) {
  ImportTrial trial;
  trial.read_c(
      "__sfr __at (0x8\\\n0) P\\\r\n0;\n"
      "__sfr __at (0x90) P1;\n"
      "__sfr __at (0x7F) LOW;\n");
  EXPECT_EQ(trial.registers(), "P0 DATA 80H\nP1 DATA 90H\n");
  // Lines are counted in the file, continuations included.
  EXPECT_EQ(trial.messages(),
            "t.h:5: warning: 'LOW' left out: not an SFR address (7FH)\n");
}

// A CR alone ends a line, as LF and CR LF do: a line comment, a directive,
// an unclosed literal end there, lines are counted at each, and a backslash
// before one continues the line.
TEST(CReader, LoneCarriageReturnEndsALine) {
  ImportTrial trial;
  trial.read_c(
      "// old Mac line ends\rSFR(P0, 0x80);\r"
      "#define X 1\rSFR(P1, 0x90);\r"
      "char* s = \"open\r; SFR(P2, 0xA0);\r"
      "// continued \\\rSFR(HIDDEN, 0xB0);\r"
      "/* a\rb */ SFR(LOW, 0x10);\r\n"
      "SFR(P3, 0xB0);\r\r");
  EXPECT_EQ(trial.registers(),
            "P0 DATA 80H\nP1 DATA 90H\nP2 DATA 0A0H\nP3 DATA 0B0H\n");
  EXPECT_EQ(trial.messages(),
            "t.h:10: warning: 'LOW' left out: not an SFR address (10H)\n");
}

TEST(CReader, DirectivesAreSkippedWhole) {
  ImportTrial trial;
  trial.read_c(
      "#define SFR_P0 __sfr __at (0x80) P0;\n"
      "#define LONG \\\n"
      "  __sfr __at (0x81) P1;\n"
      "  #  pragma __sfr __at (0x82) P2;\n"
      "#error don't /* SFR(P3, 0x83); */ SFR(P4, 0x84);\n"
      "#\n"
      "/* c */ #undef X SFR(P5, 0x85);\n"
      "SFR(P6, 0x86); # define X\n"
      "#include_next <x.h>\n");
  EXPECT_EQ(trial.messages(), "");
  EXPECT_EQ(trial.registers(), "P6 DATA 86H\n");
}

TEST(CReader, UnterminatedCommentKeepsWhatCameBefore) {
  ImportTrial trial;
  trial.read_c("SFR(P0, 0x80);\n\n/* open\nSFR(P1, 0x90);\n");
  EXPECT_EQ(trial.registers(), "P0 DATA 80H\n");
  EXPECT_EQ(trial.messages(),
            "t.h:3: warning: unterminated comment; the rest of the file is "
            "not read\n");
}

// The preprocessor's line markers, with and without -P's absence, set the
// file and line that messages name.
TEST(CReader, LineMarkersNameTheOriginalPlace) {
  ImportTrial trial;
  trial.read_c(
      "# 1 \"<built-in>\"\n"
      "# 10 \"dir/orig.h\" 1 3\n"
      "SFR(LOW1, 0x10);\n"
      "\n"
      "SFR(LOW2, 0x11);\n"
      "#line 40\n"
      "SFR(LOW3, 0x12);\n"
      "#line 7 \"a\\\\b\\\"c\\101.h\"\n"
      "SFR(LOW4, 0x13);\n"
      "# 99999999999 \"ignored.h\"\n"
      "SFR(LOW5, 0x14);\n"
      "# x \"ignored.h\"\n"
      "SFR(LOW6, 0x15);\n");
  EXPECT_EQ(trial.messages(),
            "dir/orig.h:10: warning: 'LOW1' left out: not an SFR address "
            "(10H)\n"
            "dir/orig.h:12: warning: 'LOW2' left out: not an SFR address "
            "(11H)\n"
            "dir/orig.h:40: warning: 'LOW3' left out: not an SFR address "
            "(12H)\n"
            "a\\b\"cA.h:7: warning: 'LOW4' left out: not an SFR address "
            "(13H)\n"
            "a\\b\"cA.h:9: warning: 'LOW5' left out: not an SFR address "
            "(14H)\n"
            "a\\b\"cA.h:11: warning: 'LOW6' left out: not an SFR address "
            "(15H)\n");
}

TEST(CReader, IncludesAreHandedOnWhereTheyStand) {
  ImportTrial trial;
  std::vector<std::string> requests;
  trial.session.follow_include = [&requests](ImportSession& session,
                                             const IncludeRequest& request) {
    requests.push_back(std::string(request.angle ? "<" : "\"") +
                       std::string(request.name) + " at " +
                       place_text(session.messages, request.where));
    offer_register(session.registers, session.messages,
                   {"FROM_INCLUDE", KIND_SFR, 0xA0, request.where});
  };
  trial.read_c(
      "SFR(P0, 0x80);\n"
      "#include \"a.h\"\n"
      "  # include/* c */<sub/b.h> // c\n"
      "#include PART_HEADER\n"
      "#include \"unended\n"
      "SFR(P1, 0x90);\n");
  EXPECT_EQ(requests, (std::vector<std::string>{"\"a.h at t.h:2",
                                                "<sub/b.h at t.h:3"}));
  EXPECT_EQ(trial.registers(),
            "P0 DATA 80H\nFROM_INCLUDE DATA 0A0H\nP1 DATA 90H\n");
  const std::string not_followed =
      " warning: #include not followed: no \"FILE\" or <FILE> (" +
      std::string(PREPROCESSOR_HINT) + ")\n";
  EXPECT_EQ(trial.messages(),
            "t.h:4:" + not_followed + "t.h:5:" + not_followed);
}

}  // namespace

namespace {

// What the slip rules are handed besides the registers: the #define lines
// of one word, and the comments that stand on lines of their own.
TEST(CReader, AliasesAndHeadings) {
  ImportTrial trial;
  trial.read_c(
      "#define PX0 IP0_0\n"       // kept, in upper case
      "#define lower other\n"     // kept
      "#define F(x) IP0_0\n"      // a macro with parameters
      "#define N 0x10\n"          // a number
      "#define TWO A B\n"         // more than one word
      "#define EMPTY\n"
      "/* Bits of IP */\n"
      "/* the last heading counts */\n"
      "__sfr __at (0xB8) IP;  /* a comment after a declaration */\n"
      "  // an indented heading\n"
      "__sbit __at (0xB8) PX0;\n"
      "__sbit __at (0xB9) PT0;\n");
  std::string aliases;
  for (const DefinedAlias& alias : trial.session.aliases)
    aliases += alias.name + "=" + alias.target + " line " +
               std::to_string(alias.where.line) + " after " +
               std::to_string(alias.after) + "\n";
  EXPECT_EQ(aliases, "PX0=IP0_0 line 1 after 0\nLOWER=OTHER line 2 after 0\n");
  std::string headings;
  for (const Heading& heading : trial.session.headings)
    headings += std::to_string(heading.before) + ": " + heading.text + "\n";
  EXPECT_EQ(headings,
            "1: /* the last heading counts */\n2: // an indented heading\n");
  EXPECT_EQ(trial.messages(), "");
}

}  // namespace
