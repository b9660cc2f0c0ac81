/*
 * Decides for each declaration an import meets whether it becomes a kept register or a left-out
 * entry with a reason. An offered declaration is checked in a fixed order: predefined name,
 * definition rules, name already kept. What passes is copied into the name blocks, appended to the
 * registers and entered in the index, where later lookups find it in any case. The shared count
 * must rise once per declaration, which offer_register, leave_out and leave_out_with_warning see
 * to.
 */
#include "register_set.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "deftext/definition_writer.h"
#include "rules/definition_format.h"
#include "rules/register_rules.h"

namespace {

// The index's hash of the upper-case name, so that names equal after
// folding meet.
std::uint32_t hash_folded(const RegisterSet& set, std::string_view name) {
  NameHash hash = set.index.new_hash();
  for (char c : name) hash.add(static_cast<unsigned char>(ascii_upper(c)));
  return hash.finish();
}

// The same of a name already in upper case, eight characters a step.
std::uint32_t hash_upper(const RegisterSet& set, std::string_view upper) {
  // Must come out equal to hash_folded for the same name: registers are entered under this hash
  // and find_folded looks them up under the other. A name of 19 characters takes two steps of
  // eight and three single ones.
  NameHash hash = set.index.new_hash();
  std::size_t at = 0;
  for (; at + 8 <= upper.size(); at += 8) hash.add_word(upper.data() + at);
  for (; at < upper.size(); ++at)
    hash.add(static_cast<unsigned char>(upper[at]));
  return hash.finish();
}

// Whether the register at a place in the set is called name, in any case.
auto is_called(const RegisterSet& set, std::string_view name) {
  // Holds a reference to the set and a view of the name, so it may be used only while both live.
  return [&set, name](std::uint32_t place) {
    return equal_folded(register_name(set.registers[place]), name);
  };
}

const ImportedRegister* find_folded(const RegisterSet& set,
                                    std::string_view name) {
  std::uint32_t place =
      set.index.find(hash_folded(set, name), is_called(set, name)).number;
  return place != NameIndex::NO_ENTRY ? &set.registers[place] : nullptr;
}

const char* kind_words(std::uint8_t kind) {
  return kind == KIND_SFR ? "an SFR" : "an SFR bit";
}

// Why a declaration of a name already kept is left out; empty for a plain
// repeat, which needs no warning.
std::string collision(const Messages& messages, const ImportedRegister& first,
                      const Declaration& declaration, bool& warned) {
  std::string_view first_name = register_name(first);
  std::string before = place_text(messages, first.where);
  // Cleared only when spelling, kind and address all agree. The first difference in that order
  // gives the reason: after P1 at 90H, p1 at 91H is reported for its spelling, not its address.
  warned = true;
  if (first_name != declaration.name)
    return joined({"the same name as '", shown_text(first_name), "' (",
                   before, ") in upper case"});
  if (first.kind != declaration.kind)
    return joined({"declared before at ", before, " as ",
                   kind_words(first.kind)});
  if (first.address != declaration.address)
    return joined({"declared before at ", before, " with address ",
                   hex_text(first.address), ", here ",
                   hex_text(declaration.address)});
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

constexpr std::size_t NAME_BLOCK_SIZE = 1 << 16;
static_assert(MAX_LINE_LENGTH < NAME_BLOCK_SIZE && MAX_LINE_LENGTH <= UINT8_MAX,
              "a definable name fits a block, and its size a byte");

const char* store_name(RegisterSet& set, std::string_view name) {
  // A name is never split: with 65530 bytes used, one of 10 bytes starts a new block. Growing the
  // vector moves only the pointers to the blocks, so names held by registers stay put. No zero
  // ends a stored name; its size must go with it.
  if (set.name_blocks.empty() ||
      set.name_block_used + name.size() > NAME_BLOCK_SIZE) {
    set.name_blocks.emplace_back(new char[NAME_BLOCK_SIZE]);
    set.name_block_used = 0;
  }
  char* stored = set.name_blocks.back().get() + set.name_block_used;
  std::memcpy(stored, name.data(), name.size());
  set.name_block_used += name.size();
  return stored;
}

// Throws std::bad_alloc when memory runs out.
void keep(RegisterSet& set, const Declaration& declaration, std::uint32_t hash,
          const NameIndex::Place& found) {
  // The size before the push is the new register's own index. The byte casts below rely on
  // offer_register having passed name and address through definition_refusal first.
  auto place = static_cast<std::uint32_t>(set.registers.size());
  set.registers.push_back({store_name(set, declaration.name),
                           declaration.where,
                           static_cast<std::uint8_t>(declaration.name.size()),
                           declaration.kind,
                           static_cast<std::uint8_t>(declaration.address),
                           static_cast<std::uint32_t>(set.declarations)});
  set.index.insert(hash, place, is_called(set, declaration.name), found);
}

}  // namespace

void offer_register(RegisterSet& set, Messages& messages,
                    const Declaration& declaration) {
  ++set.declarations;
  std::string folded = upper_case(declaration.name);
  // Comes before the definition rules, so a predefined name gets no warning whatever its address.
  // That address is clamped, not cut: 10080H is stored as FFFFH, where a bare cast would give 80H.
  if (find_predefined(folded)) {
    note_left_out(set, declaration.name, "predefined by sfrtab",
                  declaration.where);
    set.set_aside.push_back(
        {std::move(folded), declaration.kind,
         static_cast<std::uint16_t>(
             std::min<std::uint64_t>(declaration.address, UINT16_MAX)),
         false, declaration.where,
         static_cast<std::uint32_t>(set.declarations)});
    return;
  }
  // A bare cast would turn 100000080H into 80H, which looks like a real SFR address.
  auto address = static_cast<unsigned>(
      std::min<std::uint64_t>(declaration.address, UINT_MAX));
  if (const char* refusal =
          definition_refusal(folded, declaration.kind, address)) {
    std::string reason = refusal;
    // The address is added only when the name is valid and short enough, since otherwise the name
    // is what was refused.
    if (is_valid_register_name(folded) &&
        folded.size() <= longest_definable_name(declaration.kind))
      reason += joined({" (", hex_text(declaration.address), ")"});
    warn_left_out(set, messages, declaration.name, reason, declaration.where);
    return;
  }
  const std::uint32_t hash = hash_upper(set, folded);
  NameIndex::Place found = set.index.find(hash, is_called(set, declaration.name));
  if (found.number != NameIndex::NO_ENTRY) {
    const ImportedRegister* first = &set.registers[found.number];
    bool warned = false;
    std::string reason = collision(messages, *first, declaration, warned);
    if (warned)
      warn_left_out(set, messages, declaration.name, reason, declaration.where);
    else
      note_left_out(set, declaration.name, std::move(reason),
                    declaration.where);
    return;
  }
  keep(set, declaration, hash, found);
}

void leave_out(RegisterSet& set, std::string_view name, std::string reason,
               SourceLocation where) {
  ++set.declarations;
  // The wording of the reason is what marks external data, so callers must pass exactly this
  // constant's text. The address 0 is a mere filler there. The comparison has to come before the
  // move below.
  if (reason == LEFT_OUT_EXTERNAL_DATA)
    set.set_aside.push_back({upper_case(name), KIND_SFR, 0, true, where,
                             static_cast<std::uint32_t>(set.declarations)});
  note_left_out(set, name, std::move(reason), where);
}

void leave_out_with_warning(RegisterSet& set, Messages& messages,
                            std::string_view name, const std::string& reason,
                            SourceLocation where, const char* hint) {
  ++set.declarations;
  warn_left_out(set, messages, name, reason, where, hint);
}

// Each branch ends in one call that counts the declaration, so nothing is counted here. Only a
// pair that passes is added up: the SFR at 90H and bit 3 give bit address 93H.
void offer_bit_of_sfr(RegisterSet& set, Messages& messages,
                      std::string_view name, std::uint64_t sfr_address,
                      std::uint64_t bit_number, SourceLocation where) {
  auto address = static_cast<unsigned>(
      std::min<std::uint64_t>(sfr_address, UINT_MAX));
  if (bit_number > BIT_NUMBER_MASK)
    leave_out_with_warning(
        set, messages, name,
        joined({"bit number ", std::to_string(bit_number), " is not 0 to 7"}),
        where);
  else if (!is_sfr_address(address))
    leave_out_with_warning(set, messages, name,
                           "the SFR of the bit is not at an SFR address (" +
                               hex_text(sfr_address) + ")",
                           where);
  else if (!is_bit_addressable(address))
    leave_out_with_warning(
        set, messages, name,
        joined({"the SFR at ", hex_text(sfr_address), " is not bit-addressable"}),
        where);
  else
    offer_register(set, messages,
                   {name, KIND_SFRBIT, address + bit_number, where});
}

// After true nothing has been counted yet and the caller still has to offer the bit; after false
// the bit is already counted and listed, so the caller must drop it. The hint goes only with an
// unknown owner.
bool owner_sfr_address(RegisterSet& set, Messages& messages,
                       std::string_view name, std::string_view owner,
                       SourceLocation where, unsigned& address,
                       const char* hint) {
  bool is_register;
  if (find_sfr_address(set, owner, address, is_register)) return true;
  std::string owner_name = joined({"'", shown_text(owner), "'"});
  if (is_register)
    leave_out_with_warning(set, messages, name, owner_name + " is not an SFR",
                           where);
  else
    leave_out_with_warning(set, messages, name,
                           owner_name + " is no SFR declared before", where,
                           hint);
  return false;
}

std::string_view register_name(const ImportedRegister& record) {
  return std::string_view(record.name, record.name_size);
}

// address is also written for a known register that is no SFR, so it may be used only after true.
// Kept registers are tried first, but none can hide a predefined one, as offer_register never
// keeps a predefined name.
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
