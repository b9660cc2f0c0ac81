/*
 * Checks the C and the assembler number parsers against tables of words, each with whether it is
 * accepted and the value it must give. Both tests walk their table the same way and name the word
 * in the trace, so a failing row can be told apart.
 */
#include "numbers.h"

#include <gtest/gtest.h>

namespace {

struct NumberCase {
  const char* word;
  bool valid;
  std::uint64_t value;
};

TEST(Numbers, CIntegerConstants) {
  // The decimal 18446744073709551744 is 2^64 + 128, so wrapping would read it as 128, a believable
  // address. Before its last digit the value already exceeds SATURATED_VALUE / 10, and the parser
  // saturates.
  const NumberCase cases[] = {
      {"128", true, 128},          {"0", true, 0},
      {"0x80", true, 0x80},        {"0XfF", true, 0xFF},
      {"0200", true, 0200},        {"00", true, 0},
      {"0b10000001", true, 0x81},  {"128u", true, 128},
      {"128U", true, 128},         {"0x80UL", true, 0x80},
      {"0x80lu", true, 0x80},      {"0x80ull", true, 0x80},
      {"0x80LLU", true, 0x80},     {"0u", true, 0},
      // Saturates instead of wrapping around to a small number.
      {"0x10000000000000080", true, SATURATED_VALUE},
      {"18446744073709551744", true, SATURATED_VALUE},
      {"0x", false, 0},            {"0b", false, 0},
      {"08", false, 0},            {"0x8G", false, 0},
      {"128lL", false, 0},         {"128uu", false, 0},
      {"128lul", false, 0},        {"128lll", false, 0},
      {"0x80H", false, 0},         {"1.5", false, 0},
      {"1e3", false, 0},           {"", false, 0},
      {"x80", false, 0},
      // Around the lengths that are read without a suffix check.
      {"0xFFFFFFFF", true, 0xFFFFFFFF},
      {"0x123456789", true, 0x123456789},
      {"0x000000000080", true, 0x80},
      {"999999999", true, 999999999},
      {"9999999999", true, 9999999999},
      {"012345670", true, 012345670},
      {"0x8", true, 8},            {"7", true, 7},
      {"0xABCDEFGH", false, 0},    {"12345678a", false, 0},
      {"0x8_", false, 0},          {"9.", false, 0},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.word);
    // A start value that no row expects, so a parser that accepts a word without setting value is
    // caught.
    std::uint64_t value = 12345;
    EXPECT_EQ(parse_c_integer(c.word, value), c.valid);
    if (c.valid) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(Numbers, AssemblerNumbers) {
  // The last character decides the radix unless the word has a 0x prefix: "0BH" is hex 0B, while
  // "0B" is binary 0. "12AB" is refused because its B asks for binary digits.
  const NumberCase cases[] = {
      {"80H", true, 0x80},        {"0D7H", true, 0xD7},
      {"0d7h", true, 0xD7},       {"10000000B", true, 0x80},
      {"10000000y", true, 0x80},  {"200O", true, 0200},
      {"200q", true, 0200},       {"128D", true, 128},
      {"128t", true, 128},        {"128", true, 128},
      {"0x80", true, 0x80},       {"0BH", true, 0x0B},
      {"0B", true, 0},            {"FFH", false, 0},
      {"12AB", false, 0},         {"2B", false, 0},
      {"8O", false, 0},           {"H", false, 0},
      {"0x", false, 0},           {"", false, 0},
      {"99999999999999999999999H", true, SATURATED_VALUE},
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(c.word);
    std::uint64_t value = 12345;
    EXPECT_EQ(parse_asm_number(c.word, value), c.valid);
    // A refused word promises nothing about value: "12AB" leaves 1 there, from the digit read
    // before the 2 was refused.
    if (c.valid) {
      EXPECT_EQ(value, c.value);
    }
  }
}

}  // namespace
