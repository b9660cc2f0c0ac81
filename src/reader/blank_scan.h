// Stepping over the blanks and tabs before a word eight bytes at a time.
// Definition files are often laid out in columns, so that most of the bytes
// of a line are blanks.  Only for lines in the line reader's buffer, which
// may be read a word beyond their end.
#ifndef SFRTAB_READER_BLANK_SCAN_H
#define SFRTAB_READER_BLANK_SCAN_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace blank_scan {

constexpr std::uint64_t EACH_BYTE = 0x0101010101010101ull;

// 0x80 in each byte of x that is not 0, and 0 in each that is.
constexpr std::uint64_t nonzero_bytes(std::uint64_t x) {
  constexpr std::uint64_t low7 = 0x7F * EACH_BYTE;
  return (((x & low7) + low7) | x) & (0x80 * EACH_BYTE);
}

}  // namespace blank_scan

// How many blanks and tabs text begins with.  A line ends in a line feed or
// a NUL, so the scan stops inside it or in the word after it.
inline std::size_t count_blanks(const char* text) {
  using namespace blank_scan;
  for (std::size_t n = 0;; n += 8) {
    std::uint64_t word;
    std::memcpy(&word, text + n, sizeof word);
    std::uint64_t neither = nonzero_bytes(word ^ (' ' * EACH_BYTE)) &
                            nonzero_bytes(word ^ ('\t' * EACH_BYTE));
    if (neither == 0) continue;
    if constexpr (std::endian::native == std::endian::little)
      return n + static_cast<std::size_t>(std::countr_zero(neither)) / 8;
    else
      return n + static_cast<std::size_t>(std::countl_zero(neither)) / 8;
  }
}

#endif
