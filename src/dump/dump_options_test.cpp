#include "dump/dump_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What the command line came to: "help", "version", the mode and the files,
// or the usage error as written.
std::string outcome_of(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "sfrdump");
  arguments.push_back(nullptr);
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* err = open_memstream(&data, &size);
  DumpOptions options;
  bool parsed =
      parse_dump_options(static_cast<int>(arguments.size() - 1),
                         const_cast<char**>(arguments.data()), options, err);
  std::fclose(err);
  std::string text(data, size);
  std::free(data);
  if (!parsed) return text;
  EXPECT_EQ(text, "");
  if (options.action == DumpOptions::HELP) return "help";
  if (options.action == DumpOptions::VERSION) return "version";
  text = options.mode == DumpMode::MAP           ? "map"
         : options.mode == DumpMode::DEFINITIONS ? "def"
         : options.mode == DumpMode::BITS        ? "bits"
                                                 : "rows";
  for (const char* file : options.files) text += std::string(" ") + file;
  return text;
}

const std::string TRY = "Try 'sfrdump --help' for more information.\n";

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
  };
  for (const auto& c : cases) EXPECT_EQ(outcome_of(c.arguments), c.outcome);
}

}  // namespace
