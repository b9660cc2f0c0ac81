/*
 * Checks the definition file as finished text: small C and assembler inputs are read into a trial
 * session, written to a memory stream and then compared whole or measured line by line.
 */
#include "import_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "import_test_support.h"
#include "rules/register_rules.h"

namespace {

std::string output_of(const ImportSession& session,
                      const std::vector<std::string>& inputs) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  EXPECT_TRUE(write_definition_file(session, inputs, out));
  // Closing brings data and size up to date, so the text can be copied only afterwards.
  std::fclose(out);
  std::string text(data, size);
  std::free(data);
  return text;
}

// The 19 characters of LONGER_THAN_SIXTEEN push only its own line out of the column; the other
// names stay padded to 16. A_1 has no comment because no SFR is known at 0A0H.
TEST(ImportOutput, WholeFile) {
  ImportTrial trial;
  trial.read_c(
      "SFR(P1, 0x90);\n"
      "sbit p1_0 = P1 ^ 0;\n"
      "SBIT(CY, 0xD0, 7);\n"
      "__sbit __at (0xA1) A_1;\n"
      "__sfr16 __at (0x8C8A) TMR0;\n"
      "SFR(SP, 0x81);\n"
      "SFR(P1, 0x91);\n"
      "SFR(LONGER_THAN_SIXTEEN, 0xC8);\n");
  trial.read_asm("X EQU 1\nY EQU 2\n");
  EXPECT_EQ(output_of(trial.session, {"t.h", "t.inc"}),
            "; Registers imported by sfrimport from t.h t.inc\n"
            "P1               DATA 90H\n"
            "P1_0             BIT  90H   ; P1.0\n"
            "CY               BIT  0D7H  ; PSW.7\n"
            "A_1              BIT  0A1H\n"
            "LONGER_THAN_SIXTEEN DATA 0C8H\n"
            ";\n"
            "; Left out:\n"
            ";   TMR0 (t.h:5): 16-bit SFR\n"
            ";   SP (t.h:6): predefined by sfrtab\n"
            ";   P1 (t.h:7): declared before at t.h:1 with address 90H, here "
            "91H\n"
            "; Not registers: 2 other lines of t.inc (EQU, CODE, XDATA, IDATA, "
            "labels and the like)\n");
}

// Every line, comments included, stays within the definition format's limit.
TEST(ImportOutput, LinesStayWithinTheLimit) {
  ImportTrial trial;
  const std::string name(longest_definable_name(KIND_SFRBIT), 'N');
  // With 30 inputs the heading comes to 36 + 30 * 21 = 666 characters, so it has to be split over
  // at least four lines.
  trial.read_c("SFR(S, 0x80); SBIT(" + name + ", 0x80, 1); SFR(A, 0x80);");
  std::vector<std::string> inputs(30, std::string(20, 'f'));
  std::string text = output_of(trial.session, inputs);
  std::size_t lines = 0, start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos;
       start = end + 1, ++lines)
    EXPECT_LE(end - start, 200u) << text.substr(start, end - start);
  // Holds only if the text ends with a newline; an unfinished last line would have escaped the
  // loop's length check.
  EXPECT_EQ(start, text.size());
  // The longest name leaves room for no alignment.
  EXPECT_NE(text.find("\n" + name + " BIT 81H\n"), std::string::npos) << text;
  EXPECT_EQ(lines, 9u) << text;
}

}  // namespace
