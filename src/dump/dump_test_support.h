// What the tests of sfrdump's pictures and reports share: register data file
// contents made in memory, and the text a printer writes.
#ifndef SFRTAB_DUMP_DUMP_TEST_SUPPORT_H
#define SFRTAB_DUMP_DUMP_TEST_SUPPORT_H

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "regfile/regfile_reader.h"

// The registers as given, in that order.
RegfileContents file_of(std::vector<RegfileRegister> registers);

// The predefined registers as sfrtab writes them, then user.
RegfileContents with_predefined(std::vector<RegfileRegister> user);

// What print writes to a stream; the test fails when print answers false.
std::string output_of(const std::function<bool(std::FILE*)>& print);

#endif
