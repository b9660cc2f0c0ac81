#include "numbers.h"

#include "rules/ascii_case.h"

namespace {

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// Every character of digits a digit of radix, at least one.
bool parse_digits(std::string_view digits, unsigned radix,
                  std::uint64_t& value) {
  if (digits.empty()) return false;
  // value * radix + digit stays within SATURATED_VALUE unless value is
  // above its quotient by radix, or equal to it with digit above the
  // remainder: one division for the number, not one for each digit.
  const std::uint64_t quotient = SATURATED_VALUE / radix;
  const std::uint64_t remainder = SATURATED_VALUE % radix;
  value = 0;
  for (char c : digits) {
    int digit = digit_value(c);
    if (digit >= static_cast<int>(radix)) return false;
    const auto d = static_cast<unsigned>(digit);
    if (value > quotient || (value == quotient && d > remainder))
      value = SATURATED_VALUE;
    else
      value = value * radix + d;
  }
  return true;
}

// u or U, l or L, ll or LL, and a u with either length before or after it.
bool is_integer_suffix(std::string_view suffix) {
  if (suffix.empty()) return true;  // most constants have none
  constexpr std::string_view FORMS[] = {"",   "u",  "l",   "ll",
                                        "ul", "lu", "ull", "llu"};
  if (suffix.size() > 3 || suffix.find("lL") != std::string_view::npos ||
      suffix.find("Ll") != std::string_view::npos)
    return false;
  char lower[3];
  for (std::size_t i = 0; i < suffix.size(); ++i)
    lower[i] = ascii_lower(suffix[i]);
  std::string_view folded(lower, suffix.size());
  for (std::string_view form : FORMS)
    if (folded == form) return true;
  return false;
}

}  // namespace

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
  return a > SATURATED_VALUE - b ? SATURATED_VALUE : a + b;
}

namespace {

// A C constant cut into its radix, the digits and what follows them.
struct CIntegerParts {
  unsigned radix = 10;
  std::string_view digits;
  std::string_view rest;
};

CIntegerParts c_integer_parts(std::string_view word) {
  CIntegerParts parts;
  std::size_t start = 0;
  if (word.size() > 1 && word[0] == '0') {
    char x = word[1];
    parts.radix = x == 'x' || x == 'X' ? 16 : x == 'b' || x == 'B' ? 2 : 8;
    start = parts.radix == 8 ? 1 : 2;
  }
  std::size_t end = start;
  while (end < word.size() &&
         digit_value(word[end]) < static_cast<int>(parts.radix))
    ++end;
  parts.digits = word.substr(start, end - start);
  parts.rest = word.substr(end);
  return parts;
}

}  // namespace

namespace {

// Hex of up to eight digits or decimal of up to nine, without a suffix:
// most constants, and too short to saturate.  Answers false, setting
// nothing, for any other word.
bool parse_short_c_integer(std::string_view word, std::uint64_t& value) {
  const bool hex = word.size() > 2 && word[0] == '0' &&
                   (word[1] == 'x' || word[1] == 'X');
  const unsigned radix = hex ? 16 : 10;
  std::size_t at = hex ? 2 : 0;
  if (word.size() - at > (hex ? 8 : 9) || (!hex && word[0] == '0'))
    return false;
  std::uint64_t parsed = 0;
  for (; at < word.size(); ++at) {
    const int digit = digit_value(word[at]);
    if (digit >= static_cast<int>(radix)) return false;
    parsed = parsed * radix + static_cast<unsigned>(digit);
  }
  value = parsed;
  return true;
}

}  // namespace

bool parse_c_integer(std::string_view word, std::uint64_t& value) {
  if (word.empty() || word[0] < '0' || word[0] > '9') return false;
  if (parse_short_c_integer(word, value)) return true;
  CIntegerParts parts = c_integer_parts(word);
  if (!is_integer_suffix(parts.rest)) return false;
  // A lone "0" is octal with no digit after the prefix.
  if (parts.radix == 8 && parts.digits.empty()) {
    value = 0;
    return true;
  }
  return parse_digits(parts.digits, parts.radix, value);
}

CIntegerFault c_integer_fault(std::string_view word) {
  CIntegerParts parts = c_integer_parts(word);
  const char* radix = parts.radix == 16  ? "hex"
                      : parts.radix == 8 ? "octal"
                      : parts.radix == 2 ? "binary"
                                         : "decimal";
  if (is_integer_suffix(parts.rest)) return {{}, radix};
  return {parts.rest, radix};
}

bool parse_asm_number(std::string_view word, std::uint64_t& value) {
  if (word.empty() || word[0] < '0' || word[0] > '9') return false;
  if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'))
    return parse_digits(word.substr(2), 16, value);
  unsigned radix = 10;
  switch (word.back()) {
    case 'H': case 'h': radix = 16; break;
    case 'B': case 'b': case 'Y': case 'y': radix = 2; break;
    case 'O': case 'o': case 'Q': case 'q': radix = 8; break;
    case 'D': case 'd': case 'T': case 't': radix = 10; break;
    default:
      return parse_digits(word, 10, value);
  }
  return parse_digits(word.substr(0, word.size() - 1), radix, value);
}
