#include "startup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "banner.h"

namespace {

constexpr const char* UNSET = nullptr;

struct StartupCase {
  const char* comment;
  std::vector<const char*> args;  // after the program's name
  const char* copyright;          // UNSET: no such variable
  bool banner;
  bool usage;
  bool stop;
};

const StartupCase STARTUP_CASES[] = {
    {"ordinary run, COPYRIGHT unset", {}, UNSET, true, false, false},
    {"ordinary run, quiet value", {"a.def"}, "NORVALE", false, false, false},
    {"quiet value in other case", {}, "norvale", true, false, false},
    {"empty COPYRIGHT", {}, "", true, false, false},
    {"quiet value with more after it", {}, "NORVALE ", true, false, false},
    {"quiet value as a prefix", {}, "NORVAL", true, false, false},
    {"-V shows the banner despite the quiet value", {"-V"}, "NORVALE",
     true, false, true},
    {"-? with the quiet value", {"-?"}, "NORVALE", false, true, true},
    {"-? with COPYRIGHT unset", {"-?"}, UNSET, true, true, true},
    {"-V -?", {"-V", "-?"}, "NORVALE", true, true, true},
    {"-? -V", {"-?", "-V"}, "NORVALE", true, true, true},
    {"options given twice count once", {"-V", "-?", "-V", "-?"}, UNSET,
     true, true, true},
    {"-V after a file name", {"a.def", "-V"}, "NORVALE", true, false, true},
    {"-V after -o", {"-o", "-V"}, "NORVALE", true, false, true},
    {"-? after -o", {"-o", "-?"}, "NORVALE", false, true, true},
    {"words that only look like the options",
     {"-v", "-V2", "--V", "V", "-?x", "?", "-", ""}, "NORVALE",
     false, false, false},
};

// Stands in for print_usage; writes to standard error so that the order of
// banner and usage can be seen in one captured stream.
int usage_calls;
// The stream that was handed over is only noted here, so the test can still check that usage was
// meant for standard output.
std::FILE* usage_stream;
void record_usage(std::FILE* stream) {
  ++usage_calls;
  usage_stream = stream;
  std::fputs("[usage]", stderr);
}

void set_copyright(const char* value) {
  if (value)
    setenv("COPYRIGHT", value, 1);
  else
    unsetenv("COPYRIGHT");
}

class StartupTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* value = std::getenv("COPYRIGHT");
    // Kept apart from the text, because an empty saved_ alone could not tell a variable set to ""
    // from one that was missing.
    saved_set_ = value != nullptr;
    // Copied at once: the pointer from getenv may not outlive the setenv and unsetenv calls of the
    // test.
    if (value) saved_ = value;
    usage_calls = 0;
    usage_stream = nullptr;
  }
  void TearDown() override { set_copyright(saved_set_ ? saved_.c_str() : UNSET); }

 private:
  bool saved_set_ = false;
  std::string saved_;
};

TEST_F(StartupTest, OptionsBannerAndUsage) {
  // A copy, since handle_startup_options may build the banner again in the storage that
  // banner_text answers.
  const std::string banner = banner_text();
  for (const StartupCase& c : STARTUP_CASES) {
    SCOPED_TRACE(c.comment);
    set_copyright(c.copyright);
    std::vector<char*> argv{const_cast<char*>("sfrtab")};
    for (const char* arg : c.args) argv.push_back(const_cast<char*>(arg));
    // Taken before the closing null is added, so its size is the argument count that the call
    // expects.
    const std::vector<char*> before = argv;
    argv.push_back(nullptr);
    // SetUp runs once per test, not once per case, so the records are cleared here again.
    usage_calls = 0;
    usage_stream = nullptr;

    testing::internal::CaptureStderr();
    bool stop = handle_startup_options(static_cast<int>(before.size()),
                                       argv.data(), record_usage);
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(stop, c.stop);
    // Comparing the joined text also fixes the order: the banner first, then the usage.
    EXPECT_EQ(err, (c.banner ? banner : "") + (c.usage ? "[usage]" : ""));
    EXPECT_EQ(usage_calls, c.usage ? 1 : 0);
    if (c.usage) {
      EXPECT_EQ(usage_stream, stdout);
    }
    // Compares the pointers without the closing null: none may be moved, dropped or replaced.
    EXPECT_EQ(std::vector<char*>(argv.begin(), argv.end() - 1), before);
  }
}

// The program is called "-V" here. With the quiet value set, counting position 0 as an option
// would make the call answer true.
TEST_F(StartupTest, ProgramNameIsNotAnOption) {
  set_copyright("NORVALE");
  char name[] = "-V";
  char* argv[] = {name, nullptr};
  EXPECT_FALSE(handle_startup_options(1, argv, record_usage));
}

TEST(UsageTest, ExactBytes) {
  std::FILE* stream = std::tmpfile();
  ASSERT_NE(stream, nullptr);
  print_usage(stream);
  // Moves back to the start; a stream also needs such a call between writing and reading.
  std::rewind(stream);
  std::string text;
  // c is an int so that EOF stays distinct from each byte value.
  for (int c; (c = std::fgetc(stream)) != EOF;) text.push_back(static_cast<char>(c));
  std::fclose(stream);
  EXPECT_EQ(text,
            "\n"
            "Usage: sfrtab [<infile>, ...] [-o <outfile>]\n"
            "       sfrtab -V\n"
            "       sfrtab -?\n"
            "\n"
            "Explanation of options:\n"
            "       -o <outfile> Specify name of output file\n"
            "       -V           Display version header only\n"
            "       -?           Print this tiny manual\n"
            "\n"
            "This program generates a binary file with register definitions\n"
            "described by the text input files (<infile>, ...). If no input\n"
            "file is supplied, the binary file only contains the registers \n"
            "which cannot be user defined. The output is generated in file \n"
            "reg.dat, when no output file is supplied with the -o option.  \n");
}

}  // namespace
