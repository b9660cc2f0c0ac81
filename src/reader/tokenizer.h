// Cutting a definition line into words.
#ifndef SFRTAB_READER_TOKENIZER_H
#define SFRTAB_READER_TOKENIZER_H

#include <cstddef>

// Size of the line buffer and of every word buffer: a line of up to 201
// characters (200 and its line feed, or 201 found too long) and its NUL.
constexpr std::size_t LINE_BUFFER_SIZE = 202;

// What ends a word.  Only blank and tab are stepped over before a word; a line
// feed, carriage return or ';' is never stepped over, so once one is reached
// every further word is empty.  That is what makes ';' start a comment.
constexpr char TOKEN_SEPARATORS[] = " \t\n\r;";

// Takes the next word from position (a NUL-terminated text of at most
// LINE_BUFFER_SIZE - 1 characters) into token, with 'a' to 'z' folded to
// upper case; token is empty when no word is left.  Answers how far the
// caller must move position: the blanks and tabs stepped over plus the
// word's length.  The separator that ended the word is not stepped over.
std::size_t next_token(const char* position, char (&token)[LINE_BUFFER_SIZE]);

#endif
