#include "dump/check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "dump/dump_test_support.h"
#include "rules/register_rules.h"

namespace {

std::string report_of(const RegfileContents& contents,
                      const SlipSwitches& switches = {}) {
  return output_of([&](std::FILE* out) {
    return print_slips("reg.dat", find_slips(slip_input_of(contents), switches),
                       switches, out);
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
      {"P2X", KIND_SFRBIT, 0xA0},
      {"P0", KIND_SFR, 0x80},
      {"P0_8", KIND_SFRBIT, 0x80},  // no bit number 8
      {"P0_10", KIND_SFRBIT, 0x82},
      {"_1", KIND_SFRBIT, 0x81},
      {"P2SFR", KIND_SFR, 0xA0},
  });
  EXPECT_EQ(report_of(contents), "");
}

// Sorted by name, the rules of one name in the order of their checks; the
// notes after the findings, and only on request.
TEST(Check, WarningsByNameThenNotes) {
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
  const std::string warnings =
      "reg.dat: P1M0_3: warning: named like bit 3 of P1M0, but P1M0 (91H) is "
      "not bit-addressable [-Wpin-name]\n"
      "reg.dat: P3_0: warning: at 90H, but named like bit 0 of P3, which is "
      "0B0H [-Wpin-name]\n"
      "reg.dat: P4_1: warning: bit 0C1H is in byte 0C0H, which has no SFR "
      "[-Wbit-without-sfr]\n"
      "reg.dat: P4_1: warning: at 0C1H, but named like bit 1 of P4, which is "
      "0E9H [-Wpin-name]\n"
      "reg.dat: XB: warning: bit 0C3H is in byte 0C0H, which has no SFR "
      "[-Wbit-without-sfr]\n";
  EXPECT_EQ(report_of(contents), warnings);
  SlipSwitches notes;
  notes.notes = true;
  EXPECT_EQ(report_of(contents, notes),
            warnings +
                "reg.dat: ALSO_P1: note: SFR 90H is also named P1, PORT1\n"
                "reg.dat: INT3: note: bit 92H is also named P1_2\n");
  SlipSwitches errors;
  errors.errors = true;
  errors.off.set(static_cast<std::size_t>(SlipRule::PIN_NAME));
  EXPECT_EQ(report_of(contents, errors),
            "reg.dat: P4_1: error: bit 0C1H is in byte 0C0H, which has no SFR "
            "[-Wbit-without-sfr]\n"
            "reg.dat: XB: error: bit 0C3H is in byte 0C0H, which has no SFR "
            "[-Wbit-without-sfr]\n");
}

}  // namespace
