// A program's output file, replaced atomically.
//
// When the target is a regular file, or does not exist yet, the file is
// written under a temporary name in the same directory and renamed over the
// target only once it is complete and closed: a failed or interrupted run
// leaves the old file (or none) in place, never a truncated one.  A symbolic
// link is followed, so the file it points to is replaced and the link stays.
// The directory is reached by the name as given (and by each link's own
// text), never through an absolute path, so a path longer than PATH_MAX
// from the root changes nothing, and a directory renamed during the run
// still gets its temporary removed.
//
// A replaced file keeps its owner, group and permission bits (set-id bits
// included, since the owner is the same); a new one gets 0666 less the
// umask, as a plain create would.  A replaced file is a new file: another
// hard link to the old one keeps the old content.
//
// Written in place, as a plain open would write them, are: targets that are
// not regular files (devices, FIFOs), a link to no file, a target whose
// directory takes no temporary file, and a target whose owner or group the
// process cannot give to a new file (among them a file of another owner in
// a sticky directory such as /tmp, which could not be renamed over).  A
// target that a plain open for writing would refuse (a read-only file, also
// to its owner) is refused with that open's errno.
//
// Nothing here reports: each failure is answered, with errno set, and the
// program words it.  An interrupt that makes a blocked open, flush or close
// fail is the interrupt's, though, not the file's: abort_if_interrupted ends
// the run before such a failure would be answered.
#ifndef SFRTAB_OUTPUT_OUTPUT_FILE_H
#define SFRTAB_OUTPUT_OUTPUT_FILE_H

#include <cstdio>

// Opens the output for writing in binary mode; answers null with errno set
// when it cannot be opened.  Until commit_output, an exit of the process
// removes the temporary file, and so do the ending signals once
// arm_interrupt_handling has set them up.
std::FILE* open_output(const char* name);

enum class CommitFailure {
  NONE,
  WRITE,    // the flush or the close failed
  REPLACE,  // the rename over replaced_path() failed
};

// Flushes and closes the output and, for an atomic replace, renames it over
// the target.  The stream is closed in every case.  Only an output whose
// every write, flush and close succeeded is renamed: a write that failed
// earlier (the stream's error indicator) is a WRITE failure even when the
// flush after it succeeds, since the bytes it held may be gone.  On a WRITE
// failure the temporary is removed at once and the target left as it was;
// errno tells why (EIO when the stream kept no better reason).
CommitFailure commit_output();

// Closes the output without committing it, for a writer that failed on its
// own: the temporary is removed and the target left as it was.  errno is
// kept, so the caller can still word the failure that made it give up.
void abandon_output();

// The file the temporary replaces, with links followed (a link's relative
// text is joined to the folder of the link, not resolved further); empty
// when the output is written in place.
const char* replaced_path();

#endif
