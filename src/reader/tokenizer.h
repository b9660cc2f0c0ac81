// Cutting a definition line into words.
#ifndef SFRTAB_READER_TOKENIZER_H
#define SFRTAB_READER_TOKENIZER_H

#include <array>
#include <cstddef>

#include "rules/ascii_case.h"
#include "rules/definition_format.h"

// Every character of every line is looked up here: the character as it goes
// into a word, with 'a' to 'z' folded to upper case, or 0 for a character
// that ends a word (TOKEN_SEPARATORS and the NUL).  Only ASCII letters are
// folded (rules/ascii_case.h).
inline constexpr std::array<char, 256> WORD_CHARACTER = [] {
  std::array<char, 256> table{};
  for (int c = 1; c < 256; ++c)
    table[c] = ascii_upper(static_cast<char>(c));
  for (const char* p = TOKEN_SEPARATORS; *p; ++p)
    table[static_cast<unsigned char>(*p)] = '\0';
  return table;
}();

// Takes the next word from position (a text of at most LINE_BUFFER_SIZE - 1
// characters that a NUL or a line feed ends) into token, with 'a' to 'z'
// folded to upper case; token is empty when no word is left.  Answers how
// far the caller must move position: the blanks and tabs stepped over plus
// the word's length.  The separator that ended the word is not stepped over.
std::size_t next_token(const char* position, char (&token)[LINE_BUFFER_SIZE]);

// The same; sets length to the word's length, and hands each character, as
// it goes into token, to each_character as well.
template <typename EachCharacter>
std::size_t next_token(const char* position, char (&token)[LINE_BUFFER_SIZE],
                       std::size_t& length, EachCharacter&& each_character) {
  std::size_t blanks = 0;
  while (position[blanks] == ' ' || position[blanks] == '\t') ++blanks;
  const char* word = position + blanks;
  length = 0;
  for (char c; (c = WORD_CHARACTER[static_cast<unsigned char>(word[length])]);) {
    token[length++] = c;
    each_character(c);
  }
  token[length] = '\0';
  return blanks + length;
}

#endif
