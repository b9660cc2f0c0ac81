// Reads a register data file (layout in format.h) from memory.  The bytes
// may come from anywhere, so nothing in them is trusted: every total is
// checked against the size before it is used, and no byte outside the
// buffer is ever looked at.
#ifndef SFRTAB_REGFILE_REGFILE_READER_H
#define SFRTAB_REGFILE_REGFILE_READER_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One register as the file holds it.
struct RegfileRegister {
  std::string_view name;  // without the '$' and the NUL; points into the file
  std::uint8_t kind = 0;  // a RegisterKind code
  std::uint16_t value = 0;
};

struct RegfileContents {
  std::uint32_t name_bytes = 0;
  std::vector<RegfileRegister> registers;  // in file order
};

// What is wrong with a file, and where.
struct RegfileProblem {
  std::size_t offset = 0;  // the first byte found wrong, or where the file ends
  std::string what;
};

// Parses bytes as one whole register data file.  Answers true with every
// register in file order; the names point into bytes, which must outlive
// contents.  Answers false with the first problem found: a wrong magic or
// version, a file shorter or longer than its header says, a name entry
// without its '$' or NUL, a name with a character outside A-Z, 0-9 and '_'
// or beginning with a digit, an empty name, a name table that holds more or
// fewer entries than the header gives, or a kind code that is not a
// RegisterKind.
bool parse_register_file(std::span<const std::uint8_t> bytes,
                         RegfileContents& contents, RegfileProblem& problem);

// A file read no further than its header promises, of which bytes holds
// only the first part, parsed with the size of the whole file: the size a
// regular file has, or REGFILE_SIZE_UNKNOWN for one (a pipe) that holds
// more bytes than bytes does, how many more not known.  Nothing past a
// file of the size its header gives is needed: a file of another size is
// refused for that alone.
constexpr std::uint64_t REGFILE_SIZE_UNKNOWN = ~std::uint64_t{0};
bool parse_register_file(std::span<const std::uint8_t> bytes,
                         std::uint64_t file_size, RegfileContents& contents,
                         RegfileProblem& problem);

// The size a file has by its header, which bytes (the file's first bytes)
// holds whole; 0 when they hold no header of a register data file of this
// version.
std::uint64_t regfile_size_by_header(std::span<const std::uint8_t> bytes);

// Where the register table entry of the register at index begins.
std::size_t register_entry_offset(const RegfileContents& contents,
                                  std::size_t index);

#endif
