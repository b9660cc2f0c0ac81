/*
 * Raises real signals in child processes and checks how each child ends and what it wrote to
 * standard error. Every child arms the handlers itself, so the dispositions of the test process
 * stay as they were.
 */
#include "report/interrupt.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

namespace {

// Runs inside a signal handler, hence write and _exit instead of stdio and exit. Status 3 makes a
// failed write show as an exit, not as death by the signal.
void say_cleaned() {
  constexpr char TEXT[] = "cleaned up\n";
  if (write(STDERR_FILENO, TEXT, sizeof TEXT - 1) < 0) _exit(3);
}

// Each case runs in a child of its own, whose dispositions it may change.
TEST(InterruptDeathTest, EndingSignalsRunTheCleanupAndStillEndTheProcess) {
  // The exit(0) after each raise is reached only if the signal failed to end the child, and the
  // test then fails.
  for (int signal_number : {SIGHUP, SIGTERM, SIGXFSZ}) {
    EXPECT_EXIT(
        {
          arm_interrupt_handling();
          set_ending_cleanup(say_cleaned);
          std::raise(signal_number);
          std::exit(0);
        },
        testing::KilledBySignal(signal_number), "^cleaned up\n$")
        << "signal " << signal_number;
    // Without a cleanup the signal ends the process all the same.
    EXPECT_EXIT(
        {
          arm_interrupt_handling();
          std::raise(signal_number);
          std::exit(0);
        },
        testing::KilledBySignal(signal_number), "^$")
        << "signal " << signal_number;
  }
}

// The signal is ignored before arming, as a parent process would leave it. Empty output shows that
// neither the cleanup ran nor an interrupt was noted.
TEST(InterruptDeathTest, SignalsIgnoredAtTheStartStayIgnored) {
  for (int signal_number : {SIGINT, SIGTERM}) {
    EXPECT_EXIT(
        {
          if (std::signal(signal_number, SIG_IGN) == SIG_ERR) std::exit(2);
          arm_interrupt_handling();
          set_ending_cleanup(say_cleaned);
          std::raise(signal_number);
          abort_if_interrupted();
          std::exit(0);
        },
        testing::ExitedWithCode(0), "^$")
        << "signal " << signal_number;
  }
}

// The abort message goes to standard output, so that is redirected to standard error, where the
// death test can match it. Flushing first keeps earlier buffered output out of the match.
TEST(InterruptDeathTest, InterruptIsNotedAndActedOnAtTheNextCheck) {
  EXPECT_EXIT(
      {
        arm_interrupt_handling();
        std::raise(SIGINT);
        std::raise(SIGPIPE);  // ignored
        std::fputs("still running\n", stderr);
        std::fflush(stdout);
        if (dup2(STDERR_FILENO, STDOUT_FILENO) < 0) std::exit(2);
        abort_if_interrupted();
        std::exit(0);
      },
      testing::ExitedWithCode(1), "^still running\n\n\tuser abort\n$");
}

}  // namespace
