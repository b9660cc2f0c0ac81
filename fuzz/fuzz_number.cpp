// Fuzz target: the address word of a definition line.  The first byte picks
// the directive, 'B' for BIT and anything else for DATA, and the radix of a
// direct conversion; the bytes after it, up to a NUL, are the word.
//
// Everything is checked against a reference built on the C library's
// strtoll, narrowed the way a C library with a 32-bit long saturates:
// - string_to_long, in any radix 2 to 36: the value and the end position;
// - parse_number: the suffix taken off, success exactly when the conversion
//   reaches the end, the value cut to 16 bits, and on failure the one report
//   "ERROR: invalid value WORD" with the word as it then stands;
// - parse_address: success exactly when the number is 80H to 0FFH, else the
//   one range report of the directive; the record gets the value.
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "report/diagnostics.h"
#include "fuzz_support.h"
#include "reader/number.h"
#include "table/register_table.h"

namespace {

struct Conversion {
  std::int32_t value;
  std::size_t end;  // characters taken; 0 when no digit was found
};

// Newer C libraries take "0b" as a prefix in radix 2, as this tool does not:
// the reference then sees the text cut after the 0, where the tool stops.
std::string without_binary_prefix(const std::string& text, int radix) {
  std::size_t at = text.find_first_not_of(" \t\n\v\f\r");
  if (at != std::string::npos && (text[at] == '+' || text[at] == '-')) ++at;
  if (radix == 2 && at != std::string::npos && text.size() > at + 1 &&
      text[at] == '0' && (text[at + 1] == 'b' || text[at + 1] == 'B'))
    return text.substr(0, at + 1);
  return text;
}

Conversion reference_conversion(const std::string& whole, int radix) {
  std::string text = without_binary_prefix(whole, radix);
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(text.c_str(), &end, radix);
  // ERANGE leaves LLONG_MAX or LLONG_MIN, which saturate the same way.
  if (value > INT32_MAX) value = INT32_MAX;
  if (value < -INT32_MAX) value = -INT32_MAX;
  return {static_cast<std::int32_t>(value),
          static_cast<std::size_t>(end - text.c_str())};
}

void check_string_to_long(const std::string& text, int radix) {
  Conversion expected = reference_conversion(text, radix);
  const char* end = nullptr;
  std::int32_t value = string_to_long(text.c_str(), &end, radix);
  fuzz_check(value == expected.value, "string_to_long value");
  fuzz_check(static_cast<std::size_t>(end - text.c_str()) == expected.end,
             "string_to_long end position");
}

int suffix_radix(char last) {
  switch (last) {
    case 'B': case 'b': case 'Y': case 'y': return 2;
    case 'O': case 'o': return 8;
    case 'D': case 'd': case 'T': case 't': return 10;
    case 'H': case 'h': return 16;
    default: return 0;
  }
}

struct Expected {
  std::string stripped;  // the word without its suffix
  bool parses;
  std::uint16_t value;
};

Expected expected_number(const std::string& word) {
  Expected expected{word, false, 0};
  int radix = word.empty() ? 0 : suffix_radix(word.back());
  if (radix != 0) expected.stripped.pop_back();
  Conversion conversion =
      reference_conversion(expected.stripped, radix ? radix : 10);
  expected.parses = conversion.end == expected.stripped.size();
  expected.value = static_cast<std::uint16_t>(
      static_cast<std::uint32_t>(conversion.value));
  return expected;
}

void check_parse_number(const std::string& word, const Expected& expected) {
  std::string buffer = word;
  std::uint16_t value = 0;
  bool parsed = parse_number(buffer.data(), &value);
  fuzz_check(parsed == expected.parses, "parse_number success");
  fuzz_check(std::string(buffer.c_str()) == expected.stripped,
             "parse_number suffix removal");
  std::string reports = collect_reports();
  if (parsed) {
    fuzz_check(value == expected.value, "parse_number value");
    fuzz_check(reports.empty(), "parse_number reported a good word");
  } else {
    fuzz_check(reports == "ERROR: invalid value " + expected.stripped + "\n",
               "parse_number report");
  }
}

void check_parse_address(const std::string& word, const Expected& expected,
                         RegisterKind kind) {
  std::string buffer = word;
  RegisterRecord record = {"X", kind, 0};
  bool in_range = kind == KIND_SFR ? is_sfr_address(expected.value)
                                   : is_sfrbit_address(expected.value);
  bool parsed = parse_address(buffer.data(), &record);
  fuzz_check(parsed == (expected.parses && in_range), "parse_address success");
  std::string reports = collect_reports();
  std::string expected_reports;
  if (!expected.parses)
    expected_reports = "ERROR: invalid value " + expected.stripped + "\n";
  else if (!in_range)
    expected_reports = kind == KIND_SFR ? "ERROR: invalid SFR-address\n"
                                        : "ERROR: invalid SFRBIT-address\n";
  fuzz_check(reports == expected_reports, "parse_address report");
  if (parsed) fuzz_check(record.value == expected.value, "parse_address value");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  std::string word(reinterpret_cast<const char*>(data + 1), size - 1);
  word.resize(word.find('\0') == std::string::npos ? word.size()
                                                   : word.find('\0'));
  begin_fuzz_run();
  check_string_to_long(word, 2 + data[0] % 35);
  Expected expected = expected_number(word);
  check_parse_number(word, expected);
  check_parse_address(word, expected, data[0] == 'B' ? KIND_SFRBIT : KIND_SFR);
  return 0;
}
