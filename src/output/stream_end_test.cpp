#include "output/stream_end.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// What report_write_error and close_output_stream write, caught in memory.
class StreamEndTest : public testing::Test {
 protected:
  void SetUp() override { err_ = open_memstream(&text_, &size_); }
  void TearDown() override { std::free(text_); }
  std::string messages() {
    std::fclose(err_);
    return std::string(text_, size_);
  }
  std::FILE* err_ = nullptr;

 private:
  char* text_ = nullptr;
  std::size_t size_ = 0;
};

TEST_F(StreamEndTest, WriteErrorSaysWhyWhenErrnoKnows) {
  errno = ENOSPC;
  report_write_error(err_, "sfrdump");
  errno = 0;
  report_write_error(err_, "sfrimport");
  EXPECT_EQ(messages(),
            "sfrdump: write error: No space left on device\n"
            "sfrimport: write error\n");
}

TEST_F(StreamEndTest, CloseReportsOnlyAFailureNotReportedBefore) {
  // A full device takes the buffered bytes and refuses them at the close.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::fputs("x", full);
  EXPECT_FALSE(close_output_stream(full, err_, "sfrdump"));
  // A refused write seen before (the error flag set) was reported then.
  std::FILE* refused = std::fopen("/dev/full", "w");
  ASSERT_NE(refused, nullptr);
  std::setvbuf(refused, nullptr, _IONBF, 0);
  std::fputs("x", refused);
  ASSERT_TRUE(std::ferror(refused));
  EXPECT_TRUE(close_output_stream(refused, err_, "sfrdump"));
  std::FILE* fine = std::fopen("/dev/null", "w");
  ASSERT_NE(fine, nullptr);
  std::fputs("x", fine);
  EXPECT_TRUE(close_output_stream(fine, err_, "sfrimport"));
  EXPECT_EQ(messages(), "sfrdump: write error: No space left on device\n");
}

}  // namespace
