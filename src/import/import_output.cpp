/*
 * Turns the registers and leftovers gathered by an import session into the text of a definition
 * file. The heading, the register lines and the closing comment block are appended in that order
 * to one buffer, which goes to the stream when it is large enough and once more at the end. A
 * refused write sets a flag that is never reset; the later steps still run but write nothing, and
 * the caller learns of it from the final answer.
 */
#include "import_output.h"

#include <algorithm>
#include <array>

#include "deftext/definition_writer.h"
#include "rules/register_rules.h"

namespace {

// Written out whenever this much has gathered.
constexpr std::size_t CHUNK_SIZE = 1 << 16;

constexpr std::size_t SFR_COUNT = SFR_ADDRESS_LAST - SFR_ADDRESS_FIRST + 1;
using SfrNames = std::array<std::string, SFR_COUNT>;

// The stream is borrowed: nothing here closes it.
struct Output {
  std::FILE* out;
  std::string text;
  bool failed = false;
};

void flush(Output& output) {
  if (!output.failed && !output.text.empty() &&
      std::fwrite(output.text.data(), 1, output.text.size(), output.out) !=
          output.text.size())
    output.failed = true;
  // Cleared after a failure too, so the buffer does not keep growing while the remaining lines are
  // still being made.
  output.text.clear();
}

void flush_if_full(Output& output) {
  if (output.text.size() >= CHUNK_SIZE) flush(output);
}

// The first SFR at each address, the predefined ones first as sfrtab puts
// them, so that a bit's comment names the SFR the register data file shows.
SfrNames first_sfr_names(const RegisterSet& set) {
  // An empty string means that no SFR is known at that address. The index is the address less
  // SFR_ADDRESS_FIRST and is not checked, so an SFR record must lie within the range.
  SfrNames names;
  auto note = [&names](unsigned address, std::string_view name) {
    std::string& slot = names[address - SFR_ADDRESS_FIRST];
    if (slot.empty()) slot = upper_case(name);
  };
  // This is how CY, declared as bit 7 of 0xD0, gets the comment "PSW.7" though no input declares
  // PSW.
  for (const RegisterRecord& record : PREDEFINED_REGISTERS)
    if (record.kind == KIND_SFR) note(record.value, record.name);
  for (const ImportedRegister& record : set.registers)
    if (record.kind == KIND_SFR) note(record.address, register_name(record));
  return names;
}

// Needs a pass of its own, because the first line written already depends on the longest name.
std::size_t name_width(const RegisterSet& set) {
  std::size_t longest = 0;
  for (const ImportedRegister& record : set.registers)
    longest = std::max<std::size_t>(longest, record.name_size);
  return definition_name_width(longest);
}

void write_registers(Output& output, const RegisterSet& set) {
  const SfrNames sfr_names = first_sfr_names(set);
  const std::size_t width = name_width(set);
  // Both reused from line to line: a million lines, no allocation each.
  std::string name, comment;
  for (const ImportedRegister& record : set.registers) {
    name.assign(register_name(record));
    for (char& c : name)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    comment.clear();
    // Bit 0D7H splits into byte 0D0H and bit 7. With no SFR known at the byte, the comment stays
    // empty and the line ends after the address.
    if (record.kind == KIND_SFRBIT) {
      const std::string& sfr =
          sfr_names[bit_byte(record.address) - SFR_ADDRESS_FIRST];
      if (!sfr.empty()) {
        comment.assign(sfr);
        comment += '.';
        comment += static_cast<char>('0' + bit_number(record.address));
      }
    }
    append_definition(output.text, {name, record.kind, record.address, comment},
                      width);
    flush_if_full(output);
  }
}

void write_left_out(Output& output, const ImportSession& session) {
  const RegisterSet& set = session.registers;
  if (set.left_out.empty() && set.other_lines.empty()) return;
  // An empty comment gives a line with a lone semicolon, which sets the block apart from the
  // registers.
  append_comment(output.text, "");
  if (!set.left_out.empty()) append_comment(output.text, "Left out:");
  for (const LeftOut& entry : set.left_out) {
    append_comment(output.text,
                   joined({"  ", entry.name, " (",
                           place_text(session.messages, entry.where), "): ",
                           entry.reason}));
    flush_if_full(output);
  }
  for (const OtherLines& lines : set.other_lines)
    append_comment(
        output.text,
        joined({"Not registers: ", std::to_string(lines.count),
                lines.count == 1 ? " other line of " : " other lines of ",
                file_name(session.messages, lines.file),
                " (EQU, CODE, XDATA, IDATA, labels and the like)"}));
}

}  // namespace

bool write_definition_file(const ImportSession& session,
                           const std::vector<std::string>& inputs,
                           std::FILE* out) {
  Output output{out, {}};
  std::string heading = "Registers imported by sfrimport from";
  for (const std::string& input : inputs) heading += " " + input;
  append_comment(output.text, heading);
  write_registers(output, session.registers);
  write_left_out(output, session);
  flush(output);
  // True means that the stream took the bytes; some may still sit in its buffer until the caller
  // flushes or closes it.
  return !output.failed;
}
