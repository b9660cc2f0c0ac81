/*
 * Checks the comparison together with its printed form, mostly as exact text, so that sorting,
 * pairing and column widths are all covered by the same literals. The case about order alone calls
 * the comparison functions directly, because there the printed text would be empty.
 */
#include "dump/diff.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "rules/register_rules.h"
#include "dump/dump_test_support.h"

namespace {

// The changes point into both files. Callers may still pass temporaries, since these live until
// the end of the full expression that holds the call.
std::string changes_of(const RegfileContents& old_file,
                       const RegfileContents& new_file) {
  return output_of([&](std::FILE* out) {
    return print_register_changes(compare_registers(old_file, new_file), out);
  });
}

TEST(Diff, OneLinePerChangeSortedByName) {
  RegfileContents old_file = file_of({
      {"T2MOD", KIND_SFR, 0xC9},
      {"P1", KIND_SFR, 0x90},
      {"A", KIND_CORE, 0},
      {"CY", KIND_SFRBIT, 0xD7},
      {"TR2", KIND_SFRBIT, 0xCA},
      {"SAME", KIND_SFR, 0x99},
  });
  RegfileContents new_file = file_of({
      {"SAME", KIND_SFR, 0x99},
      {"A", KIND_CORE, 0},
      {"TR2", KIND_SFR, 0xCA},  // another kind
      {"P1", KIND_SFR, 0x91},   // another value
      {"P4", KIND_SFR, 0xE8},   // only here
      {"CY", KIND_SFRBIT, 0xD7},
      {"R9", KIND_UNDERSCORE_POINTER, 0x1234},
  });
  // UNDERSCORE_POINTER sets the kind column to 18 characters and 1234H the value column to 5. A,
  // CY and SAME are equal in both files and give no line, though their positions differ.
  EXPECT_EQ(changes_of(old_file, new_file),
            "~ P1    SFR                  90H -> SFR                  91H\n"
            "+ P4    SFR                 0E8H\n"
            "+ R9    UNDERSCORE_POINTER 1234H\n"
            "- T2MOD SFR                 0C9H\n"
            "~ TR2   SFRBIT              0CAH -> SFR                 0CAH\n");
  // With the files swapped, the marks - and + and the two sides of each arrow change places, while
  // the lines keep their order by name.
  EXPECT_EQ(changes_of(new_file, old_file),
            "~ P1    SFR                  91H -> SFR                  90H\n"
            "- P4    SFR                 0E8H\n"
            "- R9    UNDERSCORE_POINTER 1234H\n"
            "+ T2MOD SFR                 0C9H\n"
            "~ TR2   SFR                 0CAH -> SFRBIT              0CAH\n");
}

// The widest kind here is SFRBIT and each value has three characters, so both columns are narrower
// than in the case above.
TEST(Diff, ColumnsFitTheLinesShown) {
  const std::string long_name(20, 'L');
  EXPECT_EQ(changes_of(file_of({{"P1", KIND_SFR, 0x90}}),
                       file_of({{long_name, KIND_SFR, 0x90},
                                {"P1", KIND_SFRBIT, 0x90}})),
            // A name longer than the column pushes only its own line out.
            "+ " + long_name + " SFR    90H\n" +
                "~ P1               SFR    90H -> SFRBIT 90H\n");
}

TEST(Diff, OrderAloneIsNoChange) {
  RegfileContents one =
      file_of({{"P1", KIND_SFR, 0x90}, {"B", KIND_SFR, 0xF0}});
  RegfileContents other =
      file_of({{"B", KIND_SFR, 0xF0}, {"P1", KIND_SFR, 0x90}});
  EXPECT_TRUE(compare_registers(one, other).empty());
  EXPECT_FALSE(same_register_order(one, other));
  EXPECT_TRUE(same_register_order(one, one));
  // A list that is only the beginning of the other is not the same order.
  EXPECT_FALSE(same_register_order(one, file_of({{"P1", KIND_SFR, 0x90}})));
}

// A file that holds a name twice (sfrtab never writes one) is compared
// occurrence by occurrence.
TEST(Diff, RepeatedNamesPairInFileOrder) {
  // The first X of each file pair up and are equal, which leaves the old X at 91H without a
  // partner.
  EXPECT_EQ(changes_of(file_of({{"X", KIND_SFR, 0x90}, {"X", KIND_SFR, 0x91}}),
                       file_of({{"X", KIND_SFR, 0x90}})),
            "- X SFR 91H\n");
  // Pairing goes by position, not by value: the 90H in both files is not matched up, so both pairs
  // count as changed.
  EXPECT_EQ(changes_of(file_of({{"X", KIND_SFR, 0x91}, {"X", KIND_SFR, 0x90}}),
                       file_of({{"X", KIND_SFR, 0x90}, {"X", KIND_SFR, 0x92}})),
            "~ X SFR 91H -> SFR 90H\n"
            "~ X SFR 90H -> SFR 92H\n");
}

}  // namespace
