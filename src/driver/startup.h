// The informational options "-V" and "-?", the version banner and the usage
// text.
#ifndef SFRTAB_DRIVER_STARTUP_H
#define SFRTAB_DRIVER_STARTUP_H

#include <cstdio>

using UsagePrinter = void (*)(std::FILE* stream);

// Looks at every argument after the program's name, prints the banner on
// standard error (unless COPYRIGHT holds the quiet value and no "-V" was
// given) and, for "-?", the usage text.  Answers true when the run is to stop
// here.  The argument list is left unchanged.
bool handle_startup_options(int argc, char** argv, UsagePrinter usage_printer);

// The usage text of sfrtab.
void print_usage(std::FILE* stream);

#endif
