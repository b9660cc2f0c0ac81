/*
 * Turns the arguments of sfrdump into DumpOptions in one pass from left to right, then checks the
 * combination. The option readers take the index by reference and move it over any extra word they
 * use. ParseState collects what can be judged only after the last argument, and finish_options
 * judges it. The strings in DumpOptions point into argv, which must therefore outlive them. The
 * first usage error is written to err and ends the parsing.
 */
#include "dump_options.h"

#include <string>
#include <string_view>

#include "header_names.h"

namespace {

// Nothing ties this text to MODE_OPTIONS or VALUE_OPTIONS, so a change to an option there has to
// be repeated here. It is written with fputs, not as a format.
constexpr const char HELP_TEXT[] =
    "Usage: sfrdump [OPTION]... FILE...\n"
    "  or:  sfrdump --diff OLD NEW\n"
    "Show what register data files written by sfrtab hold.\n"
    "\n"
    "  --map      show the SFR map: a row of eight addresses for each of\n"
    "             80H, 88H, ... F8H\n"
    "  --def      write the user registers as a definition file, from which\n"
    "             sfrtab builds the same register data file\n"
    "  --bits     show the bit-addressable SFRs: a row for each of 80H, 88H,\n"
    "             ... F8H that has an SFR or a bit, with the names of bit 7\n"
    "             down to bit 0\n"
    "  --header=sdcc\n"
    "             write the SFRs and SFR bits of one file as a C header:\n"
    "             __sfr __at (0x90) P1;  __sbit __at (0x97) P1_7;\n"
    "  --header=sfr\n"
    "             the same in the keyword dialect: sfr P1 = 0x90;\n"
    "  --diff     compare the registers of two files by name: - only in OLD,\n"
    "             + only in NEW, ~ another kind or value\n"
    "  --check    report registers that are probably wrong, one warning\n"
    "             each, named by its rule: bit-without-sfr, pin-name,\n"
    "             core-map, numbered-siblings, near-names, port-shared,\n"
    "             digit-as-letter, bit-number\n"
    "  -Wno-RULE  (--check) do not apply RULE; -WRULE applies it again\n"
    "  -Werror    (--check) report findings as errors\n"
    "  --notes    (--check) also show notes: several names at one address\n"
    "  -o FILE    write to FILE, replacing it only once complete, in place\n"
    "             of standard output; not with --diff and --check\n"
    "  --guard NAME\n"
    "             the include guard of --header, in place of one made from\n"
    "             the file name (reg.dat: REG_DAT_H)\n"
    "  --help     display this help and exit\n"
    "  --version  output version information and exit\n"
    "\n"
    "Without an option every register is listed in file order: position,\n"
    "name, kind, value, and for an SFR bit the SFR and bit it stands for.\n"
    "Each file is checked completely before anything of it is shown; a FILE\n"
    "of - is standard input.  The options that choose what is shown cannot\n"
    "be combined.\n"
    "\n"
    "Exit status is 0 if all is well, 1 if a file cannot be read or is not a\n"
    "valid register data file, 2 on a usage error.  --diff exits with 0 for\n"
    "the same registers, 1 for different ones, 2 for trouble; --check with\n"
    "0 when it found nothing, 1 when it found a register, 2 for trouble.\n";

// Answers false in every case, so that a caller can report and fail in one return statement. The
// message is an argument of the format, so a % in a user's word is printed as it stands.
bool usage_error(std::FILE* err, const std::string& message) {
  std::fprintf(err, "sfrdump: %s\nTry 'sfrdump --help' for more information.\n",
               message.c_str());
  return false;
}

// The size test makes "-" and the empty word files, and it guarantees read_option a second
// character to look at.
bool is_option(std::string_view argument) {
  return argument.size() > 1 && argument[0] == '-';
}

// The options that choose a mode.  Any two of different modes cannot be
// combined; a mode's row says how many files it takes (0: any number).
struct ModeOption {
  const char* spelling;
  DumpMode mode;
  std::size_t files;
};

// The --header rows hold the form with '=', into which read_option first brings the form of two
// words.
constexpr ModeOption MODE_OPTIONS[] = {
    {"--map", DumpMode::MAP, 0},
    {"--def", DumpMode::DEFINITIONS, 0},
    {"--bits", DumpMode::BITS, 0},
    {"--header=sdcc", DumpMode::HEADER_SDCC, 1},
    {"--header=sfr", DumpMode::HEADER_KEYWORD, 1},
    {"--diff", DumpMode::DIFF, 2},
    {"--check", DumpMode::CHECK, 0},
};

// "--header" takes its argument after '=' or as the next word.
constexpr std::string_view HEADER_OPTION = "--header";

// Matches whole spellings only, no abbreviations. The row has static storage, so ParseState can
// keep the pointer.
const ModeOption* find_mode_option(std::string_view argument) {
  for (const ModeOption& option : MODE_OPTIONS)
    if (argument == option.spelling) return &option;
  return nullptr;
}

// Gathered during the pass and judged after it, because options come in any order: "-Werror
// --check" is as good as "--check -Werror".
struct ParseState {
  const ModeOption* mode = nullptr;      // the first mode option given
  const ModeOption* clashing = nullptr;  // the first of another mode
  bool only_files = false;
  const char* check_option = nullptr;  // the first option of --check alone
};

// Compares modes, not rows, so giving the same option twice is no clash. Only the first clash is
// kept: "--map --def --bits" reports --map and --def.
void choose_mode(ParseState& state, const ModeOption& option) {
  if (!state.mode)
    state.mode = &option;
  else if (state.mode->mode != option.mode && !state.clashing)
    state.clashing = &option;
}

// Knows only the counts 1 and 2, the nonzero ones in MODE_OPTIONS; a mode that takes three files
// would need a word here.
const char* count_word(std::size_t files) {
  return files == 1 ? "one file" : "two files";
}

bool check_file_count(const ModeOption* mode, const DumpOptions& options,
                      std::FILE* err) {
  // Comes first because the messages below quote files.back(), which needs at least one file.
  if (options.files.empty()) return usage_error(err, "missing file operand");
  if (!mode || mode->files == 0 || options.files.size() == mode->files)
    return true;
  std::string wants =
      std::string(mode->spelling) + " takes " + count_word(mode->files);
  if (options.files.size() < mode->files)
    return usage_error(err, "missing file operand after '" +
                                std::string(options.files.back()) +
                                "': " + wants);
  // files[mode->files] is the first file too many: "--diff a b c" names c, at index 2.
  return usage_error(err, "extra operand '" +
                              std::string(options.files[mode->files]) +
                              "': " + wants);
}

bool check_output_options(const ModeOption* mode, const DumpOptions& options,
                          std::FILE* err) {
  bool header = mode && (mode->mode == DumpMode::HEADER_SDCC ||
                         mode->mode == DumpMode::HEADER_KEYWORD);
  // A missing --header is reported before the name is judged, since no name would help without it.
  if (options.guard && !header)
    return usage_error(err, "--guard needs --header");
  if (options.guard && !is_usable_guard(options.guard))
    return usage_error(err, std::string("invalid include guard '") +
                                options.guard +
                                "': a C identifier, not one reserved for "
                                "the compiler");
  // Without a mode option the rows are listed, and there -o is allowed, so a null mode passes.
  if (options.output && mode &&
      (mode->mode == DumpMode::DIFF || mode->mode == DumpMode::CHECK))
    return usage_error(err, std::string("-o cannot be combined with ") +
                                mode->spelling);
  return true;
}

bool finish_options(const ParseState& state, DumpOptions& options,
                    std::FILE* err) {
  // The clash is tested first because the checks after it look at state.mode alone and would judge
  // the files by just one of the two modes.
  if (state.clashing)
    return usage_error(err, std::string(state.mode->spelling) + " and " +
                                state.clashing->spelling +
                                " cannot be combined");
  if (state.check_option && (!state.mode || state.mode->mode != DumpMode::CHECK))
    return usage_error(err, std::string("option '") + state.check_option +
                                "' requires --check");
  if (!check_file_count(state.mode, options, err)) return false;
  if (!check_output_options(state.mode, options, err)) return false;
  // Reached only when every check has passed; after a usage error options.mode still holds its
  // default.
  options.mode = state.mode ? state.mode->mode : DumpMode::ROWS;
  return true;
}

// The options that take a word: attached ("-oFILE", "--guard=NAME") or
// next.
struct ValueOption {
  std::string_view spelling;
  // A pointer to member, so that one loop can fill whichever field the row names.
  const char* DumpOptions::*value;
};

// -o and --output fill the same field, and a later one on the command line replaces an earlier
// one.
constexpr ValueOption VALUE_OPTIONS[] = {
    {"-o", &DumpOptions::output},
    {"--output", &DumpOptions::output},
    {"--guard", &DumpOptions::guard},
};

// Answers 0 when argv[i] is none of VALUE_OPTIONS, 1 when it was read, -1
// after a usage error.
int read_value_option(int argc, char** argv, int& i, DumpOptions& options,
                      std::FILE* err) {
  std::string_view argument = argv[i];
  for (const ValueOption& option : VALUE_OPTIONS) {
    if (!argument.starts_with(option.spelling)) continue;
    std::string_view rest = argument.substr(option.spelling.size());
    bool is_long = option.spelling[1] == '-';
    // A long option must end here or go on with '='. "--guardX" is therefore not --guard and falls
    // through to be reported as unrecognized, while "-oX" is -o with the word X.
    if (!rest.empty() && is_long && rest[0] != '=') continue;
    if (!rest.empty()) {
      // is_long adds 1 to step over the '=': "--guard=NAME" skips 7 + 1 characters, "-oFILE" only
      // 2.
      options.*option.value = argv[i] + option.spelling.size() + is_long;
    } else if (i + 1 == argc) {
      usage_error(err, is_long ? "option '" + std::string(option.spelling) +
                                     "' requires an argument"
                               : "option requires an argument -- '" +
                                     std::string(option.spelling.substr(1)) +
                                     "'");
      return -1;
    } else {
      // The next word is taken whatever it looks like, even with a leading '-', and moving i keeps
      // the main loop from reading it again.
      options.*option.value = argv[++i];
    }
    return 1;
  }
  return 0;
}

// Reads the option at argv[i], and for "--header" the word after it; false
// after a usage error.
bool read_option(int argc, char** argv, int& i, ParseState& state,
                 DumpOptions& options, std::FILE* err) {
  // A copy, because "--header sdcc" is joined below to "--header=sdcc" so that the table lookup
  // finds it.
  std::string argument = argv[i];
  if (argument == HEADER_OPTION) {
    if (i + 1 == argc)
      return usage_error(err, "option '--header' requires an argument");
    argument += '=';
    argument += argv[++i];
  }
  if (argument == "--notes" || read_warning_option(argument, options.slips)) {
    // The "or" keeps an earlier --notes in force when a -W option follows.
    options.slips.notes = options.slips.notes || argument == "--notes";
    // Keeps the pointer from argv, not one into argument, which is gone when this function
    // returns.
    if (!state.check_option) state.check_option = argv[i];
    return true;
  }
  if (const ModeOption* option = find_mode_option(argument)) {
    choose_mode(state, *option);
    return true;
  }
  // Valid forms were found in the table above, so whatever still starts with "--header=" has a
  // wrong value. This and the -W test must precede the general messages, which would otherwise
  // hide them.
  if (argument.rfind(std::string(HEADER_OPTION) + '=', 0) == 0)
    return usage_error(err, "invalid argument '" +
                                argument.substr(HEADER_OPTION.size() + 1) +
                                "' for '--header' (sdcc or sfr)");
  if (argument.starts_with("-W"))
    return usage_error(err, "unknown warning option '" + argument + "'");
  if (argument[1] == '-')
    return usage_error(err, "unrecognized option '" + argument + "'");
  // Names only the first letter: "-xyz" is reported as x.
  return usage_error(err, "invalid option -- '" + argument.substr(1, 1) + "'");
}

}  // namespace

bool parse_dump_options(int argc, char** argv, DumpOptions& options,
                        std::FILE* err) {
  // Clears whatever the caller's object held, so that nothing from an earlier parse remains.
  options = DumpOptions{};
  ParseState state;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    // After "--" even words with a leading '-' are files.
    if (state.only_files || !is_option(argument)) {
      options.files.push_back(argv[i]);
    } else if (argument == "--") {
      state.only_files = true;
    } else if (argument == "--help" || argument == "--version") {
      // Returns without finish_options, so "--map --def --help" still shows the help. A usage
      // error found further left has already ended the parsing.
      options.action =
          argument == "--help" ? DumpOptions::HELP : DumpOptions::VERSION;
      // Both 1 and -1 enter this branch; only 0, no value option, passes the word on to
      // read_option.
      return true;
    } else if (int read = read_value_option(argc, argv, i, options, err)) {
      if (read < 0) return false;
    } else if (!read_option(argc, argv, i, state, options, err)) {
      return false;
    }
  }
  return finish_options(state, options, err);
}

bool print_dump_help(std::FILE* out) {
  return std::fputs(HELP_TEXT, out) != EOF;
}

bool print_dump_version(std::FILE* out) {
  // SFRTAB_VERSION has to be a macro for a string literal, since the compiler joins it to its
  // neighbours.
  return std::fputs("sfrdump (sfrtab) " SFRTAB_VERSION "\n", out) != EOF;
}
