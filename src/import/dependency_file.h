// The make-style dependency file of an import (-MD): the targets, then every
// file the import read, so that a build system reruns the import when any
// of them changes.  The first prerequisite follows the targets on their
// line, each further one goes on a line of its own after a backslash that
// ends the line before: "part.def: main.h", backslash, line feed,
// " inc/regs.h".
//
// and with phony targets (-MP) every file read that was not named on the
// command line also gets an empty rule, so that make and Ninja go on when an
// included file is deleted or renamed:
//
//   inc/regs.h:
//
// Paths are written as they were opened, escaped as make reads them: a
// space or '#' gets a backslash, as do the backslashes just before them,
// and '$' is doubled.  Ninja reads the same escapes.
#ifndef SFRTAB_IMPORT_DEPENDENCY_FILE_H
#define SFRTAB_IMPORT_DEPENDENCY_FILE_H

#include <string>
#include <string_view>
#include <vector>

struct FileRead {
  std::string path;         // as opened
  bool named_on_command_line = false;
};

struct Dependencies {
  // Written as given, several separated by a space: the caller has escaped
  // them as a make target (-MT), or made one with make_escaped.
  std::vector<std::string> targets;
  std::vector<FileRead> files_read;  // in the order read, each once
  bool phony_targets = false;
};

// path as a make target or prerequisite.
std::string make_escaped(std::string_view path);

// A path that no escape can put in a make rule: it holds a line feed or a
// carriage return.
bool can_be_named_in_rule(std::string_view path);

// The text of the dependency file.
std::string dependency_text(const Dependencies& dependencies);

#endif
