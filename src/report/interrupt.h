// The interactive interrupt.  The handler only notes the signal; the run acts
// on the note at safe points (between reports, after a read or write), so an
// interrupt never lands in the middle of a stdio call.  The handler is
// installed without SA_RESTART, so a read, write or open blocked on a FIFO or
// a terminal returns early and the note is seen at once.
#ifndef SFRTAB_REPORT_INTERRUPT_H
#define SFRTAB_REPORT_INTERRUPT_H

// Catches SIGINT unless the run was started with it ignored, and ignores
// SIGPIPE: reports to a closed pipe fail quietly instead of killing the run.
void arm_interrupt_handling();

// The signal handler: notes the interrupt, nothing more.
extern "C" void on_user_abort(int signal_number);

bool user_abort_pending();

// When an interrupt has been noted: writes "\n\tuser abort\n" to standard
// output after everything already there and ends the run with status 1.
void abort_if_interrupted();

// Forgets a noted interrupt (for tests).
void clear_user_abort();

#endif
