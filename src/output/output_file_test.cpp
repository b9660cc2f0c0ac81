#include "output/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "report/diagnostics.h"
#include "report/interrupt.h"

namespace {

class OutputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    reset_run_state();
    char pattern[] = "/tmp/sfrtab-output-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string path(const char* name) const { return dir_ + "/" + name; }
  std::string listing(const std::string& folder = "") const {
    std::string command =
        "ls -A '" + dir_ + "/" + folder + "' > '" + dir_ + ".list'";
    if (std::system(command.c_str()) != 0) return "ls failed";
    std::ifstream in(dir_ + ".list");
    std::stringstream text;
    text << in.rdbuf();
    std::remove((dir_ + ".list").c_str());
    return text.str();
  }
  static std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

 private:
  std::string dir_;
};

TEST_F(OutputFileTest, WritesUnderATemporaryNameUntilCommitted) {
  std::FILE* out = open_output(path("reg.dat").c_str());
  std::fputs("new", out);
  EXPECT_EQ(listing().substr(0, 9), ".reg.dat.");  // the target is not there yet
  EXPECT_EQ(commit_output(), CommitFailure::NONE);
  EXPECT_EQ(listing(), "reg.dat\n");
  EXPECT_EQ(contents(path("reg.dat")), "new");
  EXPECT_EQ(replaced_path(), path("reg.dat"));
}

// A name too long to take the temporary's dot and suffix still gets one,
// cut to fit: the link to the old file keeps the old content.
TEST_F(OutputFileTest, LongestNameIsStillReplaced) {
  std::string name = path(std::string(255, 'n').c_str());
  { std::ofstream(name) << "old"; }
  ASSERT_EQ(link(name.c_str(), path("old").c_str()), 0);
  std::FILE* out = open_output(name.c_str());
  ASSERT_NE(out, nullptr);
  std::fputs("new", out);
  EXPECT_EQ(commit_output(), CommitFailure::NONE);
  EXPECT_EQ(contents(name), "new");
  EXPECT_EQ(contents(path("old")), "old");
}

// Each failure comes back with its errno.
TEST_F(OutputFileTest, FailuresAreAnsweredWithErrno) {
  errno = 0;
  EXPECT_EQ(open_output(path("missing/reg.dat").c_str()), nullptr);
  EXPECT_EQ(errno, ENOENT);
  errno = 0;
  EXPECT_EQ(open_output(""), nullptr);
  EXPECT_EQ(errno, ENOENT);

  std::FILE* full = open_output("/dev/full");  // a device: written in place
  ASSERT_NE(full, nullptr);
  EXPECT_STREQ(replaced_path(), "");
  std::fputs("lost", full);
  errno = 0;
  EXPECT_EQ(commit_output(), CommitFailure::WRITE);
  EXPECT_EQ(errno, ENOSPC);

  // The target turns into a folder while the temporary is written.
  ASSERT_NE(open_output(path("reg.dat").c_str()), nullptr);
  ASSERT_EQ(mkdir(path("reg.dat").c_str(), 0777), 0);
  { std::ofstream(path("reg.dat/inside")) << "x"; }
  errno = 0;
  EXPECT_EQ(commit_output(), CommitFailure::REPLACE);
  EXPECT_TRUE(errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST) << errno;
  EXPECT_EQ(replaced_path(), path("reg.dat"));

  // The next output does not take the temporary that failed for its own.
  std::FILE* other = open_output("/dev/null");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(commit_output(), CommitFailure::NONE);
  EXPECT_EQ(listing(), "reg.dat\n");
}

// A write that failed before the commit leaves the old file, even when the
// flush after it succeeds: its bytes may be gone.  A read on the write-only
// stream sets its error indicator as a failed write would.
TEST_F(OutputFileTest, AnEarlierFailedWriteIsNeverCommitted) {
  { std::ofstream(path("reg.dat")) << "old"; }
  std::FILE* out = open_output(path("reg.dat").c_str());
  ASSERT_NE(out, nullptr);
  std::fputs("partial", out);
  EXPECT_EQ(std::fgetc(out), EOF);
  ASSERT_TRUE(std::ferror(out));
  EXPECT_EQ(commit_output(), CommitFailure::WRITE);
  EXPECT_NE(errno, 0);
  EXPECT_EQ(listing(), "reg.dat\n");  // the temporary is gone already
  EXPECT_EQ(contents(path("reg.dat")), "old");
}

TEST_F(OutputFileTest, AbandonedOutputLeavesTheTargetAndKeepsErrno) {
  { std::ofstream(path("reg.dat")) << "old"; }
  std::FILE* out = open_output(path("reg.dat").c_str());
  ASSERT_NE(out, nullptr);
  std::fputs("partial", out);
  errno = ENOSPC;
  abandon_output();
  EXPECT_EQ(errno, ENOSPC);
  EXPECT_EQ(listing(), "reg.dat\n");
  EXPECT_EQ(contents(path("reg.dat")), "old");
}

// A run killed while it writes leaves the old file and no temporary, and
// still dies of the signal that killed it.
TEST_F(OutputFileTest, EndingSignalsRemoveTheTemporary) {
  for (int signal_number : {SIGHUP, SIGTERM, SIGXFSZ}) {
    { std::ofstream(path("reg.dat")) << "old"; }
    EXPECT_EXIT(
        {
          arm_interrupt_handling();
          std::FILE* out = open_output(path("reg.dat").c_str());
          std::fputs("partial", out);
          std::fflush(out);
          std::raise(signal_number);
        },
        testing::KilledBySignal(signal_number), "")
        << "signal " << signal_number;
    EXPECT_EQ(listing(), "reg.dat\n") << "signal " << signal_number;
    EXPECT_EQ(contents(path("reg.dat")), "old");
  }
}

// The temporary is removed in the folder it was made in, wherever that
// folder has been moved to since: by a failed write, and by a signal.
TEST_F(OutputFileTest, TemporaryGoesWithItsRenamedFolder) {
  ASSERT_EQ(mkdir(path("a").c_str(), 0777), 0);
  ASSERT_NE(open_output(path("a/reg.dat").c_str()), nullptr);
  ASSERT_EQ(std::rename(path("a").c_str(), path("b").c_str()), 0);
  abandon_output();
  EXPECT_EQ(listing("b"), "");

  EXPECT_EXIT(
      {
        arm_interrupt_handling();
        open_output(path("b/reg.dat").c_str());
        std::rename(path("b").c_str(), path("c").c_str());
        std::raise(SIGTERM);
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(listing("c"), "");

  // And a commit still lands beside the temporary, in the moved folder.
  std::FILE* out = open_output(path("c/reg.dat").c_str());
  ASSERT_NE(out, nullptr);
  std::fputs("new", out);
  ASSERT_EQ(std::rename(path("c").c_str(), path("d").c_str()), 0);
  EXPECT_EQ(commit_output(), CommitFailure::NONE);
  EXPECT_EQ(listing("d"), "reg.dat\n");
  EXPECT_EQ(contents(path("d/reg.dat")), "new");
}

TEST_F(OutputFileTest, FatalReportRemovesTheTemporary) {
  { std::ofstream(path("reg.dat")) << "old"; }
  EXPECT_EXIT(
      {
        run_state.report_stream = stderr;
        open_output(path("reg.dat").c_str());
        report_fatal("write error");
      },
      testing::ExitedWithCode(1), "^FATAL: write error\n$");
  EXPECT_EQ(listing(), "reg.dat\n");
  EXPECT_EQ(contents(path("reg.dat")), "old");
}

}  // namespace
