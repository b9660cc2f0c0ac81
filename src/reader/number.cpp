#include "number.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>

#include "report/diagnostics.h"

namespace {

constexpr std::uint64_t SATURATED_MAGNITUDE = 2147483647;  // 32-bit LONG_MAX
constexpr std::uint64_t HELD_MAGNITUDE = SATURATED_MAGNITUDE + 1;
constexpr std::ptrdiff_t EXACT_DIGITS = 12;  // 36^12 < 2^64

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// Each digit's value, 36 (too large for any radix) for a non-digit: one
// look-up a character rather than three comparisons that the mix of radixes
// makes hard to predict.
constexpr std::array<std::uint8_t, 256> DIGIT_VALUES = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0; c < 256; ++c) {
    if (c >= '0' && c <= '9') table[c] = static_cast<std::uint8_t>(c - '0');
    else if (c >= 'A' && c <= 'Z') table[c] = static_cast<std::uint8_t>(c - 'A' + 10);
    else if (c >= 'a' && c <= 'z') table[c] = static_cast<std::uint8_t>(c - 'a' + 10);
    else table[c] = 36;
  }
  return table;
}();

int digit_value(char c) { return DIGIT_VALUES[static_cast<unsigned char>(c)]; }

bool starts_hex_prefix(const char* p) {
  return p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digit_value(p[2]) < 16;
}

int radix_of_suffix(char last) {
  switch (last) {
    case 'B': case 'b': case 'Y': case 'y': return 2;
    case 'O': case 'o': return 8;
    case 'D': case 'd': case 'T': case 't': return 10;
    case 'H': case 'h': return 16;
    default: return 0;
  }
}

}  // namespace

std::int32_t string_to_long(const char* text, const char** end, int radix) {
  const char* p = text;
  while (is_white_space(*p)) ++p;
  bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  // "0x" not followed by a hex digit is the number 0 followed by an 'x'.
  if (radix == 16 && starts_hex_prefix(p)) p += 2;
  const char* digits = p;
  // Twelve digits of any radix fit 64 bits exactly; past them the magnitude
  // is held just above the saturation point, which it never falls back from.
  std::uint64_t magnitude = 0;
  int digit;
  for (; p - digits < EXACT_DIGITS && (digit = digit_value(*p)) < radix; ++p)
    magnitude = magnitude * radix + digit;
  for (; (digit = digit_value(*p)) < radix; ++p)
    magnitude = std::min(magnitude, HELD_MAGNITUDE) * radix + digit;
  *end = p == digits ? text : p;
  std::int32_t value =
      static_cast<std::int32_t>(std::min(magnitude, SATURATED_MAGNITUDE));
  return negative ? -value : value;
}

bool parse_number(char* word, std::uint16_t* value) {
  return parse_number(word, std::strlen(word), value);
}

bool parse_number(char* word, std::size_t length, std::uint16_t* value) {
  int radix = length > 0 ? radix_of_suffix(word[length - 1]) : 0;
  if (radix != 0)
    word[length - 1] = '\0';
  else
    radix = 10;
  const char* end = nullptr;
  std::int32_t number = string_to_long(word, &end, radix);
  if (*end != '\0') {
    report_error("invalid value %s", word);
    return false;
  }
  // Negative numbers wrap around in two's complement.
  *value = static_cast<std::uint16_t>(static_cast<std::uint32_t>(number));
  return true;
}

bool convert_number(std::string_view word, std::uint16_t* value) {
  std::string digits(word);  // string_to_long wants the NUL after them
  int radix = digits.empty() ? 0 : radix_of_suffix(digits.back());
  if (radix != 0)
    digits.pop_back();
  else
    radix = 10;
  const char* end = nullptr;
  std::int32_t number = string_to_long(digits.c_str(), &end, radix);
  if (end != digits.c_str() + digits.size()) return false;
  *value = static_cast<std::uint16_t>(static_cast<std::uint32_t>(number));
  return true;
}

bool parse_address(char* word, RegisterRecord* record) {
  return parse_address(word, std::strlen(word), record);
}

bool parse_address(char* word, std::size_t length, RegisterRecord* record) {
  std::uint16_t value = 0;
  if (!parse_number(word, length, &value)) return false;
  unsigned kind = record->kind & ADDRESS_CHECK_KIND_MASK;
  if (kind == KIND_SFR && !is_sfr_address(value)) {
    report_error("invalid SFR-address");
    return false;
  }
  if (kind == KIND_SFRBIT && !is_sfrbit_address(value)) {
    report_error("invalid SFRBIT-address");
    return false;
  }
  record->value = value;
  return true;
}
