// A text taken from the input (a name, a word, a file name) as a message
// shows it: at most most characters, a longer one cut and ended with
// "...".  A file name may be longer than a name, but none must make a
// message line a megabyte long.  What the text holds is the caller's to
// make printable.
#ifndef SFRTAB_REPORT_SHOWN_TEXT_H
#define SFRTAB_REPORT_SHOWN_TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

constexpr std::size_t SHOWN_TEXT_MAX = 40;
constexpr std::size_t SHOWN_PATH_MAX = 1024;

std::string shown_text(std::string_view text,
                       std::size_t most = SHOWN_TEXT_MAX);

#endif
