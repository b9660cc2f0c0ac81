/*
 * Checks number conversion at three levels: the raw digit scan, the suffix handling on top of it,
 * and the range check by kind. Most cases sit in tables that pair a word with its expected
 * outcome. Where a call may report an error, a CapturedReports object is made first; it points the
 * shared run_state at a memory stream, so the exact text can be compared along with the result.
 */
#include "reader/number.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "report/diagnostics.h"

namespace {

// Collects the reports made while it lives.
class CapturedReports {
 public:
  // The table test expects an error_count of 0 or 1 for each word, so the state is reset before a
  // capture begins.
  CapturedReports() {
    reset_run_state();
    run_state.report_stream = open_memstream(&text_, &size_);
  }
  // The buffer of open_memstream belongs to the caller, and closing the stream may still write to
  // it, so the free comes after the fclose.
  ~CapturedReports() {
    std::fclose(run_state.report_stream);
    std::free(text_);
    reset_run_state();
  }
  // A memory stream brings text_ and size_ up to date only on a flush or a close. Without the
  // flush the string could miss the latest report.
  std::string text() {
    std::fflush(run_state.report_stream);
    return std::string(text_, size_);
  }

 private:
  // The stream keeps the addresses of these two members and writes through them, so the object
  // must stay where it is while the stream is open.
  char* text_ = nullptr;
  std::size_t size_ = 0;
};

struct AddressCase {
  const char* word;
  std::uint8_t kind;
  bool accepted;
  std::uint16_t value;   // stored when accepted
  const char* reports;   // what is reported
};

constexpr std::uint8_t D = KIND_SFR;
constexpr std::uint8_t B = KIND_SFRBIT;
const char* const SFR_RANGE = "ERROR: invalid SFR-address\n";
const char* const BIT_RANGE = "ERROR: invalid SFRBIT-address\n";

// The suffix is taken off before any digit is read. So 128D is decimal although D is also a hex
// digit, and 12B is tried in radix 2: the 1 is taken, the 2 stops the conversion, and the report
// names 12.
TEST(ParseAddress, ConvertsByRadixSuffixAndChecksTheRange) {
  const AddressCase cases[] = {
      {"80H", D, true, 128, ""},
      {"80H", B, true, 128, ""},
      {"0FFH", D, true, 255, ""},
      {"FFH", D, true, 255, ""},  // the suffix fixes the radix
      {"ffh", B, true, 255, ""},
      {"7FH", D, false, 0, SFR_RANGE},
      {"7FH", B, false, 0, BIT_RANGE},
      {"100H", D, false, 0, SFR_RANGE},
      {"100H", B, false, 0, BIT_RANGE},
      {"10000000B", D, true, 128, ""},
      {"10000000Y", D, true, 128, ""},
      {"200O", D, true, 128, ""},
      {"128", D, true, 128, ""},
      {"128D", D, true, 128, ""},
      {"128T", D, true, 128, ""},
      {"255", B, true, 255, ""},
      {"+80H", D, true, 128, ""},
      {"0X80H", D, true, 128, ""},
      {"0x80H", D, true, 128, ""},
      {"-0X80H", D, false, 0, SFR_RANGE},
      {"-80H", B, false, 0, BIT_RANGE},  // 65408 as unsigned 16 bits
      {"-0FF80H", D, true, 128, ""},     // low 16 bits of -65408
      {"65664", D, true, 128, ""},       // 65536 + 128
      {"\v\f80H", D, true, 128, ""},     // leading white space is skipped
      // Saturates to 2147483647 (low 16 bits 65535), or -2147483647 (1).
      {"4294967424", D, false, 0, SFR_RANGE},  // 2^32 + 128
      {"2147483776", B, false, 0, BIT_RANGE},  // 2^31 + 128
      {"-4294967424", D, false, 0, SFR_RANGE},
      {"10000000000000000000000000000000000010000000B", D, false, 0, SFR_RANGE},
      // The conversion stops before the end: the word without its suffix.
      {"FF", D, false, 0, "ERROR: invalid value FF\n"},
      {"0X80", D, false, 0, "ERROR: invalid value 0X80\n"},
      {"12B", D, false, 0, "ERROR: invalid value 12\n"},
      {"08O", B, false, 0, "ERROR: invalid value 08\n"},
      {"-H", D, false, 0, "ERROR: invalid value -\n"},
      {"+H", D, false, 0, "ERROR: invalid value +\n"},
      {"0XH", D, false, 0, "ERROR: invalid value 0X\n"},
      {"0XGH", D, false, 0, "ERROR: invalid value 0XG\n"},
      {"\vH", D, false, 0, "ERROR: invalid value \v\n"},
      {"0B10000000B", D, false, 0, "ERROR: invalid value 0B10000000\n"},
      {"0X80D", D, false, 0, "ERROR: invalid value 0X80\n"},
      {"1 2", D, false, 0, "ERROR: invalid value 1 2\n"},
      {"80Q", D, false, 0, "ERROR: invalid value 80Q\n"},  // no suffix Q
      {"--80H", D, false, 0, "ERROR: invalid value --80\n"},
      // Only a suffix: the empty rest is 0.
      {"H", D, false, 0, SFR_RANGE},
      {"B", B, false, 0, BIT_RANGE},
  };
  for (const AddressCase& c : cases) {
    CapturedReports reports;
    std::string word = c.word;
    // The 7 lies outside 80H to 0FFH, so no accepted word can produce it. Finding it afterwards
    // shows that a refused word left the record alone.
    RegisterRecord record{"X", c.kind, 7};
    EXPECT_EQ(parse_address(word.data(), &record), c.accepted) << c.word;
    EXPECT_EQ(record.value, c.accepted ? c.value : 7) << c.word;
    EXPECT_EQ(reports.text(), c.reports) << c.word;
    EXPECT_EQ(run_state.error_count, c.reports[0] ? 1u : 0u) << c.word;
  }
}

// The word is an array because the H is overwritten with a NUL, which a string literal does not
// allow.
TEST(ParseNumber, RemovesTheSuffixInPlace) {
  CapturedReports reports;
  char word[] = "0A0H";
  std::uint16_t value = 0;
  EXPECT_TRUE(parse_number(word, &value));
  EXPECT_EQ(value, 0xA0);
  EXPECT_STREQ(word, "0A0");
  // With the suffix gone no digit is left, yet the conversion stops at the word's end, so this
  // counts as success with 0.
  char only_suffix[] = "D";
  EXPECT_TRUE(parse_number(only_suffix, &value));
  EXPECT_EQ(value, 0);
  EXPECT_STREQ(only_suffix, "");
  EXPECT_EQ(reports.text(), "");
}

// The same conversion without a report and with the word left as it is.
TEST(ConvertNumber, AgreesWithParseNumber) {
  const char* const words[] = {"80H", "FFH", "ffh", "+0A0H", "0x90H", "-80H",
                               "-0FF80H", "65664", "4294967424", "\v80H",
                               "H", "128T", "200O", "FF", "0X80", "12B",
                               "-H", "0XH", "80Q", "1 2", "--80H", ""};
  for (const char* text : words) {
    // Some of these words make parse_number report; the capture takes that output, which is not
    // compared here.
    CapturedReports reports;
    std::string word = text;
    std::uint16_t expected = 0, value = 0;
    bool taken = parse_number(word.data(), &expected);
    // It gets the untouched text, since word may have lost its suffix in the call above.
    EXPECT_EQ(convert_number(text, &value), taken) << text;
    // On failure neither function stores a number, so there is nothing to compare.
    if (taken) {
      EXPECT_EQ(value, expected) << text;
    }
  }
}

// -1 becomes 4294967295 as unsigned 32 bits, and its low 16 bits are 65535.
TEST(ParseNumber, NegativeNumbersWrapInTwosComplement) {
  CapturedReports reports;
  char word[] = "-1";
  std::uint16_t value = 0;
  EXPECT_TRUE(parse_number(word, &value));
  EXPECT_EQ(value, 0xFFFF);
}

TEST(ParseAddress, KindsOtherThanSfrAndBitAreNotRangeChecked) {
  CapturedReports reports;
  // Only the low three bits of the kind choose the check: 10 & 7 is 2.
  char word[] = "7FH";
  RegisterRecord record{"X", 10, 0};
  EXPECT_FALSE(parse_address(word, &record));
  // The first call cut the H off word. Used again, it would be read as decimal 7F and fail at the
  // F.
  char other[] = "7FH";
  RegisterRecord unchecked{"X", KIND_CORE, 0};
  EXPECT_TRUE(parse_address(other, &unchecked));
  EXPECT_EQ(unchecked.value, 0x7F);
  EXPECT_EQ(reports.text(), "ERROR: invalid SFR-address\n");
}

// The stop is counted from the start of text, so white space, sign and prefix are included: 0x1F
// stops at 4.
struct ConversionCase {
  const char* text;
  int radix;
  std::int32_t value;
  std::size_t stop;  // where the conversion stopped
};

// Digits past the limit are still consumed: the twenty nines stop at 20, not where the value
// saturated. The limit applies before the sign, so -2147483648 gives -2147483647.
TEST(StringToLong, BehavesLikeAThirtyTwoBitLong) {
  const ConversionCase cases[] = {
      {"2147483647", 10, 2147483647, 10},
      {"2147483648", 10, 2147483647, 10},
      {"-2147483647", 10, -2147483647, 11},
      {"-2147483648", 10, -2147483647, 11},
      {"99999999999999999999x", 10, 2147483647, 20},
      {"-FFFFFFFF", 16, -2147483647, 9},
      {"7fffffff", 16, 2147483647, 8},
      {" \t\n\v\f\r12", 10, 12, 8},
      {"0x1F", 16, 31, 4},
      {"0X", 16, 0, 1},   // a lone prefix is the number 0 and an 'x'
      {"0xg", 16, 0, 1},
      {"0x1F", 10, 0, 1}, // the prefix belongs to radix 16 only
      {"0b101", 2, 0, 1},
      {"-", 10, 0, 0},    // no digit: stops at the very start
      {"  +", 10, 0, 0},
      {"", 16, 0, 0},
      {"z", 36, 35, 1},
      {"12", 2, 1, 1},
      {"777", 8, 511, 3},
      {"Aa", 16, 170, 2},
  };
  for (const ConversionCase& c : cases) {
    const char* end = nullptr;
    EXPECT_EQ(string_to_long(c.text, &end, c.radix), c.value) << c.text;
    EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.stop) << c.text;
  }
}

}  // namespace
