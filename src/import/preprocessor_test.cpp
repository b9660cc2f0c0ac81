/*
 * Checks how the words of CPP become the start of a command and how an input's options, folders
 * and path complete it; both functions are compared by value and no program is started.
 */
#include "preprocessor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// CPP is split at blanks and tabs and nothing else: no quotes, escapes or
// variables, so its text never becomes more than its words.
TEST(Preprocessor, ProgramFromCpp) {
  const struct {
    const char* cpp;
    Words words;
  } cases[] = {
      {nullptr, {"cpp"}},
      {"", {"cpp"}},
      {" \t ", {"cpp"}},
      {"gcc -E", {"gcc", "-E"}},
      {"\t/opt/bin/cpp  -P\t", {"/opt/bin/cpp", "-P"}},
      {"cc '-E x' $HOME \\;", {"cc", "'-E", "x'", "$HOME", "\\;"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(preprocessor_program(c.cpp), c.words) << (c.cpp ? c.cpp : "null");
}

// Each case lists only what follows the program and the four macros. The input's own folder comes
// before the include folders, is "." for a bare name and is left out for standard input. A path
// such as -a.h gets "./" in front, or it would read as an option.
TEST(Preprocessor, ArgumentsForAnInput) {
  const Words program = {"cpp"};
  const Words macros = {"-D__SDCC", "-D__SDCC_mcs51", "-DSDCC", "-DSDCC_mcs51"};
  const struct {
    PreprocessorInput input;
    Words after_macros;
  } cases[] = {
      {{"dir/sub/a.h", {"-DX=1", "-UY"}, {"inc"}},
       {"-DX=1", "-UY", "-I", "dir/sub", "-I", "inc", "dir/sub/a.h"}},
      {{"a.h", {}, {}}, {"-I", ".", "a.h"}},
      {{"/a.h", {}, {}}, {"-I", "/", "/a.h"}},
      {{"-", {}, {"inc"}}, {"-I", "inc", "-"}},
      {{"-a.h", {}, {}}, {"-I", ".", "./-a.h"}},
  };
  for (const auto& c : cases) {
    Words expected = program;
    expected.insert(expected.end(), macros.begin(), macros.end());
    expected.insert(expected.end(), c.after_macros.begin(),
                    c.after_macros.end());
    EXPECT_EQ(preprocessor_arguments(program, c.input), expected)
        << c.input.path;
  }
}

}  // namespace
