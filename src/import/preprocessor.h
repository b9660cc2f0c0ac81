// Running the system's C preprocessor over a C input, so that conditionals
// and macros are what the compiler would make of them.  The program is
// started with an argument vector, never through a shell: no file name, -D
// value or CPP word can change the command.
#ifndef SFRTAB_IMPORT_PREPROCESSOR_H
#define SFRTAB_IMPORT_PREPROCESSOR_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "input/whole_file.h"

// The most of the preprocessor's output that is read: some thirty times a
// header of a million declarations, and a bound on a program that never
// stops writing.
constexpr std::size_t MAX_PREPROCESSED_SIZE = std::size_t{1} << 30;

// The program when CPP is unset or blank.
constexpr const char DEFAULT_PREPROCESSOR[] = "cpp";

// The macros the compiler predefines for its 8051 port, which the
// portable headers test to choose their declarations.
constexpr const char* const COMPILER_MACROS[] = {
    "-D__SDCC", "-D__SDCC_mcs51", "-DSDCC", "-DSDCC_mcs51"};

// The words of CPP: split at blanks and tabs, nothing quoted or expanded,
// so that "gcc -E" works and no text of it is run by a shell.  The
// default program when cpp is null or holds only blanks.
std::vector<std::string> preprocessor_program(const char* cpp);

struct PreprocessorInput {
  std::string path;  // "-" for standard input, which the program inherits
  std::vector<std::string> macro_options;   // -DNAME[=VALUE], -UNAME, in order
  std::vector<std::string> include_folders;  // after the input's own folder
};

// The argument vector for input: the program's words, the compiler's
// macros, the macro options, -I for the input's own folder and each
// include folder, the path.  Line markers stay in the output.
std::vector<std::string> preprocessor_arguments(
    const std::vector<std::string>& program, const PreprocessorInput& input);

// Runs arguments[0] (looked for in PATH) with arguments, its standard
// output read whole through a pipe into output; its standard error is this
// process's.  Answers false with failure set to why when it cannot be run,
// its output cannot be read or it does not end with status 0: "cannot run
// the C preprocessor 'cpp': REASON", "the C preprocessor 'cpp' ended with
// status 1", "... was killed by signal 9", "the output of the C
// preprocessor 'cpp' is larger than 1024 MiB".
bool run_preprocessor(const std::vector<std::string>& arguments,
                      WholeFile& output, std::string& failure);

#endif
