/*
 * Checks the text of reports, the error count and the exit status. The fixture points run_state at
 * a memory stream, so a test can compare everything reported so far as one string. Tests that end
 * the process run in a child and use standard error instead, the only stream a death test matches.
 */
#include "report/diagnostics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Captures the reports of one test in memory.
class DiagnosticsTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    // The stream brings buffer_ and size_ up to date only when it is flushed or closed, which is
    // why reports() flushes before it reads them.
    run_state.report_stream = open_memstream(&buffer_, &size_);
    ASSERT_NE(run_state.report_stream, nullptr);
  }
  void TearDown() override {
    // The buffer belongs to the caller but may be freed only after the stream is closed. The reset
    // then keeps run_state from pointing at the closed stream.
    std::fclose(run_state.report_stream);
    std::free(buffer_);
    reset_run_state();
  }
  std::string reports() {
    std::fflush(run_state.report_stream);
    return std::string(buffer_, size_);
  }

 private:
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
};

TEST_F(DiagnosticsTest, ReportsCarryTheLocationOnlyWhileAFileIsRead) {
  report_error("missing value");
  run_state.current_file = "regs.def";
  run_state.current_line = 3;
  report_error("invalid register name '%s'", "1P");
  report_warning("redefinition of register '%s' ignored", "PSW");
  // current_line is still 3 here; the file pointer alone decides whether a location is printed.
  run_state.current_file = nullptr;
  report_warning("after the file");
  EXPECT_EQ(reports(),
            "ERROR: missing value\n"
            "ERROR: regs.def, line 3: invalid register name '1P'\n"
            "WARNING: regs.def, line 3: redefinition of register 'PSW' ignored\n"
            "WARNING: after the file\n");
}

// Kept in 16 bits, 100000 would come out as 34464, or as a negative number if signed.
TEST_F(DiagnosticsTest, LineNumbersAbove32767PrintTrueValue) {
  run_state.current_file = "big.def";
  run_state.current_line = 100000;
  report_error("line too long");
  EXPECT_EQ(reports(), "ERROR: big.def, line 100000: line too long\n");
}

TEST_F(DiagnosticsTest, ErrorsAreCountedWarningsAreNot) {
  report_warning("w");
  EXPECT_EQ(run_state.error_count, 0u);
  report_error("e");
  report_error("e");
  EXPECT_EQ(run_state.error_count, 2u);
}

TEST_F(DiagnosticsTest, ErrorCountSaturatesInsteadOfWrapping) {
  // The first error brings the count to its maximum and the second must leave it there.
  run_state.error_count = UINT32_MAX - 1;
  report_error("e");
  report_error("e");
  EXPECT_EQ(run_state.error_count, UINT32_MAX);
  EXPECT_EQ(exit_status_for(0), 1);
}

TEST(ExitStatus, FollowsCodeAndErrorCount) {
  struct Case {
    int code;
    std::uint32_t errors;
    int status;
  } cases[] = {
      {0, 0, 0},        // nothing reported
      {0, 1, 1},        // one error
      {1, 0, 1},        // fatal or interrupt without any error
      {0, 65536, 1},    // a count that a 16-bit counter would wrap to 0
  };
  for (const Case& c : cases) {
    reset_run_state();
    run_state.error_count = c.errors;
    EXPECT_EQ(exit_status_for(c.code), c.status)
        << "code " << c.code << ", errors " << c.errors;
  }
  reset_run_state();
}

TEST(ExitStatusDeathTest, ExitWithStatusEndsTheProcess) {
  reset_run_state();
  EXPECT_EXIT(exit_with_status(0), testing::ExitedWithCode(0), "");
  EXPECT_EXIT(exit_with_status(1), testing::ExitedWithCode(1), "");
  // The child inherits this count, so code 0 still ends with status 1.
  run_state.error_count = 1;
  EXPECT_EXIT(exit_with_status(0), testing::ExitedWithCode(1), "");
  reset_run_state();
}

TEST(ReportFatalDeathTest, WritesTheReportAndEndsWithStatusOne) {
  reset_run_state();
  run_state.current_file = "regs.def";
  run_state.current_line = 7;
  EXPECT_EXIT(
      {
        run_state.report_stream = stderr;
        report_fatal("read error");
      },
      testing::ExitedWithCode(1), "^FATAL: regs.def, line 7: read error\n$");
  reset_run_state();
}

}  // namespace
