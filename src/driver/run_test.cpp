#include "driver/run.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The argument list as the process gets it: position 0 the program, a null
// after the last argument.
struct Arguments {
  std::vector<std::string> words;
  std::vector<char*> pointers;
  explicit Arguments(std::initializer_list<const char*> list) {
    words.push_back("sfrtab");
    for (const char* word : list) words.push_back(word);
    for (std::string& word : words) pointers.push_back(word.data());
    pointers.push_back(nullptr);
  }
  int count() const { return static_cast<int>(words.size()); }
  std::string text() const {
    std::string joined;
    for (const std::string& word : words) joined += " " + word;
    return joined;
  }
  char** list() { return pointers.data(); }
};

TEST(FindOutputOption, TakesTheLastAndStepsOverItsWord) {
  struct Case {
    std::initializer_list<const char*> args;
    int index;
    const char* name;  // null: none
  } cases[] = {
      {{}, 0, nullptr},
      {{"-o", "out.dat"}, 1, "out.dat"},
      {{"-o"}, 1, nullptr},                          // last argument
      {{"a.def", "-o", "out.dat", "b.def"}, 2, "out.dat"},
      {{"a.def", "-o"}, 2, nullptr},
      {{"-o", "-o"}, 1, "-o"},                       // word after -o is a name
      {{"-o", "x.dat", "-o", "y.dat", "a.def"}, 3, "y.dat"},
      {{"-o", "x.dat", "-o"}, 3, nullptr},           // a later bare -o wins
      {{"-O", "x.dat", "-ox"}, 0, nullptr},          // case and whole word count
  };
  for (Case& c : cases) {
    Arguments args(c.args);
    OutputOption option = find_output_option(args.count(), args.list());
    EXPECT_EQ(option.index, c.index) << args.text();
    if (c.name)
      EXPECT_STREQ(option.name, c.name) << args.text();
    else
      EXPECT_EQ(option.name, nullptr) << args.text();
  }
}

}  // namespace
