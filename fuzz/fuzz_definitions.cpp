// Fuzz target: any bytes as one definition file, read in pass 1 and, when
// pass 1 finds no error, in pass 2, with the register data file written from
// the result, as a run of sfrtab does.
//
// Besides memory errors and undefined behaviour it checks:
// - every report is one line "ERROR: fuzz.def, line N: " or "WARNING: ..."
//   followed by a message of the catalogue, line numbers strictly rising (a
//   line gets at most one report), one ERROR line per counted error;
// - after a pass 1 without error, pass 2 over the same text reports nothing
//   and adds no register;
// - the reader of register data files accepts the written file, and it holds
//   the table's registers in the table's order: the predefined ones, then
//   user registers that a definition line can carry, none of them with a
//   predefined name;
// - with sfrdump's listing code built in: its definition lines for that
//   file, read as a new run, report nothing and rebuild the same bytes.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "deftext/definition_writer.h"
#include "fuzz_support.h"
#include "report/diagnostics.h"
#include "rules/register_rules.h"
#include "regfile/regfile_reader.h"
#include "regfile/writer.h"
#include "table/register_table.h"
#ifdef SFRTAB_FUZZ_WITH_DUMP
#include "dump/listing.h"
#endif

namespace {

constexpr std::string_view PLAIN_MESSAGES[] = {
    "line too long",         "missing directive",
    "missing value",         "invalid SFR-address",
    "invalid SFRBIT-address", "extra characters on line",
};

struct QuotingMessage {
  std::string_view before, after;
};
constexpr QuotingMessage ERROR_QUOTING_MESSAGES[] = {
    {"invalid register name '", "'"},
    {"multiple defined register '", "'"},
    {"unknown directive '", "'"},
    {"invalid value ", ""},
};
constexpr QuotingMessage WARNING_MESSAGE = {"redefinition of register '",
                                            "' ignored"};

bool quotes(std::string_view message, const QuotingMessage& form) {
  return message.size() > form.before.size() + form.after.size() &&
         message.starts_with(form.before) && message.ends_with(form.after);
}

bool is_error_message(std::string_view message) {
  for (std::string_view plain : PLAIN_MESSAGES)
    if (message == plain) return true;
  for (const QuotingMessage& form : ERROR_QUOTING_MESSAGES)
    if (quotes(message, form)) return true;
  return false;
}

// Takes "N: " off the front of text; answers N, or 0 when it is not there.
long take_line_number(std::string_view& text) {
  long number = 0;
  std::size_t at = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    number = number * 10 + (text[at] - '0');
    if (number > INT32_MAX) return 0;
  }
  if (at == 0 || text.substr(at, 2) != ": ") return 0;
  text.remove_prefix(at + 2);
  return number;
}

// Checks one report line; answers its line number.
long check_report_line(std::string_view line, std::uint32_t& errors) {
  const std::string location = std::string(FUZZ_FILE_NAME) + ", line ";
  bool error = line.starts_with("ERROR: ");
  fuzz_check(error || line.starts_with("WARNING: "), "report level");
  line.remove_prefix(error ? 7 : 9);
  fuzz_check(line.starts_with(location), "report location");
  line.remove_prefix(location.size());
  long number = take_line_number(line);
  fuzz_check(number > 0, "report line number");
  if (error) ++errors;
  fuzz_check(error ? is_error_message(line) : quotes(line, WARNING_MESSAGE),
             "report message not in the catalogue");
  return number;
}

void check_reports(std::string_view reports) {
  std::uint32_t errors = 0;
  long last_line = 0;
  while (!reports.empty()) {
    std::size_t end = reports.find('\n');
    fuzz_check(end != std::string_view::npos, "report without line feed");
    long line = check_report_line(reports.substr(0, end), errors);
    fuzz_check(line > last_line, "two reports for a line, or out of order");
    last_line = line;
    reports.remove_prefix(end + 1);
  }
  fuzz_check(errors == run_state.error_count, "error count and ERROR lines");
}

// What sfrtab enters is what a definition line can carry, under a name that
// is not predefined.
bool is_valid_user_register(const RegfileRegister& record) {
  return !definition_refusal(record.name, record.kind, record.value) &&
         !find_predefined(record.name);
}

// The file as the reader of register data files sees it, against the table.
void check_written_file(Bytes bytes) {
  RegfileContents contents;
  RegfileProblem problem;
  fuzz_check(parse_register_file(bytes, contents, problem),
             "written file rejected by the reader");
  std::size_t index = 0;
  fuzz_table().visit_registers([&](const RegisterRecord& record) {
    fuzz_check(index < contents.registers.size(), "register missing in file");
    const RegfileRegister& read = contents.registers[index];
    fuzz_check(read.name == record.name && read.kind == record.kind &&
                   read.value == record.value,
               "register in file differs from the table");
    fuzz_check(index < PREDEFINED_COUNT || is_valid_user_register(read),
               "user register that no definition line can give");
    ++index;
  });
  fuzz_check(index == contents.registers.size(), "extra register in file");
}

// Both passes over text, as the driver runs them; answers whether pass 1
// found no error.  Pass 2 must then be silent and add nothing.
bool read_both_passes(Bytes text) {
  read_definition_text(text, 1);
  check_reports(collect_reports());
  if (run_state.error_count != 0) return false;
  std::uint32_t registers = fuzz_table().totals().register_count;
  read_definition_text(text, 2);
  fuzz_check(collect_reports().empty(), "pass 2 reported something");
  fuzz_check(run_state.error_count == 0, "pass 2 counted an error");
  fuzz_check(fuzz_table().totals().register_count == registers,
             "pass 2 added a register");
  return true;
}

std::vector<std::uint8_t> write_file(const char* name) {
  std::string path = scratch_path(name);
  write_register_file(path.c_str(), fuzz_table());
  return load_file_bytes(path);
}

#ifdef SFRTAB_FUZZ_WITH_DUMP
std::string definitions_of(Bytes file) {
  RegfileContents contents;
  RegfileProblem problem;
  fuzz_check(parse_register_file(file, contents, problem), "file rejected");
  fuzz_check(check_definable(contents, problem), "file not definable");
  char* text = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&text, &size);
  fuzz_check(out && print_definitions(contents, out), "print_definitions");
  std::fclose(out);
  std::string definitions(text, size);
  std::free(text);
  return definitions;
}

// sfrdump's definitions of file, read by a fresh run in both passes, report
// nothing and give file again.
void check_round_trip(Bytes file) {
  std::string definitions = definitions_of(file);
  begin_fuzz_run();
  for (int pass = 1; pass <= 2; ++pass) {
    read_definition_text(bytes_of(definitions), pass);
    fuzz_check(collect_reports().empty(), "definitions of a file reported");
  }
  fuzz_check(run_state.error_count == 0, "definitions of a file: error");
  std::vector<std::uint8_t> again = write_file("again.dat");
  fuzz_check(text_of(again) == text_of(file), "round trip changed the file");
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  Bytes text(data, size);
  begin_fuzz_run();
  if (!read_both_passes(text)) return 0;
  std::vector<std::uint8_t> file = write_file("reg.dat");
  check_written_file(file);
#ifdef SFRTAB_FUZZ_WITH_DUMP
  check_round_trip(file);
#endif
  return 0;
}
