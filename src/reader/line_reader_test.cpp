#include "reader/line_reader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "report/diagnostics.h"

namespace {

// One piece written into the pipe, and the lines the reader must hand out
// once it is there, before anything more is written.
struct Piece {
  std::string bytes;
  std::vector<std::string> lines;  // "TOO LONG" for LineRead::TOO_LONG
};

std::string read_one(LineReader& reader) {
  char line[LINE_BUFFER_SIZE];
  switch (read_line(reader, line)) {
    case LineRead::LINE: return line;
    case LineRead::TOO_LONG: return "TOO LONG";
    case LineRead::END: return "END";
  }
  return "?";
}

class LineReaderOverPipe : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe(ends_), 0);
    input_ = fdopen(ends_[0], "r");
    ASSERT_NE(input_, nullptr);
    reader_ = new LineReader;
    reader_->stream = input_;
    reset_run_state();
    run_state.report_stream = open_memstream(&reports_, &reports_size_);
    // A reader that waits for more than the pipe holds would wait forever:
    // the write end stays open.  The alarm ends the test instead.
    alarm(20);
  }
  void TearDown() override {
    alarm(0);
    close(ends_[1]);
    std::fclose(input_);
    delete reader_;
    std::fclose(run_state.report_stream);
    reset_run_state();
    std::free(reports_);
  }

  // Writes each piece whole, then takes from the reader the lines it must
  // already hold.
  void feed(const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
      ASSERT_EQ(write(ends_[1], piece.bytes.data(), piece.bytes.size()),
                static_cast<ssize_t>(piece.bytes.size()));
      for (const std::string& expected : piece.lines)
        EXPECT_EQ(read_one(*reader_), expected) << "after " << piece.bytes;
    }
  }

  std::string reports() {
    std::fflush(run_state.report_stream);
    return std::string(reports_, reports_size_);
  }

 private:
  int ends_[2] = {-1, -1};
  std::FILE* input_ = nullptr;
  LineReader* reader_ = nullptr;  // 64 KiB: not on the stack
  char* reports_ = nullptr;
  std::size_t reports_size_ = 0;
};

TEST_F(LineReaderOverPipe, HandsOutEachLineOnceItHasArrived) {
  feed({
      {"P1 DATA 90H\nP2 DA", {"P1 DATA 90H\n"}},
      {"TA 91H", {}},
      {"\nP3 BIT 80H\r", {"P2 DATA 91H\n"}},
      // The line feed of a CR LF split between two reads is still the one
      // line end, and a lone CR before it stays in the line.
      {"\nP4\r", {"P3 BIT 80H\n"}},
      {"\rP5\r\n\n", {"P4\r\rP5\n", "\n"}},
      // The Ctrl-Z ends the file though the write end stays open.
      {"P6 DATA 0A0H\r\nP7\x1AP8 DATA 0B0H\n", {"P6 DATA 0A0H\n", "P7", "END"}},
  });
  EXPECT_EQ(reports(), "");
}

TEST_F(LineReaderOverPipe, SkipsALongLineWholeAcrossPieces) {
  std::string long_start(150, 'A');
  // The line before it brings the long line's start into the reader.
  feed({
      {"P0 DATA 80H\n" + long_start, {"P0 DATA 80H\n"}},
      {long_start + "A\r", {}},
      {"\nP1 DATA 90H\n", {"TOO LONG", "P1 DATA 90H\n"}},
      {"\x1A", {"END"}},
  });
  EXPECT_EQ(reports(), "ERROR: line too long\n");
}

}  // namespace
