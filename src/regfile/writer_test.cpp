/*
 * Checks the register file byte for byte, and the fatal reports given when it cannot be written.
 * The fixture gives each test its own temporary directory and an in-memory register list: define()
 * fills the list, write() hands it to write_register_file, and read_file() brings the result back
 * for comparison. The list puts the predefined registers first, so a file with user registers is
 * the predefined one with changed counts and something appended to each of its two tables. Failing
 * writes run in a child process, because a fatal report ends the process.
 */
#include "regfile/writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "report/diagnostics.h"
#include "format.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The predefined registers, then the user ones in the order given.
class ListedRegisters final : public RegisterSource {
 public:
  void add(const char* name, RegisterKind kind, std::uint16_t value) {
    names_.emplace_back(name);
    records_.push_back({names_.back().c_str(), kind, value});
  }
  std::uint32_t register_count() const override {
    return static_cast<std::uint32_t>(PREDEFINED_COUNT + records_.size());
  }
  // Has to agree with what visit_in_file_order hands out, so both walk through visit_all. CY, P1,
  // SCON and SBUF add 12 characters and, at two bytes of overhead each ('$' and NUL), 20 bytes.
  std::uint32_t name_bytes() const override {
    std::size_t bytes = 0;
    visit_all([&](const RegisterRecord& record) {
      bytes += std::strlen(record.name) + NAME_ENTRY_OVERHEAD;
    });
    return static_cast<std::uint32_t>(bytes);
  }
  void visit_in_file_order(RegisterVisitor& visitor) const override {
    visit_all([&](const RegisterRecord& record) { visitor.visit(record); });
  }
  template <typename Visit>
  void visit_all(Visit&& visit) const {
    for (const RegisterRecord& record : PREDEFINED_REGISTERS) visit(record);
    for (const RegisterRecord& record : records_) visit(record);
  }

 private:
  // The records point into these strings. A deque leaves its elements where they are when it grows
  // at the end; a vector would move them, and short names stored inside the string object would
  // leave dangling pointers behind.
  std::deque<std::string> names_;
  std::vector<RegisterRecord> records_;
};

class WriterTest : public testing::Test {
 protected:
  void SetUp() override {
    // run_state is shared by the whole process, so an earlier test's location or stream would
    // otherwise show up in this one's reports.
    reset_run_state();
    // mkdtemp replaces the X's in place, so this has to be a writable array and not a string
    // literal.
    char pattern[] = "/tmp/sfrtab-writer-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::system(("rm -rf '" + dir_ + "'").c_str());
  }
  std::string path(const char* name) const { return dir_ + "/" + name; }
  static Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators deliver raw bytes; formatted extraction would skip those that look
    // like white space, such as 0x0A. A file that cannot be opened reads as empty and so fails the
    // comparison.
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void define(const char* name, RegisterKind kind, std::uint16_t value) {
    registers.add(name, kind, value);
  }
  void write(const char* target) { write_register_file(target, registers); }

  ListedRegisters registers;

 private:
  std::string dir_;
};

// The file of the predefined registers alone, written out by hand.
const Bytes PREDEFINED_ONLY = {
    0x51, 0x51, 0x02, 0x1F, 0x00, 0x00, 0x00, 0x91, 0x00, 0x00, 0x00,
    '$', 'A', 0, '$', 'C', 0, '$', 'D', 'P', 'T', 'R', 0, '$', 'P', 'C', 0,
    '$', 'V', 'S', 'P', 0, '$', 'F', 'P', 0, '$', 'V', 'F', 'P', 0,
    '$', 'R', '0', 0, '$', 'R', '1', 0, '$', 'R', '2', 0, '$', 'R', '3', 0,
    '$', 'R', '4', 0, '$', 'R', '5', 0, '$', 'R', '6', 0, '$', 'R', '7', 0,
    '$', 'R', '0', '1', 0, '$', 'R', '2', '3', 0, '$', 'R', '4', '5', 0,
    '$', 'R', '6', '7', 0, '$', 'R', '0', '1', '2', '3', 0,
    '$', 'R', '4', '5', '6', '7', 0, '$', '_', 'P', 'C', 0,
    '$', '_', 'S', 'P', 0, '$', '_', 'V', 'S', 'P', 0, '$', '_', 'F', 'P', 0,
    '$', '_', 'V', 'F', 'P', 0, '$', 'S', 'P', 0, '$', 'D', 'P', 'L', 0,
    '$', 'D', 'P', 'H', 0, '$', 'P', 'S', 'W', 0, '$', 'B', 0,
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00,  // A, C
    0x08, 0x02, 0x00, 0x08, 0x03, 0x00, 0x08, 0x04, 0x00, 0x08, 0x05, 0x00,
    0x08, 0x06, 0x00,                    // DPTR, PC, VSP, FP, VFP
    0x01, 0x07, 0x00, 0x01, 0x08, 0x00, 0x01, 0x09, 0x00, 0x01, 0x0A, 0x00,
    0x01, 0x0B, 0x00, 0x01, 0x0C, 0x00, 0x01, 0x0D, 0x00, 0x01, 0x0E, 0x00,
    0x01, 0x0F, 0x00, 0x01, 0x10, 0x00, 0x01, 0x11, 0x00, 0x01, 0x12, 0x00,
    0x01, 0x13, 0x00, 0x01, 0x14, 0x00,  // R0 to R4567
    0x10, 0x15, 0x00, 0x10, 0x16, 0x00, 0x10, 0x17, 0x00, 0x10, 0x18, 0x00,
    0x10, 0x19, 0x00,                    // _PC to _VFP
    0x02, 0x81, 0x00, 0x02, 0x82, 0x00, 0x02, 0x83, 0x00, 0x02, 0xD0, 0x00,
    0x02, 0xF0, 0x00,                    // SP, DPL, DPH, PSW, B
};

// 11 header bytes, 145 name bytes (0x91) and 31 entries (0x1F) of 3 bytes make 249. The size check
// guards the handwritten table itself before the writer is compared with it.
TEST_F(WriterTest, PredefinedRegistersAloneMakeThe249ByteFile) {
  ASSERT_EQ(PREDEFINED_ONLY.size(), 249u);
  write(path("reg.dat").c_str());
  EXPECT_EQ(read_file(path("reg.dat")), PREDEFINED_ONLY);
}

TEST_F(WriterTest, UserRegistersFollowInTheSameOrderInBothTables) {
  define("CY", KIND_SFRBIT, 0xD7);
  define("P1", KIND_SFR, 0x90);
  define("SCON", KIND_SFR, 0x98);
  define("SBUF", KIND_SFR, 0x99);
  write(path("reg.dat").c_str());
  Bytes file = read_file(path("reg.dat"));
  ASSERT_EQ(file.size(), 249u + 4 + 6 + 6 + 4 + 4 * 3);
  // Header: 35 registers, 145 + 20 name bytes, little-endian.
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 11),
            (Bytes{0x51, 0x51, 0x02, 35, 0, 0, 0, 165, 0, 0, 0}));
  // The user names start after the header and the 145 predefined name bytes, at offset 156, and
  // end at 176, where the register table begins.
  Bytes names(file.begin() + 11 + 145, file.begin() + 11 + 165);
  EXPECT_EQ(names, (Bytes{'$', 'C', 'Y', 0, '$', 'P', '1', 0,
                          '$', 'S', 'C', 'O', 'N', 0, '$', 'S', 'B', 'U', 'F', 0}));
  Bytes entries(file.end() - 12, file.end());
  EXPECT_EQ(entries, (Bytes{0x03, 0xD7, 0x00, 0x02, 0x90, 0x00,
                            0x02, 0x98, 0x00, 0x02, 0x99, 0x00}));
}

// Names of every length a line can carry, longer ones than that (only a
// caller of the writer can make them), and enough of them to fill the
// writer's buffers many times: the name table holds each whole.
TEST_F(WriterTest, NamesOfAnyLengthAreWrittenWhole) {
  // Lengths on both sides of 255 would expose a length kept in one byte, and 70000 is more than a
  // 64 KiB buffer holds at once.
  std::vector<std::string> names = {std::string(255, 'L'), std::string(256, 'M'),
                                    std::string(257, 'N'),
                                    std::string(70000, 'O')};
  // The number at the end keeps the names distinct, while i % 200 varies their length so that
  // names meet buffer ends at many different positions.
  for (int i = 0; i < 20000; ++i)
    names.push_back("R" + std::string(static_cast<std::size_t>(i % 200), 'X') +
                    std::to_string(i));
  for (const std::string& name : names) define(name.c_str(), KIND_SFR, 0x80);
  Bytes expected_names;
  registers.visit_all([&](const RegisterRecord& record) {
    expected_names.push_back('$');
    expected_names.insert(expected_names.end(), record.name,
                          record.name + std::strlen(record.name) + 1);
  });
  write(path("reg.dat").c_str());
  Bytes file = read_file(path("reg.dat"));
  // This has to stop the test on a mismatch: the comparison below reads expected_names.size()
  // bytes from the file's contents and would run past the end of a shorter file. The 31 are the
  // predefined registers.
  ASSERT_EQ(file.size(), 11 + expected_names.size() + 3 * (names.size() + 31));
  EXPECT_TRUE(std::equal(expected_names.begin(), expected_names.end(),
                         file.begin() + 11));
}

TEST_F(WriterTest, ValueIsWrittenLowByteFirst) {
  // Two different bytes, so that swapped order or a lost high byte shows.
  define("W", KIND_SFR, 0xBEEF);
  write(path("reg.dat").c_str());
  Bytes file = read_file(path("reg.dat"));
  EXPECT_EQ(Bytes(file.end() - 3, file.end()), (Bytes{0x02, 0xEF, 0xBE}));
}

TEST_F(WriterTest, ReplacesAnExistingFileAndLeavesNoTemporary) {
  { std::ofstream(path("reg.dat")) << "old contents"; }
  write(path("reg.dat").c_str());
  EXPECT_EQ(read_file(path("reg.dat")), PREDEFINED_ONLY);
  // ls -A also lists names that start with a dot, so a hidden temporary would raise the count
  // above the one entry for reg.dat.
  EXPECT_EQ(std::system(("test $(ls -A '" + path("") + "' | wc -l) = 1").c_str()), 0);
}

// Which write fails on a full device depends on where the 64 KiB output
// buffer first fills: the final flush, the name table, or the register table.
TEST_F(WriterTest, WriteFailuresOnAFullDeviceAreFatal) {
  // Each generated name has 10 characters and takes 12 bytes. 7000 of them need 84000 bytes, more
  // than 65536, within the name table. 5000 need 60000, which with the header and predefined names
  // makes 60156 and still fits; the 5031 entries of 3 bytes then pass the limit.
  struct Case {
    int registers;
    const char* report;
  } cases[] = {
      {0, "^FATAL: write error\n$"},        // all of it fits: the flush fails
      {7000, "^FATAL: write error\n$"},     // names alone overflow the buffer
      {5000, "^FATAL: write_error\n$"},     // the register table overflows it
  };
  for (const Case& c : cases) {
    registers = ListedRegisters();
    for (int i = 0; i < c.registers; ++i)
      define(("REG_" + std::to_string(100000 + i)).c_str(), KIND_SFR, 0x80);
    // Death tests match standard error only, so the child sends its reports there. The change
    // stays in the child and leaves the parent's run_state alone.
    EXPECT_EXIT(
        {
          run_state.report_stream = stderr;
          write("/dev/full");
        },
        testing::ExitedWithCode(1), c.report)
        << c.registers << " registers";
  }
}

// The directory "missing" is never created, so no file can be created in it.
TEST_F(WriterTest, UnwritableTargetIsFatalAndNamesIt) {
  std::string target = path("missing/reg.dat");
  EXPECT_EXIT(
      {
        run_state.report_stream = stderr;
        write(target.c_str());
      },
      testing::ExitedWithCode(1),
      "^FATAL: can't open '" + target + "' for writing\n$");
}

}  // namespace
