// The register data file ("reg.dat"): the one product of a run, read by the
// rest of the toolchain.
//
// All numbers are little-endian; there is no alignment and no padding.
//
//   offset  size             field
//   0       2                magic, 0x5151 (the bytes "QQ")
//   2       1                version, 2
//   3       4                register_count, unsigned
//   7       4                name_bytes: size of the name table, unsigned
//   11      name_bytes       name table: register_count entries of
//                              '$', the upper-case name, NUL
//   11+name_bytes  3*count   register table: register_count entries of
//                              kind (1 byte), value (2 bytes)
//
// Both tables list the registers in the same order: the 31 predefined
// registers, then the user registers bucket by bucket, each bucket in the
// order of definition.  The n-th name belongs to the n-th register entry;
// nothing else links them.
#ifndef SFRTAB_REGFILE_FORMAT_H
#define SFRTAB_REGFILE_FORMAT_H

#include <cstddef>
#include <cstdint>

constexpr std::uint16_t REGFILE_MAGIC = 0x5151;
constexpr std::uint8_t REGFILE_VERSION = 2;
constexpr std::size_t REGFILE_VERSION_OFFSET = 2;
constexpr std::size_t REGFILE_HEADER_SIZE = 11;
constexpr std::size_t REGFILE_COUNT_OFFSET = 3;
constexpr std::size_t REGFILE_NAME_BYTES_OFFSET = 7;
constexpr char REGFILE_NAME_PREFIX = '$';
constexpr std::size_t REGFILE_ENTRY_SIZE = 3;  // kind, value low, value high

#endif
