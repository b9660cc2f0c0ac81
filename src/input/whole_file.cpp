#include "whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "report/interrupt.h"

namespace {

// For input whose size is not known beforehand: a pipe, a terminal.
constexpr std::size_t FIRST_READ_SIZE = 65536;

void resize(WholeFile& file, std::size_t capacity, std::size_t kept) {
  std::unique_ptr<char[]> bytes(new char[capacity]);
  if (kept > 0) std::memcpy(bytes.get(), file.bytes.get(), kept);
  file.bytes = std::move(bytes);
}

}  // namespace

bool read_whole_file(int fd, WholeFile& file) {
  struct stat status;
  if (fstat(fd, &status) != 0) return false;
  // One byte more than the size: a regular file is read in one call, and
  // the next call sees its end.
  std::size_t capacity = S_ISREG(status.st_mode)
                             ? static_cast<std::size_t>(status.st_size) + 1
                             : FIRST_READ_SIZE;
  resize(file, capacity, 0);
  std::size_t filled = 0;
  for (;;) {
    if (filled == capacity) {
      capacity *= 2;
      resize(file, capacity, filled);
    }
    ssize_t got = read(fd, file.bytes.get() + filled, capacity - filled);
    if (got == 0) break;
    if (got > 0)
      filled += static_cast<std::size_t>(got);
    else if (errno != EINTR)
      return false;
    else
      abort_if_interrupted();  // a read blocked on a pipe or terminal
  }
  file.size = filled;
  return true;
}
