#include "writer.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "report/diagnostics.h"
#include "report/interrupt.h"
#include "output/output_file.h"
#include "table/register_table.h"
#include "format.h"

namespace {

std::FILE* output = nullptr;

void add_predefined_to_totals() {
  // add_to_totals kept room for these in the 32-bit totals.
  for (const RegisterRecord& record : PREDEFINED_REGISTERS) {
    register_totals.register_count += 1;
    register_totals.name_bytes +=
        static_cast<std::uint32_t>(std::strlen(record.name)) + NAME_ENTRY_OVERHEAD;
  }
}

// A byte the stream refuses is FATAL "write_error".
void put_byte(std::uint8_t byte) {
  if (putc_unlocked(byte, output) == EOF) {
    abort_if_interrupted();
    report_fatal("write_error");
  }
}

void put_word(std::uint16_t value) {  // low byte first
  put_byte(static_cast<std::uint8_t>(value & 0xFF));
  put_byte(static_cast<std::uint8_t>(value >> 8));
}

void put_dword(std::uint32_t value) {  // low word first
  put_word(static_cast<std::uint16_t>(value & 0xFFFF));
  put_word(static_cast<std::uint16_t>(value >> 16));
}

void write_header() {
  put_word(REGFILE_MAGIC);
  put_byte(REGFILE_VERSION);
  put_dword(register_totals.register_count);
  put_dword(register_totals.name_bytes);
}

// The program has one thread, so the bytes go out through putc_unlocked: the
// locking putc costs more than the rest of writing a large file.
void write_name_entry(const RegisterRecord& record) {
  putc_unlocked(REGFILE_NAME_PREFIX, output);
  std::fputs(record.name, output);
  putc_unlocked('\0', output);
  if (std::ferror(output)) {
    abort_if_interrupted();
    report_fatal("write error");
  }
}

// The register table's entries, gathered while the names are written: each
// walk of the chains is a scattered read of every node, record and name, and
// with a million registers one walk costs about as much as the writing.
struct EntryBuffer {
  std::vector<std::uint8_t> bytes;  // kind, value low, value high

  void reserve(std::uint32_t registers) {
    try {
      bytes.reserve(std::size_t{registers} * REGFILE_ENTRY_SIZE);
    } catch (const std::bad_alloc&) {
      report_fatal("out of memory");
    }
  }
  void add(const RegisterRecord& record) {
    bytes.push_back(record.kind);
    bytes.push_back(static_cast<std::uint8_t>(record.value & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(record.value >> 8));
  }
};

void open_register_file(const char* output_name) {
  output = open_output(output_name);
  if (!output) report_fatal("can't open '%s' for writing", output_name);
}

void commit_register_file() {
  switch (commit_output()) {
    case CommitFailure::NONE:
      break;
    case CommitFailure::WRITE:
      report_fatal("write error");
    case CommitFailure::REPLACE:
      report_fatal("can't replace '%s'", replaced_path());
  }
  output = nullptr;
}

void write_register_entries(const EntryBuffer& entries) {
  for (std::size_t at = 0; at < entries.bytes.size(); at += REGFILE_ENTRY_SIZE) {
    put_byte(entries.bytes[at]);
    put_word(static_cast<std::uint16_t>(entries.bytes[at + 1] |
                                        entries.bytes[at + 2] << 8));
  }
}

}  // namespace

void write_register_file(const char* output_name) {
  open_register_file(output_name);
  add_predefined_to_totals();
  write_header();
  EntryBuffer entries;
  entries.reserve(register_totals.register_count);
  visit_registers([&entries](const RegisterRecord& record) {
    write_name_entry(record);
    entries.add(record);
  });
  write_register_entries(entries);
  abort_if_interrupted();
  commit_register_file();
}
