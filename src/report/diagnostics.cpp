/*
 * Writes reports to the chosen stream, counts errors and derives the exit status from the count.
 * The three levels share write_report, which takes the location from the global run_state. A fatal
 * report then exits, while errors and warnings check for a noted interrupt, but only once their
 * line is complete and any error is counted.
 */
#include "diagnostics.h"

#include <cstdarg>
#include <cstdlib>

#include "interrupt.h"

RunState run_state;

void reset_run_state() { run_state = RunState{}; }

namespace {

std::FILE* report_stream() {
  return run_state.report_stream ? run_state.report_stream : stdout;
}

void write_report(const char* level, const char* format, std::va_list values) {
  std::FILE* out = report_stream();
  std::fputs(level, out);
  if (run_state.current_file)
    std::fprintf(out, "%s, line %ld: ", run_state.current_file,
                 static_cast<long>(run_state.current_line));
  std::vfprintf(out, format, values);
  std::fputc('\n', out);
}

void count_error() {
  // Wrapping to 0 would let a run full of errors exit with status 0.
  if (run_state.error_count != UINT32_MAX) ++run_state.error_count;
}

}  // namespace

void report_fatal(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  write_report("FATAL: ", format, values);
  va_end(values);
  count_error();
  exit_with_status(1);
}

void report_error(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  write_report("ERROR: ", format, values);
  va_end(values);
  count_error();
  abort_if_interrupted();
}

void report_warning(const char* format, ...) {
  std::va_list values;
  va_start(values, format);
  write_report("WARNING: ", format, values);
  va_end(values);
  abort_if_interrupted();
}

int exit_status_for(int code) {
  return (code != 0 || run_state.error_count != 0) ? 1 : 0;
}

void exit_with_status(int code) { std::exit(exit_status_for(code)); }
