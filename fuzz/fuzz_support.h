// What the fuzz targets share: a fresh run for every input, reports caught
// in memory, definition text fed to the reader as the driver feeds a file,
// and a check that turns a broken property into a crash the fuzzer keeps.
#ifndef SFRTAB_FUZZ_FUZZ_SUPPORT_H
#define SFRTAB_FUZZ_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "table/register_table.h"

using Bytes = std::span<const std::uint8_t>;

// The name the reports give the fuzzed definition text.
constexpr const char* FUZZ_FILE_NAME = "fuzz.def";

// Writes what to standard error and aborts when ok is false, so that the
// fuzzer keeps the input and a replay fails.
void fuzz_check(bool ok, const char* what);

// Back to the state of a process that has read nothing: run state, a new
// register table (the last one's memory given back), interrupt note.
// Reports go to memory until collect_reports.
void begin_fuzz_run();

// The register table of the current fuzz run.
RegisterTable& fuzz_table();

// Everything reported since begin_fuzz_run or the last collect_reports.
std::string collect_reports();

// Reads text as the definition file FUZZ_FILE_NAME in pass, the way the
// driver reads a file: location set, the pass's reader called, location
// cleared.
void read_definition_text(Bytes text, int pass);

// A path for name in a scratch folder of this process, which is removed at
// exit.
std::string scratch_path(const char* name);

// The whole file at path; aborts when it cannot be read.
std::vector<std::uint8_t> load_file_bytes(const std::string& path);

// Bytes as text, for comparisons and for feeding the reader.
std::string text_of(Bytes bytes);
Bytes bytes_of(const std::string& text);

#endif
