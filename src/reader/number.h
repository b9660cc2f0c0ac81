// The address word of a definition line: a number with an optional radix
// suffix, checked against the address range of the register's kind.
#ifndef SFRTAB_READER_NUMBER_H
#define SFRTAB_READER_NUMBER_H

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rules/register_rules.h"

// The string-to-long conversion of a C library whose long is 32 bits wide,
// whatever this platform's long is: leading white space (blank, tab, line
// feed, vertical tab, form feed, carriage return), an optional sign, in
// radix 16 an optional 0x or 0X, then the digits of the radix (letters in
// either case).  A magnitude of 2^31 or more saturates to 2147483647, or to
// -2147483647 after a '-'.  *end is set to the first character not taken;
// to text itself when no digit was found.  radix is 2 to 36.
std::int32_t string_to_long(const char* text, const char** end, int radix);

// Converts word by its last character (B or Y binary, O octal, D or T
// decimal, H hex, none of these: decimal without suffix), removing the
// suffix from word in place.  On success *value is the number cut to its low
// 16 bits.  ERROR "invalid value %s", with the word as it stands without its
// suffix, when the conversion stops before the word's end.
bool parse_number(char* word, std::uint16_t* value);
// The same, for a word of length characters.
bool parse_number(char* word, std::size_t length, std::uint16_t* value);
// The conversion of parse_number without its report and without touching
// word, for the programs that read definition lines in their own words:
// answers false where parse_number would report "invalid value".
bool convert_number(std::string_view word, std::uint16_t* value);

// parse_number, then the range check of the record's kind (its bits in
// ADDRESS_CHECK_KIND_MASK): ERROR "invalid SFR-address" or "invalid SFRBIT-address" when the
// value is outside 80H to 0FFH.  On success the value is stored in record.
bool parse_address(char* word, RegisterRecord* record);
// The same, for a word of length characters.
bool parse_address(char* word, std::size_t length, RegisterRecord* record);

#endif
