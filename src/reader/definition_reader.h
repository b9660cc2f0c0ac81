// Reads one register definition file and enters its good lines into the
// register table.
#ifndef SFRTAB_READER_DEFINITION_READER_H
#define SFRTAB_READER_DEFINITION_READER_H

#include <cstdio>

// Reads stream to its end in the current pass, reporting every bad line with
// its location.  FATAL "read error" when reading fails.
void read_definition_stream(std::FILE* stream);

#endif
