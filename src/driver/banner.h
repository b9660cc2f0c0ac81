// The one-line version banner that sfrtab shows on standard error.
#ifndef SFRTAB_DRIVER_BANNER_H
#define SFRTAB_DRIVER_BANNER_H

#include <cstddef>

// The five texts a banner is made of.  The build supplies the ones sfrtab
// shows; tests pass others.
struct BannerTexts {
  const char* description;
  const char* version;
  const char* revision;  // only its first character is shown
  const char* year;      // shown in exactly four columns
  const char* maker;
};

// The title is made in two stages: BANNER_TITLE_FORMAT_MAKER, given the room
// left for the description (BANNER_TITLE_ROOM minus the version's length),
// yields the format of the title, e.g. "%-.30s v%s r%1.1s" for a version of
// three characters.  The title is then shown in BANNER_TITLE_WIDTH columns,
// so "(C)" always starts in column 40.
constexpr const char* BANNER_TITLE_FORMAT_MAKER = "%%-.%ds v%%s r%%1.1s";
constexpr int BANNER_TITLE_ROOM = 33;
constexpr int BANNER_TITLE_WIDTH = 38;
constexpr const char* BANNER_LINE_FORMAT = "%-38.38s (C)%4.4s %.*s\n";

// The line lives in a buffer of fixed size; a maker's name longer than
// BANNER_MAKER_MAX is cut to it, so the line always ends with its line feed.
// The build's own name is checked against this limit when sfrtab is compiled.
constexpr std::size_t BANNER_LINE_SIZE = 128;
// Before the name: the title, " (C)", the year, a blank; after it: the line
// feed and the NUL.
constexpr std::size_t BANNER_MAKER_MAX =
    BANNER_LINE_SIZE - (BANNER_TITLE_WIDTH + 4 + 4 + 1) - 2;

// Builds the banner line from texts into the storage banner_text uses and
// answers it.  A version so long that no room is left for the description
// drops the description; the title is then cut at BANNER_TITLE_WIDTH columns.
const char* format_banner(const BannerTexts& texts);

// The banner of this build, ending with a line feed, built afresh on every
// call in the same storage; valid until the next call of banner_text or
// format_banner.
const char* banner_text();

// Writes banner_text() to standard error; a failed write is not looked at.
void print_banner();

#endif
