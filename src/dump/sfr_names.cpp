/*
 * Picks one name for an SFR address and spells a bit address as owner, dot and bit number.
 */
#include "sfr_names.h"

#include "deftext/definition_writer.h"

SfrNames first_sfr_names(const RegfileContents& contents) {
  SfrNames names;
  // An address that already has a name is passed over, so a later alias does not replace the
  // first.
  for (const RegfileRegister& record : contents.registers)
    if (record.kind == KIND_SFR && is_sfr_address(record.value) &&
        sfr_name_at(names, record.value).empty())
      names[record.value - SFR_ADDRESS_FIRST] = record.name;
  return names;
}

void append_bit_owner(std::string& text, unsigned bit_address,
                      const SfrNames& names) {
  unsigned byte = bit_byte(bit_address);
  std::string_view owner = sfr_name_at(names, byte);
  if (owner.empty())
    append_assembler_hex(text, byte);
  else
    text.append(owner);
  text += '.';
  text += static_cast<char>('0' + bit_number(bit_address));
}
