// Fuzz target: any bytes as a register data file, through the reader that
// sfrdump uses and, with sfrdump's listing code built in, through its
// listings, its bit map, its headers, check and comparison.
//
// Besides memory errors and undefined behaviour it checks:
// - a file the reader accepts is exactly the encoding of what the reader
//   answers, byte for byte: nothing is skipped or read twice, and no two
//   different files read the same;
// - a rejected file is named with an offset inside it (or at its end) and a
//   text that says what is wrong.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "regfile/format.h"
#include "regfile/regfile_reader.h"
#ifdef SFRTAB_FUZZ_WITH_DUMP
#include "dump/address_check.h"
#include "dump/bit_map.h"
#include "dump/check.h"
#include "dump/diff.h"
#include "dump/header.h"
#include "dump/listing.h"
#endif

namespace {

void put_little_endian(std::vector<std::uint8_t>& bytes, std::uint32_t value,
                       int size) {
  for (int i = 0; i < size; ++i)
    bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> encode(const RegfileContents& contents) {
  std::vector<std::uint8_t> bytes;
  put_little_endian(bytes, REGFILE_MAGIC, 2);
  bytes.push_back(REGFILE_VERSION);
  put_little_endian(bytes, static_cast<std::uint32_t>(contents.registers.size()),
                    4);
  put_little_endian(bytes, contents.name_bytes, 4);
  for (const RegfileRegister& record : contents.registers) {
    bytes.push_back(REGFILE_NAME_PREFIX);
    bytes.insert(bytes.end(), record.name.begin(), record.name.end());
    bytes.push_back(0);
  }
  for (const RegfileRegister& record : contents.registers) {
    bytes.push_back(record.kind);
    put_little_endian(bytes, record.value, 2);
  }
  return bytes;
}

#ifdef SFRTAB_FUZZ_WITH_DUMP
// The listings go nowhere; what matters is that they get through any file
// that the reader accepts.
void run_listings(const RegfileContents& contents) {
  static std::FILE* sink = std::fopen("/dev/null", "w");
  fuzz_check(sink != nullptr, "cannot open /dev/null");
  fuzz_check(print_register_rows(contents, sink), "rows refused");
  fuzz_check(print_sfr_map(contents, sink), "map refused");
  fuzz_check(print_bit_map(contents, sink), "bit map refused");
  RegfileProblem problem;
  if (check_definable(contents, problem))
    fuzz_check(print_definitions(contents, sink), "definitions refused");
  else
    fuzz_check(problem.offset < contents.name_bytes + REGFILE_HEADER_SIZE +
                                    REGFILE_ENTRY_SIZE * contents.registers.size(),
               "definable problem outside the file");
  if (check_register_addresses(contents, problem)) {
    fuzz_check(print_c_header(contents, "fuzz.dat", "FUZZ_DAT_H", HeaderDialect::SDCC, sink),
               "sdcc header refused");
    fuzz_check(
        print_c_header(contents, "fuzz.dat", "FUZZ_DAT_H", HeaderDialect::KEYWORD, sink),
        "keyword header refused");
    SlipSwitches switches;
    switches.notes = true;
    fuzz_check(print_slips("fuzz.dat",
                           find_slips(slip_input_of(contents), switches),
                           switches, sink),
               "check refused");
  }
  fuzz_check(compare_registers(contents, contents).empty() &&
                 same_register_order(contents, contents),
             "a file differs from itself");
}
#endif

// sfrdump reads no further than the header promises and one byte: that
// part, with the size of the whole file, gets the verdict of the whole.
void check_bounded_read(Bytes bytes, bool accepted,
                        const RegfileProblem& whole) {
  std::size_t header = std::min(bytes.size(), REGFILE_HEADER_SIZE);
  std::uint64_t promised = regfile_size_by_header(bytes.first(header));
  std::size_t read =
      promised == 0 ? header
                    : static_cast<std::size_t>(
                          std::min<std::uint64_t>(bytes.size(), promised + 1));
  RegfileContents contents;
  RegfileProblem problem;
  bool bounded = parse_register_file(bytes.first(read), bytes.size(), contents,
                                     problem);
  fuzz_check(bounded == accepted, "the bounded read changes the verdict");
  fuzz_check(accepted || (problem.offset == whole.offset &&
                          problem.what == whole.what),
             "the bounded read names another problem");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  Bytes bytes(data, size);
  RegfileContents contents;
  RegfileProblem problem;
  bool accepted = parse_register_file(bytes, contents, problem);
  check_bounded_read(bytes, accepted, problem);
  if (!accepted) {
    fuzz_check(problem.offset <= size, "problem offset beyond the file");
    fuzz_check(!problem.what.empty(), "problem without a description");
    return 0;
  }
  fuzz_check(text_of(encode(contents)) == text_of(bytes),
             "accepted file is not the encoding of what was read");
#ifdef SFRTAB_FUZZ_WITH_DUMP
  run_listings(contents);
#endif
  return 0;
}
