/*
 * Runs check_register_addresses on small register lists built in memory, with values on and just
 * past the limits 80H and 0FFH, and compares the verdict, the message and the offset.
 */
#include "dump/address_check.h"

#include <gtest/gtest.h>

#include "rules/register_rules.h"

namespace {

TEST(AddressCheck, SfrsAndBitsInsideTheSfrSpaceOnly) {
  const struct {
    RegfileRegister record;
    const char* problem;  // null: accepted
  } cases[] = {
      {{"P1", KIND_SFR, 0x80}, nullptr},
      {{"X", KIND_SFR, 0xFF}, nullptr},
      {{"X", KIND_SFRBIT, 0x80}, nullptr},
      {{"X", KIND_SFRBIT, 0xFF}, nullptr},
      {{"R9", KIND_BANK, 0x1234}, nullptr},  // not an address
      {{"LOW", KIND_SFR, 0x7F},
       "SFR 'LOW' at 7FH is outside the SFR addresses (80H to 0FFH)"},
      {{"FAR", KIND_SFR, 0x100},
       "SFR 'FAR' at 100H is outside the SFR addresses (80H to 0FFH)"},
      {{"RAMBIT", KIND_SFRBIT, 0x7F},
       "SFR bit 'RAMBIT' at 7FH is not a bit of a bit-addressable SFR (bit "
       "addresses 80H to 0FFH)"},
      {{"FARBIT", KIND_SFRBIT, 0x180},
       "SFR bit 'FARBIT' at 180H is not a bit of a bit-addressable SFR (bit "
       "addresses 80H to 0FFH)"},
  };
  for (const auto& c : cases) {
    RegfileContents contents;
    contents.name_bytes = 10;
    // The tested record comes second, behind one that passes, so the check has to go past the
    // first entry and report the offset of the right one.
    contents.registers = {{"A", KIND_CORE, 0}, c.record};
    RegfileProblem problem;
    EXPECT_EQ(check_register_addresses(contents, problem), c.problem == nullptr)
        << c.record.name;
    if (!c.problem) continue;
    EXPECT_EQ(problem.what, c.problem);
    // The 10 is name_bytes from above: 11 + 10 + 3 = 24.
    EXPECT_EQ(problem.offset, 11u + 10 + 3);  // the second entry
  }
}

}  // namespace
