/*
 * Checks the answers of the register rules against values written out here, in four independent
 * tests. The first runs a table of single cases: the calls are made while the table is built, and
 * a loop then compares each answer with what the row expects. The second goes through all 256
 * values of a byte, for name characters and for kind codes. The last two tie the rules to each
 * other: the predefined table to the look-up and the name rule, and the longest name to the line
 * limit.
 */
#include "rules/register_rules.h"

#include <gtest/gtest.h>

#include <string>

#include "rules/definition_format.h"

namespace {

using namespace std::string_literals;  // names with NUL bytes inside

// A row holds an answer already worked out, not a call to make later, so the order of the rows is
// the order of the calls.
struct Rule {
  const char* what;
  std::size_t answer;
  // Both sides are std::size_t so that truths, codes, addresses and lengths fit one table; a wrong
  // yes or no is therefore printed as 1 or 0.
  std::size_t expected;
};

// One row per rule.  Every program of the tool decides by these answers, so
// a changed row changes sfrtab, sfrdump and sfrimport alike.
TEST(RegisterRules, OneRowPerRule) {
  // Shared by the directive rows below. 0xEE is no kind, so a look-up that succeeds without
  // writing it fails its row.
  std::uint8_t kind = 0xEE;
  // Braced initializers are evaluated from first to last, and the directive rows rely on it:
  // "DATA" sets kind to 2, "BIT" sets it to 3, and three failed look-ups follow. The row that
  // reads kind then expects 3 still. A successful look-up put between them would change that
  // answer.
  const Rule rules[] = {
      // Names.
      {"a letter alone is a name", is_valid_register_name("A"), true},
      {"'_' alone is a name", is_valid_register_name("_"), true},
      {"digits and '_' may follow", is_valid_register_name("T2_CON9"), true},
      {"'_' may come first", is_valid_register_name("_9"), true},
      {"no name is empty", is_valid_register_name(""), false},
      {"no name begins with a digit", is_valid_register_name("1P"), false},
      {"a digit alone is no name", is_valid_register_name("0"), false},
      {"names are upper case", is_valid_register_name("p1"), false},
      {"no '-'", is_valid_register_name("P-1"), false},
      {"no blank", is_valid_register_name("P 1"), false},
      {"no byte above 127", is_valid_register_name("P\xC4"), false},
      {"no NUL inside", is_valid_register_name("P\0"s), false},
      {"a digit is a name character", is_name_character('7'), true},
      {"a digit does not start a name", is_name_start_character('7'), false},
      {"a letter starts a name", is_name_start_character('Q'), true},
      {"'_' starts a name", is_name_start_character('_'), true},
      {"'$' is no name character", is_name_character('$'), false},
      {"'$' does not start a name", is_name_start_character('$'), false},
      // Kinds.
      {"SFR is known", is_known_kind(KIND_SFR), true},
      {"16 is known", is_known_kind(16), true},
      {"4 lies between the codes", is_known_kind(4), false},
      {"0x82 has an SFR's low bits", is_known_kind(0x82), false},
      {"SFRs can be defined", is_definable_kind(KIND_SFR), true},
      {"SFR bits can be defined", is_definable_kind(KIND_SFRBIT), true},
      {"bank registers cannot", is_definable_kind(KIND_BANK), false},
      {"nor a code that is no kind", is_definable_kind(10), false},
      {"DATA defines an SFR",
       directive_kind("DATA", kind) && kind == KIND_SFR, true},
      {"BIT defines an SFR bit",
       directive_kind("BIT", kind) && kind == KIND_SFRBIT, true},
      {"directives are upper case", directive_kind("data", kind), false},
      {"CODE is no directive", directive_kind("CODE", kind), false},
      {"nor is the empty word", directive_kind("", kind), false},
      {"a failed look-up leaves the kind", kind, KIND_SFRBIT},
      {"10 is address-checked as an SFR", 10 & ADDRESS_CHECK_KIND_MASK,
       KIND_SFR},
      // Addresses.
      {"7FH is below the SFRs", is_sfr_address(0x7F), false},
      {"80H is the first SFR", is_sfr_address(0x80), true},
      {"0FFH is the last SFR", is_sfr_address(0xFF), true},
      {"100H is beyond them", is_sfr_address(0x100), false},
      {"0FFFFH too", is_sfr_address(0xFFFF), false},
      {"7FH is below the SFR bits", is_sfrbit_address(0x7F), false},
      {"80H is the first SFR bit", is_sfrbit_address(0x80), true},
      {"0FFH is the last SFR bit", is_sfrbit_address(0xFF), true},
      {"100H is beyond them", is_sfrbit_address(0x100), false},
      {"80H is bit-addressable", is_bit_addressable(0x80), true},
      {"0F8H is bit-addressable", is_bit_addressable(0xF8), true},
      {"81H is not", is_bit_addressable(0x81), false},
      {"0FFH is not", is_bit_addressable(0xFF), false},
      {"78H is no SFR at all", is_bit_addressable(0x78), false},
      {"100H is no SFR at all", is_bit_addressable(0x100), false},
      {"bit 0D7H is in byte 0D0H", bit_byte(0xD7), 0xD0},
      {"as its bit 7", bit_number(0xD7), 7},
      {"bit 88H is bit 0 of 88H", bit_byte(0x88) + bit_number(0x88), 0x88},
      // Predefined registers.
      {"31 of them", PREDEFINED_COUNT, 31},
      {"SP is one", find_predefined("SP") == &PREDEFINED_REGISTERS[26], true},
      {"_SP is another", find_predefined("_SP") == &PREDEFINED_REGISTERS[22],
       true},
      {"the longest, R4567", find_predefined("R4567") != nullptr, true},
      {"a longer name is none", find_predefined("R45670") != nullptr, false},
      {"a shorter one neither", find_predefined("R456") != nullptr, false},
      {"names are upper case", find_predefined("psw") != nullptr, false},
      {"the empty name is none", find_predefined("") != nullptr, false},
      // Definition lines.
      {"the longest SFR name", longest_definable_name(KIND_SFR), 191},
      {"the longest SFR bit name", longest_definable_name(KIND_SFRBIT), 192},
      {"no line defines a bank register", longest_definable_name(KIND_BANK),
       0},
  };
  // EXPECT_EQ does not stop the test, so one run reports every wrong row, each by its text.
  for (const Rule& rule : rules)
    EXPECT_EQ(rule.answer, rule.expected) << rule.what;
}

// The answers above for every byte and every code, not only for samples.
TEST(RegisterRules, EveryByteAndEveryCode) {
  const std::string characters = REGISTER_NAME_CHARACTERS;
  // An int counter, because an unsigned char would wrap from 255 to 0 and the loop would never
  // end.
  for (int c = 0; c < 256; ++c) {
    bool listed = c != 0 && characters.find(static_cast<char>(c)) !=
                                std::string::npos;
    EXPECT_EQ(is_name_character(static_cast<unsigned char>(c)), listed) << c;
    // '7' is listed but must be refused here, while 'Q' and '_' must pass both checks.
    EXPECT_EQ(is_name_start_character(static_cast<unsigned char>(c)),
              listed && !(c >= '0' && c <= '9'))
        << c;
  }
  const struct {
    std::uint8_t code;
    const char* name;
    // Null for a kind that no definition line can define.
    const char* directive;
  } kinds[] = {
      {KIND_CORE, "CORE", nullptr},
      {KIND_BANK, "BANK", nullptr},
      {KIND_SFR, "SFR", "DATA"},
      {KIND_SFRBIT, "SFRBIT", "BIT"},
      {KIND_POINTER, "POINTER", nullptr},
      {KIND_UNDERSCORE_POINTER, "UNDERSCORE_POINTER", nullptr},
  };
  // The count and the loop after it work together: six codes are known in all, and each of the six
  // rows is known, so no other code can be. A new kind needs both a row and a higher count.
  int known = 0;
  for (int code = 0; code < 256; ++code)
    known += is_known_kind(static_cast<std::uint8_t>(code));
  EXPECT_EQ(known, 6);
  for (const auto& k : kinds) {
    EXPECT_TRUE(is_known_kind(k.code)) << k.name;
    EXPECT_STREQ(kind_name(k.code), k.name);
    // EXPECT_STREQ takes two null pointers as equal and a null against a text as different, so the
    // rows without a directive are checked too.
    EXPECT_STREQ(kind_directive(k.code), k.directive) << k.name;
    std::uint8_t back = 0xEE;
    // A null directive must not reach directive_kind, whose std::string_view cannot be made from a
    // null pointer.
    if (k.directive) {
      // The look-up has to come first in the condition, since it fills back, which is then
      // compared.
      EXPECT_TRUE(directive_kind(k.directive, back) && back == k.code)
          << k.name;
    }
  }
  EXPECT_STREQ(kind_name(4), "?");
}

TEST(RegisterRules, EveryPredefinedRegisterIsFoundAsItself) {
  // By reference, because the look-up is compared by address and a copy would have another one.
  // The table is an inline constexpr variable, so this file and the look-up's see the same array.
  // Comparing addresses also catches a name entered twice: one of the two entries would not be
  // found as itself.
  for (const RegisterRecord& record : PREDEFINED_REGISTERS) {
    EXPECT_EQ(find_predefined(record.name), &record) << record.name;
    EXPECT_TRUE(is_valid_register_name(record.name)) << record.name;
    EXPECT_TRUE(is_known_kind(record.kind)) << record.name;
  }
}

// The longest name and the shortest address word fill a line exactly.
TEST(RegisterRules, LongestDefinableNameFillsALine) {
  for (std::uint8_t kind : {KIND_SFR, KIND_SFRBIT}) {
    // For an SFR, 191 + 1 + 4 for "DATA" + 4 for " 80H" makes 200 characters; for an SFR bit, 192
    // + 1 + 3 for "BIT" + 4 makes 200 as well. Both kinds have a directive, so no null pointer is
    // appended.
    std::string line = std::string(longest_definable_name(kind), 'N') + " " +
                       kind_directive(kind) + " 80H";
    EXPECT_EQ(line.size(), MAX_LINE_LENGTH) << kind_name(kind);
  }
}

}  // namespace
