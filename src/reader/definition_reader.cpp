#include "definition_reader.h"

void read_definition_stream(std::FILE*) {}
