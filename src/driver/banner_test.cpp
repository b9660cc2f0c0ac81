/*
 * Checks the banner line byte for byte: how description, version, revision, year and maker are
 * padded or cut, and that the line keeps its shape when a text is too long. The layout cases go
 * through format_banner with texts of their own. The last test adds banner_text, because both
 * functions answer a pointer to the same storage and each call overwrites the line of the one
 * before. Whoever needs a line beyond the next call must copy it, as the tests do.
 */
#include "banner.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Longer than the 33 characters a title can ever give the description, so it is cut in each case
// that uses it: to 30 beside "1.0", to 33 beside an empty version.
const std::string DESCRIPTION_35 = "Register table generator for 8051s!";  // 35
// As long as BANNER_TITLE_ROOM, the shortest version that leaves 33 - 33 = 0 characters for the
// description.
const std::string VERSION_33 = "123456789012345678901234567890123";
// " v" and 40 characters exceed the 38 columns of the title, so only 36 characters of the version
// are seen and the revision is lost.
const std::string VERSION_40 = VERSION_33 + "4567890";
const std::string MAKER_100(100, 'm');

struct LayoutCase {
  const char* comment;
  BannerTexts texts;
  const char* line;
};

// The cases keep c_str() pointers into the strings above, so those must be defined earlier in this
// file and stay unchanged.
const LayoutCase LAYOUT_CASES[] = {
    {"short title padded to 38 columns",
     {"Tool", "1.0", "0", "2026", "Maker"},
     "Tool v1.0 r0                           (C)2026 Maker\n"},
    {"35-character description, 3-character version: cut to 30, fills 38",
     {DESCRIPTION_35.c_str(), "1.0", "0", "2026", "Maker"},
     "Register table generator for 8 v1.0 r0 (C)2026 Maker\n"},
    {"24 characters are shown whole beside a 9-character version",
     {"abcdefghijklmnopqrstuvwx", "123456789", "5", "2026", "M"},
     "abcdefghijklmnopqrstuvwx v123456789 r5 (C)2026 M\n"},
    {"25 characters beside a 9-character version lose the last",
     {"abcdefghijklmnopqrstuvwxy", "123456789", "5", "2026", "M"},
     "abcdefghijklmnopqrstuvwx v123456789 r5 (C)2026 M\n"},
    {"empty version: room for 33 characters of description",
     {DESCRIPTION_35.c_str(), "", "0", "2026", "M"},
     "Register table generator for 8051 v r0 (C)2026 M\n"},
    {"empty revision: one blank after r",
     {"Tool", "1.0", "", "2026", "M"},
     "Tool v1.0 r                            (C)2026 M\n"},
    {"only the first character of the revision",
     {"Tool", "1.0", "7abc", "2026", "M"},
     "Tool v1.0 r7                           (C)2026 M\n"},
    {"short year right-justified in four columns",
     {"Tool", "1.0", "0", "99", "M"},
     "Tool v1.0 r0                           (C)  99 M\n"},
    {"long year cut to four characters",
     {"Tool", "1.0", "0", "202612", "M"},
     "Tool v1.0 r0                           (C)2026 M\n"},
    {"empty description and maker",
     {"", "1.0", "0", "2026", ""},
     " v1.0 r0                               (C)2026 \n"},
    {"12-character version leaves 21 for the description",
     {DESCRIPTION_35.c_str(), "1.0.0-beta.1", "0", "2026", "M"},
     "Register table genera v1.0.0-beta.1 r0 (C)2026 M\n"},
    {"33-character version leaves no room for the description",
     {DESCRIPTION_35.c_str(), VERSION_33.c_str(), "0", "2026", "M"},
     " v123456789012345678901234567890123 r0 (C)2026 M\n"},
    {"40-character version: the title is cut at 38 columns",
     {DESCRIPTION_35.c_str(), VERSION_40.c_str(), "0", "2026", "M"},
     " v123456789012345678901234567890123456 (C)2026 M\n"},
};

TEST(BannerTest, LayoutTable) {
  for (const LayoutCase& c : LAYOUT_CASES) {
    SCOPED_TRACE(c.comment);
    std::string line = format_banner(c.texts);
    EXPECT_EQ(line, c.line);
    // Index 39 is column 40: 38 columns of title and a blank come before it, whatever the texts.
    EXPECT_EQ(line.substr(39, 3), "(C)");
  }
}

TEST(BannerTest, OverlongMakerIsCutAndTheLineStillEnds) {
  std::string line = format_banner({"Tool", "1.0", "0", "2026",
                                    MAKER_100.c_str()});
  EXPECT_EQ(line, "Tool v1.0 r0                           (C)2026 " +
                      std::string(BANNER_MAKER_MAX, 'm') + "\n");
  // The name is cut to 128 - 47 - 2 = 79 characters, so the line has 38 + 9 + 79 + 1 = 127 and
  // fills the buffer up to the NUL.
  EXPECT_EQ(line.size(), BANNER_LINE_SIZE - 1);
}

TEST(BannerTest, BannerTextIsRebuiltInTheSameStorage) {
  const char* first = banner_text();
  // A copy, since the call of format_banner below overwrites what first points to.
  std::string build_line = first;
  const char* other = format_banner({"Other", "9.9", "9", "1999", "X"});
  EXPECT_EQ(other, first);
  const char* again = banner_text();
  EXPECT_EQ(again, first);
  EXPECT_EQ(std::string(again), build_line);
  EXPECT_EQ(build_line.substr(39, 3), "(C)");
  EXPECT_EQ(build_line.back(), '\n');
}

}  // namespace
