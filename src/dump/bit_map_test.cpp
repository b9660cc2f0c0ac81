/*
 * Checks the exact text of the bit map, spaces included: each case builds a register list in
 * memory, prints it through print_bit_map and compares the captured output with a literal. The
 * cases cover which bytes get a row, how several names of one SFR or bit are stacked, and what a
 * name wider than its cell does to the layout.
 */
#include "dump/bit_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "rules/register_rules.h"
#include "dump/dump_test_support.h"

namespace {

// Takes the vector by value so it can be moved into contents, which the lambda then holds by
// reference while it prints.
std::string bit_map_of(std::vector<RegfileRegister> registers) {
  RegfileContents contents = file_of(std::move(registers));
  return output_of(
      [&](std::FILE* out) { return print_bit_map(contents, out); });
}

// The low three bits of a bit address are its column: XB at 0C1H is bit 1 of row C0H. TMOD at 89H
// is no multiple of eight, and LOWBIT, FAR and the bank register R0 get no row either.
TEST(BitMap, RowsOfTheBytesWithAnSfrOrABitOnly) {
  EXPECT_EQ(bit_map_of({
                {"PSW", KIND_SFR, 0xD0},
                {"CY", KIND_SFRBIT, 0xD7},
                {"P", KIND_SFRBIT, 0xD0},
                {"OV", KIND_SFRBIT, 0xD2},
                {"TMOD", KIND_SFR, 0x89},   // not bit-addressable
                {"XB", KIND_SFRBIT, 0xC1},  // a bit without its SFR
                {"B", KIND_SFR, 0xF0},      // an SFR without named bits
                {"LOWBIT", KIND_SFRBIT, 0x20},
                {"FAR", KIND_SFR, 0x1230},
                {"R0", KIND_BANK, 0x80},
                {"LAST", KIND_SFRBIT, 0xFF},
            }),
            "     SFR  7    6    5    4    3    2    1    0\n"
            "C0H                                     XB\n"
            "D0H  PSW  CY                       OV        P\n"
            "F0H  B\n"
            "F8H       LAST\n");
}

TEST(BitMap, EveryNameOfAnSfrOrBitStandsBelowTheFirst) {
  EXPECT_EQ(bit_map_of({
                {"IE", KIND_SFR, 0xA8},
                {"EAL", KIND_SFRBIT, 0xAF},
                {"IEN0", KIND_SFR, 0xA8},
                {"EX0", KIND_SFRBIT, 0xA8},
                {"EA", KIND_SFRBIT, 0xAF},
                {"IEN0_7", KIND_SFRBIT, 0xAF},
            }),
            "     SFR  7      6      5      4      3      2      1      0\n"
            "A8H  IE   EAL                                              EX0\n"
            "     IEN0 EA\n"
            "          IEN0_7\n");
}

// A bit name too long for the cells that fit 80 columns moves below, whole.
TEST(BitMap, ALongNameGoesWholeToALineOfItsOwn) {
  // Cells here are 8 wide. TIMER2_OVERFLOW has 15 characters, so it starts under bit 7 on the next
  // line and leaves the row of EXF2 and CP_RL2 aligned.
  EXPECT_EQ(bit_map_of({
                {"T2CON", KIND_SFR, 0xC8},
                {"TIMER2_OVERFLOW", KIND_SFRBIT, 0xCF},
                {"EXF2", KIND_SFRBIT, 0xCE},
                {"CP_RL2", KIND_SFRBIT, 0xC8},
            }),
            "     SFR   7       6       5       4       3       2       1"
            "       0\n"
            "C8H  T2CON         EXF2                                      "
            "      CP_RL2\n"
            "           TIMER2_OVERFLOW\n");
}

}  // namespace
