/*
 * Carries the registers of a data file into the slip rules and writes out what the rules found.
 * The result of slip_input_of is what find_slips takes, and print_slips then writes that report,
 * findings before notes.
 */
#include "check.h"

#include <string>

#include "rules/register_rules.h"

namespace {

bool put_line(std::string_view path, std::string_view name,
              std::string_view level, std::string_view text,
              std::string_view tail, std::FILE* out) {
  std::string line(path);
  line.append(": ").append(name).append(": ").append(level).append(": ");
  line.append(text).append(tail).push_back('\n');
  return std::fwrite(line.data(), 1, line.size(), out) == line.size();
}

}  // namespace

// The cast keeps only the low eight bits, hence the need for checked addresses: 1230H would
// silently turn into 30H.
SlipInput slip_input_of(const RegfileContents& contents) {
  SlipInput input;
  for (const RegfileRegister& record : contents.registers)
    if (record.kind == KIND_SFR || record.kind == KIND_SFRBIT)
      input.registers.push_back({record.name, record.kind,
                                 static_cast<std::uint8_t>(record.value), 0,
                                 false, {}});
  return input;
}

bool print_slips(std::string_view path, const SlipReport& report,
                 const SlipSwitches& switches, std::FILE* out) {
  // One level serves all findings; notes keep the level "note" whatever the switches say.
  const char* level = finding_level(switches);
  for (const SlipFinding& finding : report.findings)
    if (!put_line(path, finding.name, level, finding.text,
                  rule_tag(finding.rule), out))
      return false;
  for (const SlipNote& note : report.notes)
    if (!put_line(path, note.name, "note", note.text, "", out)) return false;
  return true;
}
