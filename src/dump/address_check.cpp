/*
 * Walks the registers in file order and stops at the first one whose address does not fit its
 * kind, filling problem with the entry's offset and a sentence that names the register.
 */
#include "address_check.h"

#include "deftext/definition_writer.h"
#include "report/shown_text.h"
#include "rules/register_rules.h"

namespace {

// Kinds other than SFR and SFR bit pass, as their values are not judged as addresses.
bool address_fits(const RegfileRegister& record) {
  if (record.kind == KIND_SFR) return is_sfr_address(record.value);
  if (record.kind == KIND_SFRBIT)
    return is_sfrbit_address(record.value) &&
           is_bit_addressable(bit_byte(record.value));
  return true;
}

// Two wordings are enough, since address_fits turns down only those two kinds.
std::string what_is_wrong(const RegfileRegister& record) {
  std::string what = record.kind == KIND_SFR ? "SFR '" : "SFR bit '";
  what.append(shown_text(record.name));
  what += "' at ";
  append_assembler_hex(what, record.value);
  what += record.kind == KIND_SFR
              ? " is outside the SFR addresses ("
              : " is not a bit of a bit-addressable SFR (bit addresses ";
  append_assembler_hex(what, SFR_ADDRESS_FIRST);
  what += " to ";
  append_assembler_hex(what, SFR_ADDRESS_LAST);
  what += ')';
  return what;
}

}  // namespace

bool check_register_addresses(const RegfileContents& contents,
                              RegfileProblem& problem) {
  for (std::size_t i = 0; i < contents.registers.size(); ++i) {
    if (address_fits(contents.registers[i])) continue;
    problem.offset = register_entry_offset(contents, i);
    problem.what = what_is_wrong(contents.registers[i]);
    return false;
  }
  return true;
}
