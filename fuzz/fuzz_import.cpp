// Fuzz target: any bytes as a C header and, separately, as an assembler
// include file, imported as sfrimport reads a file; the first #include
// reads the same bytes once more.
//
// Besides memory errors and undefined behaviour it checks:
// - every message is one line "FILE:LINE: warning: ...", no control
//   character in it, one line per counted warning;
// - every declaration met is kept or listed as left out;
// - every line of the definition file is at most 200 characters, with no
//   byte that would end a definition file early (NUL, Ctrl-Z);
// - sfrtab reads that file in both passes without a single report, and the
//   register data file it writes holds exactly the kept registers.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "fuzz_support.h"
#include "import/asm_reader.h"
#include "import/c_reader.h"
#include "import/import_output.h"
#include "import/import_session.h"
#include "regfile/regfile_reader.h"
#include "regfile/writer.h"
#include "report/diagnostics.h"
#include "rules/definition_format.h"
#include "rules/register_rules.h"

namespace {

using RegisterKey = std::tuple<std::string, std::uint8_t, std::uint16_t>;

class MessageCapture {
 public:
  explicit MessageCapture(ImportSession& session) {
    session.messages.err = open_memstream(&text_, &size_);
    fuzz_check(session.messages.err != nullptr, "open_memstream failed");
    stream_ = session.messages.err;
  }
  ~MessageCapture() {
    std::fclose(stream_);
    std::free(text_);
  }
  std::string text() {
    std::fflush(stream_);
    return std::string(text_, size_);
  }

 private:
  std::FILE* stream_ = nullptr;
  char* text_ = nullptr;
  std::size_t size_ = 0;
};

void check_messages(std::string_view messages, std::size_t warnings) {
  std::size_t lines = 0;
  while (!messages.empty()) {
    std::size_t end = messages.find('\n');
    fuzz_check(end != std::string_view::npos, "message without line feed");
    std::string_view line = messages.substr(0, end);
    fuzz_check(line.find(": warning: ") != std::string_view::npos,
               "message not in the warning form");
    for (char c : line)
      fuzz_check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F,
                 "control character in a message");
    ++lines;
    messages.remove_prefix(end + 1);
  }
  fuzz_check(lines == warnings, "warning count and warning lines");
}

void check_lines(std::string_view text) {
  fuzz_check(text.empty() || text.back() == '\n', "output without line end");
  fuzz_check(text.find('\0') == std::string_view::npos &&
                 text.find('\x1a') == std::string_view::npos,
             "output holds a byte that ends a definition file");
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string_view::npos;
       start = end + 1)
    fuzz_check(end - start <= MAX_LINE_LENGTH, "output line too long");
}

std::string definition_text(const ImportSession& session) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  fuzz_check(out && write_definition_file(session, {"fuzz.h"}, out),
             "write_definition_file");
  std::fclose(out);
  std::string text(data, size);
  std::free(data);
  return text;
}

std::vector<RegisterKey> kept_registers(const RegisterSet& set) {
  std::vector<RegisterKey> keys;
  for (const ImportedRegister& record : set.registers)
    keys.emplace_back(upper_case(register_name(record)), record.kind,
                      record.address);
  std::sort(keys.begin(), keys.end());
  return keys;
}

// sfrtab reads the definitions without a report; its file holds them all.
void check_sfrtab_reads(const std::string& definitions,
                        const RegisterSet& set) {
  begin_fuzz_run();
  for (int pass = 1; pass <= 2; ++pass) {
    read_definition_text(bytes_of(definitions), pass);
    fuzz_check(collect_reports().empty(), "sfrtab reported on the output");
  }
  fuzz_check(run_state.error_count == 0, "sfrtab counted an error");
  std::string path = scratch_path("import.dat");
  write_register_file(path.c_str(), fuzz_table());
  std::vector<std::uint8_t> file = load_file_bytes(path);
  RegfileContents contents;
  RegfileProblem problem;
  fuzz_check(parse_register_file(file, contents, problem), "file rejected");
  std::vector<RegisterKey> written;
  for (std::size_t i = PREDEFINED_COUNT; i < contents.registers.size(); ++i) {
    const RegfileRegister& record = contents.registers[i];
    written.emplace_back(std::string(record.name), record.kind, record.value);
  }
  std::sort(written.begin(), written.end());
  fuzz_check(written == kept_registers(set), "sfrtab's file and the import");
}

void import_as(Bytes data, bool assembler) {
  std::string_view text(reinterpret_cast<const char*>(data.data()),
                        data.size());
  ImportSession session;
  MessageCapture capture(session);
  std::uint32_t file = file_name_index(session.messages, "fuzz.h");
  // The first include only, so that a run stays linear in the input.
  bool included = false;
  session.follow_include = [&](ImportSession& s, const IncludeRequest&) {
    if (included) return;
    included = true;
    read_c_text(s, text, file);
  };
  if (assembler)
    read_asm_text(session, text, file);
  else
    read_c_text(session, text, file);
  const RegisterSet& set = session.registers;
  check_messages(capture.text(), session.messages.warning_count);
  fuzz_check(set.registers.size() + set.left_out.size() == set.declarations,
             "declarations neither kept nor left out");
  if (set.registers.empty()) return;
  std::string definitions = definition_text(session);
  check_lines(definitions);
  check_sfrtab_reads(definitions, set);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  Bytes bytes(data, size);
  import_as(bytes, false);
  import_as(bytes, true);
  return 0;
}
