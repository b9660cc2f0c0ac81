/*
 * Opens an input, notes its identity and type from the open descriptor, and reads it whole; the
 * descriptor is closed after a read, whether it succeeds or fails.
 */
#include "source_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "report/interrupt.h"

bool open_source_file(const std::string& path, OpenedFile& file,
                      OpenWait wait) {
  int flags = O_RDONLY | O_CLOEXEC | (wait == OpenWait::NO_WAIT ? O_NONBLOCK : 0);
  file.fd = open(path.c_str(), flags);
  if (file.fd < 0) {
    if (errno == EINTR) abort_if_interrupted();  // an open blocked on a FIFO
    return false;
  }
  struct stat status;
  if (fstat(file.fd, &status) != 0) {
    close_opened_file(file);
    return false;
  }
  file.identity = {status.st_dev, status.st_ino};
  file.type = status.st_mode & S_IFMT;
  return true;
}

bool read_opened_file(OpenedFile& file, WholeFile& buffer) {
  bool read = read_whole_file(file.fd, buffer);
  // Kept aside so that the caller sees why the read failed, whatever closing does to errno.
  int error = errno;
  close_opened_file(file);
  errno = error;
  return read;
}

void close_opened_file(OpenedFile& file) {
  // Closing sets fd to -1, so a second call does nothing.
  if (file.fd < 0) return;
  int error = errno;
  close(file.fd);  // read only: nothing is lost when closing fails
  errno = error;
  file.fd = -1;
}

bool read_standard_input(WholeFile& buffer) {
  return read_whole_file(STDIN_FILENO, buffer);
}

std::string folder_of(std::string_view path) {
  // The slash stays: "dir/a.h" gives "dir/" and "/a.h" gives "/", so a file name can be appended
  // directly.
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos
             ? std::string()
             : std::string(path.substr(0, slash + 1));
}
