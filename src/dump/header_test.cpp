/*
 * Compares generated headers with literal text, so a change in spacing, order or blank lines fails
 * a test. header_of runs print_c_header through output_of and derives the guard from the same path
 * that the title comment shows, so both follow the path in the expected text. The cases cover the
 * two dialects, a file without registers, the guard alone and a path that holds comment marks.
 */
#include "dump/header.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "rules/register_rules.h"
#include "dump/dump_test_support.h"

namespace {

std::string header_of(const RegfileContents& contents, const char* path,
                      HeaderDialect dialect) {
  return output_of([&](std::FILE* out) {
    return print_c_header(contents, path, include_guard(path), dialect, out);
  });
}

// The five predefined SFRs and some of the user's, in an order that is
// neither by address nor by name, as a register data file has them.
RegfileContents part() {
  return with_predefined({
          {"CY", KIND_SFRBIT, 0xD7},
          {"XB1", KIND_SFRBIT, 0xC1},  // no SFR at 0C0H
          {"P1_7", KIND_SFRBIT, 0x97},
          {"TXD", KIND_SFRBIT, 0x91},
          {"P1", KIND_SFR, 0x90},
          {"XB0", KIND_SFRBIT, 0xC0},
          {"RXD", KIND_SFRBIT, 0x90},
          {"PORT1", KIND_SFR, 0x90},  // an alias
          {"T2", KIND_SFRBIT, 0x90},  // another name of P1.0
          {"XE8", KIND_SFRBIT, 0xE8},
          {"TL0", KIND_SFR, 0x8A},
          {"A_LONG_NAME_OF_A_BIT_PAST_THE_COLUMN", KIND_SFRBIT, 0xD1},
  });
}

// A bit belongs to the SFR at its address with the low three bits cleared: 0x97 gives 0x90 and bit
// 7, hence P1.7. P1 stands before PORT1 in part(), so it names the bits. RXD and T2 share 0x90 and
// keep their file order, while XB1 and XB0 are swapped into address order. The long name overruns
// the comment column and still gets two blanks before its comment.
TEST(Header, SdccDeclarationsByAddressWithTheBitsOfEachByte) {
  EXPECT_EQ(
      header_of(part(), "build/reg.dat", HeaderDialect::SDCC),
      "/* The SFRs and SFR bits of build/reg.dat, written by sfrdump. */\n"
      "#ifndef REG_DAT_H\n"
      "#define REG_DAT_H\n"
      "\n"
      "__sfr __at (0x81) SP;\n"
      "__sfr __at (0x82) DPL;\n"
      "__sfr __at (0x83) DPH;\n"
      "\n"
      "__sfr __at (0x8A) TL0;\n"
      "\n"
      "__sfr __at (0x90) P1;\n"
      "__sfr __at (0x90) PORT1;\n"
      "__sbit __at (0x90) RXD;                   /* P1.0 */\n"
      "__sbit __at (0x90) T2;                    /* P1.0 */\n"
      "__sbit __at (0x91) TXD;                   /* P1.1 */\n"
      "__sbit __at (0x97) P1_7;                  /* P1.7 */\n"
      "\n"
      "__sfr __at (0xD0) PSW;\n"
      "__sbit __at (0xD1) A_LONG_NAME_OF_A_BIT_PAST_THE_COLUMN;  /* PSW.1 */\n"
      "__sbit __at (0xD7) CY;                    /* PSW.7 */\n"
      "\n"
      "__sfr __at (0xF0) B;\n"
      "\n"
      "/* Bits whose byte has no SFR in build/reg.dat */\n"
      "__sbit __at (0xC0) XB0;                   /* 0C0H.0 */\n"
      "__sbit __at (0xC1) XB1;                   /* 0C0H.1 */\n"
      "__sbit __at (0xE8) XE8;                   /* 0E8H.0 */\n"
      "\n"
      "#endif /* REG_DAT_H */\n");
}

TEST(Header, KeywordDialect) {
  // Filled directly, not by with_predefined, so the header holds these three registers and no SP,
  // DPL, DPH or B.
  RegfileContents contents;
  contents.registers = {{"PSW", KIND_SFR, 0xD0},
                        {"CY", KIND_SFRBIT, 0xD7},
                        {"XB", KIND_SFRBIT, 0xC1}};
  EXPECT_EQ(header_of(contents, "reg.dat", HeaderDialect::KEYWORD),
            "/* The SFRs and SFR bits of reg.dat, written by sfrdump. */\n"
            "#ifndef REG_DAT_H\n"
            "#define REG_DAT_H\n"
            "\n"
            "sfr PSW = 0xD0;\n"
            "sbit CY = 0xD7;  /* PSW.7 */\n"
            "\n"
            "/* Bits whose byte has no SFR in reg.dat */\n"
            "sbit XB = 0xC1;  /* 0C0H.1 */\n"
            "\n"
            "#endif /* REG_DAT_H */\n");
}

TEST(Header, NoRegistersStillMakeAHeader) {
  // The '-' turns into '_' and "_H" follows, which makes __H. With no bits to list, the section
  // for bits without an SFR is left out as well.
  EXPECT_EQ(header_of({}, "-", HeaderDialect::SDCC),
            "/* The SFRs and SFR bits of -, written by sfrdump. */\n"
            "#ifndef __H\n"
            "#define __H\n"
            "\n"
            "#endif /* __H */\n");
}

TEST(Header, IncludeGuardFromTheBaseName) {
  // Directories are dropped, letters become capitals and other characters become '_', one for each
  // byte: the two bytes after x give two underscores, and "_H" adds the third in X___H.
  const struct {
    const char* path;
    const char* guard;
  } cases[] = {
      {"reg.dat", "REG_DAT_H"},
      {"parts/at89s52.dat", "AT89S52_DAT_H"},
      {"./8052", "_8052_H"},  // an identifier cannot begin with a digit
      {"my-part v2.reg", "MY_PART_V2_REG_H"},
      {"dir.d/x\xC3\xA9", "X___H"},
      {"Mixed_Case", "MIXED_CASE_H"},
  };
  for (const auto& c : cases) EXPECT_EQ(include_guard(c.path), c.guard);
}

// A file name cannot end the first comment early, open another one, nor put
// a line of its own into the header.
TEST(Header, FileNameCannotBreakTheComment) {
  std::string text =
      header_of({}, "a*/ int x; /*\n#define*/", HeaderDialect::SDCC);
  // Only the first line is compared, so a newline let through from the name would cut it short and
  // fail. In each comment mark the second character becomes '?', as does the newline.
  EXPECT_EQ(text.substr(0, text.find('\n') + 1),
            "/* The SFRs and SFR bits of a*? int x; /??#define*?, written by "
            "sfrdump. */\n");
}

}  // namespace
