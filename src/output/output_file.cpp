#include "output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "report/interrupt.h"

namespace {

std::FILE* output = nullptr;
std::string final_path;  // the file the temporary replaces
// The temporary's name, in static storage so that the exit and signal
// handlers need no allocation.  It names a file to remove only while
// temporary_exists is set.
char temp_path[PATH_MAX + 16];
volatile std::sig_atomic_t temporary_exists = 0;

// Runs at exit and from the ending signals' handler, so it makes only
// async-signal-safe calls.  A failed unlink leaves the temporary, hidden
// beside the target; the process is ending and can do nothing better.
void remove_temporary() {
  if (temporary_exists) unlink(temp_path);
  temporary_exists = 0;
}

// A temporary must not outlive the process; without the exit hook the
// target is written in place, as a plain open would.
bool arm_cleanup() {
  static bool armed = false;
  if (armed) return true;
  if (std::atexit(remove_temporary) != 0) return false;
  set_ending_cleanup(remove_temporary);
  armed = true;
  return true;
}

struct Replacement {
  bool atomic = false;
  std::string path;  // with links resolved
  mode_t mode = 0;
};

mode_t plain_create_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Decides whether name can be replaced atomically, and how.
Replacement plan_replacement(const char* name) {
  Replacement plan;
  struct stat target;
  if (!*name) return plan;  // no file to replace: the open answers it
  if (stat(name, &target) == 0) {
    if (!S_ISREG(target.st_mode)) return plan;
    char resolved[PATH_MAX];
    if (!realpath(name, resolved)) return plan;
    plan.path = resolved;
    plan.mode = target.st_mode & 07777;
  } else {
    struct stat link;
    // A dangling link is written through, in place, as a plain open would.
    if (errno != ENOENT || lstat(name, &link) == 0) return plan;
    plan.path = name;
    plan.mode = plain_create_mode();
  }
  plan.atomic = plan.path.size() + 16 < sizeof temp_path && arm_cleanup();
  return plan;
}

void make_temp_template(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string pattern = dir + "." + base + ".XXXXXX";
  std::memcpy(temp_path, pattern.c_str(), pattern.size() + 1);
}

std::FILE* open_temporary(const Replacement& plan) {
  make_temp_template(plan.path);
  int fd = mkstemp(temp_path);
  if (fd < 0) return nullptr;
  temporary_exists = 1;
  std::FILE* stream = nullptr;
  if (fchmod(fd, plan.mode) == 0) stream = fdopen(fd, "wb");
  if (!stream) {
    close(fd);  // nothing was written to it
    remove_temporary();
  }
  return stream;
}

// Fewer, larger writes: the register data file of a million registers is
// some 14 MB.
char output_buffer[1 << 16];

// Closes the stream, answering the first failure of an earlier write, the
// flush and the close with its errno.  A flush after a failed write can
// answer success with the failed bytes dropped, so the error indicator is
// asked first.  An interrupt noted meanwhile ends the run first.
bool flush_and_close() {
  errno = 0;
  bool flushed = !std::ferror(output) && std::fflush(output) == 0;
  int error = errno ? errno : EIO;
  abort_if_interrupted();
  std::FILE* stream = output;
  output = nullptr;
  bool closed = std::fclose(stream) == 0;
  if (!flushed) {
    errno = error;
    return false;
  }
  abort_if_interrupted();
  return closed;
}

}  // namespace

std::FILE* open_output(const char* name) {
  remove_temporary();  // one that an earlier failed commit left
  Replacement plan = plan_replacement(name);
  final_path.clear();
  if (plan.atomic) {
    output = open_temporary(plan);
    if (output) final_path = plan.path;
  }
  if (!output) output = std::fopen(name, "wb");
  if (!output) {
    int error = errno;
    abort_if_interrupted();
    errno = error;
    return nullptr;
  }
  // setvbuf fails only for a mode or size it does not take, and then leaves
  // the stream with its own buffer: slower, but as correct.
  std::setvbuf(output, output_buffer, _IOFBF, sizeof output_buffer);
  return output;
}

CommitFailure commit_output() {
  if (!flush_and_close()) {
    int error = errno;
    remove_temporary();
    errno = error;
    return CommitFailure::WRITE;
  }
  if (!temporary_exists) return CommitFailure::NONE;
  if (std::rename(temp_path, final_path.c_str()) != 0)
    return CommitFailure::REPLACE;
  temporary_exists = 0;
  return CommitFailure::NONE;
}

void abandon_output() {
  int error = errno;
  if (output) std::fclose(output);  // its bytes are unwanted either way
  output = nullptr;
  remove_temporary();
  errno = error;
}

const char* replaced_path() { return final_path.c_str(); }
