#include "dump_options.h"

#include <string>
#include <string_view>

namespace {

constexpr const char HELP_TEXT[] =
    "Usage: sfrdump [OPTION]... FILE...\n"
    "Show what register data files written by sfrtab hold.\n"
    "\n"
    "  --map      show the SFR map: a row of eight addresses for each of\n"
    "             80H, 88H, ... F8H\n"
    "  --def      write the user registers as a definition file, from which\n"
    "             sfrtab builds the same register data file\n"
    "  --bits     show the bit-addressable SFRs: a row for each of 80H, 88H,\n"
    "             ... F8H that has an SFR or a bit, with the names of bit 7\n"
    "             down to bit 0\n"
    "  --help     display this help and exit\n"
    "  --version  output version information and exit\n"
    "\n"
    "Without an option every register is listed in file order: position,\n"
    "name, kind, value, and for an SFR bit the SFR and bit it stands for.\n"
    "Each file is checked completely before anything of it is shown.  The\n"
    "options that choose what is shown cannot be combined.\n"
    "\n"
    "Exit status is 0 if all is well, 1 if a file cannot be read or is not a\n"
    "valid register data file, 2 on a usage error.\n";

bool usage_error(std::FILE* err, const std::string& message) {
  std::fprintf(err, "sfrdump: %s\nTry 'sfrdump --help' for more information.\n",
               message.c_str());
  return false;
}

bool is_option(std::string_view argument) {
  return argument.size() > 1 && argument[0] == '-';
}

// The options that choose a mode; two of different modes cannot be
// combined.
struct ModeOption {
  const char* spelling;
  DumpMode mode;
};

constexpr ModeOption MODE_OPTIONS[] = {
    {"--map", DumpMode::MAP},
    {"--def", DumpMode::DEFINITIONS},
    {"--bits", DumpMode::BITS},
};

const ModeOption* find_mode_option(std::string_view argument) {
  for (const ModeOption& option : MODE_OPTIONS)
    if (argument == option.spelling) return &option;
  return nullptr;
}

struct ParseState {
  const ModeOption* mode = nullptr;      // the first mode option given
  const ModeOption* clashing = nullptr;  // the first of another mode
  bool only_files = false;
};

void choose_mode(ParseState& state, const ModeOption& option) {
  if (!state.mode)
    state.mode = &option;
  else if (state.mode->mode != option.mode && !state.clashing)
    state.clashing = &option;
}

bool finish_options(const ParseState& state, DumpOptions& options,
                    std::FILE* err) {
  if (state.clashing)
    return usage_error(err, std::string(state.mode->spelling) + " and " +
                                state.clashing->spelling +
                                " cannot be combined");
  if (options.files.empty()) return usage_error(err, "missing file operand");
  options.mode = state.mode ? state.mode->mode : DumpMode::ROWS;
  return true;
}

}  // namespace

bool parse_dump_options(int argc, char** argv, DumpOptions& options,
                        std::FILE* err) {
  options = DumpOptions{};
  ParseState state;
  for (int i = 1; i < argc; ++i) {
    std::string argument = argv[i];
    if (state.only_files || !is_option(argument))
      options.files.push_back(argv[i]);
    else if (argument == "--")
      state.only_files = true;
    else if (argument == "--help" || argument == "--version") {
      options.action =
          argument == "--help" ? DumpOptions::HELP : DumpOptions::VERSION;
      return true;
    } else if (const ModeOption* option = find_mode_option(argument))
      choose_mode(state, *option);
    else if (argument[1] == '-')
      return usage_error(err, "unrecognized option '" + argument + "'");
    else
      return usage_error(err,
                         "invalid option -- '" + argument.substr(1, 1) + "'");
  }
  return finish_options(state, options, err);
}

bool print_dump_help(std::FILE* out) {
  return std::fputs(HELP_TEXT, out) != EOF;
}

bool print_dump_version(std::FILE* out) {
  return std::fputs("sfrdump (sfrtab) " SFRTAB_VERSION "\n", out) != EOF;
}
