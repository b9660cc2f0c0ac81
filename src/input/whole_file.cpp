#include "whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "report/interrupt.h"

namespace {

// For input whose size is not known beforehand: a pipe, a terminal.
constexpr std::size_t FIRST_READ_SIZE = 65536;

void resize(WholeFile& file, std::size_t capacity) {
  std::unique_ptr<char[]> bytes(new char[capacity]);
  if (file.size > 0) std::memcpy(bytes.get(), file.bytes.get(), file.size);
  file.bytes = std::move(bytes);
  file.capacity = capacity;
}

// One byte more than the size: a regular file is read in one call, and the
// next call sees its end.
std::size_t first_capacity(const struct stat& status, std::size_t limit) {
  std::size_t wanted = S_ISREG(status.st_mode)
                           ? static_cast<std::size_t>(status.st_size) + 1
                           : FIRST_READ_SIZE;
  return std::min(wanted, limit);
}

// Answers the bytes read, 0 at the end, or -1 with errno set.
ssize_t read_once(int fd, char* into, std::size_t most) {
  for (;;) {
    ssize_t got = read(fd, into, most);
    if (got >= 0 || errno != EINTR) return got;
    abort_if_interrupted();  // a read blocked on a pipe or terminal
  }
}

}  // namespace

bool read_whole_file(int fd, WholeFile& file) {
  file = {};
  return read_file_up_to(fd, file, std::numeric_limits<std::size_t>::max());
}

bool read_file_up_to(int fd, WholeFile& file, std::size_t limit) {
  struct stat status;
  if (fstat(fd, &status) != 0) return false;
  std::size_t capacity = std::max(first_capacity(status, limit), file.size);
  if (capacity > file.capacity) resize(file, capacity);
  while (file.size < limit) {
    if (file.size == file.capacity)
      resize(file, std::min(limit, std::max<std::size_t>(file.capacity * 2,
                                                         FIRST_READ_SIZE)));
    ssize_t got = read_once(fd, file.bytes.get() + file.size,
                            file.capacity - file.size);
    if (got < 0) return false;
    if (got == 0) break;
    file.size += static_cast<std::size_t>(got);
  }
  return true;
}
