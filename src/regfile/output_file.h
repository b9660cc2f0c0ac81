// The output stream of the register data file, replaced atomically.
//
// When the target is a regular file, or does not exist yet, the file is
// written under a temporary name in the same directory and renamed over the
// target only once it is complete and closed: a failed or interrupted run
// leaves the old file (or none) in place, never a truncated one.  A symbolic
// link is followed, so the file it points to is replaced and the link stays.
// A replaced file keeps its permission bits; a new one gets 0666 less the
// umask, as a plain create would.  Targets that are not regular files
// (devices, FIFOs) are written in place, and so is a target whose directory
// takes no temporary file.
#ifndef SFRTAB_REGFILE_OUTPUT_FILE_H
#define SFRTAB_REGFILE_OUTPUT_FILE_H

#include <cstdio>

// Opens the output for writing in binary mode.  FATAL "can't open '%s' for
// writing" on failure.  Until commit_output, an exit of the process removes
// the temporary file, and so does a SIGHUP, SIGQUIT, SIGTERM or SIGXFSZ,
// which then ends the process as it would have without the handler.
std::FILE* open_output(const char* name);

// Flushes and closes the output and, for an atomic replace, renames it over
// the target.  FATAL "write error" when the flush or the close fails.
void commit_output();

#endif
