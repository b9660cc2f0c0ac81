#include "register_set.h"

#include <algorithm>
#include <climits>

#include "deftext/definition_writer.h"
#include "rules/register_rules.h"

namespace {

constexpr std::size_t FIRST_SLOT_COUNT = 1024;

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// FNV-1a over the upper-case name, so that names equal after folding meet.
std::uint32_t hash_folded(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(upper(c));
    hash *= 16777619u;
  }
  return hash;
}

bool equal_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (upper(a[i]) != upper(b[i])) return false;
  return true;
}

// The slot that holds name, or the empty slot where it would go.
std::size_t probe(const RegisterSet& set, std::string_view name) {
  std::size_t mask = set.slots.size() - 1;
  std::size_t at = hash_folded(name) & mask;
  while (set.slots[at] != 0 &&
         !equal_folded(register_name(set, set.registers[set.slots[at] - 1]),
                       name))
    at = (at + 1) & mask;
  return at;
}

// At most half the slots are taken, so every probe ends soon.
void grow_if_needed(RegisterSet& set) {
  if (set.slots.empty()) set.slots.assign(FIRST_SLOT_COUNT, 0);
  if (2 * (set.registers.size() + 1) <= set.slots.size()) return;
  std::vector<std::uint32_t> old;
  old.swap(set.slots);
  set.slots.assign(2 * old.size(), 0);
  std::size_t mask = set.slots.size() - 1;
  for (std::uint32_t entry : old) {
    if (entry == 0) continue;
    std::size_t at =
        hash_folded(register_name(set, set.registers[entry - 1])) & mask;
    while (set.slots[at] != 0) at = (at + 1) & mask;
    set.slots[at] = entry;
  }
}

const ImportedRegister* find_folded(const RegisterSet& set,
                                    std::string_view name) {
  if (set.slots.empty()) return nullptr;
  std::uint32_t entry = set.slots[probe(set, name)];
  return entry ? &set.registers[entry - 1] : nullptr;
}

const char* kind_words(std::uint8_t kind) {
  return kind == KIND_SFR ? "an SFR" : "an SFR bit";
}

// Why a declaration of a name already kept is left out; empty for a plain
// repeat, which needs no warning.
std::string collision(const RegisterSet& set, const Messages& messages,
                      const ImportedRegister& first,
                      const Declaration& declaration, bool& warned) {
  std::string_view first_name = register_name(set, first);
  std::string before = place_text(messages, first.where);
  warned = true;
  if (first_name != declaration.name)
    return "the same name as '" + shown_text(first_name) + "' (" + before +
           ") in upper case";
  if (first.kind != declaration.kind)
    return "declared before at " + before + " as " + kind_words(first.kind);
  if (first.address != declaration.address)
    return "declared before at " + before + " with address " +
           hex_text(first.address) + ", here " +
           hex_text(declaration.address);
  warned = false;
  return "declared before at " + before;
}

void note_left_out(RegisterSet& set, std::string_view name, std::string reason,
                   SourceLocation where) {
  set.left_out.push_back({shown_text(name), std::move(reason), where});
}

void warn_left_out(RegisterSet& set, Messages& messages, std::string_view name,
                   const std::string& reason, SourceLocation where,
                   const char* hint = nullptr) {
  warn_at(messages, where, "'%s' left out: %s%s%s", shown_text(name).c_str(),
          reason.c_str(), hint ? "; " : "", hint ? hint : "");
  note_left_out(set, name, reason, where);
}

void keep(RegisterSet& set, const Declaration& declaration) {
  grow_if_needed(set);
  std::size_t at = probe(set, declaration.name);
  set.registers.push_back({set.names.size(),
                           static_cast<std::uint16_t>(declaration.name.size()),
                           declaration.kind,
                           static_cast<std::uint8_t>(declaration.address),
                           declaration.where});
  set.names.append(declaration.name);
  set.slots[at] = static_cast<std::uint32_t>(set.registers.size());
}

}  // namespace

std::string upper_case(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = upper(c);
  return folded;
}

void offer_register(RegisterSet& set, Messages& messages,
                    const Declaration& declaration) {
  ++set.declarations;
  std::string folded = upper_case(declaration.name);
  if (find_predefined(folded)) {
    note_left_out(set, declaration.name, "predefined by sfrtab",
                  declaration.where);
    return;
  }
  auto address = static_cast<unsigned>(
      std::min<std::uint64_t>(declaration.address, UINT_MAX));
  if (const char* refusal =
          definition_refusal(folded, declaration.kind, address)) {
    std::string reason = refusal;
    if (is_valid_register_name(folded) &&
        folded.size() <= longest_definable_name(declaration.kind))
      reason += " (" + hex_text(declaration.address) + ")";
    warn_left_out(set, messages, declaration.name, reason, declaration.where);
    return;
  }
  if (const ImportedRegister* first = find_folded(set, declaration.name)) {
    bool warned = false;
    std::string reason = collision(set, messages, *first, declaration, warned);
    if (warned)
      warn_left_out(set, messages, declaration.name, reason, declaration.where);
    else
      note_left_out(set, declaration.name, std::move(reason),
                    declaration.where);
    return;
  }
  keep(set, declaration);
}

void leave_out(RegisterSet& set, std::string_view name, std::string reason,
               SourceLocation where) {
  ++set.declarations;
  note_left_out(set, name, std::move(reason), where);
}

void leave_out_with_warning(RegisterSet& set, Messages& messages,
                            std::string_view name, const std::string& reason,
                            SourceLocation where, const char* hint) {
  ++set.declarations;
  warn_left_out(set, messages, name, reason, where, hint);
}

void offer_bit_of_sfr(RegisterSet& set, Messages& messages,
                      std::string_view name, std::uint64_t sfr_address,
                      std::uint64_t bit_number, SourceLocation where) {
  auto address = static_cast<unsigned>(
      std::min<std::uint64_t>(sfr_address, UINT_MAX));
  if (bit_number > BIT_NUMBER_MASK)
    leave_out_with_warning(
        set, messages, name,
        "bit number " + std::to_string(bit_number) + " is not 0 to 7", where);
  else if (!is_sfr_address(address))
    leave_out_with_warning(set, messages, name,
                           "the SFR of the bit is not at an SFR address (" +
                               hex_text(sfr_address) + ")",
                           where);
  else if (!is_bit_addressable(address))
    leave_out_with_warning(
        set, messages, name,
        "the SFR at " + hex_text(sfr_address) + " is not bit-addressable",
        where);
  else
    offer_register(set, messages,
                   {name, KIND_SFRBIT, address + bit_number, where});
}

bool owner_sfr_address(RegisterSet& set, Messages& messages,
                       std::string_view name, std::string_view owner,
                       SourceLocation where, unsigned& address,
                       const char* hint) {
  bool is_register;
  if (find_sfr_address(set, owner, address, is_register)) return true;
  std::string owner_name = "'" + shown_text(owner) + "'";
  if (is_register)
    leave_out_with_warning(set, messages, name, owner_name + " is not an SFR",
                           where);
  else
    leave_out_with_warning(set, messages, name,
                           owner_name + " is no SFR declared before", where,
                           hint);
  return false;
}

std::string_view register_name(const RegisterSet& set,
                               const ImportedRegister& record) {
  return std::string_view(set.names).substr(record.name_offset,
                                            record.name_size);
}

bool find_sfr_address(const RegisterSet& set, std::string_view name,
                      unsigned& address, bool& is_register) {
  is_register = false;
  if (const ImportedRegister* kept = find_folded(set, name)) {
    is_register = true;
    address = kept->address;
    return kept->kind == KIND_SFR;
  }
  const RegisterRecord* predefined = find_predefined(upper_case(name));
  if (!predefined) return false;
  is_register = true;
  address = predefined->value;
  return predefined->kind == KIND_SFR;
}
