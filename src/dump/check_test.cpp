#include "dump/check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "rules/register_rules.h"
#include "dump/dump_test_support.h"

namespace {

std::string report_of(const RegfileContents& contents) {
  return output_of([&](std::FILE* out) {
    return print_oddities("reg.dat", find_oddities(contents), out);
  });
}

TEST(Check, SoundFileHasNothingToReport) {
  RegfileContents contents = with_predefined({
      {"P1", KIND_SFR, 0x90},
      {"P1_0", KIND_SFRBIT, 0x90},
      {"P1_7", KIND_SFRBIT, 0x97},
      {"TCON", KIND_SFR, 0x88},
      {"IE", KIND_SFR, 0xA8},
      {"IE0", KIND_SFRBIT, 0x89},  // IE and a digit: not a pin of IE
      {"IE_1", KIND_SFRBIT, 0xA9},
      {"CY", KIND_SFRBIT, 0xD7},  // a bit of a predefined SFR
      {"PSW_1", KIND_SFRBIT, 0xD1},
      {"P2_7", KIND_SFRBIT, 0xA7},  // P2 is no SFR here: only its byte counts
      {"P2", KIND_SFRBIT, 0xA0},
      {"P0", KIND_SFR, 0x80},
      {"P0_8", KIND_SFRBIT, 0x80},  // no bit number 8
      {"P0_10", KIND_SFRBIT, 0x82},
      {"_1", KIND_SFRBIT, 0x81},
      {"P2SFR", KIND_SFR, 0xA0},
  });
  EXPECT_EQ(report_of(contents), "");
  EXPECT_FALSE(any_suspect(find_oddities(contents)));
}

TEST(Check, EachRuleItsLineSortedByName) {
  RegfileContents contents = with_predefined({
      {"P1", KIND_SFR, 0x90},
      {"P3", KIND_SFR, 0xB0},
      {"P3_0", KIND_SFRBIT, 0x90},  // a pin of P3 at P1's address
      {"P1_2", KIND_SFRBIT, 0x92},
      {"P1M0", KIND_SFR, 0x91},
      {"P1M0_3", KIND_SFRBIT, 0x94},  // P1M0 has no bits
      {"XB", KIND_SFRBIT, 0xC3},      // no SFR at 0C0H
      {"PORT1", KIND_SFR, 0x90},
      {"ALSO_P1", KIND_SFR, 0x90},
      {"INT3", KIND_SFRBIT, 0x92},
      {"P4", KIND_SFR, 0xC0 + 0x28},
      {"P4_1", KIND_SFRBIT, 0xC1},  // no SFR at 0C0H, and not at P4's
  });
  EXPECT_EQ(report_of(contents),
            "reg.dat: ALSO_P1: note: SFR 90H is also named P1, PORT1\n"
            "reg.dat: INT3: note: bit 92H is also named P1_2\n"
            "reg.dat: P1M0_3: named like bit 3 of P1M0, but P1M0 (91H) is "
            "not bit-addressable\n"
            "reg.dat: P3_0: at 90H, but named like bit 0 of P3, which is "
            "0B0H\n"
            "reg.dat: P4_1: bit 0C1H is in byte 0C0H, which has no SFR\n"
            "reg.dat: P4_1: at 0C1H, but named like bit 1 of P4, which is "
            "0E9H\n"
            "reg.dat: XB: bit 0C3H is in byte 0C0H, which has no SFR\n");
  EXPECT_TRUE(any_suspect(find_oddities(contents)));
}

TEST(Check, NotesAloneAreNoSuspects) {
  const std::vector<Oddity> oddities = find_oddities(with_predefined({
      {"ACC", KIND_SFR, 0xE0},
      {"A_SFR", KIND_SFR, 0xE0},
      {"CARRY", KIND_SFRBIT, 0xD7},
      {"CY", KIND_SFRBIT, 0xD7},
  }));
  ASSERT_EQ(oddities.size(), 2u);
  EXPECT_EQ(oddities[0].message, "note: SFR 0E0H is also named A_SFR");
  EXPECT_EQ(oddities[1].message, "note: bit 0D7H is also named CY");
  EXPECT_FALSE(any_suspect(oddities));
}

}  // namespace
