/*
 * Turns printf-style arguments into whole lines on the error stream and keeps the table of file
 * names that places refer to. The warning and failure functions format their text first, then pass
 * a single line on to be cleaned and written. A SourceLocation must hold an index that
 * file_name_index gave out for the same Messages, because place_text looks the name up there.
 */
#include "messages.h"

#include <cstdarg>

#include "deftext/definition_writer.h"

namespace {

std::string formatted(const char* format, va_list arguments) {
  va_list again;
  // The measuring call uses up arguments, so the call that writes needs its own copy.
  va_copy(again, arguments);
  int size = std::vsnprintf(nullptr, 0, format, arguments);
  std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  // The extra byte is for the terminator, which lands on the string's own final null.
  if (size > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

// A refused write of a message changes nothing: the status already says
// what matters, and there is no better place to report it.
void put_line(Messages& messages, std::string line) {
  // Cleaned before the newline is added, or the line's own end would be replaced too.
  replace_control_characters(line);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), messages.err);
}

}  // namespace

std::uint32_t file_name_index(Messages& messages, std::string_view name) {
  std::string key(name);
  auto found = messages.file_index.find(key);
  if (found != messages.file_index.end()) return found->second;
  // The index is the position the name is about to take, so names may only be appended: removing
  // one would shift the places already recorded.
  auto index = static_cast<std::uint32_t>(messages.file_names.size());
  messages.file_names.push_back(key);
  messages.file_index.emplace(std::move(key), index);
  return index;
}

const std::string& file_name(const Messages& messages, std::uint32_t index) {
  // An index outside the table throws std::out_of_range.
  return messages.file_names.at(index);
}

void warn_at(Messages& messages, SourceLocation where, const char* format,
             ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string message = formatted(format, arguments);
  va_end(arguments);
  ++messages.warning_count;
  put_line(messages, place_text(messages, where) + ": warning: " + message);
}

void warn(Messages& messages, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string message = formatted(format, arguments);
  va_end(arguments);
  ++messages.warning_count;
  put_line(messages, "sfrimport: " + message);
}

void report_failure(Messages& messages, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  std::string message = formatted(format, arguments);
  va_end(arguments);
  put_line(messages, "sfrimport: " + message);
}

std::string joined(std::initializer_list<std::string_view> pieces) {
  std::string text;
  for (std::string_view piece : pieces) text.append(piece);
  return text;
}

std::string place_text(const Messages& messages, SourceLocation where) {
  return joined({shown_text(file_name(messages, where.file), SHOWN_PATH_MAX),
                 ":", std::to_string(where.line)});
}

std::string hex_text(std::uint64_t value) {
  std::string text;
  append_assembler_hex(text, value);
  return text;
}
