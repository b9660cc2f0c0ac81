// Reading a whole file into memory, for the programs that take their input
// in one piece (sfrdump's register data files, sfrimport's headers).
#ifndef SFRTAB_INPUT_WHOLE_FILE_H
#define SFRTAB_INPUT_WHOLE_FILE_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

// The bytes of a file.  Not a std::string or a vector: those would fill the
// whole size with zeros before the read fills it again.
struct WholeFile {
  std::unique_ptr<char[]> bytes;
  std::size_t size = 0;
  std::size_t capacity = 0;  // of bytes
  std::string_view text() const { return {bytes.get(), size}; }
  std::span<const std::uint8_t> data() const {
    return {reinterpret_cast<const std::uint8_t*>(bytes.get()), size};
  }
};

// Reads fd to its end: a regular file in one read of its size, anything else
// (a pipe, a terminal) in reads that double the buffer.  A read broken by a
// signal is made again once a noted interrupt has been acted on.  Answers
// false with errno set when reading fails.  fd is left open.
bool read_whole_file(int fd, WholeFile& file);

// Reads on from fd's position, after the bytes file holds already, until
// the end or until file holds limit bytes; never holds more than limit, nor
// much more than was read.  As read_whole_file otherwise.
bool read_file_up_to(int fd, WholeFile& file, std::size_t limit);

#endif
