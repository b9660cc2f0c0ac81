/*
 * Runs command lines through parse_dump_options and compares one string per case. outcome_of turns
 * each parse, either the filled DumpOptions or the error text, into that string, and both tests
 * are tables of arguments with the string expected for them. The first table covers files, simple
 * modes, help, version and warning options; the second covers modes that take an argument or limit
 * the number of files.
 */
#include "dump/dump_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The two header modes get words of their own, so that an outcome tells --header=sdcc from
// --header=sfr.
const char* mode_word(DumpMode mode) {
  switch (mode) {
    case DumpMode::ROWS:
      return "rows";
    case DumpMode::MAP:
      return "map";
    case DumpMode::DEFINITIONS:
      return "def";
    case DumpMode::BITS:
      return "bits";
    case DumpMode::HEADER_SDCC:
      return "header-sdcc";
    case DumpMode::HEADER_KEYWORD:
      return "header-sfr";
    case DumpMode::DIFF:
      return "diff";
    case DumpMode::CHECK:
      return "check";
  }
  // The switch has no default, so a compiler that warns about unhandled enumerators can point at a
  // mode added without a word.
  return "?";
}

// What the command line came to: "help", "version", the mode and the files,
// or the usage error as written.
std::string outcome_of(std::vector<const char*> arguments) {
  // Builds argv as main would get it, the program name first and a null pointer last. The count
  // passed on leaves out that null: {"--map", "a"} becomes four elements and argc 3.
  arguments.insert(arguments.begin(), "sfrdump");
  arguments.push_back(nullptr);
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* err = open_memstream(&data, &size);
  DumpOptions options;
  bool parsed =
      parse_dump_options(static_cast<int>(arguments.size() - 1),
                         const_cast<char**>(arguments.data()), options, err);
  // The stream is closed before the buffer is used, since open_memstream settles data and size
  // only on a flush or close. The buffer must be freed here, after the copy into text.
  std::fclose(err);
  std::string text(data, size);
  std::free(data);
  if (!parsed) return text;
  // A successful parse must leave err silent. A failure here does not end the function, so the
  // outcome is still compared.
  EXPECT_EQ(text, "");
  if (options.action == DumpOptions::HELP) return "help";
  if (options.action == DumpOptions::VERSION) return "version";
  text = mode_word(options.mode);
  for (const char* file : options.files) text += std::string(" ") + file;
  // Rules are added in the order of their numbers, then -Werror and --notes, whatever the order
  // given. A rule turned off and on again, as by -Wno-pin-name -Wpin-name, leaves no trace.
  for (std::size_t rule = 0; rule < SLIP_RULE_COUNT; ++rule)
    if (options.slips.off.test(rule))
      text += std::string(" -Wno-") + slip_rule_name(static_cast<SlipRule>(rule));
  if (options.slips.errors) text += " -Werror";
  if (options.slips.notes) text += " --notes";
  return text;
}

const std::string TRY = "Try 'sfrdump --help' for more information.\n";

// A mode given twice counts once, which is why --bits --bits --map --def reports --bits and --map.
TEST(DumpOptions, CommandLines) {
  const struct {
    std::vector<const char*> arguments;
    std::string outcome;
  } cases[] = {
      {{"reg.dat"}, "rows reg.dat"},
      // Options may follow the files.
      {{"a", "--map", "b"}, "map a b"},
      {{"--def", "a"}, "def a"},
      {{"--map", "--map", "a"}, "map a"},
      {{"a", "--bits", "--bits"}, "bits a"},
      // After "--" everything is a file; "-" always is one.
      {{"--", "--map", "-"}, "rows --map -"},
      {{"-", "--map"}, "map -"},
      // "--help" and "--version" end the reading and need no file.
      {{"a", "--help", "--bogus"}, "help"},
      {{"--version", "--map", "--def"}, "version"},
      {{"--bogus", "--help"}, "sfrdump: unrecognized option '--bogus'\n" + TRY},
      {{"--map=1", "a"}, "sfrdump: unrecognized option '--map=1'\n" + TRY},
      {{"-m", "a"}, "sfrdump: invalid option -- 'm'\n" + TRY},
      // Modes exclude each other; the message names the first two given.
      {{"--map", "a", "--def"},
       "sfrdump: --map and --def cannot be combined\n" + TRY},
      {{"--bits", "--bits", "--map", "--def", "a"},
       "sfrdump: --bits and --map cannot be combined\n" + TRY},
      {{"--def", "--bits", "a"},
       "sfrdump: --def and --bits cannot be combined\n" + TRY},
      {{}, "sfrdump: missing file operand\n" + TRY},
      {{"--map", "--"}, "sfrdump: missing file operand\n" + TRY},
      // The warning options of --check, the last word on a rule winning.
      {{"-Wno-core-map", "--check", "a", "-Werror", "--notes"},
       "check a -Wno-core-map -Werror --notes"},
      {{"--check", "-Wno-pin-name", "-Wpin-name", "a"}, "check a"},
      {{"--check", "-Wno-core", "a"},
       "sfrdump: unknown warning option '-Wno-core'\n" + TRY},
      {{"--map", "-Werror", "a"},
       "sfrdump: option '-Werror' requires --check\n" + TRY},
      {{"--notes", "a"}, "sfrdump: option '--notes' requires --check\n" + TRY},
  };
  // EXPECT_EQ lets the loop go on after a mismatch, so one run shows every failing case.
  for (const auto& c : cases) EXPECT_EQ(outcome_of(c.arguments), c.outcome);
}

// The number of files depends on the mode: --diff wants exactly two, --header one, --check takes
// several. With four files after --diff the message names c, the first one too many.
TEST(DumpOptions, ModesAndTheirFiles) {
  const struct {
    std::vector<const char*> arguments;
    std::string outcome;
  } cases[] = {
      {{"--header=sdcc", "a"}, "header-sdcc a"},
      {{"a", "--header", "sfr"}, "header-sfr a"},
      {{"--header", "sdcc", "--header=sdcc", "a"}, "header-sdcc a"},
      {{"--diff", "old", "new"}, "diff old new"},
      {{"old", "--diff", "new"}, "diff old new"},
      {{"--check", "a", "b", "c"}, "check a b c"},
      {{"--header=sdcc", "a", "b"},
       "sfrdump: extra operand 'b': --header=sdcc takes one file\n" + TRY},
      {{"--header", "sfr"}, "sfrdump: missing file operand\n" + TRY},
      {{"--diff", "old"},
       "sfrdump: missing file operand after 'old': --diff takes two files\n" +
           TRY},
      {{"--diff", "a", "b", "c", "d"},
       "sfrdump: extra operand 'c': --diff takes two files\n" + TRY},
      {{"--header=c", "a"},
       "sfrdump: invalid argument 'c' for '--header' (sdcc or sfr)\n" + TRY},
      {{"--header=", "a"},
       "sfrdump: invalid argument '' for '--header' (sdcc or sfr)\n" + TRY},
      {{"a", "--header"},
       "sfrdump: option '--header' requires an argument\n" + TRY},
      // The word after "--header" is its argument, whatever it looks like.
      {{"--header", "--map", "a"},
       "sfrdump: invalid argument '--map' for '--header' (sdcc or sfr)\n" +
           TRY},
      {{"--check=1", "a"}, "sfrdump: unrecognized option '--check=1'\n" + TRY},
      // Any two modes clash, named as given; the first clash is reported,
      // after the whole command line has been read.
      {{"--header=sdcc", "--header=sfr", "a"},
       "sfrdump: --header=sdcc and --header=sfr cannot be combined\n" + TRY},
      {{"--check", "a", "--header", "sdcc", "--diff"},
       "sfrdump: --check and --header=sdcc cannot be combined\n" + TRY},
      {{"--diff", "--map", "a", "b"},
       "sfrdump: --diff and --map cannot be combined\n" + TRY},
      {{"--def", "--check", "--bogus"},
       "sfrdump: unrecognized option '--bogus'\n" + TRY},
      {{"--def", "--check", "--help"}, "help"},
  };
  for (const auto& c : cases) EXPECT_EQ(outcome_of(c.arguments), c.outcome);
}

}  // namespace
