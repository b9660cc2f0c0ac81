#include "startup.h"

bool handle_startup_options(int, char**, UsagePrinter) { return false; }

void print_usage(std::FILE*) {}
