#include "dump_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "address_check.h"
#include "bit_map.h"
#include "check.h"
#include "deftext/definition_writer.h"
#include "diff.h"
#include "dump_options.h"
#include "header.h"
#include "header_names.h"
#include "input/whole_file.h"
#include "listing.h"
#include "output/output_file.h"
#include "output/stream_end.h"
#include "regfile/format.h"
#include "regfile/regfile_reader.h"
#include "report/interrupt.h"
#include "report/shown_text.h"
#include "rules/register_rules.h"

namespace {

// The bytes of a register data file, read no further than its header
// promises and one byte more, so that a file of any size (a 2 GiB file of
// zeros) costs what its header says; size is the whole file's.
struct LoadedFile {
  WholeFile bytes;
  std::uint64_t size = 0;
};

bool read_register_file(int fd, LoadedFile& file) {
  file.bytes = {};
  if (!read_file_up_to(fd, file.bytes, REGFILE_HEADER_SIZE)) return false;
  std::uint64_t promised = regfile_size_by_header(file.bytes.data());
  if (promised != 0 &&
      !read_file_up_to(fd, file.bytes, static_cast<std::size_t>(promised + 1)))
    return false;
  file.size = file.bytes.size;
  if (promised == 0 || file.size <= promised) return true;
  struct stat status;
  if (fstat(fd, &status) != 0) return false;
  file.size = S_ISREG(status.st_mode)
                  ? std::max<std::uint64_t>(status.st_size, file.size)
                  : REGFILE_SIZE_UNKNOWN;  // a pipe is not read to its end
  return true;
}

constexpr std::string_view STANDARD_INPUT_PATH = "-";

// Reads the file at path, or standard input for "-".  Answers false with
// errno set when it cannot be opened or read.
bool load_file(const char* path, LoadedFile& file) {
  if (path == STANDARD_INPUT_PATH) return read_register_file(STDIN_FILENO, file);
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool loaded = read_register_file(fd, file);
  int error = errno;
  close(fd);  // read only: nothing is lost when closing fails
  errno = error;
  return loaded;
}

// --diff and --check answer 1 for what they found, as cmp, diff and grep do,
// so trouble has a status of its own there.
constexpr int TROUBLE_STATUS = 2;

int trouble_status(DumpMode mode) {
  return mode == DumpMode::DIFF || mode == DumpMode::CHECK ? TROUBLE_STATUS
                                                           : FAILURE_STATUS;
}

struct DumpRun {
  const DumpOptions& options;
  std::FILE* out;
  std::FILE* err;
  bool shown_any = false;
  bool found = false;               // --check found a suspect register
  LoadedFile file;  // the file being shown
  RegfileContents contents;
};

enum class FileResult { SHOWN, FAILED, OUTPUT_FAILED };

// What a mode refuses beyond what makes a valid file.
bool check_for_mode(DumpMode mode, const RegfileContents& contents,
                    RegfileProblem& problem) {
  switch (mode) {
    case DumpMode::DEFINITIONS:
    case DumpMode::HEADER_SDCC:
    case DumpMode::HEADER_KEYWORD:
      // A header is read back into definitions, so it refuses what --def
      // refuses; that leaves no SFR or bit outside the SFR space either.
      return check_definable(contents, problem);
    case DumpMode::CHECK:
      return check_register_addresses(contents, problem);
    case DumpMode::ROWS:
    case DumpMode::MAP:
    case DumpMode::BITS:
    case DumpMode::DIFF:
      break;
  }
  return true;
}

// A definition file given where a register data file belongs: text that
// begins with a name, a comment or a blank.  The register data file begins
// with its magic, which is none of these.
bool looks_like_definitions(std::span<const unsigned char> bytes) {
  if (bytes.empty()) return false;
  unsigned char first = bytes[0];
  return first == ';' || first == ' ' || first == '\t' || first == '\n' ||
         first == '\r' || is_name_start_character(first) ||
         (first >= 'a' && first <= 'z');
}

// Answers what is wrong with the file, or an empty text when it can be shown.
std::string check_file(const char* path, DumpMode mode, LoadedFile& file,
                       RegfileContents& contents) {
  if (!load_file(path, file)) return std::strerror(errno);
  RegfileProblem problem;
  if (parse_register_file(file.bytes.data(), file.size, contents, problem) &&
      check_for_mode(mode, contents, problem))
    return "";
  std::string text =
      "offset " + std::to_string(problem.offset) + ": " + problem.what;
  if (problem.offset == 0 && looks_like_definitions(file.bytes.data()))
    text += "; a definition file? build it with sfrtab first";
  return text;
}

std::string guard_of(const DumpOptions& options, const char* path) {
  if (options.guard) return options.guard;
  return include_guard(path == STANDARD_INPUT_PATH ? "stdin" : path);
}

// What keeps the file from being written as a header, or an empty text.
std::string check_header(const DumpOptions& options, const char* path,
                         const RegfileContents& contents) {
  if (options.mode != DumpMode::HEADER_SDCC &&
      options.mode != DumpMode::HEADER_KEYWORD)
    return "";
  const std::string guard = guard_of(options, path);
  std::string problem;
  if (!is_usable_guard(guard))
    return "the include guard made from the file name, " + guard +
           ", is reserved for the C compiler; give another with --guard";
  check_header_names(contents, guard, problem);
  return problem;
}

// Several files each get a heading.  In a definition file it is a comment,
// which the one writer of definition lines keeps within the line limit,
// whatever bytes the path holds.  The lines of --check name their file
// themselves.
bool print_heading(DumpRun& run, const char* path) {
  if (run.options.files.size() < 2 || run.options.mode == DumpMode::CHECK)
    return true;
  if (run.shown_any && std::fputc('\n', run.out) == EOF) return false;
  if (run.options.mode != DumpMode::DEFINITIONS)
    return std::fprintf(run.out, "%s:\n", path) >= 0;
  std::string comment;
  append_comment(comment, path);
  return std::fwrite(comment.data(), 1, comment.size(), run.out) ==
         comment.size();
}

bool print_check(DumpRun& run, const char* path) {
  const SlipSwitches& switches = run.options.slips;
  const SlipReport report = find_slips(slip_input_of(run.contents), switches);
  if (!report.findings.empty()) run.found = true;
  return print_slips(path, report, switches, run.out);
}

bool print_listing(DumpRun& run, const char* path) {
  switch (run.options.mode) {
    case DumpMode::MAP:
      return print_sfr_map(run.contents, run.out);
    case DumpMode::DEFINITIONS:
      return print_definitions(run.contents, run.out);
    case DumpMode::BITS:
      return print_bit_map(run.contents, run.out);
    case DumpMode::HEADER_SDCC:
    case DumpMode::HEADER_KEYWORD:
      return print_c_header(run.contents,
                            path == STANDARD_INPUT_PATH ? "standard input"
                                                        : path,
                            guard_of(run.options, path),
                            run.options.mode == DumpMode::HEADER_SDCC
                                ? HeaderDialect::SDCC
                                : HeaderDialect::KEYWORD,
                            run.out);
    case DumpMode::CHECK:
      return print_check(run, path);
    case DumpMode::ROWS:
    case DumpMode::DIFF:
      break;
  }
  return print_register_rows(run.contents, run.out);
}

// The message of a file that cannot be shown.  What was shown of the files
// before goes first, also when both streams end up in one place.
bool report_file_problem(std::FILE* out, std::FILE* err, const char* path,
                         const std::string& problem) {
  if (std::fflush(out) != 0) return false;
  std::fprintf(err, "sfrdump: %s: %s\n", path, problem.c_str());
  return true;
}

// A header declares names reserved for the compiler that no compiler at
// hand predefines, with a warning each.
bool warn_reserved_names(DumpRun& run, const char* path) {
  if (run.options.mode != DumpMode::HEADER_SDCC &&
      run.options.mode != DumpMode::HEADER_KEYWORD)
    return true;
  const std::vector<std::string_view> names =
      reserved_header_names(run.contents);
  if (!names.empty() && std::fflush(run.out) != 0) return false;
  for (std::string_view name : names)
    std::fprintf(run.err,
                 "sfrdump: %s: %s: warning: a name reserved for the C "
                 "compiler; SDCC takes it, another compiler may not\n",
                 path, shown_text(name).c_str());
  return true;
}

FileResult dump_file(DumpRun& run, const char* path) {
  std::string problem =
      check_file(path, run.options.mode, run.file, run.contents);
  if (problem.empty()) problem = check_header(run.options, path, run.contents);
  if (!problem.empty())
    return report_file_problem(run.out, run.err, path, problem)
               ? FileResult::FAILED
               : FileResult::OUTPUT_FAILED;
  if (!warn_reserved_names(run, path)) return FileResult::OUTPUT_FAILED;
  bool written = print_heading(run, path) && print_listing(run, path);
  run.shown_any = true;
  return written ? FileResult::SHOWN : FileResult::OUTPUT_FAILED;
}

int report_output_failure(std::FILE* err, int status) {
  report_write_error(err, "sfrdump");
  return status;
}

int run_files(const DumpOptions& options, std::FILE* out, std::FILE* err) {
  DumpRun run{options, out, err, false, false, {}, {}};
  int status = 0;
  for (const char* path : options.files) {
    FileResult result = dump_file(run, path);
    if (result == FileResult::OUTPUT_FAILED)
      return report_output_failure(err, trouble_status(options.mode));
    if (result == FileResult::FAILED) status = trouble_status(options.mode);
  }
  return status == 0 && run.found ? 1 : status;
}

// Both files are read and checked before a line of the comparison is shown.
int run_diff(const DumpOptions& options, std::FILE* out, std::FILE* err) {
  LoadedFile files[2];
  RegfileContents contents[2];
  bool valid = true;
  for (int i = 0; i < 2; ++i) {
    std::string problem =
        check_file(options.files[i], DumpMode::DIFF, files[i], contents[i]);
    if (problem.empty()) continue;
    if (!report_file_problem(out, err, options.files[i], problem))
      return report_output_failure(err, TROUBLE_STATUS);
    valid = false;
  }
  if (!valid) return TROUBLE_STATUS;
  const std::vector<RegisterChange> changes =
      compare_registers(contents[0], contents[1]);
  bool written = true;
  if (!changes.empty())
    written = print_register_changes(changes, out);
  else if (!same_register_order(contents[0], contents[1]))
    written = std::fputs(SAME_REGISTERS_LINE, out) != EOF;
  if (!written) return report_output_failure(err, TROUBLE_STATUS);
  return changes.empty() ? 0 : 1;
}

int report_file_failure(std::FILE* err, const char* path, int status) {
  std::fprintf(err, "sfrdump: %s: %s\n", path, std::strerror(errno));
  return status;
}

int run_mode(const DumpOptions& options, std::FILE* out, std::FILE* err) {
  return options.mode == DumpMode::DIFF ? run_diff(options, out, err)
                                        : run_files(options, out, err);
}

// Writing over a file that is shown would destroy it.  Only a regular file
// counts: a device or a FIFO is written as it is.
bool is_an_input(const DumpOptions& options) {
  struct stat target, input;
  if (stat(options.output, &target) != 0 || !S_ISREG(target.st_mode))
    return false;
  for (const char* path : options.files)
    if (path != STANDARD_INPUT_PATH && stat(path, &input) == 0 &&
        input.st_dev == target.st_dev && input.st_ino == target.st_ino)
      return true;
  return false;
}

// Into the file of -o, which replaces the old one only when every file was
// shown: a run that fails leaves the old one as it was.
int run_into_file(const DumpOptions& options, std::FILE* err) {
  const int failure_status = trouble_status(options.mode);
  if (is_an_input(options)) {
    std::fprintf(err,
                 "sfrdump: output file '%s' is also an input file; nothing "
                 "written\n",
                 options.output);
    return failure_status;
  }
  arm_interrupt_handling();  // no temporary outlives an ending signal
  std::FILE* out = open_output(options.output);
  if (!out) return report_file_failure(err, options.output, failure_status);
  int status = run_mode(options, out, err);
  if (status != 0) {
    abandon_output();
    return status;
  }
  switch (commit_output()) {
    case CommitFailure::NONE:
      return 0;
    case CommitFailure::WRITE:
      return report_file_failure(err, options.output, failure_status);
    case CommitFailure::REPLACE:
      return report_file_failure(err, replaced_path(), failure_status);
  }
  return failure_status;
}

// The last of the output is flushed here, so that a failure to write it has
// the mode's status.
int run_dump(const DumpOptions& options, std::FILE* out, std::FILE* err) {
  if (options.output) return run_into_file(options, err);
  int status = run_mode(options, out, err);
  if (!std::ferror(out) && std::fflush(out) != 0)
    return report_output_failure(err, trouble_status(options.mode));
  return status;
}

}  // namespace

DumpEnd run_sfrdump(int argc, char** argv, std::FILE* out, std::FILE* err) {
  DumpOptions options;
  if (!parse_dump_options(argc, argv, options, err)) return {USAGE_STATUS};
  if (options.action == DumpOptions::DUMP) {
    int failure_status = trouble_status(options.mode);
    return {run_dump(options, out, err), failure_status};
  }
  bool written = options.action == DumpOptions::HELP ? print_dump_help(out)
                                                     : print_dump_version(out);
  return {written ? 0 : report_output_failure(err, FAILURE_STATUS)};
}

int close_dump_output(std::FILE* out, std::FILE* err, DumpEnd end) {
  return close_output_stream(out, err, "sfrdump") ? end.status
                                                   : end.output_failure_status;
}
