#include "preprocessor.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "messages.h"
#include "report/interrupt.h"

extern char** environ;

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

constexpr std::size_t FIRST_READ_SIZE = 65536;

void grow(WholeFile& output, std::size_t capacity) {
  std::unique_ptr<char[]> bytes(new char[capacity]);
  if (output.size > 0) std::memcpy(bytes.get(), output.bytes.get(), output.size);
  output.bytes = std::move(bytes);
}

enum class ReadEnd { END, FAILED, TOO_LARGE };

// Reads the pipe to its end, the buffer doubling as it fills, so the cost
// stays linear; no more than MAX_PREPROCESSED_SIZE bytes are taken.
ReadEnd read_pipe(int fd, WholeFile& output) {
  std::size_t capacity = FIRST_READ_SIZE;
  output.size = 0;
  grow(output, capacity);
  for (;;) {
    if (output.size == capacity) {
      if (capacity > MAX_PREPROCESSED_SIZE) return ReadEnd::TOO_LARGE;
      capacity = std::min(capacity * 2, MAX_PREPROCESSED_SIZE + 1);
      grow(output, capacity);
    }
    ssize_t got = read(fd, output.bytes.get() + output.size,
                       capacity - output.size);
    if (got == 0) return ReadEnd::END;
    if (got > 0)
      output.size += static_cast<std::size_t>(got);
    else if (errno != EINTR)
      return ReadEnd::FAILED;
    else
      abort_if_interrupted();
  }
}

// The input's own folder as -I takes it: without its final slash, "." for
// a bare name.
std::string own_folder(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string program_shown(const std::vector<std::string>& arguments) {
  return "the C preprocessor '" + shown_text(arguments[0], SHOWN_PATH_MAX) + "'";
}

bool is_runnable(const std::string& path, int& error) {
  struct stat status;
  if (access(path.c_str(), X_OK) != 0) {
    error = errno;
    return false;
  }
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    error = EACCES;
    return false;
  }
  return true;
}

// 0 when the program is found as posix_spawnp looks for it, else why not.
// Some C libraries, and tools that run programs under their own, tell a
// program that is not there only by the child's exit status 127.
int program_error(const std::string& name) {
  int error = ENOENT;
  if (name.find('/') != std::string::npos)
    return is_runnable(name, error) ? 0 : error;
  const char* path = std::getenv("PATH");
  std::string_view folders = path && *path ? path : "/bin:/usr/bin";
  int found_error = ENOENT;
  for (;;) {
    std::size_t colon = folders.find(':');
    std::string_view folder = folders.substr(0, colon);
    std::string candidate = folder.empty() ? "." : std::string(folder);
    if (is_runnable(candidate + "/" + name, error)) return 0;
    if (error == EACCES) found_error = EACCES;
    if (colon == std::string_view::npos) return found_error;
    folders.remove_prefix(colon + 1);
  }
}

// Starts the program with its standard output on write_end.
int spawn(const std::vector<std::string>& arguments, int write_end,
          pid_t& child) {
  std::vector<char*> argv;
  for (const std::string& word : arguments)
    argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  int error = posix_spawn_file_actions_init(&actions);
  if (error != 0) return error;
  error = posix_spawn_file_actions_adddup2(&actions, write_end, STDOUT_FILENO);
  if (error == 0)
    error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(),
                         environ);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

// Waits for the child, a wait broken by a signal made again once a noted
// interrupt has been acted on.  Answers false with failure set when it did
// not end with status 0.
bool wait_for(pid_t child, const std::vector<std::string>& arguments,
              std::string& failure) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      failure = "waiting for " + program_shown(arguments) + ": " +
                std::strerror(errno);
      return false;
    }
    abort_if_interrupted();
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status))
    failure = program_shown(arguments) + " ended with status " +
              std::to_string(WEXITSTATUS(status));
  else
    failure = program_shown(arguments) + " was killed by signal " +
              std::to_string(WTERMSIG(status));
  return false;
}

}  // namespace

std::vector<std::string> preprocessor_program(const char* cpp) {
  std::vector<std::string> words;
  std::string_view text = cpp ? cpp : "";
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && is_blank(text[at])) ++at;
    std::size_t start = at;
    while (at < text.size() && !is_blank(text[at])) ++at;
    if (at > start) words.emplace_back(text.substr(start, at - start));
  }
  if (words.empty()) words.emplace_back(DEFAULT_PREPROCESSOR);
  return words;
}

std::vector<std::string> preprocessor_arguments(
    const std::vector<std::string>& program, const PreprocessorInput& input) {
  std::vector<std::string> arguments = program;
  for (const char* macro : COMPILER_MACROS) arguments.emplace_back(macro);
  for (const std::string& option : input.macro_options)
    arguments.push_back(option);
  if (input.path != "-") {
    arguments.emplace_back("-I");
    arguments.push_back(own_folder(input.path));
  }
  for (const std::string& folder : input.include_folders) {
    arguments.emplace_back("-I");
    arguments.push_back(folder);
  }
  // A name that begins with '-' is a file, not an option.
  bool looks_like_option = input.path.size() > 1 && input.path[0] == '-';
  arguments.push_back(looks_like_option ? "./" + input.path : input.path);
  return arguments;
}

bool run_preprocessor(const std::vector<std::string>& arguments,
                      WholeFile& output, std::string& failure) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    failure = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  pid_t child = 0;
  int error = program_error(arguments[0]);
  if (error == 0) error = spawn(arguments, ends[1], child);
  close(ends[1]);
  if (error != 0) {
    close(ends[0]);
    failure = "cannot run " + program_shown(arguments) + ": " +
              std::strerror(error);
    return false;
  }
  ReadEnd end = read_pipe(ends[0], output);
  int read_error = errno;
  close(ends[0]);  // a program still writing ends on its broken pipe
  std::string ending;
  bool ended_well = wait_for(child, arguments, ending);
  if (end == ReadEnd::FAILED)
    failure = "reading the output of " + program_shown(arguments) + ": " +
              std::strerror(read_error);
  else if (end == ReadEnd::TOO_LARGE)
    failure = "the output of " + program_shown(arguments) +
              " is larger than " +
              std::to_string(MAX_PREPROCESSED_SIZE >> 20) + " MiB";
  else
    failure = ending;
  return end == ReadEnd::END && ended_well;
}
