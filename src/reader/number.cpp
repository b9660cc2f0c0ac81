#include "number.h"

#include <cstring>

#include "report/diagnostics.h"

namespace {

constexpr std::uint32_t SATURATED_MAGNITUDE = 2147483647;  // 32-bit LONG_MAX

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

// The digit's value, or 36 (too large for any radix) for a non-digit.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  return 36;
}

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
  std::uint32_t magnitude = 0;
  bool saturated = false;
  for (int digit; (digit = digit_value(*p)) < radix; ++p) {
    std::uint64_t next = std::uint64_t{magnitude} * radix + digit;
    if (next > SATURATED_MAGNITUDE) saturated = true;
    if (!saturated) magnitude = static_cast<std::uint32_t>(next);
  }
  *end = p == digits ? text : p;
  if (saturated) magnitude = SATURATED_MAGNITUDE;
  std::int32_t value = static_cast<std::int32_t>(magnitude);
  return negative ? -value : value;
}

bool parse_number(char* word, std::uint16_t* value) {
  std::size_t length = std::strlen(word);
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

bool parse_address(char* word, RegisterRecord* record) {
  std::uint16_t value = 0;
  if (!parse_number(word, &value)) return false;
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
