// The command line of sfrdump.
#ifndef SFRTAB_DUMP_DUMP_OPTIONS_H
#define SFRTAB_DUMP_DUMP_OPTIONS_H

#include <cstdio>
#include <vector>

#include "slips/slip_rules.h"

enum class DumpMode {
  ROWS,
  MAP,
  DEFINITIONS,
  BITS,
  HEADER_SDCC,
  HEADER_KEYWORD,
  DIFF,
  CHECK,
};

struct DumpOptions {
  enum Action { DUMP, HELP, VERSION };
  Action action = DUMP;
  DumpMode mode = DumpMode::ROWS;
  const char* output = nullptr;  // -o; null: standard output
  const char* guard = nullptr;   // --guard; null: made from the file name
  std::vector<const char*> files;
  SlipSwitches slips;  // -W..., --notes: what --check reports
};

// Exit status of a usage error.
constexpr int USAGE_STATUS = 2;

// Reads the arguments after the program's name, options and files in any
// order, as GNU programs do: "--help" or "--version" ends the reading where
// it stands, "--" makes every later argument a file, "-" is a file (standard
// input); -WRULE, -Wno-RULE, -Werror and --notes belong to --check alone.
// Answers false after writing the usage error to err: an unknown option,
// two options that choose different modes, a warning option without
// --check, too few or too many files for the mode, -o with --diff or
// --check, --guard without --header or with a name that cannot be one.
bool parse_dump_options(int argc, char** argv, DumpOptions& options,
                        std::FILE* err);

// The texts of "--help" and "--version"; each answers false when out
// refuses a write.
bool print_dump_help(std::FILE* out);
bool print_dump_version(std::FILE* out);

#endif
