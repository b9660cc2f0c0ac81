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
  Line line;
  switch (read_line(reader, line)) {
    case LineRead::LINE: return std::string(line.text, line.length);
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

// The reader over a memory stream, which has no descriptor: one read brings
// the whole text.
class LineReaderLookAhead : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    run_state.report_stream = open_memstream(&reports_, &reports_size_);
  }
  void TearDown() override {
    if (input_) std::fclose(input_);
    delete reader_;
    std::fclose(run_state.report_stream);
    reset_run_state();
    std::free(reports_);
  }

  LineReader& open(std::string text) {
    text_ = std::move(text);
    input_ = fmemopen(text_.data(), text_.size(), "r");
    EXPECT_NE(input_, nullptr);
    reader_ = new LineReader;
    reader_->stream = input_;
    return *reader_;
  }

  std::string reports() {
    std::fflush(run_state.report_stream);
    return std::string(reports_, reports_size_);
  }

 private:
  std::string text_;
  std::FILE* input_ = nullptr;
  LineReader* reader_ = nullptr;
  char* reports_ = nullptr;
  std::size_t reports_size_ = 0;
};

std::string text_of(const Line& line) {
  return std::string(line.text, line.length);
}

TEST_F(LineReaderLookAhead, FindsTheLinesThatReadLineHandsOutNext) {
  std::string long_line(201, 'L');
  LineReader& reader =
      open("P1\nP2 DATA 90H\r\nP3\r\r\n\nP4\n" + long_line + "\nP5\nP6");
  Line found[LOOK_AHEAD_LINES];
  EXPECT_EQ(look_ahead(reader, found, LOOK_AHEAD_LINES), 0u);  // nothing read
  Line line;
  ASSERT_EQ(read_line(reader, line), LineRead::LINE);
  EXPECT_EQ(text_of(line), "P1\n");
  EXPECT_EQ(line.ahead_slot, NOT_AHEAD);
  // Up to the long line, which read_line reports when it gets there.
  ASSERT_EQ(look_ahead(reader, found, LOOK_AHEAD_LINES), 4u);
  const char* expected[] = {"P2 DATA 90H\n", "P3\r\n", "\n", "P4\n"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(text_of(found[i]), expected[i]);
    ASSERT_EQ(read_line(reader, line), LineRead::LINE);
    EXPECT_EQ(line.text, found[i].text);
    EXPECT_EQ(line.length, found[i].length);
    EXPECT_EQ(line.ahead_slot, found[i].ahead_slot);
  }
  EXPECT_EQ(reports(), "");
  EXPECT_EQ(look_ahead(reader, found, LOOK_AHEAD_LINES), 0u);
  EXPECT_EQ(read_line(reader, line), LineRead::TOO_LONG);
  EXPECT_EQ(reports(), "ERROR: line too long\n");
  // A last line without its line feed is not complete until the end is.
  ASSERT_EQ(look_ahead(reader, found, LOOK_AHEAD_LINES), 1u);
  EXPECT_EQ(text_of(found[0]), "P5\n");
  ASSERT_EQ(read_line(reader, line), LineRead::LINE);
  ASSERT_EQ(read_line(reader, line), LineRead::LINE);
  EXPECT_EQ(text_of(line), "P6");
  EXPECT_EQ(line.text[line.length], '\0');
  EXPECT_EQ(read_line(reader, line), LineRead::END);
}

TEST_F(LineReaderLookAhead, KeepsEachPlaceUntilItsLineIsHandedOut) {
  std::string text;
  for (std::size_t i = 0; i < LOOK_AHEAD_LINES + 2; ++i)
    text += "R" + std::to_string(i) + "\n";
  LineReader& reader = open(text);
  Line line;
  ASSERT_EQ(read_line(reader, line), LineRead::LINE);
  Line found[LOOK_AHEAD_LINES];
  ASSERT_EQ(look_ahead(reader, found, 3), 3u);  // no more than asked for
  ASSERT_EQ(look_ahead(reader, found + 3, LOOK_AHEAD_LINES),
            LOOK_AHEAD_LINES - 3);
  EXPECT_EQ(look_ahead(reader, found, LOOK_AHEAD_LINES), 0u);  // all taken
  std::vector<bool> taken(LOOK_AHEAD_LINES);
  for (const Line& f : found) {
    ASSERT_LT(f.ahead_slot, LOOK_AHEAD_LINES);
    EXPECT_FALSE(taken[f.ahead_slot]);
    taken[f.ahead_slot] = true;
  }
  ASSERT_EQ(read_line(reader, line), LineRead::LINE);
  EXPECT_EQ(text_of(line), "R1\n");
  Line last;
  ASSERT_EQ(look_ahead(reader, &last, 1), 1u);
  EXPECT_EQ(text_of(last), "R" + std::to_string(LOOK_AHEAD_LINES + 1) + "\n");
  EXPECT_EQ(last.ahead_slot, line.ahead_slot);
  for (std::size_t i = 1; i < LOOK_AHEAD_LINES; ++i) {
    ASSERT_EQ(read_line(reader, line), LineRead::LINE);
    EXPECT_EQ(line.ahead_slot, found[i].ahead_slot);
  }
  ASSERT_EQ(read_line(reader, line), LineRead::LINE);
  EXPECT_EQ(line.text, last.text);
  EXPECT_EQ(read_line(reader, line), LineRead::END);
}
