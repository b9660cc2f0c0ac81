#include "c_lexer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace std::string_literals;  // texts with NUL bytes inside

// Every token as KIND:TEXT@LINE, one after another, with what was warned.
std::string tokens_of(const std::string& text) {
  Messages messages;
  messages.err = std::tmpfile();
  CLexer lexer = make_c_lexer(text, file_name_index(messages, "t.h"), messages);
  std::string shown;
  CToken token;
  while (next_c_token(lexer, token)) {
    static constexpr const char KINDS[] = "INSCP#E";
    shown += KINDS[static_cast<int>(token.kind)];
    shown += ':';
    shown += token.text;
    shown += '@' + std::to_string(token.where.line) + ' ';
  }
  if (messages.warning_count != 0) shown += "warned";
  std::fclose(messages.err);
  return shown;
}

// Names, numbers and single bytes are mostly taken in one step; around
// them stand what must take the long way: splices, comments, line ends,
// literals, directives, NUL bytes.
TEST(CLexer, TokensBesideWhatEndsOrSplitsThem) {
  const struct {
    std::string text;
    const char* tokens;
  } cases[] = {
      {"sfr P1=0x90;", "I:sfr@1 I:P1@1 P:=@1 N:0x90@1 P:;@1 "},
      {" \tA\t\tB ", "I:A@1 I:B@1 "},
      {"AB\\\nCD x", "I:ABCD@1 I:x@2 "},
      {"0x8\\\r\n0+1", "N:0x80@1 P:+@2 N:1@2 "},
      {"A\\\n", "I:A@1 "},
      {"a/**/b/c//d\ne", "I:a@1 I:b@1 P:/@1 I:c@1 I:e@2 "},
      {"a/\\\n*x*/b", "I:a@1 I:b@2 "},
      {"x*\\\n/y", "I:x@1 P:*@1 P:/@2 I:y@2 "},
      {"a\rb\r\nc\n\rd", "I:a@1 I:b@2 I:c@3 I:d@5 "},
      {".5 .x 1.e+2", "N:.5@1 P:.@1 I:x@1 N:1.e@1 P:+@1 N:2@1 "},
      {"a # b\n#define X", "I:a@1 P:#@1 I:b@1 #:#@2 I:define@2 I:X@2 E:@2 "},
      {"'a'\"b c\"d", "C:'a'@1 S:\"b c\"@1 I:d@1 "},
      {"a\vb\fc", "I:a@1 I:b@1 I:c@1 "},
      {"a"s + '\0' + "b", "I:a@1 I:b@1 warned"},
      {"x\xE4y$@`", "I:x@1 P:\xE4@1 I:y@1 P:$@1 P:@@1 P:`@1 "},
      {"\\ a", "P:\\@1 I:a@1 "},
      {"a /* open", "I:a@1 warned"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(tokens_of(c.text), c.tokens) << c.text;
}

}  // namespace
