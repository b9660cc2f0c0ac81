#include <cstdio>
#include <new>

#include "import/import_run.h"

namespace {

// Warnings are many on a big header: written a buffer at a time, not a
// line at a time.
char error_buffer[1 << 16];

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stderr, error_buffer, _IOFBF, sizeof error_buffer);
  int status;
  try {
    status = run_sfrimport(argc, argv, stdout, stderr);
  } catch (const std::bad_alloc&) {
    std::fputs("sfrimport: out of memory\n", stderr);
    status = IMPORT_FAILURE_STATUS;
  }
  status = close_import_output(stdout, stderr, status);
  std::fflush(stderr);
  return status;
}
