// One run of sfrimport, from the command line to the exit status.
#ifndef SFRTAB_IMPORT_IMPORT_RUN_H
#define SFRTAB_IMPORT_IMPORT_RUN_H

#include <cstdio>

// Exit status when an input cannot be read, the output cannot be written,
// no register was found, or --strict saw a warning.
constexpr int IMPORT_FAILURE_STATUS = 1;

// Includes nested deeper than this are not followed, as in the C
// preprocessor.
constexpr std::size_t MAX_INCLUDE_DEPTH = 200;

// Reads every input named on the command line, each file once, includes in
// place, then writes the definition file to out or to the file of -o.
// Warnings and errors go to err.  Answers the exit status.  out is left open
// for close_import_output.
int run_sfrimport(int argc, char** argv, std::FILE* out, std::FILE* err);

// Closes out, where the last of the output may still wait in the buffer, and
// answers the final status: a failure to close that the run has not already
// reported is reported now and makes it 1.
int close_import_output(std::FILE* out, std::FILE* err, int status);

#endif
