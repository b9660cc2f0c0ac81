/*
 * Shortens long text to most characters, dots included; most must be at least 3.
 */
#include "shown_text.h"

std::string shown_text(std::string_view text, std::size_t most) {
  if (text.size() <= most) return std::string(text);
  std::string shown(text.substr(0, most - 3));
  shown.append("...");
  return shown;
}
