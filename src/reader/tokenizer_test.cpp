#include "reader/tokenizer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct TokenCase {
  const char* line;
  std::size_t position;
  const char* token;
  std::size_t answer;
};

TEST(NextToken, TakesWordsFromPositions) {
  const TokenCase cases[] = {
      // Each call starts at the separator that ended the word before.
      {"  P1\tDATA 90H\n", 0, "P1", 4},
      {"  P1\tDATA 90H\n", 4, "DATA", 5},
      {"  P1\tDATA 90H\n", 9, "90H", 4},
      {"  P1\tDATA 90H\n", 13, "", 0},
      // A semicolon is never stepped over, so everything after it is empty.
      {"; comment\n", 0, "", 0},
      {"P1 ; comment\n", 2, "", 1},
      {"a;b", 0, "A", 1},
      {"a;b", 1, "", 0},
      // Blanks before a line end are stepped over, the line end is not.
      {"   \n", 0, "", 3},
      {"\t \t", 0, "", 3},
      {"", 0, "", 0},
      // A carriage return left in the line separates like a line feed.
      {"P1\rDATA", 0, "P1", 2},
      {"P1\rDATA", 2, "", 0},
      // Folding touches only a to z.
      {"p1", 0, "P1", 2},
      {"dAtA_z9", 0, "DATA_Z9", 7},
      {"[`{@", 0, "[`{@", 4},
      // Vertical tab, form feed and comma are word characters.
      {"P1\vDATA", 0, "P1\vDATA", 7},
      {" \fX", 0, "\fX", 3},
      {"P1,DATA 90H", 0, "P1,DATA", 7},
      // The end of the text ends a word that has no line end.
      {"x 90h", 1, "90H", 4},
  };
  for (const TokenCase& c : cases) {
    char token[LINE_BUFFER_SIZE];
    std::size_t answer = next_token(c.line + c.position, token);
    EXPECT_STREQ(token, c.token) << '"' << c.line << "\" at " << c.position;
    EXPECT_EQ(answer, c.answer) << '"' << c.line << "\" at " << c.position;
  }
}

TEST(NextToken, CopiesBytesAbove127Unchanged) {
  char token[LINE_BUFFER_SIZE];
  EXPECT_EQ(next_token("a\xE4\xFF\x80z rest", token), 5u);
  EXPECT_STREQ(token, "A\xE4\xFF\x80Z");
}

TEST(NextToken, TakesTheLongestWordALineCanHold) {
  std::string line(LINE_BUFFER_SIZE - 1, 'q');
  char token[LINE_BUFFER_SIZE];
  EXPECT_EQ(next_token(line.c_str(), token), LINE_BUFFER_SIZE - 1);
  EXPECT_EQ(std::string(token), std::string(LINE_BUFFER_SIZE - 1, 'Q'));
}

}  // namespace
