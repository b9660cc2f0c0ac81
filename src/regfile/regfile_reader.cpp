/*
 * Turns the bytes of a register data file into a list of registers, or into one problem with its
 * offset. Parsing goes through the header, the total size, the name table and the register table,
 * and each step relies on the ones before it: the size check is what lets the table loops index
 * bytes directly. The name pass creates the records, and the register pass then fills in kind and
 * value by position. A failing step ends the chain, so contents may then hold only some of the
 * registers.
 */
#include "regfile_reader.h"

#include <algorithm>
#include <cstdio>

#include "format.h"
#include "report/shown_text.h"
#include "rules/register_rules.h"

namespace {

using Bytes = std::span<const std::uint8_t>;

// The caller makes sure that offset + 1 is inside bytes. The low byte comes first: 0x34, 0x12
// gives 0x1234.
std::uint16_t get_word(Bytes bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::uint32_t get_dword(Bytes bytes, std::size_t offset) {
  // The high word is made 32-bit unsigned before the shift; promoted to int, a word of 0x8000 or
  // more would be shifted into the sign bit.
  return get_word(bytes, offset) |
         static_cast<std::uint32_t>(get_word(bytes, offset + 2)) << 16;
}

std::string hex(unsigned value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

std::string count_of(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Answers false, so that a check can record its problem and return in one statement.
bool fail(RegfileProblem& problem, std::size_t offset, std::string what) {
  problem.offset = offset;
  problem.what = std::move(what);
  return false;
}

// The magic and the version are looked at as soon as they are there, so
// that a file of another sort is named as such, however short it is.
bool check_header(Bytes bytes, RegfileProblem& problem) {
  // A file of one byte passes this test and is reported by the length test below, at offset 1.
  if (bytes.size() >= 2 && get_word(bytes, 0) != REGFILE_MAGIC)
    return fail(problem, 0,
                "not a register data file: magic " +
                    hex(get_word(bytes, 0), 4) + ", expected " +
                    hex(REGFILE_MAGIC, 4));
  if (bytes.size() > REGFILE_VERSION_OFFSET &&
      bytes[REGFILE_VERSION_OFFSET] != REGFILE_VERSION)
    return fail(problem, REGFILE_VERSION_OFFSET,
                "unsupported version " +
                    std::to_string(bytes[REGFILE_VERSION_OFFSET]) +
                    ", expected " + std::to_string(REGFILE_VERSION));
  if (bytes.size() < REGFILE_HEADER_SIZE)
    return fail(problem, bytes.size(),
                "file ends inside the " + std::to_string(REGFILE_HEADER_SIZE) +
                    "-byte header");
  return true;
}

// Once the size matches, every offset below the end of the register table
// is inside the buffer, and the count is at most a third of the size.
std::uint64_t size_by_header(std::uint32_t count, std::uint32_t name_bytes) {
  // Summed in 64 bits: the largest header gives 17179869191, which in 32 bits would wrap and could
  // match a small file.
  return REGFILE_HEADER_SIZE + std::uint64_t{name_bytes} +
         std::uint64_t{count} * REGFILE_ENTRY_SIZE;
}

bool check_size(Bytes bytes, std::uint64_t file_size, std::uint32_t count,
                std::uint32_t name_bytes, RegfileProblem& problem) {
  std::uint64_t expected = size_by_header(count, name_bytes);
  // What bytes lack of their promise is missing from the file.
  if (bytes.size() < expected) file_size = std::min<std::uint64_t>(file_size, bytes.size());
  // 31 registers and 145 name bytes make 11 + 145 + 93 = 249.
  if (file_size == expected && bytes.size() == expected) return true;
  std::string promise = "the header gives " +
                        count_of(count, "register", "registers") + " and " +
                        count_of(name_bytes, "name byte", "name bytes") + ", " +
                        std::to_string(expected) + " bytes in all";
  if (file_size < expected)
    return fail(problem, static_cast<std::size_t>(file_size),
                "file ends early: " + promise);
  // With the size unknown, the difference would be a meaningless number, so no count is given.
  std::string past = file_size == REGFILE_SIZE_UNKNOWN
                         ? std::string("bytes")
                         : count_of(file_size - expected, "byte", "bytes");
  // bytes holds at least expected bytes here, or file_size would have been lowered to less, so the
  // cast loses nothing.
  return fail(problem, static_cast<std::size_t>(expected),
              past + " past the end: " + promise);
}

// Takes the entry at offset, which is below end, and moves offset past it.
bool parse_name_entry(Bytes bytes, std::size_t& offset, std::size_t end,
                      std::string_view& name, RegfileProblem& problem) {
  std::size_t start = offset;
  if (bytes[start] != REGFILE_NAME_PREFIX)
    return fail(problem, start,
                "name entry begins with " + hex(bytes[start], 2) + ", not '" +
                    REGFILE_NAME_PREFIX + "'");
  std::size_t at = start + 1;
  for (; at < end && bytes[at] != '\0'; ++at) {
    // Tested before the digit rule, whose message prints the byte as it is.
    if (!is_name_character(bytes[at]))
      return fail(
          problem, at,
          "invalid character " + hex(bytes[at], 2) + " in a register name");
    if (at == start + 1 && !is_name_start_character(bytes[at]))
      return fail(problem, at,
                  std::string("register name begins with the digit '") +
                      static_cast<char>(bytes[at]) + "'");
  }
  // Comes before the empty-name test: a lone '$' as the table's last byte meets both conditions
  // and is reported as lacking its NUL.
  if (at == end)
    return fail(problem, start,
                "name entry without NUL before the end of the name table");
  if (at == start + 1) return fail(problem, start, "empty register name");
  name = std::string_view(reinterpret_cast<const char*>(&bytes[start + 1]),
                          at - start - 1);
  // For "$CY" at 11 the NUL is at 14: the name has length 2 and the next entry begins at 15.
  offset = at + 1;
  return true;
}

bool parse_name_table(Bytes bytes, std::uint32_t count,
                      RegfileContents& contents, RegfileProblem& problem) {
  std::size_t offset = REGFILE_HEADER_SIZE;
  std::size_t end = offset + contents.name_bytes;
  // Relies on check_size having passed: a corrupt count would otherwise ask for gigabytes here.
  contents.registers.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    // parse_name_entry reads its first byte unchecked, so offset must be below end; it never moves
    // offset past end.
    if (offset == end)
      return fail(problem, end,
                  "name table ends after " + count_of(i, "entry", "entries") +
                      "; the header gives " +
                      count_of(count, "register", "registers"));
    RegfileRegister record;
    if (!parse_name_entry(bytes, offset, end, record.name, problem))
      return false;
    contents.registers.push_back(record);
  }
  // A wrong split can still add up: 30 registers and 148 name bytes also total 249, but 30 entries
  // end at 153, 6 bytes short of 159.
  if (offset != end)
    return fail(problem, offset,
                count_of(end - offset, "byte", "bytes") +
                    " left in the name table after the " +
                    count_of(count, "entry", "entries") + " the header gives");
  return true;
}

bool parse_register_table(Bytes bytes, RegfileContents& contents,
                          RegfileProblem& problem) {
  std::size_t offset = register_entry_offset(contents, 0);
  // The name pass has left exactly count records, so the loop ends where the register table does.
  for (RegfileRegister& record : contents.registers) {
    std::uint8_t kind = bytes[offset];
    if (!is_known_kind(kind))
      return fail(problem, offset,
                  "unknown register kind " + std::to_string(kind) + " for '" +
                      shown_text(record.name) + "'");
    record.kind = kind;
    record.value = get_word(bytes, offset + 1);
    offset += REGFILE_ENTRY_SIZE;
  }
  return true;
}

}  // namespace

bool parse_register_file(Bytes bytes, RegfileContents& contents,
                         RegfileProblem& problem) {
  return parse_register_file(bytes, bytes.size(), contents, problem);
}

bool parse_register_file(Bytes bytes, std::uint64_t file_size,
                         RegfileContents& contents, RegfileProblem& problem) {
  // The name pass appends, so registers from an earlier parse must go first.
  contents = RegfileContents{};
  if (!check_header(bytes, problem)) return false;
  std::uint32_t count = get_dword(bytes, REGFILE_COUNT_OFFSET);
  contents.name_bytes = get_dword(bytes, REGFILE_NAME_BYTES_OFFSET);
  return check_size(bytes, file_size, count, contents.name_bytes, problem) &&
         parse_name_table(bytes, count, contents, problem) &&
         parse_register_table(bytes, contents, problem);
}

std::uint64_t regfile_size_by_header(Bytes bytes) {
  RegfileProblem ignored;
  // A valid header gives at least 11, so 0 can't be mistaken for a size.
  if (bytes.size() < REGFILE_HEADER_SIZE || !check_header(bytes, ignored))
    return 0;
  return size_by_header(get_dword(bytes, REGFILE_COUNT_OFFSET),
                        get_dword(bytes, REGFILE_NAME_BYTES_OFFSET));
}

std::size_t register_entry_offset(const RegfileContents& contents,
                                  std::size_t index) {
  // index is not checked. With 145 name bytes, index 30 gives 11 + 145 + 90 = 246.
  return REGFILE_HEADER_SIZE + contents.name_bytes + index * REGFILE_ENTRY_SIZE;
}
