// Diagnostics: the three report levels, the location they carry, the error
// count and the exit status that follows from it.
#ifndef SFRTAB_REPORT_DIAGNOSTICS_H
#define SFRTAB_REPORT_DIAGNOSTICS_H

#include <cstdint>
#include <cstdio>

// What the reports of one run share: the error count, which the diagnostics
// keep, and the location a report names, which the driver (the file) and
// the reader (the line) keep up to date.
struct RunState {
  std::uint32_t error_count = 0;   // saturates instead of wrapping
  const char* current_file = nullptr;  // set while a definition file is read
  std::int32_t current_line = 0;
  // Where reports go; null means standard output.  Tests and the fuzzer
  // point it at a memory stream.
  std::FILE* report_stream = nullptr;
};

extern RunState run_state;

// Back to the state at process start (for tests).
void reset_run_state();

// Each report is one line: level word, "file, line N: " while a file is
// being read, the message, a line feed.  Failed writes of a report are
// deliberately ignored: they change neither the count nor the status.
[[noreturn]] void report_fatal(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
void report_error(const char* format, ...)
    __attribute__((format(printf, 1, 2)));
void report_warning(const char* format, ...)
    __attribute__((format(printf, 1, 2)));

// Ends the process, flushing every open stream: status 1 when code is not 0
// or any error was counted, else 0.
[[noreturn]] void exit_with_status(int code);

// The status exit_with_status would give for code.
int exit_status_for(int code);

#endif
