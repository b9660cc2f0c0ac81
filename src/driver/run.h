// One run of sfrtab, from the command line to the exit status.
#ifndef SFRTAB_DRIVER_RUN_H
#define SFRTAB_DRIVER_RUN_H

#include "reader/definition_reader.h"

constexpr const char* DEFAULT_OUTPUT_NAME = "reg.dat";

// The last "-o" of the command line: its position (0 when there is none) and
// the argument after it (null when "-o" is the last argument).
struct OutputOption {
  int index = 0;
  const char* name = nullptr;
};
OutputOption find_output_option(int argc, char** argv);

// Reads one definition file with the reader of the current pass.  FATAL
// "can't open '%s' for reading" when it cannot be opened.
void run_input_file(DefinitionReader& reader, const char* path);

// The whole run; ends the process with the run's status.
[[noreturn]] void run_sfrtab(int argc, char** argv);

#endif
