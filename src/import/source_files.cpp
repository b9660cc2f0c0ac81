#include "source_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "report/interrupt.h"

namespace {

// For input whose size is not known beforehand: a pipe, a terminal.
constexpr std::size_t FIRST_READ_SIZE = 65536;

void resize(SourceBuffer& buffer, std::size_t capacity, std::size_t kept) {
  std::unique_ptr<char[]> bytes(new char[capacity]);
  if (kept > 0) std::memcpy(bytes.get(), buffer.bytes.get(), kept);
  buffer.bytes = std::move(bytes);
}

bool read_whole(int fd, SourceBuffer& buffer) {
  struct stat status;
  if (fstat(fd, &status) != 0) return false;
  // One byte more than the size: a regular file is read in one call, and
  // the next call sees its end.
  std::size_t capacity = S_ISREG(status.st_mode)
                             ? static_cast<std::size_t>(status.st_size) + 1
                             : FIRST_READ_SIZE;
  resize(buffer, capacity, 0);
  std::size_t filled = 0;
  for (;;) {
    if (filled == capacity) {
      capacity *= 2;
      resize(buffer, capacity, filled);
    }
    ssize_t got = read(fd, buffer.bytes.get() + filled, capacity - filled);
    if (got == 0) break;
    if (got > 0)
      filled += static_cast<std::size_t>(got);
    else if (errno != EINTR)
      return false;
    else
      abort_if_interrupted();  // a read blocked on a pipe or terminal
  }
  buffer.size = filled;
  return true;
}

}  // namespace

bool open_source_file(const std::string& path, OpenedFile& file) {
  file.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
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
  return true;
}

bool read_opened_file(OpenedFile& file, SourceBuffer& buffer) {
  bool read = read_whole(file.fd, buffer);
  int error = errno;
  close_opened_file(file);
  errno = error;
  return read;
}

void close_opened_file(OpenedFile& file) {
  if (file.fd < 0) return;
  int error = errno;
  close(file.fd);  // read only: nothing is lost when closing fails
  errno = error;
  file.fd = -1;
}

bool read_standard_input(SourceBuffer& buffer) {
  return read_whole(STDIN_FILENO, buffer);
}

std::string folder_of(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos
             ? std::string()
             : std::string(path.substr(0, slash + 1));
}
