#include "reader/definition_reader.h"
