#include "regfile/regfile_reader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "rules/register_rules.h"

namespace {

struct Entry {
  std::string name;
  std::uint8_t kind;
  std::uint16_t value;
};

void put_dword(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The file that sfrtab writes for these registers, built byte by byte.
std::vector<std::uint8_t> file_of(const std::vector<Entry>& entries) {
  std::uint32_t name_bytes = 0;
  for (const Entry& entry : entries)
    name_bytes += static_cast<std::uint32_t>(entry.name.size()) + 2;
  std::vector<std::uint8_t> bytes = {0x51, 0x51, 0x02};
  put_dword(bytes, static_cast<std::uint32_t>(entries.size()));
  put_dword(bytes, name_bytes);
  for (const Entry& entry : entries) {
    bytes.push_back('$');
    bytes.insert(bytes.end(), entry.name.begin(), entry.name.end());
    bytes.push_back(0);
  }
  for (const Entry& entry : entries) {
    bytes.push_back(entry.kind);
    bytes.push_back(static_cast<std::uint8_t>(entry.value));
    bytes.push_back(static_cast<std::uint8_t>(entry.value >> 8));
  }
  return bytes;
}

std::vector<Entry> predefined_entries() {
  std::vector<Entry> entries;
  for (const RegisterRecord& record : PREDEFINED_REGISTERS)
    entries.push_back({record.name, record.kind, record.value});
  return entries;
}

std::string problem_of(const std::vector<std::uint8_t>& bytes) {
  RegfileContents contents;
  RegfileProblem problem;
  if (parse_register_file(bytes, contents, problem)) return "parsed";
  return "offset " + std::to_string(problem.offset) + ": " + problem.what;
}

TEST(RegfileReader, ReadsEveryRegisterInFileOrder) {
  std::vector<Entry> entries = predefined_entries();
  entries.push_back({"CY", KIND_SFRBIT, 0xD7});
  entries.push_back({"T2_X9", KIND_SFR, 0x1234});  // byte order of the value
  std::vector<std::uint8_t> bytes = file_of(entries);
  RegfileContents contents;
  RegfileProblem problem;
  ASSERT_TRUE(parse_register_file(bytes, contents, problem)) << problem.what;
  EXPECT_EQ(contents.name_bytes, 145u + 4 + 7);
  ASSERT_EQ(contents.registers.size(), entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(contents.registers[i].name, entries[i].name) << i;
    EXPECT_EQ(contents.registers[i].kind, entries[i].kind) << i;
    EXPECT_EQ(contents.registers[i].value, entries[i].value) << i;
  }
  EXPECT_EQ(register_entry_offset(contents, 1), 11u + 156 + 3);
}

TEST(RegfileReader, PredefinedFileIs249Bytes) {
  EXPECT_EQ(file_of(predefined_entries()).size(), 249u);
  EXPECT_EQ(problem_of(file_of(predefined_entries())), "parsed");
}

// Each cut is copied into a buffer of exactly its size, so that a read past
// the end shows under the sanitizers.
TEST(RegfileReader, FileCutAtEveryLength) {
  std::vector<std::uint8_t> whole = file_of(predefined_entries());
  for (std::size_t size = 0; size < whole.size(); ++size) {
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + size);
    std::string expected =
        size < 11 ? "file ends inside the 11-byte header"
                  : "file ends early: the header gives 31 registers and 145 "
                    "name bytes, 249 bytes in all";
    EXPECT_EQ(problem_of(cut),
              "offset " + std::to_string(size) + ": " + expected);
  }
}

// The size a reader bounds its read by: only a whole header of this format
// gives one.
TEST(RegfileReader, SizeByHeader) {
  std::vector<std::uint8_t> whole = file_of(predefined_entries());
  auto header = [&](std::size_t size) {
    return regfile_size_by_header(std::span(whole).first(size));
  };
  EXPECT_EQ(header(11), 249u);
  EXPECT_EQ(header(249), 249u);
  EXPECT_EQ(header(10), 0u);  // cut inside the header
  std::vector<std::uint8_t> huge = whole;
  huge[3] = huge[4] = huge[5] = huge[6] = 0xFF;  // 2^32 - 1 registers
  huge[7] = huge[8] = huge[9] = huge[10] = 0xFF;
  EXPECT_EQ(regfile_size_by_header(huge), 11u + 0xFFFFFFFFull * 4);
  std::vector<std::uint8_t> zeros(11, 0);
  EXPECT_EQ(regfile_size_by_header(zeros), 0u);
  whole[2] = 3;  // another version
  EXPECT_EQ(header(11), 0u);
}

// A file read no further than its header's promise and one byte: only the
// whole file's size tells how much more it holds.
TEST(RegfileReader, PartOfALongerFile) {
  std::vector<std::uint8_t> whole = file_of(predefined_entries());
  std::vector<std::uint8_t> read = whole;
  read.push_back(0);  // the one byte read past the promise
  struct Case {
    std::uint64_t file_size;
    const char* expected;
  };
  const Case cases[] = {
      {250, "offset 249: 1 byte past the end"},
      {2147483648, "offset 249: 2147483399 bytes past the end"},
      {REGFILE_SIZE_UNKNOWN, "offset 249: bytes past the end"},
  };
  for (const Case& c : cases) {
    RegfileContents contents;
    RegfileProblem problem;
    EXPECT_FALSE(parse_register_file(read, c.file_size, contents, problem));
    EXPECT_EQ("offset " + std::to_string(problem.offset) + ": " + problem.what,
              std::string(c.expected) +
                  ": the header gives 31 registers and 145 name bytes, 249 "
                  "bytes in all");
  }
  RegfileContents contents;
  RegfileProblem problem;
  EXPECT_TRUE(parse_register_file(whole, 249, contents, problem));
  EXPECT_EQ(contents.registers.size(), 31u);
  // Bytes that end before a size said to be larger: the file ends there.
  std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + 100);
  EXPECT_FALSE(parse_register_file(cut, 249, contents, problem));
  EXPECT_EQ(problem.offset, 100u);
  EXPECT_EQ(problem.what.substr(0, 16), "file ends early:");
}

using Change = std::function<void(std::vector<std::uint8_t>&)>;

void set_dword(std::vector<std::uint8_t>& bytes, std::size_t offset,
               std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// In the 249-byte file the names end at 156 ("$B" and its NUL at 153..155)
// and A's kind is at 156.
TEST(RegfileReader, CorruptFiles) {
  struct Case {
    Change change;
    const char* expected;
  };
  const Case cases[] = {
      // Another file altogether; the magic is named before the size.
      {[](auto& b) {
         b = {'A', 'B'};
       },
       "offset 0: not a register data file: magic 0x4241, expected 0x5151"},
      {[](auto& b) { b[1] = 'P'; },
       "offset 0: not a register data file: magic 0x5051, expected 0x5151"},
      {[](auto& b) { b[2] = 3; },
       "offset 2: unsupported version 3, expected 2"},
      {[](auto& b) {
         b.resize(3);
         b[2] = 1;
       },
       "offset 2: unsupported version 1, expected 2"},
      // The count disagrees with the size.
      {[](auto& b) { set_dword(b, 3, 32); },
       "offset 249: file ends early: the header gives 32 registers and 145 "
       "name bytes, 252 bytes in all"},
      {[](auto& b) { set_dword(b, 3, 30); },
       "offset 246: 3 bytes past the end: the header gives 30 registers and "
       "145 name bytes, 246 bytes in all"},
      // Totals that would overflow 32 bits are still compared exactly.
      {[](auto& b) {
         set_dword(b, 3, 0xFFFFFFFF);
         set_dword(b, 7, 0xFFFFFFFF);
       },
       "offset 249: file ends early: the header gives 4294967295 registers "
       "and 4294967295 name bytes, 17179869191 bytes in all"},
      {[](auto& b) { b.push_back(0); },
       "offset 249: 1 byte past the end: the header gives 31 registers and "
       "145 name bytes, 249 bytes in all"},
      // The size matches, but the count does not match the name table.
      {[](auto& b) {
         set_dword(b, 3, 32);
         set_dword(b, 7, 142);
       },
       "offset 153: name table ends after 30 entries; the header gives 32 "
       "registers"},
      {[](auto& b) {
         set_dword(b, 3, 30);
         set_dword(b, 7, 148);
       },
       "offset 153: 6 bytes left in the name table after the 30 entries the "
       "header gives"},
      // Name entries.
      {[](auto& b) { b[155] = 'X'; },
       "offset 153: name entry without NUL before the end of the name table"},
      {[](auto& b) { b[11] = '#'; },
       "offset 11: name entry begins with 0x23, not '$'"},
      {[](auto& b) { b[12] = 'a'; },
       "offset 12: invalid character 0x61 in a register name"},
      {[](auto& b) { b[15] = 0xC4; },
       "offset 15: invalid character 0xC4 in a register name"},
      // "$R0": a digit may follow the first character, not be it.
      {[](auto& b) { b[42] = '0'; },
       "offset 42: register name begins with the digit '0'"},
      {[](auto& b) { b[42] = '_'; }, "parsed"},
      // A NUL inside "$DPTR" ends the name; "TR" and its NUL lack the '$'.
      {[](auto& b) { b[19] = 0; },
       "offset 20: name entry begins with 0x54, not '$'"},
      // Kinds: 4 lies between the known codes, 0x82 has an SFR's low bits.
      {[](auto& b) { b[156] = 4; },
       "offset 156: unknown register kind 4 for 'A'"},
      {[](auto& b) { b[246] = 0x82; },
       "offset 246: unknown register kind 130 for 'B'"},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = file_of(predefined_entries());
    c.change(bytes);
    EXPECT_EQ(problem_of(bytes), c.expected);
  }
}

TEST(RegfileReader, EmptyName) {
  std::vector<Entry> entries = predefined_entries();
  entries.push_back({"", KIND_SFR, 0x90});
  EXPECT_EQ(problem_of(file_of(entries)), "offset 156: empty register name");
}

}  // namespace
