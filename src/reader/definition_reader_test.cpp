#include "reader/definition_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "report/diagnostics.h"
#include "report/interrupt.h"
#include "reader/line_reader.h"
#include "table/register_table.h"

namespace {

using namespace std::string_literals;  // texts with NUL bytes inside

// The user registers in file order, as "NAME kind value" with the value in
// hex, one a line.
std::string user_registers(const RegisterTable& table) {
  std::string listing;
  std::size_t seen = 0;
  table.visit_registers([&](const RegisterRecord& record) {
    if (seen++ < PREDEFINED_COUNT) return;
    char entry[300];
    std::snprintf(entry, sizeof entry, "%s %u %X\n", record.name,
                  unsigned{record.kind}, unsigned{record.value});
    listing += entry;
  });
  return listing;
}

class DefinitionReaderTest : public ::testing::Test {
 protected:
  void SetUp() override { start_fresh(); }
  void TearDown() override {
    close_reports();
    reset_run_state();
  }

  // An empty register table, a new run and no reports yet.
  void start_fresh() {
    close_reports();
    reset_run_state();
    passes_[0].reset();
    passes_[1].reset();
    table_ = std::make_unique<RegisterTable>();
    passes_[0] = std::make_unique<DefinitionReader>(*table_, 1);
    passes_[1] = std::make_unique<DefinitionReader>(*table_, 2);
    clear_user_abort();
    run_state.report_stream = open_memstream(&reports_, &reports_size_);
  }

  // Reads text as the file "regs.def" in pass; answers what was reported.
  std::string read(const std::string& text, int pass = 1,
                   const char* file = "regs.def") {
    std::fflush(run_state.report_stream);
    std::size_t before = reports_size_;
    // fmemopen takes no empty buffer; /dev/null is an empty file.
    std::FILE* stream =
        text.empty() ? std::fopen("/dev/null", "r")
                     : fmemopen(const_cast<char*>(text.data()), text.size(), "r");
    EXPECT_NE(stream, nullptr);
    run_state.current_file = file;
    run_state.current_line = 0;
    passes_[pass - 1]->read_stream(stream);
    run_state.current_file = nullptr;
    std::fclose(stream);
    std::fflush(run_state.report_stream);
    return std::string(reports_ + before, reports_size_ - before);
  }

  std::string user_registers() const { return ::user_registers(*table_); }
  RegisterTable& table() { return *table_; }
  DefinitionReader& passes_reader(int pass) { return *passes_[pass - 1]; }
  std::size_t reports_size() const { return reports_size_; }
  std::string reports_since(std::size_t before) {
    std::fflush(run_state.report_stream);
    return std::string(reports_ + before, reports_size_ - before);
  }

 private:
  std::unique_ptr<RegisterTable> table_;
  std::unique_ptr<DefinitionReader> passes_[2];  // one for each pass

  void close_reports() {
    if (!run_state.report_stream) return;
    std::fclose(run_state.report_stream);
    run_state.report_stream = nullptr;
    std::free(reports_);
    reports_ = nullptr;
    reports_size_ = 0;
  }

  char* reports_ = nullptr;
  std::size_t reports_size_ = 0;
};

struct FileCase {
  std::string text;
  std::string reports;
  std::string registers;  // user registers afterwards
};

TEST_F(DefinitionReaderTest, ReportsEveryLineProblemWithItsLocation) {
  const FileCase cases[] = {
      {"P1 DATA 90H\n", "", "P1 2 90\n"},
      {"p1 data 90h\n", "", "P1 2 90\n"},
      {"CY BIT 0D7H ; carry\n", "", "CY 3 D7\n"},
      {"_X\tbit\t80H\nX_1 Data 0FFh\n", "", "_X 3 80\nX_1 2 FF\n"},
      {"; a comment\n\n \t \n ;P1\nP1 DATA 90H\n", "", "P1 2 90\n"},
      {"P1 DATA 90H;comment\n", "", "P1 2 90\n"},
      {"P1\n", "ERROR: regs.def, line 1: missing directive\n", ""},
      {"P1 DATA\n", "ERROR: regs.def, line 1: missing value\n", ""},
      {"P1 DATA ;90H\n", "ERROR: regs.def, line 1: missing value\n", ""},
      {"P1 WORD 90H\n", "ERROR: regs.def, line 1: unknown directive 'WORD'\n",
       ""},
      {"P1 data,\n", "ERROR: regs.def, line 1: unknown directive 'DATA,'\n",
       ""},
      {"P1 DATA 90H 91H\nP1 DATA 92H\n",
       "ERROR: regs.def, line 1: extra characters on line\n"
       "ERROR: regs.def, line 2: multiple defined register 'P1'\n",
       "P1 2 90\n"},
      {"1P DATA 90H\nP.1 DATA 90H\np1,data 90H\n",
       "ERROR: regs.def, line 1: invalid register name '1P'\n"
       "ERROR: regs.def, line 2: invalid register name 'P.1'\n"
       "ERROR: regs.def, line 3: invalid register name 'P1,DATA'\n",
       ""},
      {"P\xC4 DATA 90H\n",
       "ERROR: regs.def, line 1: invalid register name 'P\xC4'\n", ""},
      {"PSW DATA 0D0H\n",
       "WARNING: regs.def, line 1: redefinition of register 'PSW' ignored\n", ""},
      // The rest of a line with a known name is never looked at.
      {"A DATA 999\n",
       "WARNING: regs.def, line 1: redefinition of register 'A' ignored\n", ""},
      {"P1 DATA 90H\np1\n",
       "ERROR: regs.def, line 2: multiple defined register 'P1'\n",
       "P1 2 90\n"},
      // Only the first problem of a line is reported.
      {"1P WORD\n", "ERROR: regs.def, line 1: invalid register name '1P'\n", ""},
      {"P1 WORD\n", "ERROR: regs.def, line 1: unknown directive 'WORD'\n", ""},
      {"P1 DATA FF 91H\n", "ERROR: regs.def, line 1: invalid value FF\n", ""},
      {"P1 DATA 7FH\nCY BIT 100H\n",
       "ERROR: regs.def, line 1: invalid SFR-address\n"
       "ERROR: regs.def, line 2: invalid SFRBIT-address\n",
       ""},
      {"P1 DATA 90H\nP2 DATA 0A0H\nP3 DATA\n",
       "ERROR: regs.def, line 3: missing value\n", "P1 2 90\nP2 2 A0\n"},
  };
  for (const FileCase& c : cases) {
    start_fresh();
    EXPECT_EQ(read(c.text), c.reports) << c.text;
    EXPECT_EQ(user_registers(), c.registers) << c.text;
  }
}

TEST_F(DefinitionReaderTest, CountsErrorsButNotWarnings) {
  read("PSW DATA 0D0H\nA DATA 999\nB\n");
  EXPECT_EQ(run_state.error_count, 0u);
  read("P1\nP2 DATA\n");
  EXPECT_EQ(run_state.error_count, 2u);
}

TEST_F(DefinitionReaderTest, FollowsTheTextModeRules) {
  const FileCase cases[] = {
      {"P1 DATA 90H\r\nP2 DATA 0A0H\r\n", "", "P1 2 90\nP2 2 A0\n"},
      // A carriage return not followed by a line feed stays and separates.
      {"P1\rDATA 90H\nP2 DATA 0A0H\n",
       "ERROR: regs.def, line 1: missing directive\n", "P2 2 A0\n"},
      {"P1 DATA 90H\r\r\n", "", "P1 2 90\n"},
      {"P1 DATA 90H\r", "", "P1 2 90\n"},
      {"P1 DATA 90H", "", "P1 2 90\n"},
      {"", "", ""},
      // Nothing from the first Ctrl-Z on is read.
      {"P1 DATA 90H\x1AP2 DATA 0A0H\n", "", "P1 2 90\n"},
      {"P1 DATA 90H\n\x1A\nP2\n", "", "P1 2 90\n"},
      {"P1 DATA 90H\r\x1A\n", "", "P1 2 90\n"},
      {"P1 DATA 9\x1A" "0H\n", "ERROR: regs.def, line 1: invalid SFR-address\n",
       ""},
      {"\x1AP1\n", "", ""},
      // A NUL ends the text the words are taken from; the line count is kept.
      {"P1 DATA 90H\0 91H\n"s, "", "P1 2 90\n"},
      {"P1\0 DATA 90H\nP2\n"s,
       "ERROR: regs.def, line 1: missing directive\n"
       "ERROR: regs.def, line 2: missing directive\n",
       ""},
      {"\0P1\n\0\0\nP2 DATA 0A0H\0\nP3\n"s,
       "ERROR: regs.def, line 4: missing directive\n", "P2 2 A0\n"},
  };
  for (const FileCase& c : cases) {
    start_fresh();
    EXPECT_EQ(read(c.text), c.reports) << c.text;
    EXPECT_EQ(user_registers(), c.registers) << c.text;
  }
}

// "P1 DATA 90H ;" and a comment, length characters in all.
std::string line_of(std::size_t length) {
  std::string line = "P1 DATA 90H ;";
  line.resize(length, 'x');
  return line;
}

TEST_F(DefinitionReaderTest, TakesLinesOfUpTo200Characters) {
  const std::string too_long = "ERROR: regs.def, line 1: line too long\n";
  const std::string line_2 = "ERROR: regs.def, line 2: missing directive\n";
  const FileCase cases[] = {
      {line_of(200) + "\nP2\n", line_2, "P1 2 90\n"},
      {line_of(200) + "\r\nP2\n", line_2, "P1 2 90\n"},
      {line_of(200), "", "P1 2 90\n"},
      {line_of(200) + "\x1A", "", "P1 2 90\n"},
      // Too long: the whole physical line is one line and is dropped.
      {line_of(201) + "\nP2\n", too_long + line_2, ""},
      {line_of(201), too_long, ""},
      {line_of(201) + "\r\n", too_long, ""},
      {line_of(200) + "\r\r\n", too_long, ""},
      {line_of(202) + "\n", too_long, ""},
      {line_of(401) + "\nP2\n", too_long + line_2, ""},
      {line_of(1000000) + "\r\nP2\n", too_long + line_2, ""},
      {line_of(300) + "\x1A\nP2\n", too_long, ""},
      // The rest of an overlong line is skipped even when it holds a NUL.
      {line_of(201) + "\0\nP2\n"s, too_long + line_2, ""},
  };
  for (const FileCase& c : cases) {
    start_fresh();
    EXPECT_EQ(read(c.text), c.reports) << c.text.size() << " bytes";
    EXPECT_EQ(user_registers(), c.registers) << c.text.size() << " bytes";
  }
}

TEST_F(DefinitionReaderTest, KeepsLineNumbersTrueAfterOverlongLines) {
  std::string text;
  for (int i = 0; i < 5; ++i) text += line_of(250 + 100 * i) + "\n";
  text += "P2 DATA\n";
  std::string expected;
  for (int line = 1; line <= 5; ++line)
    expected += "ERROR: regs.def, line " + std::to_string(line) +
                ": line too long\n";
  expected += "ERROR: regs.def, line 6: missing value\n";
  EXPECT_EQ(read(text), expected);
}

// Comment lines of n bytes in all; answers how many lines they are.
int add_filler(std::string& text, std::size_t n) {
  int lines = 0;
  for (; n >= 100; n -= 100, ++lines) text += ";" + std::string(98, '-') + "\n";
  if (n > 0) {
    text += std::string(n - 1, ' ') + "\n";
    ++lines;
  }
  return lines;
}

TEST_F(DefinitionReaderTest, JoinsCarriageReturnAndLineFeedAcrossChunks) {
  for (std::size_t cr_at = READ_CHUNK_SIZE - 3; cr_at <= READ_CHUNK_SIZE + 2;
       ++cr_at) {
    start_fresh();
    // A line of 200 characters whose carriage return falls at cr_at: read as
    // 201 characters it would be too long.
    std::string text;
    int lines = add_filler(text, cr_at - 200);
    text += line_of(200) + "\r\nP2\n";
    std::string expected = "ERROR: regs.def, line " +
                           std::to_string(lines + 2) + ": missing directive\n";
    EXPECT_EQ(read(text), expected) << "CR at " << cr_at;
    EXPECT_EQ(user_registers(), "P1 2 90\n") << "CR at " << cr_at;
  }
}

TEST_F(DefinitionReaderTest, KeepsALoneCarriageReturnAtAChunkEnd) {
  for (std::size_t cr_at = READ_CHUNK_SIZE - 2; cr_at <= READ_CHUNK_SIZE + 1;
       ++cr_at) {
    start_fresh();
    std::string text;
    int lines = add_filler(text, cr_at - 2);
    text += "P1\rDATA 90H\n";
    std::string expected = "ERROR: regs.def, line " +
                           std::to_string(lines + 1) + ": missing directive\n";
    EXPECT_EQ(read(text), expected) << "CR at " << cr_at;
  }
}

TEST_F(DefinitionReaderTest, NumbersLinesFromOneInEachFile) {
  EXPECT_EQ(read("P1 DATA 90H\n", 1, "a.def"), "");
  EXPECT_EQ(read("\nP1 DATA 91H\n", 1, "b.def"),
            "ERROR: b.def, line 2: multiple defined register 'P1'\n");
}

TEST_F(DefinitionReaderTest, PassTwoPassesKnownNamesInSilence) {
  const std::string text =
      "P1 DATA 90H\nPSW DATA 0D0H\nA DATA 999\nCY BIT 0D7H\n";
  EXPECT_EQ(read(text, 1),
            "WARNING: regs.def, line 2: redefinition of register 'PSW' ignored\n"
            "WARNING: regs.def, line 3: redefinition of register 'A' ignored\n");
  RegisterTotals after_pass_1 = table().totals();
  EXPECT_EQ(read(text, 2), "");
  EXPECT_EQ(table().totals().register_count, after_pass_1.register_count);
  EXPECT_EQ(table().totals().name_bytes, after_pass_1.name_bytes);
  EXPECT_EQ(user_registers(), "CY 3 D7\nP1 2 90\n");
  // The rest of a line with a known name is not looked at in pass 2 either.
  EXPECT_EQ(read("P1 WORD\nCY\n", 2), "");
}

// Pass 2 usually meets the registers in the order they were defined; when
// the files changed, in any other order, it must still know every one.
TEST_F(DefinitionReaderTest, PassTwoKnowsRegistersInAnyOrder) {
  EXPECT_EQ(read("P1 DATA 90H\nP2 DATA 0A0H\nP3 DATA 0B0H\n", 1), "");
  EXPECT_EQ(read("P3 DATA 90H\nP1\nNEW\nP1 DATA\nP2\nP3\nPSW\nP3 WORD\n", 2),
            "ERROR: regs.def, line 3: missing directive\n");
}

// In the order of definition pass 2 compares the line's word with the name
// due next, from lines it has not taken yet: a hundred lines in order bring
// it there.  A word that only begins with that name is another name, and a
// word in lower case is the same one.
TEST_F(DefinitionReaderTest, PassTwoComparesWholeWordsWithTheNameDueNext) {
  std::string in_order;
  for (int i = 0; i < 100; ++i)
    in_order += "X" + std::to_string(i) + " DATA 80H\n";
  EXPECT_EQ(read(in_order + "P1 DATA 90H\nP2 DATA 0A0H\n", 1), "");
  const std::uint32_t defined = table().totals().register_count;
  EXPECT_EQ(read(in_order + "P1X DATA 91H\np1\nP2;x\nP2X\n", 2),
            "ERROR: regs.def, line 104: missing directive\n");
  EXPECT_EQ(table().totals().register_count, defined + 1);
  EXPECT_NE(user_registers().find("P1X 2 91\n"), std::string::npos);
}

// Only a file changed between the passes shows pass 2 new lines.
TEST_F(DefinitionReaderTest, PassTwoChecksNewLinesLikePassOne) {
  EXPECT_EQ(read("1P DATA 90H\nP.1 BIT 80H\nNEW WORD 1\nN2 DATA\nN3 BIT 0C0H\n", 2),
            "ERROR: regs.def, line 1: invalid register name '1P'\n"
            "ERROR: regs.def, line 2: invalid register name 'P.1'\n"
            "ERROR: regs.def, line 3: unknown directive 'WORD'\n"
            "ERROR: regs.def, line 4: missing value\n");
  EXPECT_EQ(user_registers(), "N3 3 C0\n");
}

TEST_F(DefinitionReaderTest, TakesMemoryOnlyForRegistersDefined) {
  // Dropped lines reuse one pending record and put no name in the pool.
  std::string text;
  for (int i = 0; i < 1000; ++i) text += std::string(150, 'N') + " DATA 7FH\n";
  read(text);
  EXPECT_EQ(table().pool_usage().record_blocks, 1u);
  EXPECT_EQ(table().pool_usage().string_blocks, 0u);
  EXPECT_EQ(run_state.error_count, 1000u);
}

TEST_F(DefinitionReaderTest, DefinesOneRegisterPerGoodLine) {
  std::string text;
  for (int i = 0; i < 300; ++i) text += "R_" + std::to_string(i) + " DATA 80H\n";
  EXPECT_EQ(read(text), "");
  EXPECT_EQ(table().totals().register_count, 31u + 300u);
  EXPECT_EQ(table().pool_usage().record_blocks, 2u);
  // The names live in the pool, not in the reader's buffers.
  LookupResult found = table().lookup("R_0");
  ASSERT_EQ(found.found, LookupResult::USER);
  EXPECT_STREQ(found.node->record->name, "R_0");
}

// The guess of the registers to come follows the file's size; a file whose
// definitions end early in a long run of zeros (a sparse file, here) must not
// make the table take room for registers that never come.
TEST_F(DefinitionReaderTest, GuessesNoMoreThanTheDefinitionsReadCanNeed) {
  char path[] = "/tmp/sfrtab-sparse-XXXXXX";
  int descriptor = mkstemp(path);
  ASSERT_GE(descriptor, 0);
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "R_" + std::to_string(i) + " DATA 80H\n";
  ASSERT_EQ(write(descriptor, text.data(), text.size()),
            static_cast<ssize_t>(text.size()));
  // 64 MiB of zeros that take no disk: some 4.7 million definitions by the
  // density of the part before them.
  ASSERT_EQ(ftruncate(descriptor, static_cast<off_t>(text.size() + (64 << 20))), 0);
  ASSERT_EQ(lseek(descriptor, 0, SEEK_SET), 0);
  std::FILE* stream = fdopen(descriptor, "r");
  ASSERT_NE(stream, nullptr);
  std::fflush(run_state.report_stream);
  std::size_t before = reports_size();
  run_state.current_file = "regs.def";
  passes_reader(1).read_stream(stream);
  std::fclose(stream);
  unlink(path);
  EXPECT_EQ(reports_since(before), "ERROR: regs.def, line 2001: line too long\n");
  EXPECT_EQ(table().totals().register_count, 31u + 2000u);
  EXPECT_LE(table().index_capacity(), 32768u);
}

// The names of lines to come are taken early; each line must still be
// checked under its own name, across many reads and line ends of both kinds.
TEST_F(DefinitionReaderTest, ChecksEachLineUnderItsOwnName) {
  std::string text, expected;
  for (int line = 1; line <= 20000; ++line) {
    std::string end = line % 3 ? "\n" : "\r\n";
    if (line % 7 == 0) {
      int defined = line - 5;  // a line that defines a register
      while (defined % 7 == 0 || defined % 11 == 0) --defined;
      text += "r_" + std::to_string(defined) + " BIT 80H" + end;
      expected += "ERROR: regs.def, line " + std::to_string(line) +
                  ": multiple defined register 'R_" + std::to_string(defined) +
                  "'\n";
    } else if (line % 11 == 0) {
      text += "; comment" + end;
    } else {
      text += "R_" + std::to_string(line) + "\tDATA 0" +
              (line % 2 ? "90H" : "A0H") + end;
    }
  }
  EXPECT_EQ(read(text), expected);
  EXPECT_EQ(read(text, 2), "");
}

TEST_F(DefinitionReaderTest, TakesTheLongestNameALineCanCarry) {
  std::string name(191, 'N');
  EXPECT_EQ(read(name + " DATA 80H\n"), "");
  EXPECT_EQ(user_registers(), name + " 2 80\n");
}

// A stream that hands out its text, then fails; when interrupting, the
// failure is the one a blocked read sees after an interrupt.
struct FailingSource {
  const char* text;
  bool interrupting;
};

ssize_t read_then_fail(void* cookie, char* buffer, std::size_t size) {
  auto* source = static_cast<FailingSource*>(cookie);
  std::size_t length = std::strlen(source->text);
  if (length == 0) {
    if (source->interrupting) on_user_abort(SIGINT);
    errno = source->interrupting ? EINTR : EIO;
    return -1;
  }
  if (length > size) length = size;
  std::memcpy(buffer, source->text, length);
  source->text += length;
  return static_cast<ssize_t>(length);
}

// Reports go to standard error, where a death test sees them.
class DefinitionReaderDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    clear_user_abort();
    run_state.report_stream = stderr;
    run_state.current_file = "regs.def";
  }
  void TearDown() override { reset_run_state(); }
};

void read_failing_stream(const char* text, bool interrupting) {
  static FailingSource source;
  source = {text, interrupting};
  std::FILE* stream = fopencookie(&source, "r", {read_then_fail, nullptr,
                                                 nullptr, nullptr});
  RegisterTable table;
  DefinitionReader(table, 1).read_stream(stream);
}

TEST_F(DefinitionReaderDeathTest, EndsTheRunWhenReadingFails) {
  // Lines read completely are processed; the partial line is not.
  EXPECT_EXIT(read_failing_stream("P1\nP2 DATA 90H\nP3 DA", false),
              ::testing::ExitedWithCode(1),
              "^ERROR: regs.def, line 1: missing directive\n"
              "FATAL: regs.def, line 3: read error\n$");
  EXPECT_EXIT(read_failing_stream("P1 DATA 90H\n", false),
              ::testing::ExitedWithCode(1),
              "^FATAL: regs.def, line 2: read error\n$");
  // A carriage return at the failure cannot be read as a line end yet.
  EXPECT_EXIT(read_failing_stream("P1 DATA 90H\r", false),
              ::testing::ExitedWithCode(1),
              "^FATAL: regs.def, line 1: read error\n$");
}

TEST_F(DefinitionReaderDeathTest, IgnoresAFailureAfterCtrlZ) {
  EXPECT_EXIT(
      {
        read_failing_stream("P1\n\x1A", false);
        std::exit(7);
      },
      ::testing::ExitedWithCode(7),
      "^ERROR: regs.def, line 1: missing directive\n$");
}

TEST_F(DefinitionReaderDeathTest, AbortsRatherThanReportAnInterruptedRead) {
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(STDERR_FILENO, STDOUT_FILENO);  // the abort text, where we see it
        read_failing_stream("P1 DATA 90H\n", true);
      },
      ::testing::ExitedWithCode(1), "^\n\tuser abort\n$");
}

TEST_F(DefinitionReaderDeathTest, ReportsADirectoryAsAReadError) {
  char directory[] = "/tmp/sfrtab-reader-XXXXXX";
  ASSERT_NE(mkdtemp(directory), nullptr);
  std::FILE* stream = std::fopen(directory, "r");
  ASSERT_NE(stream, nullptr);  // opening a directory succeeds, reading fails
  EXPECT_EXIT(
      {
        run_state.current_file = "d";
        RegisterTable table;
        DefinitionReader(table, 1).read_stream(stream);
      },
      ::testing::ExitedWithCode(1), "^FATAL: d, line 1: read error\n$");
  std::fclose(stream);
  rmdir(directory);
}

}  // namespace
