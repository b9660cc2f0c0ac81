// The command line of sfrimport.
#ifndef SFRTAB_IMPORT_IMPORT_OPTIONS_H
#define SFRTAB_IMPORT_IMPORT_OPTIONS_H

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "slips/slip_rules.h"

enum class InputLanguage { BY_NAME, C, ASSEMBLER };

// -MD, -MF, -MT and -MP: the dependency file that names every file read.
struct DependencyOptions {
  bool write = false;          // -MD
  const char* file = nullptr;  // -MF
  std::vector<std::string> targets;  // -MT, each as given
  bool phony_targets = false;  // -MP
};

struct ImportOptions {
  enum Action { IMPORT, HELP, VERSION };
  Action action = IMPORT;
  const char* output = nullptr;  // null: standard output
  std::vector<std::string> include_folders;
  InputLanguage language = InputLanguage::BY_NAME;
  bool strict = false;
  SlipSwitches slips;  // -W..., --notes: what the slip rules report
  // Run each C input through the C preprocessor first; -D and -U imply it.
  bool preprocess = false;
  std::vector<std::string> macro_options;  // "-DNAME[=VALUE]", "-UNAME"
  DependencyOptions dependencies;
  std::vector<std::string> files;
};

// Exit status of a usage error.
constexpr int IMPORT_USAGE_STATUS = 2;

// Reads the arguments after the program's name with getopt_long, options
// and files in any order: "--help" or "--version" ends the reading where it
// stands, "--" makes every later argument a file, "-" is standard input.
// Answers false after writing the usage error to err: an unknown option, a
// missing argument, a language other than c and asm, a -W naming no rule,
// no file at all, -MF, -MT or -MP without -MD, or -MD without -MF or
// without a target (-MT, or the file of -o).
bool parse_import_options(int argc, char** argv, ImportOptions& options,
                          std::FILE* err);

// The language of the input file at path when -x does not say: C for .h,
// .c and standard input, assembler for .inc, .asm, .a51, .s and .def, in
// either case; C for any other name.
InputLanguage language_of(std::string_view path);

// The texts of "--help" and "--version"; each answers false when out
// refuses a write.
bool print_import_help(std::FILE* out);
bool print_import_version(std::FILE* out);

#endif
