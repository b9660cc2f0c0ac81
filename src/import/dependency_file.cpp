/*
 * Builds the dependency file as one string in memory: dependency_text writes the targets as given
 * and puts each path it read through make_escaped.
 */
#include "dependency_file.h"

std::string make_escaped(std::string_view path) {
  std::string escaped;
  escaped.reserve(path.size());
  std::size_t backslashes = 0;  // just before the character at hand
  for (char c : path) {
    if (c == ' ' || c == '\t' || c == '#') {
      escaped.append(backslashes + 1, '\\');
    } else if (c == '$') {
      escaped += '$';
    }
    backslashes = c == '\\' ? backslashes + 1 : 0;
    escaped += c;
  }
  return escaped;
}

bool can_be_named_in_rule(std::string_view path) {
  return path.find_first_of("\n\r") == std::string_view::npos;
}

std::string dependency_text(const Dependencies& dependencies) {
  std::string text;
  for (const std::string& target : dependencies.targets) {
    if (!text.empty()) text += ' ';
    text += target;
  }
  text += ':';
  const char* separator = " ";
  for (const FileRead& file : dependencies.files_read) {
    text += separator;
    text += make_escaped(file.path);
    separator = " \\\n ";
  }
  text += '\n';
  if (!dependencies.phony_targets) return text;
  for (const FileRead& file : dependencies.files_read)
    if (!file.named_on_command_line) {
      text += '\n';
      text += make_escaped(file.path);
      text += ":\n";
    }
  return text;
}
