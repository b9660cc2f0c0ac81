/*
 * Checks the escaping, the refusal of line ends and the exact text of the rules on literal values,
 * without opening a file.
 */
#include "dependency_file.h"

#include <gtest/gtest.h>

namespace {

TEST(DependencyFile, MakeEscapes) {
  const struct {
    const char* path;
    const char* escaped;
  } cases[] = {
      {"inc/regs.h", "inc/regs.h"},
      {"my regs.h", "my\\ regs.h"},
      {"a\tb", "a\\\tb"},
      {"#1.h", "\\#1.h"},
      {"$(X).h", "$$(X).h"},
      // Backslashes count only before what they escape: doubled there.
      {"a\\ b", "a\\\\\\ b"},
      {"a\\\\#b", "a\\\\\\\\\\#b"},
      {"dos\\path.h", "dos\\path.h"},
      {"c:/x.h", "c:/x.h"},
  };
  for (const auto& c : cases) EXPECT_EQ(make_escaped(c.path), c.escaped) << c.path;
}

TEST(DependencyFile, RefusesLineEnds) {
  EXPECT_TRUE(can_be_named_in_rule("a b#$.h"));
  EXPECT_FALSE(can_be_named_in_rule("a\nb.h"));
  EXPECT_FALSE(can_be_named_in_rule("a\rb.h"));
}

TEST(DependencyFile, Text) {
  // Each kind, named on the command line or not, has one plain path and one that needs escaping,
  // so the phony rules are seen to escape too.
  const std::vector<FileRead> read = {
      {"main.h", true}, {"inc/regs.h", false}, {"b c.h", true}, {"$.h", false}};
  EXPECT_EQ(dependency_text({{"part.def"}, read, false}),
            "part.def: main.h \\\n inc/regs.h \\\n b\\ c.h \\\n $$.h\n");
  EXPECT_EQ(dependency_text({{"a.def", "b"}, {{"main.h", true}}, false}),
            "a.def b: main.h\n");
  // Phony rules for the files the command line did not name, in order.
  EXPECT_EQ(dependency_text({{"part.def"}, read, true}),
            "part.def: main.h \\\n inc/regs.h \\\n b\\ c.h \\\n $$.h\n"
            "\ninc/regs.h:\n\n$$.h:\n");
  // With nothing read no separator is written, so the line feed follows the colon directly, and
  // phony targets add nothing.
  EXPECT_EQ(dependency_text({{"x"}, {}, true}), "x:\n");
}

}  // namespace
