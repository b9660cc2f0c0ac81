// The one writer of the definition text format, used by every program that
// writes definition files (sfrdump --def, sfrimport).  Whatever it writes,
// sfrtab reads back without a single report: it refuses a register that no
// definition line can carry, and it keeps every line, comments included,
// within the format's line limit.
#ifndef SFRTAB_DEFTEXT_DEFINITION_WRITER_H
#define SFRTAB_DEFTEXT_DEFINITION_WRITER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Appends value as the 8051 assembler writes hex: at least two digits, a
// leading 0 when the first digit is a letter, the suffix H (05H, 81H, 0D0H).
void append_assembler_hex(std::string& text, std::uint64_t value);

struct DefinitionLine {
  std::string_view name;     // upper case, as the register table holds it
  std::uint8_t kind = 0;     // KIND_SFR or KIND_SFRBIT
  std::uint16_t value = 0;   // the address
  std::string_view comment;  // written after the value, "; comment"; may be empty
};

// Why a register cannot be written as a definition line, or null when it
// can: a kind other than SFR and SFR bit, a name that is not a valid
// register name or too long for a line of its kind, an address outside 80H
// to 0FFH.  Predefined names pass here; sfrtab only warns about them.
const char* definition_refusal(std::string_view name, std::uint8_t kind,
                               unsigned value);

// Names are aligned up to this width, in definition lines and in sfrdump's
// listings; a longer one pushes its own line out rather than widening every
// line.
constexpr std::size_t NAME_COLUMN_MAX = 16;

// The name_width for append_definition over lines whose longest name has
// longest characters.
std::size_t definition_name_width(std::size_t longest);

// Appends the definition and its line feed: the name padded to name_width,
// the directive in a column of its own, the value in assembler hex, then the
// comment in a column of its own (control characters as '?', as in
// append_comment).  A line that would be longer than the format allows
// loses first its comment, then its alignment, then the hex form (decimal
// is never longer than 3 digits).  Answers false, appending nothing, when
// definition_refusal refuses the register.
bool append_definition(std::string& text, const DefinitionLine& definition,
                       std::size_t name_width);

// Every control character (bytes 0 to 31 and 127) as '?': text from an
// input that goes into a line of output can then neither end the line nor
// write to a terminal.
void replace_control_characters(std::string& text);

// Appends text as comment lines ("; " and the text), split at line feeds
// and, where a piece is longer than a line can hold, into further comment
// lines.  Control characters are written as '?', so that no byte of the
// comment can end it early and turn the rest into a definition.
void append_comment(std::string& text, std::string_view comment);

#endif
