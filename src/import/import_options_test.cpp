/*
 * Checks the command line parser by flattening what a parse left behind into one line of text and
 * comparing it with the line a table expects. One helper shows the general options or hands back
 * the usage error; a second one calls it first, then parses the same arguments again to show the
 * dependency options. The last test needs no parse: it asks for the language of a file name
 * directly.
 */
#include "import_options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// What the command line came to, or the usage error as written.
std::string outcome_of(std::vector<const char*> arguments) {
  // The parser expects argv as main gets it: the program's name first and a null pointer at the
  // end. argc leaves that null out, hence size() - 1 below: {"a.h"} grows to three entries and
  // argc is 2.
  arguments.insert(arguments.begin(), "sfrimport");
  arguments.push_back(nullptr);
  char* data = nullptr;
  std::size_t size = 0;
  // The memory stream sets data and size for good only when it is closed, so fclose has to come
  // before text is built. The buffer then belongs to the caller, who frees it.
  std::FILE* err = open_memstream(&data, &size);
  ImportOptions options;
  // getopt_long may reorder the pointers in argv. The vector came by value, so the table of cases
  // keeps its order.
  bool parsed =
      parse_import_options(static_cast<int>(arguments.size() - 1),
                           const_cast<char**>(arguments.data()), options, err);
  std::fclose(err);
  std::string text(data, size);
  std::free(data);
  if (!parsed) return text;
  EXPECT_EQ(text, "");
  // Help and version return before any option is shown, so the file in {"a", "--help", "--bogus"}
  // leaves no trace in the outcome.
  if (options.action == ImportOptions::HELP) return "help";
  if (options.action == ImportOptions::VERSION) return "version";
  // From here the text follows a fixed order, not that of the command line: "a.h -o out.def b.inc
  // --strict" comes out as "by-name strict -o out.def a.h b.inc". New cases have to be written in
  // this order.
  text = options.language == InputLanguage::C           ? "c"
         : options.language == InputLanguage::ASSEMBLER ? "asm"
                                                        : "by-name";
  if (options.strict) text += " strict";
  if (options.preprocess) text += " preprocess";
  for (const std::string& macro : options.macro_options) text += " " + macro;
  if (options.output) text += std::string(" -o ") + options.output;
  for (const std::string& folder : options.include_folders)
    text += " -I " + folder;
  for (const std::string& file : options.files) text += " " + file;
  // Shows just the rules left switched off, in the order of their numbers. A rule turned off and
  // on again, as pin-name below, is therefore absent.
  for (std::size_t rule = 0; rule < SLIP_RULE_COUNT; ++rule)
    if (options.slips.off.test(rule))
      text += std::string(" -Wno-") + slip_rule_name(static_cast<SlipRule>(rule));
  if (options.slips.errors) text += " -Werror";
  if (options.slips.notes) text += " --notes";
  return text;
}

const std::string TRY = "Try 'sfrimport --help' for more information.\n";

// Besides plain successes the cases pin down how options meet: the last -o wins, while -I keeps
// its order and its duplicates. Reading goes from left to right, so "--help" hides a later
// "--bogus", but a "--bogus" before it is an error.
TEST(ImportOptions, CommandLines) {
  const struct {
    std::vector<const char*> arguments;
    std::string outcome;
  } cases[] = {
      {{"a.h"}, "by-name a.h"},
      {{"a.h", "-o", "out.def", "b.inc", "--strict"},
       "by-name strict -o out.def a.h b.inc"},
      {{"-oout.def", "-o", "last.def", "-"}, "by-name -o last.def -"},
      {{"-I", "inc", "-Iother", "-I", "inc", "a.h"},
       "by-name -I inc -I other -I inc a.h"},
      {{"-x", "asm", "a.h"}, "asm a.h"},
      {{"-xc", "-x", "c", "a.inc"}, "c a.inc"},
      {{"--", "-o", "--strict"}, "by-name -o --strict"},
      {{"--str", "a"}, "by-name strict a"},
      {{"a", "--help", "--bogus"}, "help"},
      {{"--version", "-o"}, "version"},
      {{"--bogus", "--help"},
       "sfrimport: unrecognized option '--bogus'\n" + TRY},
      {{"-q", "a"}, "sfrimport: invalid option -- 'q'\n" + TRY},
      {{"a", "-o"}, "sfrimport: option requires an argument -- 'o'\n" + TRY},
      {{"a", "-I"}, "sfrimport: option requires an argument -- 'I'\n" + TRY},
      {{"--strict=yes", "a"},
       "sfrimport: option '--strict' doesn't allow an argument\n" + TRY},
      // -D and -U keep their order and imply --preprocess; a value is one
      // argument, whatever it holds.
      {{"--preprocess", "a.h"}, "by-name preprocess a.h"},
      {{"-D", "X=1 2", "-UY", "a.h", "-DZ"},
       "by-name preprocess -DX=1 2 -UY -DZ a.h"},
      {{"-D", "-o", "a.h"}, "by-name preprocess -D-o a.h"},
      {{"-D", "", "a.h"}, "sfrimport: missing macro name for -D\n" + TRY},
      {{"-U=1", "a.h"}, "sfrimport: missing macro name for -U\n" + TRY},
      {{"a.h", "-D"}, "sfrimport: option requires an argument -- 'D'\n" + TRY},
      {{"--preprocess=yes", "a"},
       "sfrimport: option '--preprocess' doesn't allow an argument\n" + TRY},
      {{"-x", "C", "a"},
       "sfrimport: invalid language 'C' for -x (c or asm)\n" + TRY},
      {{}, "sfrimport: missing file operand\n" + TRY},
      {{"--strict", "-o", "x"}, "sfrimport: missing file operand\n" + TRY},
      // The warning options, also as -W RULE; the last word on a rule wins.
      {{"-Wno-core-map", "a.h", "-Werror", "--notes"},
       "by-name a.h -Wno-core-map -Werror --notes"},
      {{"-W", "no-name-clash", "-Wno-pin-name", "-Wpin-name", "a.h"},
       "by-name a.h -Wno-name-clash"},
      {{"-Wbogus", "a.h"}, "sfrimport: unknown warning option '-Wbogus'\n" + TRY},
      {{"a.h", "-W"}, "sfrimport: option requires an argument -- 'W'\n" + TRY},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const char* argument : c.arguments) shown += std::string(argument) + " ";
    SCOPED_TRACE(shown);
    EXPECT_EQ(outcome_of(c.arguments), c.outcome);
  }
}

// The dependency options the command line came to, or the usage error.
std::string dependencies_of(std::vector<const char*> arguments) {
  // Passes a copy, so arguments is still without the program's name and the null when both are
  // added below.
  std::string outcome = outcome_of(arguments);
  if (outcome.find(TRY) != std::string::npos) return outcome;
  arguments.insert(arguments.begin(), "sfrimport");
  arguments.push_back(nullptr);
  ImportOptions options;
  // The answer needs no check, since the same arguments have just parsed without an error. This
  // second call also means that the parser must start afresh each time, whatever position
  // getopt_long keeps between calls.
  parse_import_options(static_cast<int>(arguments.size() - 1),
                       const_cast<char**>(arguments.data()), options, stderr);
  const DependencyOptions& dependencies = options.dependencies;
  std::string text = dependencies.write ? "MD" : "none";
  if (dependencies.file) text += std::string(" MF ") + dependencies.file;
  for (const std::string& target : dependencies.targets)
    text += " MT " + target;
  if (dependencies.phony_targets) text += " MP";
  for (const std::string& file : options.files) text += " " + file;
  return text;
}

// An output file satisfies the need for a target but is not put among the targets: the second case
// shows no MT. -MF and -MT take the next word even if it looks like an option, so "-MF -MP" names
// a file "-MP" and turns no phony targets on.
TEST(ImportOptions, DependencyFile) {
  const struct {
    std::vector<const char*> arguments;
    std::string outcome;
  } cases[] = {
      {{"a.h"}, "none a.h"},
      {{"-MD", "-MF", "a.d", "-o", "a.def", "a.h"}, "MD MF a.d a.h"},
      // The word of -MF and -MT attached or next; -MT again adds a target.
      {{"a.h", "-MFa.d", "-MD", "-MT", "x y", "-MTz", "-MP"},
       "MD MF a.d MT x y MT z MP a.h"},
      {{"-MD", "-MF", "-MP", "-MT", "-o", "a.h"}, "MD MF -MP MT -o a.h"},
      {{"-MD", "-MF", "a.d", "a.h"},
       "sfrimport: -MD without -o needs -MT TARGET\n" + TRY},
      {{"-MD", "-o", "a.def", "a.h"}, "sfrimport: -MD needs -MF FILE\n" + TRY},
      {{"-MF", "a.d", "-o", "a.def", "a.h"},
       "sfrimport: -MF, -MT and -MP need -MD\n" + TRY},
      {{"-MP", "-o", "a.def", "a.h"},
       "sfrimport: -MF, -MT and -MP need -MD\n" + TRY},
      {{"a.h", "-MF"}, "sfrimport: option requires an argument -- 'MF'\n" + TRY},
      {{"-MQ", "x", "a.h"}, "sfrimport: unrecognized option '-MQ'\n" + TRY},
      {{"-MDD", "a.h"}, "sfrimport: unrecognized option '-MDD'\n" + TRY},
      {{"-M", "D", "a.h"}, "sfrimport: unrecognized option '-M'\n" + TRY},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const char* argument : c.arguments) shown += std::string(argument) + " ";
    SCOPED_TRACE(shown);
    EXPECT_EQ(dependencies_of(c.arguments), c.outcome);
  }
}

// Only a dot in the last part of the path counts: "dir.inc/reg" has no extension and is C, while
// ".inc" is nothing but an extension and is assembler.
TEST(ImportOptions, LanguageFromTheFileName) {
  const struct {
    const char* path;
    InputLanguage language;
  } cases[] = {
      {"-", InputLanguage::C},           {"reg.h", InputLanguage::C},
      {"dir/reg.C", InputLanguage::C},   {"reg", InputLanguage::C},
      {"reg.hpp", InputLanguage::C},     {"reg.inc", InputLanguage::ASSEMBLER},
      {"x/REG.ASM", InputLanguage::ASSEMBLER},
      {"reg.a51", InputLanguage::ASSEMBLER},
      {"reg.s", InputLanguage::ASSEMBLER},
      {"8052.def", InputLanguage::ASSEMBLER},
      {"dir.inc/reg", InputLanguage::C}, {".inc", InputLanguage::ASSEMBLER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(language_of(c.path), c.language);
  }
}

}  // namespace
