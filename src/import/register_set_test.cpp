/*
 * Tries the register set at its edges: the longest name, an index grown by thousands of names, and
 * the lookup of a bit's owner.
 */
#include "register_set.h"

#include <gtest/gtest.h>

#include <string>

#include "import_test_support.h"
#include "rules/register_rules.h"

namespace {

// The limit is taken for the bit kind, and one character more is refused though its address is
// good. The warning shows the name cut to SHOWN_TEXT_MAX, the last three characters being dots.
TEST(RegisterSet, NamesUpToTheLineLimit) {
  ImportTrial trial;
  const std::size_t longest = longest_definable_name(KIND_SFRBIT);
  std::string fits(longest, 'B');
  std::string too_long(longest + 1, 'B');
  RegisterSet& set = trial.session.registers;
  offer_register(set, trial.session.messages, {fits, KIND_SFRBIT, 0x80, {0, 1}});
  offer_register(set, trial.session.messages,
                 {too_long, KIND_SFRBIT, 0x81, {0, 2}});
  EXPECT_EQ(trial.registers(), fits + " BIT 80H\n");
  EXPECT_EQ(trial.messages(),
            "t.h:2: warning: '" + std::string(SHOWN_TEXT_MAX - 3, 'B') +
                "...' left out: name too long for a definition line\n");
}

// Enough names to make the index grow many times: every later declaration
// still finds its first.
TEST(RegisterSet, FindsEveryNameAfterGrowing) {
  ImportTrial trial;
  RegisterSet& set = trial.session.registers;
  const int count = 5000;
  for (int i = 0; i < count; ++i)
    offer_register(set, trial.session.messages,
                   {"R_" + std::to_string(i), KIND_SFR, 0x80, {0, i + 1}});
  // Only the case differs, so each repeat has to meet its first in the index and is warned about
  // for its spelling. With the same spelling it would be left out without a warning.
  for (int i = 0; i < count; ++i)
    offer_register(set, trial.session.messages,
                   {"r_" + std::to_string(i), KIND_SFR, 0x80, {0, i + 1}});
  EXPECT_EQ(set.registers.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(set.left_out.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(trial.session.messages.warning_count,
            static_cast<std::size_t>(count));
  EXPECT_EQ(register_name(set.registers[count - 1]), "R_4999");
  EXPECT_EQ(set.declarations, 2u * count);
}

// P1 is found as a kept register and PSW as a predefined one, both in another case. P1_0 is a kept
// bit and R0 a predefined register that is no SFR, so only is_register tells them from the unknown
// P2.
TEST(RegisterSet, FindsOwnerSfrs) {
  ImportTrial trial;
  trial.read_c("SFR(P1, 0x90); SBIT(P1_0, 0x90, 0);");
  const RegisterSet& set = trial.session.registers;
  unsigned address = 0;
  bool is_register = false;
  EXPECT_TRUE(find_sfr_address(set, "p1", address, is_register));
  EXPECT_EQ(address, 0x90u);
  EXPECT_TRUE(find_sfr_address(set, "Psw", address, is_register));
  EXPECT_EQ(address, 0xD0u);
  EXPECT_FALSE(find_sfr_address(set, "P1_0", address, is_register));
  EXPECT_TRUE(is_register);
  EXPECT_FALSE(find_sfr_address(set, "R0", address, is_register));
  EXPECT_TRUE(is_register);
  EXPECT_FALSE(find_sfr_address(set, "P2", address, is_register));
  EXPECT_FALSE(is_register);
}

}  // namespace
