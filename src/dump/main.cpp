#include <cstdio>
#include <new>

#include "dump/dump_run.h"

int main(int argc, char** argv) {
  int status;
  try {
    status = run_sfrdump(argc, argv, stdout, stderr);
  } catch (const std::bad_alloc&) {
    std::fputs("sfrdump: out of memory\n", stderr);
    status = FAILURE_STATUS;
  }
  return close_dump_output(stdout, stderr, status);
}
