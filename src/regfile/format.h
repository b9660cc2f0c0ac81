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
//
// A register's bucket: each character of its name counts as a signed byte
// (codes 128 to 255 subtract 256) into a 16-bit number, h * 4 + c, and the
// bucket is that number modulo HASH_BUCKETS.  Every reader of the file that
// looks a name up by its bucket depends on this, bit for bit.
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

constexpr std::size_t HASH_BUCKETS = 265;

// A name takes its length plus 2 bytes of the name table: the '$' before it
// and the NUL after it.
constexpr std::uint32_t NAME_ENTRY_OVERHEAD = 2;

// One character more of the 16-bit number a bucket is taken from.
constexpr std::uint16_t bucket_hash_step(std::uint16_t h, char c) {
  return static_cast<std::uint16_t>(h * 4 + static_cast<signed char>(c));
}

constexpr std::size_t bucket_of_hash(std::uint16_t h) { return h % HASH_BUCKETS; }

// The bucket, 0 to 264, of a NUL-terminated name.
constexpr std::size_t hash_name(const char* name) {
  std::uint16_t h = 0;
  for (const char* p = name; *p; ++p) h = bucket_hash_step(h, *p);
  return bucket_of_hash(h);
}

#endif
