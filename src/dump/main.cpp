/*
 * Turns a failed allocation into a message and a failure status; both paths end in
 * close_dump_output.
 */
#include <cstdio>
#include <new>

#include "dump/dump_run.h"

int main(int argc, char** argv) {
  DumpEnd end{FAILURE_STATUS};
  try {
    end = run_sfrdump(argc, argv, stdout, stderr);
  } catch (const std::bad_alloc&) {
    std::fputs("sfrdump: out of memory\n", stderr);
  }
  return close_dump_output(stdout, stderr, end);
}
