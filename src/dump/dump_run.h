// One run of sfrdump, from the command line to the exit status.
#ifndef SFRTAB_DUMP_DUMP_RUN_H
#define SFRTAB_DUMP_DUMP_RUN_H

#include <cstdio>

// Exit status when a file cannot be read or shown, or the output fails.
constexpr int FAILURE_STATUS = 1;

// Shows every file named on the command line on out, each checked
// completely before anything of it is written; a file that fails gets one
// line on err ("sfrdump: FILE: offset N: what is wrong") and the run goes on
// with the next.  A refused write on out is reported ("sfrdump: write
// error: ...") and ends the run.  Answers the exit status: 0, 1 when a file
// failed or out refused a write, 2 for a usage error.  --diff and --check
// answer 1 for what they found (different registers, a suspect register)
// and 2 for a file that failed or a refused write.  out is left open for
// close_dump_output.
struct DumpEnd {
  int status;
  // The status a refused write has in the run's mode, for a failure that
  // only the close of out finds.
  int output_failure_status = FAILURE_STATUS;
};
DumpEnd run_sfrdump(int argc, char** argv, std::FILE* out, std::FILE* err);

// Closes out and answers the final status: a failure to close that the run
// has not already reported is reported now and gives the status of a
// refused write in the run's mode.
int close_dump_output(std::FILE* out, std::FILE* err, DumpEnd end);

#endif
