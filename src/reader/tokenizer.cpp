#include "tokenizer.h"

#include <array>

namespace {

// Every character of every line is looked up here: the character as it goes
// into the word, with 'a' to 'z' folded to upper case, or 0 for a character
// that ends a word (TOKEN_SEPARATORS and the NUL).  Only ASCII letters are
// folded: bytes 128 to 255 and every other character stay as they are,
// whatever the locale says.
constexpr std::array<char, 256> WORD_CHARACTER = [] {
  std::array<char, 256> table{};
  for (int c = 1; c < 256; ++c)
    table[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  for (const char* p = TOKEN_SEPARATORS; *p; ++p)
    table[static_cast<unsigned char>(*p)] = '\0';
  return table;
}();

}  // namespace

std::size_t next_token(const char* position, char (&token)[LINE_BUFFER_SIZE],
                       std::size_t& length) {
  std::size_t blanks = 0;
  while (position[blanks] == ' ' || position[blanks] == '\t') ++blanks;
  const char* word = position + blanks;
  length = 0;
  for (char c; (c = WORD_CHARACTER[static_cast<unsigned char>(word[length])]);)
    token[length++] = c;
  token[length] = '\0';
  return blanks + length;
}

std::size_t next_token(const char* position, char (&token)[LINE_BUFFER_SIZE]) {
  std::size_t length;
  return next_token(position, token, length);
}
