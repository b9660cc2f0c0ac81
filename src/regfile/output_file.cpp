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

#include "report/diagnostics.h"
#include "report/interrupt.h"

namespace {

std::FILE* output = nullptr;
std::string final_path;  // the file the temporary replaces
// The temporary's name, in static storage so that the exit and signal
// handlers need no allocation.  It names a file to remove only while
// temporary_exists is set.
char temp_path[PATH_MAX + 16];
volatile std::sig_atomic_t temporary_exists = 0;

void remove_temporary() {
  if (temporary_exists) unlink(temp_path);
  temporary_exists = 0;
}

// Signals whose default action ends the process.  Each still does, but first
// removes the temporary, so that a killed run leaves none behind.
constexpr int ENDING_SIGNALS[] = {SIGHUP, SIGQUIT, SIGTERM, SIGXFSZ};

extern "C" void remove_temporary_and_end(int signal_number) {
  if (temporary_exists) unlink(temp_path);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);  // delivered as the handler returns
}

void catch_ending_signal(int signal_number) {
  struct sigaction previous = {};
  if (sigaction(signal_number, nullptr, &previous) != 0 ||
      previous.sa_handler == SIG_IGN)
    return;  // a run started with the signal ignored keeps ignoring it
  struct sigaction catcher = {};
  catcher.sa_handler = remove_temporary_and_end;
  sigemptyset(&catcher.sa_mask);
  sigaction(signal_number, &catcher, nullptr);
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
  if (!*name) return plan;  // no file to replace: the open reports it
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
  plan.atomic = plan.path.size() + 16 < sizeof temp_path;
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
    close(fd);
    remove_temporary();
  }
  return stream;
}

void arm_cleanup() {
  static bool armed = false;
  if (armed) return;
  if (std::atexit(remove_temporary) != 0) report_fatal("out of memory");
  for (int signal_number : ENDING_SIGNALS) catch_ending_signal(signal_number);
  armed = true;
}

// Fewer, larger writes: the file of a million registers is some 14 MB.
char output_buffer[1 << 16];

}  // namespace

std::FILE* open_output(const char* name) {
  arm_cleanup();
  Replacement plan = plan_replacement(name);
  if (plan.atomic) {
    output = open_temporary(plan);
    final_path = plan.path;
  }
  if (!output) {
    final_path.clear();
    output = std::fopen(name, "wb");
  }
  if (!output) {
    abort_if_interrupted();
    report_fatal("can't open '%s' for writing", name);
  }
  std::setvbuf(output, output_buffer, _IOFBF, sizeof output_buffer);
  return output;
}

void commit_output() {
  bool flushed = std::fflush(output) == 0;
  abort_if_interrupted();
  if (!flushed) report_fatal("write error");
  std::FILE* stream = output;
  output = nullptr;
  bool closed = std::fclose(stream) == 0;
  abort_if_interrupted();
  if (!closed) report_fatal("write error");
  if (!temporary_exists) return;
  if (std::rename(temp_path, final_path.c_str()) != 0)
    report_fatal("can't replace '%s'", final_path.c_str());
  temporary_exists = 0;
}
