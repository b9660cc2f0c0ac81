#include "fuzz_support.h"

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "report/diagnostics.h"
#include "report/interrupt.h"
#include "reader/definition_reader.h"
#include "table/register_table.h"

namespace {

char* report_text = nullptr;
std::size_t report_size = 0;

void close_report_stream() {
  if (run_state.report_stream) std::fclose(run_state.report_stream);
  run_state.report_stream = nullptr;
  std::free(report_text);
  report_text = nullptr;
  report_size = 0;
}

void open_report_stream() {
  run_state.report_stream = open_memstream(&report_text, &report_size);
  fuzz_check(run_state.report_stream != nullptr, "open_memstream failed");
}

// The scratch folder, made on first use; static storage so that the exit
// handler needs nothing that may already be destroyed.
char scratch_dir[PATH_MAX];

// At exit: a file or folder that cannot be removed stays behind in the
// temporary folder, which is all a failure here costs.
void remove_scratch_dir() {
  DIR* dir = opendir(scratch_dir);
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name != "." && name != "..")
      unlink((std::string(scratch_dir) + "/" + name).c_str());
  }
  closedir(dir);
  rmdir(scratch_dir);
}

void make_scratch_dir() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") +
                        "/sfrtab-fuzz.XXXXXX";
  fuzz_check(pattern.size() < sizeof scratch_dir, "TMPDIR too long");
  std::memcpy(scratch_dir, pattern.c_str(), pattern.size() + 1);
  fuzz_check(mkdtemp(scratch_dir) != nullptr, "mkdtemp failed");
  std::atexit(remove_scratch_dir);
}

// The table and the readers of the current run; a reader in pass 2 keeps
// its place in the order of definition from file to file.
struct FuzzRun {
  std::unique_ptr<RegisterTable> table;
  std::unique_ptr<DefinitionReader> passes[2];
};
FuzzRun fuzz_run;

}  // namespace

void fuzz_check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz: property broken: %s\n", what);
  std::abort();
}

void begin_fuzz_run() {
  close_report_stream();
  reset_run_state();
  fuzz_run.passes[0].reset();
  fuzz_run.passes[1].reset();
  fuzz_run.table = std::make_unique<RegisterTable>();
  for (int pass = 1; pass <= 2; ++pass)
    fuzz_run.passes[pass - 1] =
        std::make_unique<DefinitionReader>(*fuzz_run.table, pass);
  clear_user_abort();
  open_report_stream();
}

RegisterTable& fuzz_table() { return *fuzz_run.table; }

std::string collect_reports() {
  fuzz_check(std::fflush(run_state.report_stream) == 0, "report flush failed");
  std::string reports(report_text, report_size);
  close_report_stream();
  open_report_stream();
  return reports;
}

void read_definition_text(Bytes text, int pass) {
  // fmemopen wants a writable buffer, and at least one byte of it.
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back('\0');
  std::FILE* stream = fmemopen(copy.data(), text.size(), "r");
  fuzz_check(stream != nullptr, "fmemopen failed");
  run_state.current_file = FUZZ_FILE_NAME;
  run_state.current_line = 0;
  fuzz_run.passes[pass - 1]->read_stream(stream);
  run_state.current_file = nullptr;
  std::fclose(stream);
}

std::string scratch_path(const char* name) {
  if (!scratch_dir[0]) make_scratch_dir();
  return std::string(scratch_dir) + "/" + name;
}

std::vector<std::uint8_t> load_file_bytes(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  fuzz_check(file != nullptr, "cannot open a file to read");
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  fuzz_check(!std::ferror(file), "cannot read a file");
  std::fclose(file);
  return bytes;
}

std::string text_of(Bytes bytes) {
  return std::string(bytes.begin(), bytes.end());
}

Bytes bytes_of(const std::string& text) {
  return Bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
               text.size());
}
