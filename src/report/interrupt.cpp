#include "interrupt.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t abort_requested = 0;

// The signals whose arrival ends the run.
constexpr int CAUGHT_SIGNALS[] = {SIGINT};

void catch_unless_ignored(int signal_number) {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction previous = {};
  if (sigaction(signal_number, &ignore, &previous) != 0) return;
  if (previous.sa_handler == SIG_IGN) return;
  struct sigaction catcher = {};
  catcher.sa_handler = on_user_abort;
  sigemptyset(&catcher.sa_mask);
  catcher.sa_flags = 0;  // no SA_RESTART: blocked calls must return
  sigaction(signal_number, &catcher, nullptr);
}

}  // namespace

extern "C" void on_user_abort(int) { abort_requested = 1; }

void arm_interrupt_handling() {
  for (int signal_number : CAUGHT_SIGNALS) catch_unless_ignored(signal_number);
  std::signal(SIGPIPE, SIG_IGN);
}

bool user_abort_pending() { return abort_requested != 0; }

void abort_if_interrupted() {
  if (!abort_requested) return;
  std::fputs("\n\tuser abort\n", stdout);
  // The status of an abort is 1 whatever was counted; exit flushes every
  // open stream, as a report's end does.
  std::exit(1);
}

void clear_user_abort() { abort_requested = 0; }
