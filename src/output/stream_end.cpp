/*
 * Closes an output stream and words a failed close from errno.
 */
#include "stream_end.h"

#include <cerrno>
#include <cstring>

void report_write_error(std::FILE* err, const char* program) {
  int error = errno;
  std::fprintf(err, "%s: write error%s%s\n", program, error ? ": " : "",
               error ? std::strerror(error) : "");
}

bool close_output_stream(std::FILE* out, std::FILE* err, const char* program) {
  // Read now, because out is invalid after fclose.
  bool reported = std::ferror(out);  // every refused write has been reported
  // fclose stands first so it runs even when reported is set.
  if (std::fclose(out) == 0 || reported) return true;
  report_write_error(err, program);
  return false;
}
