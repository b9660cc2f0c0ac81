#include "dump/listing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "rules/register_rules.h"
#include "dump/dump_test_support.h"

namespace {

using Printer = bool (*)(const RegfileContents&, std::FILE*);

std::string listing_of(Printer print, const RegfileContents& contents) {
  return output_of([&](std::FILE* out) { return print(contents, out); });
}

TEST(Listing, RowsNameEveryKindAndTheSfrOfEachBit) {
  RegfileContents contents;
  contents.registers = {
      {"A", KIND_CORE, 0},
      {"DPTR", KIND_POINTER, 2},
      {"R0", KIND_BANK, 7},
      {"_VFP", KIND_UNDERSCORE_POINTER, 25},
      {"PSW", KIND_SFR, 0xD0},
      {"CY", KIND_SFRBIT, 0xD7},   // bit of a predefined SFR
      {"IT0", KIND_SFRBIT, 0x88},  // of an SFR that comes later in the file
      {"TCON", KIND_SFR, 0x88},
      {"TCON2", KIND_SFR, 0x88},      // an alias: the bit keeps the first name
      {"XB", KIND_SFRBIT, 0xC1},      // no SFR at 0C0H
      {"LOWBIT", KIND_SFRBIT, 0x20},  // not an SFR bit: no byte and bit
      {"FAR", KIND_SFR, 0x1234},
      {"A_NAME_OF_18_CHARS", KIND_SFR, 0xE0},
  };
  EXPECT_EQ(listing_of(print_register_rows, contents),
            " 1  A                 CORE                 00H\n"
            " 2  DPTR              POINTER              02H\n"
            " 3  R0                BANK                 07H\n"
            " 4  _VFP              UNDERSCORE_POINTER   19H\n"
            " 5  PSW               SFR                 0D0H\n"
            " 6  CY                SFRBIT              0D7H  PSW.7\n"
            " 7  IT0               SFRBIT               88H  TCON.0\n"
            " 8  TCON              SFR                  88H\n"
            " 9  TCON2             SFR                  88H\n"
            "10  XB                SFRBIT              0C1H  0C0H.1\n"
            "11  LOWBIT            SFRBIT               20H\n"
            "12  FAR               SFR                1234H\n"
            "13  A_NAME_OF_18_CHARS  SFR                 0E0H\n");
}

TEST(Listing, MapStacksAliasesAndWidensAColumnToItsLongestName) {
  RegfileContents contents = with_predefined({
      {"P0", KIND_SFR, 0x80},
      {"PCON", KIND_SFR, 0x87},
      {"T2CON", KIND_SFR, 0xC8},
      {"TIMER2CTRL", KIND_SFR, 0xC8},  // an alias: its column widens
      {"T2MOD", KIND_SFR, 0xC9},
      {"C2", KIND_SFR, 0xC8},
      {"CY", KIND_SFRBIT, 0xD7},  // bits are not in the map
      {"FAR", KIND_SFR, 0x1234},  // nor is what lies outside 80H-FFH
      {"LAST", KIND_SFR, 0xFF},
  });
  EXPECT_EQ(listing_of(print_sfr_map, contents),
            "     +0*        +1       +2       +3       +4       +5       +6"
            "       +7\n"
            "80H  P0         SP       DPL      DPH                          "
            "       PCON\n"
            "88H\n"
            "90H\n"
            "98H\n"
            "A0H\n"
            "A8H\n"
            "B0H\n"
            "B8H\n"
            "C0H\n"
            "C8H  T2CON      T2MOD\n"
            "     TIMER2CTRL\n"
            "     C2\n"
            "D0H  PSW\n"
            "D8H\n"
            "E0H\n"
            "E8H\n"
            "F0H  B\n"
            "F8H                                                            "
            "       LAST\n"
            "* bit-addressable\n");
}

// Too long to widen its column within 80 columns, a name goes whole on a
// line where the column it reaches into is free.
TEST(Listing, MapMovesANameTooLongForItsColumnDown) {
  RegfileContents contents = with_predefined({
      {"TIMER0_CONTROL_HIGH", KIND_SFR, 0x88},
      {"TMOD", KIND_SFR, 0x89},
      {"TL0", KIND_SFR, 0x8A},
      {"EIGHTEEN_CHARACTER", KIND_SFR, 0xFF},
  });
  std::string map = listing_of(print_sfr_map, contents);
  EXPECT_EQ(map.substr(0, map.find("90H")),
            "     +0*        +1       +2       +3       +4       +5       +6"
            "       +7\n"
            "80H             SP       DPL      DPH\n"
            "88H             TMOD     TL0\n"
            "     TIMER0_CONTROL_HIGH\n");
  // The two long names narrow their columns alike; the last one has nothing
  // to its right to run into.
  EXPECT_NE(map.find("\nF8H" + std::string(67, ' ') + "EIGHTEEN_CHARACTER\n"),
            std::string::npos);
}

TEST(Listing, DefinitionsOfTheUserRegistersInFileOrder) {
  const std::string name_185(185, 'L'), name_191(191, 'M'), name_192(192, 'N');
  RegfileContents contents = with_predefined({
      {"CY", KIND_SFRBIT, 0xD7},
      {"P1", KIND_SFR, 0x90},
      {name_185, KIND_SFR, 0xD0},  // its aligned line still fits
      {name_191, KIND_SFR, 0xD0},  // 201 characters with 0D0H
      {name_192, KIND_SFRBIT, 0xD0},
      {"T2CONTROLX_12345", KIND_SFR, 0xC8},
  });
  EXPECT_EQ(listing_of(print_definitions, contents),
            "CY               BIT  0D7H\n"
            "P1               DATA 90H\n" +
                name_185 + " DATA 0D0H\n" + name_191 + " DATA 208\n" +
                name_192 + " BIT 208\n" + "T2CONTROLX_12345 DATA 0C8H\n");
}

// "definable", or the obstacle as sfrdump words it.
std::string definable(RegfileContents contents) {
  contents.name_bytes = 0;
  for (const RegfileRegister& record : contents.registers)
    contents.name_bytes += static_cast<std::uint32_t>(record.name.size() + 2);
  RegfileProblem problem;
  if (check_definable(contents, problem)) return "definable";
  return "offset " + std::to_string(problem.offset) + ": " + problem.what;
}

// The first user register's name entry is at 11 + 145 = 156, a second one's
// (after P1) at 160; with P1 alone, its register entry is at
// 156 + 4 + 31 * 3 = 253.
TEST(Listing, DefinableOnlyWhatSfrtabBuildsBack) {
  const std::string name_191(191, 'M'), name_192(192, 'N');
  RegfileContents short_file = with_predefined({});
  short_file.registers.resize(30);
  RegfileContents other_name = with_predefined({});
  other_name.registers[2].name = "DPTX";
  RegfileContents other_value = with_predefined({});
  other_value.registers[30].value = 0xF1;
  const struct {
    RegfileContents contents;
    std::string outcome;
  } cases[] = {
      {with_predefined({}), "definable"},
      // Buckets 104, 104 again, 105, 205 and 246.
      {with_predefined({{"P1", KIND_SFR, 0x90},
                        {"FY", KIND_SFR, 0x80},
                        {"P2", KIND_SFRBIT, 0x91},
                        {name_191, KIND_SFR, 0xFF},
                        {"P1_", KIND_SFR, 0x90}}),
       "definable"},
      {short_file,
       "offset 3: the file holds 30 registers, fewer than the 31 "
       "predefined ones"},
      {other_name,
       "offset 17: register 'DPTX' stands where sfrtab writes the "
       "predefined 'DPTR'"},
      {other_value,
       "offset 246: predefined register 'B' differs from the one sfrtab "
       "writes"},
      {with_predefined({{"P1", KIND_SFR, 0x90}, {"R9", KIND_BANK, 9}}),
       "offset 260: register 'R9' has kind BANK, which no definition line "
       "gives"},
      {with_predefined({{"P1", KIND_SFR, 0x7F}}),
       "offset 253: register 'P1': not an SFR address"},
      {with_predefined({{"P1", KIND_SFRBIT, 0x100}}),
       "offset 253: register 'P1': not an SFR bit address"},
      // The message cuts the name it quotes.
      {with_predefined({{name_192, KIND_SFR, 0x90}}),
       "offset 443: register '" + name_192.substr(0, 37) +
           "...': name too long for a definition line"},
      {with_predefined({{"P1", KIND_SFR, 0x90}, {"PSW", KIND_SFR, 0xD0}}),
       "offset 160: user register 'PSW' has the name of a predefined "
       "register, which sfrtab does not define again"},
      {with_predefined({{"P1", KIND_SFR, 0x90}, {"P1", KIND_SFRBIT, 0x90}}),
       "offset 160: register 'P1' is given a second time; the first is at "
       "offset 156"},
      {with_predefined({{"P2", KIND_SFR, 0x90}, {"P1", KIND_SFR, 0x90}}),
       "offset 160: register 'P1' comes after 'P2', but sfrtab writes it "
       "before"},
  };
  for (const auto& c : cases) EXPECT_EQ(definable(c.contents), c.outcome);
}

}  // namespace
