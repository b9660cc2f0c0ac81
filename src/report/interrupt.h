// The signals of a run.  The interactive interrupt only notes its arrival;
// the run acts on the note at safe points (between reports, after a read or
// write), so an interrupt never lands in the middle of a stdio call.  Its
// handler is installed without SA_RESTART, so a read, write or open blocked
// on a FIFO or a terminal returns early and the note is seen at once.  The
// signals that end a process by default still end it, but first run the
// cleanup that the output registers, so that a killed run leaves no
// unfinished file behind.
#ifndef SFRTAB_REPORT_INTERRUPT_H
#define SFRTAB_REPORT_INTERRUPT_H

// Sets up every signal disposition of a run: catches SIGINT, and SIGHUP,
// SIGQUIT, SIGTERM and SIGXFSZ (which run the ending cleanup and then end the
// process as they would have without the handler), each unless the run was
// started with it ignored; ignores SIGPIPE, so that reports to a closed pipe
// fail quietly instead of killing the run.
void arm_interrupt_handling();

// What an ending signal runs before the process ends.  It runs inside a
// signal handler, so it may only make async-signal-safe calls.
using EndingCleanup = void (*)();

// Makes cleanup (or, with null, nothing) what the ending signals run.
void set_ending_cleanup(EndingCleanup cleanup);

// The interrupt's handler: notes the interrupt, nothing more.
extern "C" void on_user_abort(int signal_number);

// When an interrupt has been noted: writes "\n\tuser abort\n" to standard
// output after everything already there and ends the run with status 1.
void abort_if_interrupted();

// Forgets a noted interrupt (for tests).
void clear_user_abort();

#endif
