// What the readers of one import share: the messages, the registers found
// so far, and the way to follow an #include, which the run supplies.
#ifndef SFRTAB_IMPORT_IMPORT_SESSION_H
#define SFRTAB_IMPORT_IMPORT_SESSION_H

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "messages.h"
#include "register_set.h"

struct IncludeRequest {
  std::string_view name;  // as written between the quotes or brackets
  bool angle = false;     // <F> rather than "F"
  SourceLocation where;   // the #include line
};

// #define NAME TARGET, the body a single identifier: perhaps another name
// of a register.
struct DefinedAlias {
  std::string name;
  std::string target;
  SourceLocation where;
  std::uint32_t after;  // the number of declarations read before it
};

// A comment that stands on its own line(s) right before a declaration.
struct Heading {
  std::string text;
  std::uint32_t before;  // the number of that declaration
};

// The files the C preprocessor read, each once, in the order its line
// markers name them.
struct FilesRead {
  std::vector<std::string> paths;
  std::unordered_set<std::string> known;
  void note(std::string_view path) {
    if (known.emplace(path).second) paths.emplace_back(path);
  }
};

struct ImportSession {
  Messages messages;
  RegisterSet registers;
  std::vector<DefinedAlias> aliases;
  std::vector<Heading> headings;  // the last one before each declaration
  // Reads the included file in place; without it includes are not followed.
  std::function<void(ImportSession&, const IncludeRequest&)> follow_include;
  FilesRead marked_files;
  // Set while the text read is the C preprocessor's output.
  bool preprocessed = false;
  // Set when an input could not be read: every reader stops at once.
  bool failed = false;
};

#endif
