/*
 * Runs shown_text over texts at, above and far beyond the limits; a cut text keeps most minus 3
 * characters, so 41 become 37 and the dots.
 */
#include "report/shown_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ShownText, LongTextsAreCutToTheLimit) {
  const std::string forty(40, 'N');
  struct Case {
    std::string text;
    std::size_t most;
    std::string shown;
  };
  const Case cases[] = {
      {"", SHOWN_TEXT_MAX, ""},
      {forty, SHOWN_TEXT_MAX, forty},  // at the limit: whole
      {forty + "X", SHOWN_TEXT_MAX, std::string(37, 'N') + "..."},
      {std::string(100000, 'N'), SHOWN_TEXT_MAX, std::string(37, 'N') + "..."},
      {"abcdef", 5, "ab..."},
      {std::string(2000, 'p'), SHOWN_PATH_MAX, std::string(1021, 'p') + "..."},
  };
  // A failure prints the length, as the text itself may have 100000 characters.
  for (const Case& c : cases)
    EXPECT_EQ(shown_text(c.text, c.most), c.shown) << c.text.size();
}

}  // namespace
