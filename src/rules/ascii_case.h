// Case folding of the ASCII letters alone.  Bytes 128 to 255 and every other
// character stay as they are, whatever the locale says, so that a file reads
// the same on every system.
#ifndef SFRTAB_RULES_ASCII_CASE_H
#define SFRTAB_RULES_ASCII_CASE_H

#include <cstddef>
#include <string>
#include <string_view>

constexpr char ascii_upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether a and b are the same once both are folded to upper case.
constexpr bool equal_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  return true;
}

inline std::string upper_case(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = ascii_upper(c);
  return folded;
}

#endif
