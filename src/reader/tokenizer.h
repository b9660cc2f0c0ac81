// Cutting a definition line into words.
#ifndef SFRTAB_READER_TOKENIZER_H
#define SFRTAB_READER_TOKENIZER_H

#include <cstddef>

#include "rules/definition_format.h"

// Takes the next word from position (a text of at most LINE_BUFFER_SIZE - 1
// characters that a NUL or a line feed ends) into token, with 'a' to 'z'
// folded to upper case; token is empty when no word is left.  Answers how
// far the caller must move position: the blanks and tabs stepped over plus
// the word's length.  The separator that ended the word is not stepped over.
std::size_t next_token(const char* position, char (&token)[LINE_BUFFER_SIZE]);
// The same, and sets length to the word's length.
std::size_t next_token(const char* position, char (&token)[LINE_BUFFER_SIZE],
                       std::size_t& length);

#endif
