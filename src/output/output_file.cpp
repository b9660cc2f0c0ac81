#include "output_file.h"

#include <fcntl.h>
#include <time.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include "report/interrupt.h"

namespace {

std::FILE* output = nullptr;
std::string final_path;  // the file the temporary replaces, for messages
std::string final_name;  // its name in temp_folder
// The temporary is named relative to its folder, kept open, so that a
// folder renamed meanwhile changes nothing.  Folder and name are in static
// storage so that the exit and signal handlers need no allocation; they
// name a file to remove only while temporary_exists is set.
int temp_folder = -1;
char temp_name[NAME_MAX + 1];
volatile std::sig_atomic_t temporary_exists = 0;

// Runs at exit and from the ending signals' handler, so it makes only
// async-signal-safe calls.  A failed unlink leaves the temporary, hidden
// beside the target; the process is ending and can do nothing better.
void remove_temporary() {
  if (temporary_exists) unlinkat(temp_folder, temp_name, 0);
  temporary_exists = 0;
}

void close_temp_folder() {
  remove_temporary();
  if (temp_folder >= 0) close(temp_folder);  // O_PATH: nothing to lose
  temp_folder = -1;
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
  int folder = -1;      // open on the target's folder while planned
  std::string name;     // the target's name in folder
  std::string shown;    // the target's path, for messages
  bool exists = false;  // a regular file to replace, described by target
  struct stat target {};
};

mode_t plain_create_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string folder_part(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string base_part(const std::string& path) {
  std::string::size_type slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Opens folder relative to at (an absolute folder ignores at).  O_PATH
// needs no permission on the folder beyond reaching it.
int open_folder(int at, const std::string& folder) {
  return openat(at, folder.empty() ? "." : folder.c_str(),
                O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The text of the link name in folder; empty when it cannot be read.
std::string link_text(int folder, const std::string& name) {
  char text[PATH_MAX];
  ssize_t size = readlinkat(folder, name.c_str(), text, sizeof text);
  if (size <= 0 || static_cast<std::size_t>(size) == sizeof text) return "";
  return std::string(text, static_cast<std::size_t>(size));
}

// The link limit of the kernel's own path walk.
constexpr int MAX_LINKS = 40;

// Follows name through its links as an open would, one folder at a time,
// to a regular file or to a name that does not exist yet.  Answers false
// for anything to write in place: no such folder, a link to no file, a
// target that is not a regular file.
bool locate_target(const char* name, Replacement& plan) {
  std::string path = name;
  std::string shown_folder;
  int at = AT_FDCWD;
  for (int links = 0; links <= MAX_LINKS; ++links) {
    std::string folder = folder_part(path);
    std::string base = base_part(path);
    int next = open_folder(at, folder);
    if (at != AT_FDCWD) close(at);
    plan.folder = -1;  // closed, or not yet open
    if (next < 0) return false;
    at = next;
    shown_folder = folder.starts_with('/') ? folder : shown_folder + folder;
    plan = {at, base, shown_folder + base, false, {}};
    struct stat entry;
    if (base.empty() ||
        fstatat(at, base.c_str(), &entry, AT_SYMLINK_NOFOLLOW) != 0)
      return links == 0 && !base.empty() && errno == ENOENT;
    if (!S_ISLNK(entry.st_mode)) {
      plan.exists = true;
      plan.target = entry;
      return S_ISREG(entry.st_mode);
    }
    path = link_text(at, base);
    if (path.empty()) return false;
  }
  return false;
}

// Only what a plain open would write.  (In a sticky folder a file of
// another owner could be writable and still not renamed over; the owner
// that cannot be given sends such a file in place before that.)
bool replace_allowed(const Replacement& plan) {
  return !plan.exists ||
         faccessat(plan.folder, plan.name.c_str(), W_OK, AT_EACCESS) == 0;
}

// Decides whether name can be replaced atomically; answers false, with no
// folder left open, when it is written in place.
bool plan_replacement(const char* name, Replacement& plan) {
  bool atomic = *name && locate_target(name, plan) &&
                replace_allowed(plan) && arm_cleanup();
  if (!atomic && plan.folder >= 0) close(plan.folder);
  if (!atomic) plan.folder = -1;
  return atomic;
}

// ".NAME.XXXXXX", the name cut so that the whole fits in a file name.
bool make_temp_name(const std::string& name, unsigned serial) {
  static const char letters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  char suffix[7];
  for (int i = 0; i < 6; ++i, serial /= 62) suffix[i] = letters[serial % 62];
  suffix[6] = '\0';
  int kept = static_cast<int>(std::min<std::size_t>(name.size(), NAME_MAX - 8));
  return std::snprintf(temp_name, sizeof temp_name, ".%.*s.%s", kept,
                       name.c_str(), suffix) > 0;
}

// Creates the temporary in the target's folder; answers its descriptor, or
// -1 with errno set.
int create_temporary(const Replacement& plan) {
  struct timespec now {};
  clock_gettime(CLOCK_REALTIME, &now);
  unsigned serial = static_cast<unsigned>(now.tv_nsec) ^
                    static_cast<unsigned>(getpid()) << 16;
  for (int tries = 0; tries < 100; ++tries, serial = serial * 69069 + 1) {
    if (!make_temp_name(plan.name, serial)) return -1;
    int fd = openat(plan.folder, temp_name,
                    O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The temporary takes the owner and group of the file it replaces, then its
// mode: set-id bits only ever go to the same owner.  Answers false where
// the owner or group cannot be given.
bool take_attributes(int fd, const Replacement& plan) {
  mode_t mode = plain_create_mode();
  if (plan.exists) {
    struct stat made;
    if (fstat(fd, &made) != 0) return false;
    if ((made.st_uid != plan.target.st_uid ||
         made.st_gid != plan.target.st_gid) &&
        fchown(fd, plan.target.st_uid, plan.target.st_gid) != 0)
      return false;
    mode = plan.target.st_mode & 07777;
  }
  return fchmod(fd, mode) == 0;
}

std::FILE* open_temporary(const Replacement& plan) {
  temp_folder = plan.folder;
  int fd = create_temporary(plan);
  if (fd < 0) {
    close_temp_folder();
    return nullptr;
  }
  temporary_exists = 1;
  std::FILE* stream = nullptr;
  if (take_attributes(fd, plan)) stream = fdopen(fd, "wb");
  if (!stream) {
    close(fd);  // nothing was written to it
    close_temp_folder();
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
  close_temp_folder();  // removes one that an earlier failed commit left
  final_path.clear();
  Replacement plan;
  if (plan_replacement(name, plan)) {
    output = open_temporary(plan);
    if (output) {
      final_path = plan.shown;
      final_name = plan.name;
    }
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
    close_temp_folder();
    errno = error;
    return CommitFailure::WRITE;
  }
  if (!temporary_exists) return CommitFailure::NONE;
  if (renameat(temp_folder, temp_name, temp_folder, final_name.c_str()) != 0)
    return CommitFailure::REPLACE;  // the temporary goes at exit or next open
  temporary_exists = 0;
  close_temp_folder();
  return CommitFailure::NONE;
}

void abandon_output() {
  int error = errno;
  if (output) std::fclose(output);  // its bytes are unwanted either way
  output = nullptr;
  close_temp_folder();
  errno = error;
}

const char* replaced_path() { return final_path.c_str(); }
