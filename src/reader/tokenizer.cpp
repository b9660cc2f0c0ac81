#include "tokenizer.h"

#include <array>

namespace {

// Every character of every line is tested here, so the test is one look-up
// in a table made from TOKEN_SEPARATORS, not a search of it.
constexpr std::array<bool, 256> WORD_ENDS = [] {
  std::array<bool, 256> table{};
  table['\0'] = true;
  for (const char* p = TOKEN_SEPARATORS; *p; ++p)
    table[static_cast<unsigned char>(*p)] = true;
  return table;
}();

bool ends_word(char c) { return WORD_ENDS[static_cast<unsigned char>(c)]; }

char fold_to_upper(char c) {
  // Only ASCII letters: bytes 128 to 255 and every other character stay as
  // they are, whatever the locale says.
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::size_t next_token(const char* position, char (&token)[LINE_BUFFER_SIZE]) {
  std::size_t blanks = 0;
  while (position[blanks] == ' ' || position[blanks] == '\t') ++blanks;
  const char* word = position + blanks;
  std::size_t length = 0;
  while (!ends_word(word[length])) {
    token[length] = fold_to_upper(word[length]);
    ++length;
  }
  token[length] = '\0';
  return blanks + length;
}
