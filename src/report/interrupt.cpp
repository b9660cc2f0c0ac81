#include "interrupt.h"

#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

volatile std::sig_atomic_t abort_requested = 0;

// Read by a signal handler, so it must be a plain load there.
std::atomic<EndingCleanup> ending_cleanup{nullptr};
static_assert(std::atomic<EndingCleanup>::is_always_lock_free);

// Signals whose default action ends the process.
constexpr int ENDING_SIGNALS[] = {SIGHUP, SIGQUIT, SIGTERM, SIGXFSZ};

// The exit status of a process ended by a signal, as shells show it; used
// only when the signal itself cannot end the process.
int status_of_signal(int signal_number) { return 128 + signal_number; }

bool set_handler(int signal_number, void (*handler)(int)) {
  struct sigaction action = {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);  // cannot fail for a valid set
  action.sa_flags = 0;  // no SA_RESTART: blocked calls must return
  return sigaction(signal_number, &action, nullptr) == 0;
}

extern "C" void end_after_cleanup(int signal_number) {
  EndingCleanup cleanup = ending_cleanup.load();
  if (cleanup) cleanup();
  // The signal stays blocked until the handler returns, so the raise is
  // delivered then, with the default action.  Should either call fail, the
  // process must still end, and end with a failure.
  if (!set_handler(signal_number, SIG_DFL) || std::raise(signal_number) != 0)
    _exit(status_of_signal(signal_number));
}

// A run started with a signal ignored keeps ignoring it.  sigaction fails
// only for a signal number that cannot be caught, which none of these is;
// the signal would then keep the disposition the run started with.
void catch_unless_ignored(int signal_number, void (*handler)(int)) {
  struct sigaction previous = {};
  if (sigaction(signal_number, nullptr, &previous) != 0 ||
      previous.sa_handler == SIG_IGN)
    return;
  set_handler(signal_number, handler);  // failure: as said above
}

}  // namespace

extern "C" void on_user_abort(int) { abort_requested = 1; }

void arm_interrupt_handling() {
  catch_unless_ignored(SIGINT, on_user_abort);
  for (int signal_number : ENDING_SIGNALS)
    catch_unless_ignored(signal_number, end_after_cleanup);
  // Should this fail (it cannot for SIGPIPE), a write to a closed pipe ends
  // the run by the signal, as it would in any program that does not ask.
  set_handler(SIGPIPE, SIG_IGN);
}

void set_ending_cleanup(EndingCleanup cleanup) { ending_cleanup.store(cleanup); }

void abort_if_interrupted() {
  if (!abort_requested) return;
  std::fputs("\n\tuser abort\n", stdout);
  // The status of an abort is 1 whatever was counted; exit flushes every
  // open stream, as a report's end does.
  std::exit(1);
}

void clear_user_abort() { abort_requested = 0; }
