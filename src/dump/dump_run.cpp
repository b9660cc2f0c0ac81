#include "dump_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "bit_map.h"
#include "deftext/definition_writer.h"
#include "dump_options.h"
#include "listing.h"
#include "regfile/regfile_reader.h"

namespace {

// For a file that is not a regular one, whose size is not known beforehand.
constexpr std::size_t FIRST_READ_SIZE = 65536;

bool read_whole(int fd, std::vector<std::uint8_t>& bytes) {
  struct stat status;
  if (fstat(fd, &status) != 0) return false;
  // One byte more than the size: a regular file is read in one call, and the
  // next call sees its end.
  bytes.resize(S_ISREG(status.st_mode)
                   ? static_cast<std::size_t>(status.st_size) + 1
                   : FIRST_READ_SIZE);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(2 * bytes.size());
    ssize_t got = read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got == 0) break;
    if (got > 0)
      filled += static_cast<std::size_t>(got);
    else if (errno != EINTR)
      return false;
  }
  bytes.resize(filled);
  return true;
}

// Reads the whole file at path into bytes.  Answers false with errno set
// when it cannot be opened or read.
bool load_file(const char* path, std::vector<std::uint8_t>& bytes) {
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool loaded = read_whole(fd, bytes);
  int error = errno;
  close(fd);  // read only: nothing is lost when closing fails
  errno = error;
  return loaded;
}

struct DumpRun {
  const DumpOptions& options;
  std::FILE* out;
  std::FILE* err;
  bool shown_any = false;
  std::vector<std::uint8_t> bytes;  // reused from file to file
  RegfileContents contents;
};

enum class FileResult { SHOWN, FAILED, OUTPUT_FAILED };

// Answers what is wrong with the file, or an empty text when it can be shown.
std::string check_file(DumpRun& run, const char* path) {
  if (!load_file(path, run.bytes)) return std::strerror(errno);
  RegfileProblem problem;
  if (parse_register_file(run.bytes, run.contents, problem) &&
      (run.options.mode != DumpMode::DEFINITIONS ||
       check_definable(run.contents, problem)))
    return "";
  return "offset " + std::to_string(problem.offset) + ": " + problem.what;
}

// Several files each get a heading.  In a definition file it is a comment,
// which the one writer of definition lines keeps within the line limit,
// whatever bytes the path holds.
bool print_heading(DumpRun& run, const char* path) {
  if (run.options.files.size() < 2) return true;
  if (run.shown_any && std::fputc('\n', run.out) == EOF) return false;
  if (run.options.mode != DumpMode::DEFINITIONS)
    return std::fprintf(run.out, "%s:\n", path) >= 0;
  std::string comment;
  append_comment(comment, path);
  return std::fwrite(comment.data(), 1, comment.size(), run.out) ==
         comment.size();
}

bool print_listing(const DumpRun& run) {
  switch (run.options.mode) {
    case DumpMode::MAP:
      return print_sfr_map(run.contents, run.out);
    case DumpMode::DEFINITIONS:
      return print_definitions(run.contents, run.out);
    case DumpMode::BITS:
      return print_bit_map(run.contents, run.out);
    case DumpMode::ROWS:
      break;
  }
  return print_register_rows(run.contents, run.out);
}

FileResult dump_file(DumpRun& run, const char* path) {
  std::string problem = check_file(run, path);
  if (!problem.empty()) {
    // What was shown of the files before goes first, also when both
    // streams end up in one place.
    if (std::fflush(run.out) != 0) return FileResult::OUTPUT_FAILED;
    std::fprintf(run.err, "sfrdump: %s: %s\n", path, problem.c_str());
    return FileResult::FAILED;
  }
  bool written = print_heading(run, path) && print_listing(run);
  run.shown_any = true;
  return written ? FileResult::SHOWN : FileResult::OUTPUT_FAILED;
}

int report_output_failure(std::FILE* err) {
  int error = errno;
  std::fprintf(err, "sfrdump: write error%s%s\n", error ? ": " : "",
               error ? std::strerror(error) : "");
  return FAILURE_STATUS;
}

int run_actions(const DumpOptions& options, std::FILE* out, std::FILE* err) {
  DumpRun run{options, out, err, false, {}, {}};
  int status = 0;
  for (const char* path : options.files) {
    FileResult result = dump_file(run, path);
    if (result == FileResult::OUTPUT_FAILED) return report_output_failure(err);
    if (result == FileResult::FAILED) status = FAILURE_STATUS;
  }
  return status;
}

}  // namespace

int run_sfrdump(int argc, char** argv, std::FILE* out, std::FILE* err) {
  DumpOptions options;
  if (!parse_dump_options(argc, argv, options, err)) return USAGE_STATUS;
  if (options.action == DumpOptions::DUMP)
    return run_actions(options, out, err);
  bool written = options.action == DumpOptions::HELP ? print_dump_help(out)
                                                     : print_dump_version(out);
  return written ? 0 : report_output_failure(err);
}

int close_dump_output(std::FILE* out, std::FILE* err, int status) {
  bool reported = std::ferror(out);  // every refused write has been reported
  if (std::fclose(out) == 0 || reported) return status;
  return report_output_failure(err);
}
