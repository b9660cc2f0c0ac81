#include "banner.h"

#include <cstdio>
#include <cstring>

// The build passes these as compile definitions of this file alone.
#ifndef SFRTAB_VERSION
#define SFRTAB_VERSION "?.?"
#endif
#ifndef SFRTAB_REVISION
#define SFRTAB_REVISION "0"
#endif

static_assert(sizeof SFRTAB_MAKER - 1 <= BANNER_MAKER_MAX,
              "SFRTAB_MAKER does not fit the banner line");

namespace {

constexpr BannerTexts BUILD_TEXTS = {SFRTAB_DESCRIPTION, SFRTAB_VERSION,
                                     SFRTAB_REVISION, SFRTAB_COPYRIGHT_YEAR,
                                     SFRTAB_MAKER};

char banner_line[BANNER_LINE_SIZE];

// The room for the description never goes below zero: a negative precision
// would not be a valid format.
int description_room(const char* version) {
  std::size_t length = std::strlen(version);
  if (length >= static_cast<std::size_t>(BANNER_TITLE_ROOM)) return 0;
  return BANNER_TITLE_ROOM - static_cast<int>(length);
}

}  // namespace

const char* format_banner(const BannerTexts& texts) {
  char title_format[sizeof "%-.33s v%s r%1.1s"];
  std::snprintf(title_format, sizeof title_format, BANNER_TITLE_FORMAT_MAKER,
                description_room(texts.version));
  // A longer title is cut here; the line shows no more of it anyway.
  char title[BANNER_TITLE_WIDTH + 1];
  std::snprintf(title, sizeof title, title_format, texts.description,
                texts.version, texts.revision);
  std::snprintf(banner_line, sizeof banner_line, BANNER_LINE_FORMAT, title,
                texts.year, static_cast<int>(BANNER_MAKER_MAX), texts.maker);
  return banner_line;
}

const char* banner_text() { return format_banner(BUILD_TEXTS); }

void print_banner() { std::fprintf(stderr, "%s", banner_text()); }
