#include "import_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "asm_reader.h"
#include "c_reader.h"
#include "dependency_file.h"
#include "import_options.h"
#include "import_output.h"
#include "import_session.h"
#include "import_slips.h"
#include "output/output_file.h"
#include "output/stream_end.h"
#include "preprocessor.h"
#include "report/interrupt.h"
#include "source_files.h"

namespace {

constexpr const char STANDARD_INPUT_NAME[] = "<stdin>";

struct OpenInput {
  std::string path;  // as opened; included files are looked for beside it
  FileIdentity identity;
  bool is_standard_input = false;
};

struct ImportRun {
  const ImportOptions& options;
  ImportSession session;
  std::vector<OpenInput> open_inputs;  // the file being read and its includers
  std::set<FileIdentity> read_files;
  std::vector<std::string> preprocessor;  // the program and its own words
  // Every file read, for the dependency file: also the files that a step
  // before the readers reads, once it adds them here.
  std::vector<FileRead> files_read;
};

void read_text(ImportRun& run, std::string_view text, const std::string& name,
               InputLanguage language) {
  std::uint32_t file = file_name_index(run.session.messages, name);
  if (language == InputLanguage::ASSEMBLER)
    read_asm_text(run.session, text, file);
  else
    read_c_text(run.session, text, file);
}

void fail_on(ImportRun& run, const std::string& path) {
  const char* reason = std::strerror(errno);
  report_failure(run.session.messages, "%s: %s",
                 shown_text(path, SHOWN_PATH_MAX).c_str(), reason);
  run.session.failed = true;
}

// Reads an opened file unless it has been read or is being read.
void read_opened(ImportRun& run, OpenedFile& file, const std::string& path,
                 InputLanguage language, const SourceLocation* included_at) {
  if (run.read_files.count(file.identity)) return close_opened_file(file);
  for (const OpenInput& input : run.open_inputs)
    if (!input.is_standard_input && input.identity == file.identity) {
      close_opened_file(file);
      warn_at(run.session.messages, *included_at,
              "include cycle: '%s' is being read already; not read again",
              shown_text(path, SHOWN_PATH_MAX).c_str());
      return;
    }
  WholeFile buffer;
  if (!read_opened_file(file, buffer)) return fail_on(run, path);
  run.files_read.push_back({path, included_at == nullptr});
  run.open_inputs.push_back({path, file.identity, false});
  read_text(run, buffer.text(), path, language);
  run.open_inputs.pop_back();
  run.read_files.insert(file.identity);
}

void read_standard_input_once(ImportRun& run, InputLanguage language) {
  WholeFile buffer;
  if (!read_standard_input(buffer)) return fail_on(run, "-");
  run.open_inputs.push_back({"", {}, true});
  read_text(run, buffer.text(), STANDARD_INPUT_NAME, language);
  run.open_inputs.pop_back();
}

// The files the preprocessor read, from the first-th on, among the files
// read, and as identities, so that none of them is written over.
void note_preprocessor_reads(ImportRun& run, std::size_t first,
                             const std::string& input) {
  const std::vector<std::string>& paths = run.session.marked_files.paths;
  for (std::size_t i = first; i < paths.size(); ++i) {
    run.files_read.push_back({paths[i], paths[i] == input});
    struct stat status;
    if (stat(paths[i].c_str(), &status) == 0)
      run.read_files.insert({status.st_dev, status.st_ino});
  }
}

void read_preprocessed(ImportRun& run, const std::string& path) {
  PreprocessorInput input{path, run.options.macro_options,
                          run.options.include_folders};
  WholeFile output;
  std::string failure;
  if (!run_preprocessor(preprocessor_arguments(run.preprocessor, input),
                        output, failure)) {
    report_failure(run.session.messages, "%s: %s",
                   shown_text(path, SHOWN_PATH_MAX).c_str(), failure.c_str());
    run.session.failed = true;
    return;
  }
  std::size_t first = run.session.marked_files.paths.size();
  if (path != "-") run.session.marked_files.note(path);
  run.session.preprocessed = true;
  read_text(run, output.text(), path == "-" ? STANDARD_INPUT_NAME : path,
            InputLanguage::C);
  run.session.preprocessed = false;
  note_preprocessor_reads(run, first, path);
}

void read_input(ImportRun& run, const std::string& path) {
  InputLanguage language = run.options.language == InputLanguage::BY_NAME
                               ? language_of(path)
                               : run.options.language;
  if (run.options.preprocess && language == InputLanguage::C)
    return read_preprocessed(run, path);
  if (path == "-") return read_standard_input_once(run, language);
  OpenedFile file;
  if (!open_source_file(path, file)) return fail_on(run, path);
  read_opened(run, file, path, language, nullptr);
}

// The places an included file is looked for, in order.
std::vector<std::string> include_candidates(const ImportRun& run,
                                            std::string_view name) {
  if (!name.empty() && name[0] == '/') return {std::string(name)};
  std::vector<std::string> candidates;
  candidates.push_back(folder_of(run.open_inputs.back().path) +
                       std::string(name));
  for (const std::string& folder : run.options.include_folders)
    candidates.push_back(folder + (folder.ends_with('/') ? "" : "/") +
                         std::string(name));
  return candidates;
}

// A folder is passed over, as the C preprocessor passes it: the name may
// still be found in a later folder.  Any other file that is not a regular
// file (a device, a FIFO) is refused: it could be endless.
enum class Candidate { READ, PASSED_OVER, REFUSED, FAILED };

Candidate try_candidate(ImportRun& run, const std::string& candidate,
                        const IncludeRequest& request) {
  OpenedFile file;
  if (!open_source_file(candidate, file, OpenWait::NO_WAIT))
    return errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG
               ? Candidate::PASSED_OVER
               : Candidate::FAILED;
  if (S_ISREG(file.type)) {
    read_opened(run, file, candidate, InputLanguage::C, &request.where);
    return Candidate::READ;
  }
  close_opened_file(file);
  if (S_ISDIR(file.type)) return Candidate::PASSED_OVER;
  warn_at(run.session.messages, request.where,
          "included file '%s' is not a regular file; not read",
          shown_text(candidate, SHOWN_PATH_MAX).c_str());
  return Candidate::REFUSED;
}

void follow_include(ImportRun& run, const IncludeRequest& request) {
  Messages& messages = run.session.messages;
  std::string name(request.name);
  std::string shown = shown_text(name, SHOWN_PATH_MAX);
  if (run.open_inputs.size() >= MAX_INCLUDE_DEPTH)
    return warn_at(messages, request.where,
                   "includes nested more than %zu deep: '%s' not read",
                   MAX_INCLUDE_DEPTH, shown.c_str());
  for (const std::string& candidate : include_candidates(run, name)) {
    Candidate result = try_candidate(run, candidate, request);
    if (result == Candidate::FAILED) return fail_on(run, candidate);
    if (result != Candidate::PASSED_OVER) return;
  }
  warn_at(messages, request.where, "included file '%s' not found",
          shown.c_str());
}

// Answers false after saying why nothing is written.
bool check_result(ImportRun& run, std::size_t slips) {
  const RegisterSet& registers = run.session.registers;
  Messages& messages = run.session.messages;
  if (registers.registers.empty()) {
    report_failure(messages, registers.declarations == 0
                                 ? "no register declaration found in the "
                                   "inputs; nothing written"
                                 : "every declaration was left out; nothing "
                                   "written");
    return false;
  }
  if (run.options.slips.errors && slips > 0) {
    report_failure(messages, "-Werror: %zu slip%s; nothing written", slips,
                   slips == 1 ? "" : "s");
    return false;
  }
  if (run.options.strict && messages.warning_count > 0) {
    report_failure(messages, "--strict: %zu warning%s; nothing written",
                   messages.warning_count,
                   messages.warning_count == 1 ? "" : "s");
    return false;
  }
  return true;
}

int report_output_failure(std::FILE* err) {
  report_write_error(err, "sfrimport");
  return IMPORT_FAILURE_STATUS;
}

// Writing over a file that was read would destroy that input once the run
// succeeds.  Only a regular file counts: a device or a FIFO is written as it
// is.
bool refuse_output_over_input(ImportRun& run) {
  struct stat target;
  if (stat(run.options.output, &target) != 0 || !S_ISREG(target.st_mode) ||
      !run.read_files.count({target.st_dev, target.st_ino}))
    return false;
  report_failure(run.session.messages,
                 "output file '%s' is also an input file; nothing written",
                 run.options.output);
  return true;
}

int fail_on_output(ImportRun& run, const char* path) {
  report_failure(run.session.messages, "%s: %s", path, std::strerror(errno));
  return IMPORT_FAILURE_STATUS;
}

// Into the file of -o, replaced only once complete: on any failure the
// temporary goes at exit and the old file stays.
int write_output_file(ImportRun& run) {
  const char* path = run.options.output;
  if (refuse_output_over_input(run)) return IMPORT_FAILURE_STATUS;
  std::FILE* out = open_output(path);
  if (!out) return fail_on_output(run, path);
  errno = 0;
  if (!write_definition_file(run.session, run.options.files, out)) {
    if (!errno) errno = EIO;
    abandon_output();
    return fail_on_output(run, path);
  }
  switch (commit_output()) {
    case CommitFailure::NONE:
      return 0;
    case CommitFailure::WRITE:
      return fail_on_output(run, path);
    case CommitFailure::REPLACE:
      return fail_on_output(run, replaced_path());
  }
  return IMPORT_FAILURE_STATUS;
}

// The dependency file's text; false after saying why it cannot be made.
bool make_dependency_text(ImportRun& run, std::string& text) {
  const DependencyOptions& options = run.options.dependencies;
  Dependencies dependencies{options.targets, run.files_read,
                            options.phony_targets};
  if (dependencies.targets.empty())
    dependencies.targets.push_back(make_escaped(run.options.output));
  for (const FileRead& file : run.files_read)
    if (!can_be_named_in_rule(file.path)) {
      report_failure(run.session.messages,
                     "'%s' cannot be named in a dependency file; nothing "
                     "written",
                     shown_text(file.path, SHOWN_PATH_MAX).c_str());
      return false;
    }
  text = dependency_text(dependencies);
  return true;
}

// Written after the definition file, through a temporary as that one is.
int write_dependency_file(ImportRun& run, const std::string& text) {
  const char* path = run.options.dependencies.file;
  std::FILE* out = open_output(path);
  if (!out) return fail_on_output(run, path);
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), out) != text.size()) {
    if (!errno) errno = EIO;
    abandon_output();
    return fail_on_output(run, path);
  }
  CommitFailure failure = commit_output();
  if (failure == CommitFailure::NONE) return 0;
  return fail_on_output(
      run, failure == CommitFailure::REPLACE ? replaced_path() : path);
}

int write_definitions(ImportRun& run, std::FILE* out, std::FILE* err) {
  if (run.options.output) return write_output_file(run);
  errno = 0;
  if (!write_definition_file(run.session, run.options.files, out))
    return report_output_failure(err);
  return 0;
}

int run_import(const ImportOptions& options, std::FILE* out, std::FILE* err) {
  // With -o or -MD the product is a file whose temporary must not outlive
  // an interrupt; standard output has no temporary, and the signals keep their
  // default actions there.
  if (options.output || options.dependencies.write) arm_interrupt_handling();
  ImportRun run{options, {}, {}, {},
                preprocessor_program(std::getenv("CPP")), {}};
  run.session.messages.err = err;
  run.session.follow_include = [&run](ImportSession&,
                                      const IncludeRequest& request) {
    follow_include(run, request);
  };
  for (const std::string& path : options.files) {
    read_input(run, path);
    if (run.session.failed) return IMPORT_FAILURE_STATUS;
    abort_if_interrupted();
  }
  std::size_t slips = report_import_slips(run.session, options.slips);
  std::fflush(err);  // the warnings before the output, where both meet
  if (!check_result(run, slips)) return IMPORT_FAILURE_STATUS;
  std::string dependencies;
  if (options.dependencies.write && !make_dependency_text(run, dependencies))
    return IMPORT_FAILURE_STATUS;
  int status = write_definitions(run, out, err);
  if (status != 0 || !options.dependencies.write) return status;
  return write_dependency_file(run, dependencies);
}

}  // namespace

int run_sfrimport(int argc, char** argv, std::FILE* out, std::FILE* err) {
  ImportOptions options;
  if (!parse_import_options(argc, argv, options, err))
    return IMPORT_USAGE_STATUS;
  if (options.action == ImportOptions::IMPORT)
    return run_import(options, out, err);
  bool written = options.action == ImportOptions::HELP
                     ? print_import_help(out)
                     : print_import_version(out);
  return written ? 0 : report_output_failure(err);
}

int close_import_output(std::FILE* out, std::FILE* err, int status) {
  return close_output_stream(out, err, "sfrimport") ? status : IMPORT_FAILURE_STATUS;
}
