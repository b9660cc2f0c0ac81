/*
 * Reads the sfrimport command line into an ImportOptions, chooses an input's language from its
 * path, and prints the help and version texts. parse_import_options takes one option at a time
 * from getopt_long and gives it to apply_option, which stores the value or calls a helper for it.
 * The file operands and the rules between options are looked at only after the last option. The
 * helpers share getopt's globals optarg, optind and optopt, which hold good only until the next
 * getopt_long call. Each error goes through usage_error, whose false is passed up as the result of
 * the parse.
 */
#include "import_options.h"

#include <getopt.h>

#include <string>

#include "rules/ascii_case.h"

namespace {

// The slip rules are listed here by hand, not taken from what read_warning_option knows, so a rule
// added or renamed there needs a change here as well.
constexpr const char HELP_TEXT[] =
    "Usage: sfrimport [OPTION]... FILE...\n"
    "Write the SFRs and SFR bits that C headers and assembler include files\n"
    "declare as a definition file that sfrtab reads.\n"
    "\n"
    "  -o FILE          write the definition file to FILE, replacing it only\n"
    "                   once complete; without -o, to standard output\n"
    "  -I DIR           look for included files in DIR, after the including\n"
    "                   file's own folder; may be given more than once\n"
    "  -x LANG          read every FILE as LANG, c or asm; by default .h and .c\n"
    "                   files and standard input are C, .inc, .asm, .a51, .s\n"
    "                   and .def files assembler\n"
    "  --preprocess     run each C input through the C preprocessor (cpp, or\n"
    "                   the program and words in CPP) with the -I folders, the\n"
    "                   input's own folder and the 8051 compiler's macros\n"
    "                   __SDCC, __SDCC_mcs51, SDCC and SDCC_mcs51\n"
    "  -D NAME[=VALUE]  define NAME for the preprocessor; implies --preprocess\n"
    "  -U NAME          undefine NAME for the preprocessor; implies --preprocess\n"
    "  --strict         exit with status 1, writing nothing, after any warning\n"
    "  -Wno-RULE        do not apply the slip rule RULE; -WRULE applies it\n"
    "                   again\n"
    "  -Werror          report what the slip rules find as errors: exit with\n"
    "                   status 1, writing nothing\n"
    "  --notes          also show notes: several names at one address\n"
    "  -MD              also write a make-style dependency file that names\n"
    "                   every file read, included ones too; only when the\n"
    "                   import succeeds\n"
    "  -MF FILE         write the dependency file to FILE\n"
    "  -MT TARGET       name TARGET as the target of the rule, in place of the\n"
    "                   file of -o; may be given more than once\n"
    "  -MP              add an empty rule for each included file\n"
    "  --help           display this help and exit\n"
    "  --version        output version information and exit\n"
    "\n"
    "The slip rules: bit-without-sfr, pin-name, core-map, numbered-siblings,\n"
    "near-names, bit-in-other-sfr, port-shared, name-clash,\n"
    "digit-as-letter, bit-number, out-of-order.\n"
    "\n"
    "A FILE of - is standard input.  Without --preprocess macros are not\n"
    "expanded and every branch of a conditional is read: for a header whose\n"
    "#if branches matter, give --preprocess or -D, as in:\n"
    "  sfrimport -D MICROCONTROLLER_8052 mcs51reg.h\n"
    "\n"
    "Exit status is 0 if the definition file was written, 1 if an input\n"
    "cannot be read or preprocessed, the output cannot be written, no\n"
    "register was found, --strict saw a warning or -Werror a slip, 2 on a\n"
    "usage error.\n";

// The leading ':' makes getopt_long return ':' for a missing argument instead of '?', which
// refused_option relies on. Every letter takes an argument, so short options cannot be bundled:
// "-ox" is -o with the file "x".
constexpr const char SHORT_OPTIONS[] = ":o:I:x:D:U:W:M:";
// Starting at 256 keeps these values clear of every option letter, in the switch of apply_option
// and in the optopt test of refused_option. STRICT has to stay the lowest.
enum LongOnly { STRICT = 256, PREPROCESS, HELP, VERSION, NOTES };
constexpr option LONG_OPTIONS[] = {
    {"strict", no_argument, nullptr, STRICT},
    {"preprocess", no_argument, nullptr, PREPROCESS},
    {"help", no_argument, nullptr, HELP},
    {"version", no_argument, nullptr, VERSION},
    {"notes", no_argument, nullptr, NOTES},
    {nullptr, 0, nullptr, 0},
};

// Always returns false, so that a bool helper can report and fail in one return statement.
bool usage_error(std::FILE* err, const std::string& message) {
  std::fprintf(err,
               "sfrimport: %s\nTry 'sfrimport --help' for more information.\n",
               message.c_str());
  return false;
}

// What getopt_long refused, in the words of the GNU programs.
bool refused_option(int result, char** argv, std::FILE* err) {
  if (result == ':')
    return usage_error(err, std::string("option requires an argument -- '") +
                                static_cast<char>(optopt) + "'");
  // An unknown long option leaves optopt at 0. getopt has already stepped past the word, hence
  // optind - 1.
  if (optopt == 0)
    return usage_error(err, std::string("unrecognized option '") +
                                argv[optind - 1] + "'");
  // Here a known long option was given a value it does not take, and optopt holds its number from
  // LongOnly.
  if (optopt >= STRICT) {
    std::string option = argv[optind - 1];
    // Cuts "--strict=yes" to "--strict". Without a '=' find gives npos, and min then keeps the
    // whole word.
    option.resize(std::min(option.size(), option.find('=')));
    return usage_error(err, "option '" + option + "' doesn't allow an argument");
  }
  return usage_error(err, std::string("invalid option -- '") +
                              static_cast<char>(optopt) + "'");
}

// Adds the closing quote only: before has to end with the opening one.
std::string joined_option(std::string_view before, std::string_view option) {
  std::string text(before);
  text += option;
  text += '\'';
  return text;
}

bool set_language(const char* word, ImportOptions& options, std::FILE* err) {
  std::string_view name = word;
  if (name == "c")
    options.language = InputLanguage::C;
  else if (name == "asm")
    options.language = InputLanguage::ASSEMBLER;
  else
    return usage_error(err, std::string("invalid language '") + word +
                                "' for -x (c or asm)");
  return true;
}

bool set_warning(const char* word, ImportOptions& options, std::FILE* err) {
  // getopt has taken the "-W" off, so "-Werror" arrives as "error". It is put back because both
  // read_warning_option and the message use the full spelling.
  std::string argument = std::string("-W") + word;
  if (read_warning_option(argument, options.slips)) return true;
  return usage_error(err, "unknown warning option '" + argument + "'");
}

// -D NAME[=VALUE] or -U NAME, kept as one argument of the preprocessor.
// An empty name would leave the option to take the next argument instead.
bool add_macro_option(char letter, const char* word, ImportOptions& options,
                      std::FILE* err) {
  std::string_view text = word;
  if (text.empty() || text[0] == '=')
    return usage_error(err, std::string("missing macro name for -") + letter);
  // -D and -U share one list, which keeps their order on the command line: "-D X -U X" becomes
  // "-DX", "-UX".
  options.macro_options.push_back(std::string("-") + letter + word);
  options.preprocess = true;
  return true;
}

// Only word is folded, so the candidates must be given in lower case: "INC" matches "inc", but no
// word would match a candidate "INC".
bool is_one_of_folded(std::string_view word,
                      std::initializer_list<std::string_view> lower) {
  for (std::string_view candidate : lower) {
    if (candidate.size() != word.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < word.size() && same; ++i) {
      same = ascii_lower(word[i]) == candidate[i];
    }
    if (same) return true;
  }
  return false;
}

// -MD, -MP, and -MF and -MT with their word attached or next, as the C
// compilers take them.  getopt reads "-MD" as -M with the argument "D"; a
// bare -M, whose argument would be the next word, is no option of ours.
bool read_dependency_option(int argc, char** argv,
                            DependencyOptions& dependencies, std::FILE* err) {
  std::string_view word = argv[optind - 1];
  // Compares pointers, not text. For an attached argument optarg points at the third character of
  // the word itself. For a bare -M it points at the start of the next word, and the -M stands one
  // further back, at optind - 2.
  if (optarg != word.data() + 2)
    return usage_error(err, std::string("unrecognized option '") +
                                argv[optind - 2] + "'");
  std::string_view letter = word.substr(2, 1);
  if (word == "-MD") {
    dependencies.write = true;
    return true;
  }
  if (word == "-MP") {
    dependencies.phony_targets = true;
    return true;
  }
  if (letter != "F" && letter != "T")
    return usage_error(err, joined_option("unrecognized option '", word));
  // Skips the F or T: "-MFout.d" leaves "out.d", while "-MF" leaves an empty string and the value
  // has to come from the next word.
  const char* value = optarg + 1;
  if (!*value) {
    if (optind == argc)
      return usage_error(err, joined_option("option requires an argument -- '",
                                            word.substr(1)));
    // Moving optind past the value keeps getopt from reading it again as an option or a file. The
    // word is taken whatever it looks like, even with a leading '-'.
    value = argv[optind++];
  }
  // A repeated -MF replaces the file before it, while each -MT adds a target.
  if (letter == "F")
    dependencies.file = value;
  else
    dependencies.targets.emplace_back(value);
  return true;
}

// Runs after the whole scan because the options may come in any order, such as -MF before -MD.
bool check_dependency_options(const ImportOptions& options, std::FILE* err) {
  const DependencyOptions& dependencies = options.dependencies;
  if (!dependencies.write) {
    if (dependencies.file || !dependencies.targets.empty() ||
        dependencies.phony_targets)
      return usage_error(err, "-MF, -MT and -MP need -MD");
    return true;
  }
  if (!dependencies.file)
    return usage_error(err, "-MD needs -MF FILE");
  // The target is the -o file unless -MT names one, so with neither the rule would have nothing
  // before its colon.
  if (!options.output && dependencies.targets.empty())
    return usage_error(err, "-MD without -o needs -MT TARGET");
  return true;
}

// What one option does to the parse: go on, stop at --help or --version,
// or fail (reported).
enum class OptionStep { NEXT, STOP, FAIL };

OptionStep apply_option(int result, int argc, char** argv,
                        ImportOptions& options, std::FILE* err) {
  // Turns a helper's bool into a step; on false the message has already been written.
  auto next_if = [](bool good) {
    return good ? OptionStep::NEXT : OptionStep::FAIL;
  };
  switch (result) {
    case 'o':
      options.output = optarg;
      return OptionStep::NEXT;
    case 'I':
      options.include_folders.emplace_back(optarg);
      return OptionStep::NEXT;
    case 'x':
      return next_if(set_language(optarg, options, err));
    case 'W':
      return next_if(set_warning(optarg, options, err));
    case 'D':
    case 'U':
      return next_if(
          add_macro_option(static_cast<char>(result), optarg, options, err));
    case STRICT:
      options.strict = true;
      return OptionStep::NEXT;
    case NOTES:
      options.slips.notes = true;
      return OptionStep::NEXT;
    case PREPROCESS:
      options.preprocess = true;
      return OptionStep::NEXT;
    case 'M':
      return next_if(
          read_dependency_option(argc, argv, options.dependencies, err));
    case HELP:
    case VERSION:
      options.action =
          result == HELP ? ImportOptions::HELP : ImportOptions::VERSION;
      return OptionStep::STOP;
    // Both '?' and ':' end up here. refused_option returns false in every case, so the step is
    // FAIL.
    default:
      return next_if(refused_option(result, argv, err));
  }
}

}  // namespace

// Returns false after a reported usage error. True can also mean that --help or --version ended
// the scan early, with no files collected and the dependency options unchecked, so the caller has
// to look at action first.
bool parse_import_options(int argc, char** argv, ImportOptions& options,
                          std::FILE* err) {
  options = ImportOptions{};
  // Silences getopt's own messages, since refused_option writes them to err.
  opterr = 0;
  optind = 0;  // a fresh scan, also when called again
  for (;;) {
    int result = getopt_long(argc, argv, SHORT_OPTIONS, LONG_OPTIONS, nullptr);
    if (result == -1) break;
    OptionStep step = apply_option(result, argc, argv, options, err);
    // An error before --help still fails the parse, while whatever follows --help is not looked
    // at.
    if (step != OptionStep::NEXT) return step == OptionStep::STOP;
  }
  // GNU getopt_long moves the operands behind the options as it scans, so in "a.h -o b.def" the
  // file a.h is found here too.
  for (int i = optind; i < argc; ++i) options.files.emplace_back(argv[i]);
  if (options.files.empty()) return usage_error(err, "missing file operand");
  return check_dependency_options(options, err);
}

InputLanguage language_of(std::string_view path) {
  if (path == "-") return InputLanguage::C;
  // Without a '/' rfind gives npos, and adding 1 wraps to 0, which keeps the whole path. Cutting
  // the folders off first keeps a dot in "v1.inc/regs" from being taken for an extension.
  std::string_view base = path.substr(path.rfind('/') + 1);
  std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return InputLanguage::C;
  std::string_view extension = base.substr(dot + 1);
  // Only the last extension counts: "regs.inc.h" is C and "REGS.INC" is assembler. An unknown
  // extension falls back to C.
  return is_one_of_folded(extension, {"inc", "asm", "a51", "s", "def"})
             ? InputLanguage::ASSEMBLER
             : InputLanguage::C;
}

// Tells only whether fputs took the text; what is still buffered can fail later, when the stream
// is flushed.
bool print_import_help(std::FILE* out) {
  return std::fputs(HELP_TEXT, out) != EOF;
}

bool print_import_version(std::FILE* out) {
  // SFRTAB_VERSION must be a string literal, since it is joined to its neighbours at compile time.
  return std::fputs("sfrimport (sfrtab) " SFRTAB_VERSION "\n", out) != EOF;
}
