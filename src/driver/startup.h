// The informational options "-V" and "-?", the version banner and the usage
// text.
#ifndef SFRTAB_DRIVER_STARTUP_H
#define SFRTAB_DRIVER_STARTUP_H

#include <cstdio>

using UsagePrinter = void (*)(std::FILE* stream);

constexpr const char* VERSION_OPTION = "-V";
constexpr const char* USAGE_OPTION = "-?";

// The banner is shown on every run unless this environment variable holds
// exactly the quiet value; "-V" shows it even then.
constexpr const char* BANNER_SWITCH_VARIABLE = "COPYRIGHT";
constexpr const char* BANNER_QUIET_VALUE = "NORVALE";

// Written one piece after the other; the blanks at the ends of the last three
// lines belong to the text.
inline constexpr const char* USAGE_TEXT[] = {
    "\nUsage: sfrtab [<infile>, ...] [-o <outfile>]\n",
    "       sfrtab -V\n",
    "       sfrtab -?\n",
    "\n",
    "Explanation of options:\n",
    "       -o <outfile> Specify name of output file\n",
    "       -V           Display version header only\n",
    "       -?           Print this tiny manual\n",
    "\n",
    "This program generates a binary file with register definitions\n",
    "described by the text input files (<infile>, ...). If no input\n",
    "file is supplied, the binary file only contains the registers \n",
    "which cannot be user defined. The output is generated in file \n",
    "reg.dat, when no output file is supplied with the -o option.  \n",
};

// Looks at every argument after the program's name, prints the banner on
// standard error (unless COPYRIGHT holds the quiet value and no "-V" was
// given) and, for "-?", the usage text on standard output through
// usage_printer.  Answers true when the run is to stop here.  The argument
// list is left unchanged.
bool handle_startup_options(int argc, char** argv, UsagePrinter usage_printer);

// The usage text of sfrtab.  Failed writes are not looked at.
void print_usage(std::FILE* stream);

#endif
