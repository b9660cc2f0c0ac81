#include "writer.h"

#include <cstdio>
#include <cstring>

#include "driver/diagnostics.h"
#include "driver/interrupt.h"
#include "table/register_table.h"
#include "format.h"
#include "output_file.h"

namespace {

std::FILE* output = nullptr;

void add_predefined_to_totals() {
  // add_register kept room for these in the 32-bit totals.
  for (const RegisterRecord& record : PREDEFINED_REGISTERS) {
    register_totals.register_count += 1;
    register_totals.name_bytes +=
        static_cast<std::uint32_t>(std::strlen(record.name)) + NAME_ENTRY_OVERHEAD;
  }
}

void write_header() {
  put_word(REGFILE_MAGIC);
  put_byte(REGFILE_VERSION);
  put_dword(register_totals.register_count);
  put_dword(register_totals.name_bytes);
}

void write_name_entry(const RegisterRecord& record) {
  std::putc(REGFILE_NAME_PREFIX, output);
  std::fputs(record.name, output);
  std::putc('\0', output);
  if (std::ferror(output)) {
    abort_if_interrupted();
    report_fatal("write error");
  }
}

void write_register_entry(const RegisterRecord& record) {
  put_byte(record.kind);
  put_word(record.value);
}

}  // namespace

void put_byte(std::uint8_t byte) {
  if (std::putc(byte, output) == EOF) {
    abort_if_interrupted();
    report_fatal("write_error");
  }
}

void put_word(std::uint16_t value) {
  put_byte(static_cast<std::uint8_t>(value & 0xFF));
  put_byte(static_cast<std::uint8_t>(value >> 8));
}

void put_dword(std::uint32_t value) {
  put_word(static_cast<std::uint16_t>(value & 0xFFFF));
  put_word(static_cast<std::uint16_t>(value >> 16));
}

void write_register_file(const char* output_name) {
  output = open_output(output_name);
  add_predefined_to_totals();
  write_header();
  visit_registers(write_name_entry);
  visit_registers(write_register_entry);
  abort_if_interrupted();
  commit_output();
  output = nullptr;
}
