// The limits of the definition text format, shared by its reader and by
// every program that writes definition files.
#ifndef SFRTAB_RULES_DEFINITION_FORMAT_H
#define SFRTAB_RULES_DEFINITION_FORMAT_H

#include <cstddef>

// A line holds at most this many characters before its line end.
constexpr std::size_t MAX_LINE_LENGTH = 200;

// Size of the line buffer and of every word buffer: a line of up to 201
// characters (200 and its line feed, or 201 found too long) and its NUL.
constexpr std::size_t LINE_BUFFER_SIZE = MAX_LINE_LENGTH + 2;

constexpr char COMMENT_START = ';';

// What ends a word.  Only blank and tab are stepped over before a word; a line
// feed, carriage return or ';' is never stepped over, so once one is reached
// every further word is empty.  That is what makes ';' start a comment.
constexpr char TOKEN_SEPARATORS[] = {' ', '\t', '\n', '\r', COMMENT_START,
                                     '\0'};

// The shortest word that names a valid address: three characters, such as
// "80H" or "128".
constexpr std::size_t SHORTEST_ADDRESS_WORD = 3;

#endif
