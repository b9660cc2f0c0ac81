/*
 * Hands the command line to run_sfrtab, which ends the process itself.
 */
#include "run.h"

int main(int argc, char** argv) { run_sfrtab(argc, argv); }
