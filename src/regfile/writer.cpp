#include "writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "report/diagnostics.h"
#include "report/interrupt.h"
#include "output/output_file.h"
#include "format.h"

namespace {

// A byte the stream refuses is FATAL "write_error".
void put_byte(std::FILE* output, std::uint8_t byte) {
  if (putc_unlocked(byte, output) == EOF) {
    abort_if_interrupted();
    report_fatal("write_error");
  }
}

void put_word(std::FILE* output, std::uint16_t value) {  // low byte first
  put_byte(output, static_cast<std::uint8_t>(value & 0xFF));
  put_byte(output, static_cast<std::uint8_t>(value >> 8));
}

void put_dword(std::FILE* output, std::uint32_t value) {  // low word first
  put_word(output, static_cast<std::uint16_t>(value & 0xFFFF));
  put_word(output, static_cast<std::uint16_t>(value >> 16));
}

void write_header(std::FILE* output, const RegisterSource& registers) {
  put_word(output, REGFILE_MAGIC);
  put_byte(output, REGFILE_VERSION);
  put_dword(output, registers.register_count());
  put_dword(output, registers.name_bytes());
}

// The name table goes out through a staging buffer, and both tables in
// pieces of its size, one fwrite each rather than a stdio call for each name
// or byte: with a million registers the calls cost more than the rest of
// writing.  The pieces are no larger than the output stream's buffer, so the
// stream still flushes at the same places, and a failed flush is seen while
// the same part of the file is written, with that part's report.
constexpr std::size_t PIECE_SIZE = 1 << 16;

void write_in_pieces(std::FILE* output, const void* bytes, std::size_t size,
                     const char* failure) {
  const char* from = static_cast<const char*>(bytes);
  for (std::size_t at = 0; at < size;) {
    std::size_t piece = std::min(PIECE_SIZE, size - at);
    if (std::fwrite(from + at, 1, piece, output) != piece ||
        std::ferror(output)) {
      abort_if_interrupted();
      report_fatal("%s", failure);
    }
    at += piece;
  }
}

struct NameStaging {
  std::FILE* output;
  std::size_t used = 0;
  char bytes[PIECE_SIZE];

  void flush() {
    write_in_pieces(output, bytes, used, "write error");
    used = 0;
  }
  // A name is copied as its end is looked for: names are short, and a call
  // of strlen and one of memcpy for each cost more than the copying.
  void add(const RegisterRecord& record) {
    if (sizeof bytes - used < SHORT_NAME + NAME_ENTRY_OVERHEAD) flush();
    char* at = bytes + used;
    at[0] = REGFILE_NAME_PREFIX;
    for (std::size_t n = 0; n <= SHORT_NAME; ++n) {
      char c = record.name[n];
      at[1 + n] = c;
      if (c == '\0') {
        used += n + NAME_ENTRY_OVERHEAD;
        return;
      }
    }
    add_long(record);
  }
  // Longer than any line can carry: on its own, past the staging buffer.
  void add_long(const RegisterRecord& record) {
    flush();
    write_in_pieces(output, &REGFILE_NAME_PREFIX, 1, "write error");
    write_in_pieces(output, record.name, std::strlen(record.name) + 1, "write error");
  }
  static constexpr std::size_t SHORT_NAME = 256;
};

// The register table's entries, gathered while the names are written: each
// walk of the chains is a scattered read of every node, record and name, and
// with a million registers one walk costs about as much as the writing.
struct EntryBuffer {
  std::vector<std::uint8_t> bytes;  // kind, value low, value high
  std::size_t used = 0;

  void reserve(std::size_t registers) {
    try {
      bytes.resize(registers * REGFILE_ENTRY_SIZE);
    } catch (const std::bad_alloc&) {
      report_fatal("out of memory");
    }
  }
  // Only when the totals count fewer registers than the table holds.
  void reserve_more() { reserve(bytes.size() / REGFILE_ENTRY_SIZE * 2 + 64); }
  void add(const RegisterRecord& record) {
    if (bytes.size() - used < REGFILE_ENTRY_SIZE) reserve_more();
    std::uint8_t* at = bytes.data() + used;
    at[0] = record.kind;
    at[1] = static_cast<std::uint8_t>(record.value & 0xFF);
    at[2] = static_cast<std::uint8_t>(record.value >> 8);
    used += REGFILE_ENTRY_SIZE;
  }
};

// Both tables at once, so that the registers are visited once.
struct TableWriter final : RegisterVisitor {
  NameStaging names;
  EntryBuffer entries;

  void visit(const RegisterRecord& record) override {
    names.add(record);
    entries.add(record);
  }
};

std::FILE* open_register_file(const char* output_name) {
  std::FILE* output = open_output(output_name);
  if (!output) report_fatal("can't open '%s' for writing", output_name);
  return output;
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
}

}  // namespace

void write_register_file(const char* output_name, const RegisterSource& registers) {
  std::FILE* output = open_register_file(output_name);
  write_header(output, registers);
  TableWriter tables;  // 64 KiB of staging, on the stack
  tables.names.output = output;
  tables.entries.reserve(registers.register_count());
  registers.visit_in_file_order(tables);
  tables.names.flush();
  write_in_pieces(output, tables.entries.bytes.data(), tables.entries.used,
                  "write_error");
  abort_if_interrupted();
  commit_register_file();
}
