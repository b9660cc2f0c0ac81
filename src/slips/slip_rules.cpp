#include "slip_rules.h"

#include <algorithm>
#include <array>
#include <utility>

#include "first_by_key.h"
#include "deftext/definition_writer.h"
#include "rules/ascii_case.h"
#include "rules/register_rules.h"
#include "table/name_index.h"

namespace {

constexpr std::array<const char*, SLIP_RULE_COUNT> RULE_NAMES = {
    "bit-without-sfr", "pin-name",         "core-map",
    "numbered-siblings", "near-names",     "bit-in-other-sfr",
    "port-shared",     "name-clash",       "digit-as-letter",
    "bit-number",      "out-of-order",
};

struct CoreRegister {
  std::string_view name;
  std::uint8_t kind;
  std::uint8_t address;
  const char* family = "8051's";
};

constexpr const char T2[] = "8052's";
// Registers that the 8052's derivatives of many makers added, at the
// addresses that all of them use.
constexpr const char DERIVED[] = "derivatives'";
constexpr const char C8051[] = "C8051 family's";

// The registers every 8051 has where the first one had them, the timer 2
// of the 8052, and the common additions of its derivatives.  The pins of
// P3's second functions (RXD, INT0, ...) are left out: derivatives move
// them to other ports.  So are the bits of timer 2, which some move too.
constexpr CoreRegister CORE_MAP[] = {
    {"P0", KIND_SFR, 0x80},     {"SP", KIND_SFR, 0x81},
    {"DPL", KIND_SFR, 0x82},    {"DPH", KIND_SFR, 0x83},
    {"PCON", KIND_SFR, 0x87},   {"TCON", KIND_SFR, 0x88},
    {"TMOD", KIND_SFR, 0x89},   {"TL0", KIND_SFR, 0x8A},
    {"TL1", KIND_SFR, 0x8B},    {"TH0", KIND_SFR, 0x8C},
    {"TH1", KIND_SFR, 0x8D},    {"P1", KIND_SFR, 0x90},
    {"SCON", KIND_SFR, 0x98},   {"SBUF", KIND_SFR, 0x99},
    {"P2", KIND_SFR, 0xA0},     {"IE", KIND_SFR, 0xA8},
    {"P3", KIND_SFR, 0xB0},     {"IP", KIND_SFR, 0xB8},
    {"PSW", KIND_SFR, 0xD0},    {"ACC", KIND_SFR, 0xE0},
    {"B", KIND_SFR, 0xF0},
    {"IT0", KIND_SFRBIT, 0x88}, {"IE0", KIND_SFRBIT, 0x89},
    {"IT1", KIND_SFRBIT, 0x8A}, {"IE1", KIND_SFRBIT, 0x8B},
    {"TR0", KIND_SFRBIT, 0x8C}, {"TF0", KIND_SFRBIT, 0x8D},
    {"TR1", KIND_SFRBIT, 0x8E}, {"TF1", KIND_SFRBIT, 0x8F},
    {"RI", KIND_SFRBIT, 0x98},  {"TI", KIND_SFRBIT, 0x99},
    {"RB8", KIND_SFRBIT, 0x9A}, {"TB8", KIND_SFRBIT, 0x9B},
    {"REN", KIND_SFRBIT, 0x9C}, {"SM2", KIND_SFRBIT, 0x9D},
    {"SM1", KIND_SFRBIT, 0x9E}, {"SM0", KIND_SFRBIT, 0x9F},
    {"EX0", KIND_SFRBIT, 0xA8}, {"ET0", KIND_SFRBIT, 0xA9},
    {"EX1", KIND_SFRBIT, 0xAA}, {"ET1", KIND_SFRBIT, 0xAB},
    {"ES", KIND_SFRBIT, 0xAC},  {"EA", KIND_SFRBIT, 0xAF},
    {"PX0", KIND_SFRBIT, 0xB8}, {"PT0", KIND_SFRBIT, 0xB9},
    {"PX1", KIND_SFRBIT, 0xBA}, {"PT1", KIND_SFRBIT, 0xBB},
    {"PS", KIND_SFRBIT, 0xBC},  {"P", KIND_SFRBIT, 0xD0},
    {"OV", KIND_SFRBIT, 0xD2},  {"RS0", KIND_SFRBIT, 0xD3},
    {"RS1", KIND_SFRBIT, 0xD4}, {"F0", KIND_SFRBIT, 0xD5},
    {"AC", KIND_SFRBIT, 0xD6},  {"CY", KIND_SFRBIT, 0xD7},
    {"T2CON", KIND_SFR, 0xC8, T2},  {"RCAP2L", KIND_SFR, 0xCA, T2},
    {"RCAP2H", KIND_SFR, 0xCB, T2}, {"TL2", KIND_SFR, 0xCC, T2},
    {"TH2", KIND_SFR, 0xCD, T2},
    {"T2MOD", KIND_SFR, 0xC9, DERIVED},  {"AUXR", KIND_SFR, 0x8E, DERIVED},
    {"AUXR1", KIND_SFR, 0xA2, DERIVED},  {"SADDR", KIND_SFR, 0xA9, DERIVED},
    {"SADEN", KIND_SFR, 0xB9, DERIVED},  {"WDTRST", KIND_SFR, 0xA6, DERIVED},
    {"DPL1", KIND_SFR, 0x84, DERIVED},   {"DPH1", KIND_SFR, 0x85, DERIVED},
    {"CL", KIND_SFR, 0xE9, DERIVED},     {"CH", KIND_SFR, 0xF9, DERIVED},
    {"CCAP0L", KIND_SFR, 0xEA, DERIVED}, {"CCAP1L", KIND_SFR, 0xEB, DERIVED},
    {"CCAP2L", KIND_SFR, 0xEC, DERIVED}, {"CCAP3L", KIND_SFR, 0xED, DERIVED},
    {"CCAP4L", KIND_SFR, 0xEE, DERIVED}, {"CCAP0H", KIND_SFR, 0xFA, DERIVED},
    {"CCAP1H", KIND_SFR, 0xFB, DERIVED}, {"CCAP2H", KIND_SFR, 0xFC, DERIVED},
    {"CCAP3H", KIND_SFR, 0xFD, DERIVED}, {"CCAP4H", KIND_SFR, 0xFE, DERIVED},
    // The other names of the first UART and the first data pointer.
    {"F1", KIND_SFRBIT, 0xD1, DERIVED},    {"IEN0", KIND_SFR, 0xA8, DERIVED},
    {"DPL0", KIND_SFR, 0x82, DERIVED},     {"DPH0", KIND_SFR, 0x83, DERIVED},
    {"SCON0", KIND_SFR, 0x98, DERIVED},    {"S0CON", KIND_SFR, 0x98, DERIVED},
    {"SBUF0", KIND_SFR, 0x99, DERIVED},    {"RI0", KIND_SFRBIT, 0x98, DERIVED},
    {"TI0", KIND_SFRBIT, 0x99, DERIVED},   {"RB80", KIND_SFRBIT, 0x9A, DERIVED},
    {"TB80", KIND_SFRBIT, 0x9B, DERIVED},  {"REN0", KIND_SFRBIT, 0x9C, DERIVED},
    {"ES0", KIND_SFRBIT, 0xAC, DERIVED},   {"PS0", KIND_SFRBIT, 0xBC, DERIVED},
    // What every part of the C8051 family has at one address.
    {"TMR2CN", KIND_SFR, 0xC8, C8051},   {"TMR2RLL", KIND_SFR, 0xCA, C8051},
    {"TMR2RLH", KIND_SFR, 0xCB, C8051},  {"TMR2L", KIND_SFR, 0xCC, C8051},
    {"TMR2H", KIND_SFR, 0xCD, C8051},    {"PCA0CN", KIND_SFR, 0xD8, C8051},
    {"PCA0MD", KIND_SFR, 0xD9, C8051},   {"PCA0CPM0", KIND_SFR, 0xDA, C8051},
    {"PCA0CPM1", KIND_SFR, 0xDB, C8051}, {"PCA0CPM2", KIND_SFR, 0xDC, C8051},
    {"PCA0CPM3", KIND_SFR, 0xDD, C8051}, {"PCA0CPM4", KIND_SFR, 0xDE, C8051},
    {"SMB0CN", KIND_SFR, 0xC0, C8051},   {"SPI0CN", KIND_SFR, 0xF8, C8051},
    {"EIE1", KIND_SFR, 0xE6, C8051},     {"EIE2", KIND_SFR, 0xE7, C8051},
    {"P0MDOUT", KIND_SFR, 0xA4, C8051},  {"P1MDOUT", KIND_SFR, 0xA5, C8051},
    {"P2MDOUT", KIND_SFR, 0xA6, C8051},  {"XBR0", KIND_SFR, 0xE1, C8051},
    {"XBR1", KIND_SFR, 0xE2, C8051},     {"REF0CN", KIND_SFR, 0xD1, C8051},
    {"PSCTL", KIND_SFR, 0x8F, C8051},
};

// A name of up to eight characters as one number, so that a search of the
// core map compares numbers: every register of an input is looked up, and
// a walk of the map comparing names was a sixth of all the rules' work.
constexpr std::size_t PACKED_NAME_MAX = 8;

constexpr std::uint64_t packed_name(std::string_view name) {
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < name.size(); ++i)
    packed |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
  return packed;
}

struct PackedCore {
  std::uint64_t packed;
  const CoreRegister* core;
};

constexpr auto CORE_BY_PACKED_NAME = [] {
  std::array<PackedCore, std::size(CORE_MAP)> sorted{};
  for (std::size_t i = 0; i < sorted.size(); ++i)
    sorted[i] = {packed_name(CORE_MAP[i].name), &CORE_MAP[i]};
  std::sort(sorted.begin(), sorted.end(),
            [](const PackedCore& a, const PackedCore& b) {
              return a.packed < b.packed;
            });
  return sorted;
}();

constexpr bool core_names_pack() {
  for (const CoreRegister& core : CORE_MAP)
    if (core.name.size() > PACKED_NAME_MAX) return false;
  for (std::size_t i = 1; i < CORE_BY_PACKED_NAME.size(); ++i)
    if (CORE_BY_PACKED_NAME[i - 1].packed == CORE_BY_PACKED_NAME[i].packed)
      return false;
  return true;
}
static_assert(core_names_pack(), "each core name packs into a number of its own");

const CoreRegister* find_core(std::string_view name) {
  if (name.size() > PACKED_NAME_MAX) return nullptr;
  const std::uint64_t packed = packed_name(name);
  auto it = std::lower_bound(CORE_BY_PACKED_NAME.begin(),
                             CORE_BY_PACKED_NAME.end(), packed,
                             [](const PackedCore& entry, std::uint64_t key) {
                               return entry.packed < key;
                             });
  // A NUL in a name would pack like a shorter name.
  return it != CORE_BY_PACKED_NAME.end() && it->packed == packed &&
                 it->core->name == name
             ? it->core
             : nullptr;
}

std::string hex_of(unsigned value) {
  std::string text;
  append_assembler_hex(text, value);
  return text;
}

std::string kind_words(std::uint8_t kind) {
  return kind == KIND_SFR ? "an SFR" : "an SFR bit";
}

// The registers at each address, in the order of the input.
using ByAddress = std::array<std::vector<const SlipRegister*>, 256>;

// What the rules look at, built once from the input.
struct SlipContext {
  const SlipInput& input;
  const SlipSwitches& switches;
  SlipReport& report;
  // Every SFR and every bit by name, the first of a name (its place in
  // input.registers); by address.
  NameIndex by_name{};
  ByAddress sfrs_at{};
  ByAddress bits_at{};  // by bit address
  const SlipRegister* paging = nullptr;  // the SFR page register, if any
  // For the sibling rule, kept from one address to the next.
  FirstByKey first_by_key{start_up_seed()};
  std::vector<std::uint64_t> sibling_keys{};
  std::vector<std::uint32_t> sibling_key_ends{};
};

void add_finding(SlipContext& context, SlipRule rule, std::string_view name,
                 std::uint32_t origin, std::string text) {
  if (context.switches.is_on(rule))
    context.report.findings.push_back({rule, name, origin, std::move(text)});
}

void add_finding(SlipContext& context, SlipRule rule,
                 const SlipRegister& record, std::string text) {
  add_finding(context, rule, record.name, record.origin, std::move(text));
}

// A part that pages its SFRs has a register that picks the page.  An
// external memory page (XPAGE, MPAGE) does not count.
bool is_page_register(std::string_view name) {
  return name == "SFRPAGE" || name == "SFRPG" ||
         (name.size() > 5 && name.ends_with("_PAGE") && name != "_XPAGE");
}

// Whether the register at number in input.registers is named name.
auto is_named(const SlipContext& context, std::string_view name) {
  return [&context, name](std::uint32_t number) {
    return context.input.registers[number].name == name;
  };
}

std::uint32_t hash_of_name(const SlipContext& context, std::string_view name) {
  return context.by_name.hash_of(name.data(), name.size());
}

// How many names ahead make_context hashes a name and asks for its slot: a
// million names make an index far larger than the cache, and an insert left
// to wait for its slot made the index cost as much as every rule but one.
constexpr std::uint32_t NAMES_AHEAD = 16;

void index_names(SlipContext& context) {
  const std::vector<SlipRegister>& registers = context.input.registers;
  std::array<std::uint32_t, NAMES_AHEAD> hashes{};
  context.by_name.expect(registers.size());
  for (std::uint32_t i = 0; i < registers.size() + NAMES_AHEAD; ++i) {
    std::uint32_t& hash = hashes[i % NAMES_AHEAD];
    if (i >= NAMES_AHEAD) {
      const SlipRegister& record = registers[i - NAMES_AHEAD];
      context.by_name.insert(hash, i - NAMES_AHEAD,
                             is_named(context, record.name));
    }
    if (i < registers.size()) {
      hash = hash_of_name(context, registers[i].name);
      context.by_name.prefetch(hash);
    }
  }
}

SlipContext make_context(const SlipInput& input, const SlipSwitches& switches,
                         SlipReport& report) {
  SlipContext context{input, switches, report};
  index_names(context);
  for (const SlipRegister& record : input.registers) {
    if (record.kind == KIND_SFR) {
      context.sfrs_at[record.address].push_back(&record);
      if (!context.paging && is_page_register(record.name))
        context.paging = &record;
    } else {
      context.bits_at[record.address].push_back(&record);
    }
  }
  return context;
}

const SlipRegister* find_register(const SlipContext& context,
                                  std::string_view name) {
  std::uint32_t number =
      context.by_name.find(hash_of_name(context, name), is_named(context, name))
          .number;
  return number == NameIndex::NO_ENTRY ? nullptr
                                       : &context.input.registers[number];
}

const SlipRegister* first_sfr_at(const SlipContext& context,
                                 unsigned address) {
  const auto& at = context.sfrs_at[address & 0xFF];
  return at.empty() ? nullptr : at.front();
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return c >= 'A' && c <= 'Z'; }

// P0 to P9 and P10 on.
bool is_port_name(std::string_view name) {
  return name.size() >= 2 && name.size() <= 3 && name[0] == 'P' &&
         std::all_of(name.begin() + 1, name.end(), is_digit);
}

// --- bit-without-sfr, pin-name -----------------------------------------------

void check_bit_has_sfr(SlipContext& context, const SlipRegister& bit) {
  unsigned byte = bit_byte(bit.address);
  if (first_sfr_at(context, byte)) return;
  add_finding(context, SlipRule::BIT_WITHOUT_SFR, bit,
              "bit " + hex_of(bit.address) + " is in byte " + hex_of(byte) +
                  ", which has no SFR");
}

// P5_0 where the part declares no P5 but its byte is another port's: the
// pins of one port given the address of another.  A port under a name of
// its own (P0_DATA) is no finding.
void check_pin_of_missing_port(SlipContext& context, const SlipRegister& bit,
                               std::string_view port) {
  if (!is_port_name(port)) return;
  for (const SlipRegister* there : context.sfrs_at[bit_byte(bit.address)])
    if (is_port_name(there->name)) {
      add_finding(context, SlipRule::PIN_NAME, bit,
                  "at " + hex_of(bit.address) + ", a bit of " +
                      std::string(there->name) + ", but named like a pin of " +
                      std::string(port) + ", which the part does not declare");
      return;
    }
}

// A name such as P1_7: an SFR's name, '_' and a bit number.
void check_pin_name(SlipContext& context, const SlipRegister& bit) {
  std::string_view name = bit.name;
  if (name.size() < 3 || name[name.size() - 2] != '_') return;
  char digit = name.back();
  if (digit < '0' || digit > static_cast<char>('0' + BIT_NUMBER_MASK)) return;
  const std::string_view owner = name.substr(0, name.size() - 2);
  const SlipRegister* sfr = find_register(context, owner);
  if (!sfr) return check_pin_of_missing_port(context, bit, owner);
  if (sfr->kind != KIND_SFR) return;
  unsigned number = static_cast<unsigned>(digit - '0');
  std::string like = "named like bit " + std::to_string(number) + " of " +
                     std::string(sfr->name);
  if (!is_bit_addressable(sfr->address))
    add_finding(context, SlipRule::PIN_NAME, bit,
                like + ", but " + std::string(sfr->name) + " (" +
                    hex_of(sfr->address) + ") is not bit-addressable");
  else if (bit.address != sfr->address + number)
    add_finding(context, SlipRule::PIN_NAME, bit,
                "at " + hex_of(bit.address) + ", but " + like + ", which is " +
                    hex_of(sfr->address + number));
}

// --- core-map ----------------------------------------------------------------

std::string core_text(const CoreRegister& core) {
  return std::string("the ") + core.family + " " + std::string(core.name) + " is " +
         kind_words(core.kind) + " at " + hex_of(core.address);
}

void check_core(SlipContext& context, const SlipRegister& record) {
  const CoreRegister* core = find_core(record.name);
  if (!core) return;
  if (core->kind != record.kind)
    add_finding(context, SlipRule::CORE_MAP, record,
                kind_words(record.kind) + " at " + hex_of(record.address) +
                    ", but " + core_text(*core));
  else if (core->address != record.address)
    add_finding(context, SlipRule::CORE_MAP, record,
                "at " + hex_of(record.address) + ", but " + core_text(*core));
}

// #define EA IEN0_7 gives a core name to a register: it must be the right one.
void check_core_alias(SlipContext& context, const SlipAlias& alias,
                      const SlipRegister& target) {
  const CoreRegister* core = find_core(alias.name);
  if (!core || find_register(context, alias.name)) return;
  if (core->kind == target.kind && core->address == target.address) return;
  add_finding(context, SlipRule::CORE_MAP, alias.name, alias.origin,
              "made another name of " + std::string(target.name) + " (" +
                  hex_of(target.address) + ") by #define, but " +
                  core_text(*core));
}

// --- numbered-siblings -------------------------------------------------------


// Whether the digit at is one of three or more in a row: the number of a
// part (CFG841, CFG842 of two parts that one header serves), not of a
// peripheral.
bool in_part_number(std::string_view name, std::size_t at) {
  std::size_t first = at, end = at;
  while (first > 0 && is_digit(name[first - 1])) --first;
  while (end < name.size() && is_digit(name[end])) ++end;
  return end - first >= 3;
}


bool is_pin_like(std::string_view name) {
  return name.size() >= 2 && name[name.size() - 2] == '_' &&
         is_digit(name.back());
}

// SCON0 and SCON1, TMR2CN and TMR3CN, PCA0CPLA and PCA0CPLB: names that
// differ in one digit or in a last letter are numbered siblings; EX0 and
// PX0, PCA0CPL0 and PCA0CPH0, names that differ in another letter, are near
// names.  A digit against a letter (AD0EN, ADCEN) is a name old and new.
// Pins of two ports at one address are pin-name's to report, two ports at
// one address port-shared's (one port in place of another, P4 at P0's 80H,
// is a part's design), and a port of the core where it should not be
// core-map's.
bool sibling_rule(std::string_view a, std::string_view b, SlipRule& rule) {
  if (a.size() != b.size() || a.size() < 2 || is_pin_like(a) ||
      (is_port_name(a) && is_port_name(b)))
    return false;
  std::size_t differ = a.size();
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (differ != a.size()) return false;
    differ = i;
  }
  if (differ == a.size()) return false;
  rule = SlipRule::NUMBERED_SIBLINGS;
  if (is_digit(a[differ]) && is_digit(b[differ]))
    return !in_part_number(a, differ);
  if (!is_letter(a[differ]) || !is_letter(b[differ])) return false;
  if (differ != a.size() - 1 || differ < 2) rule = SlipRule::NEAR_NAMES;
  return true;
}

bool is_later(const SlipRegister& a, const SlipRegister& b) {
  return a.origin != b.origin ? a.origin > b.origin : a.name > b.name;
}

// The key of a name with the character at one place left out: a hash,
// computed for every place from the hash of the whole name, so that names
// that differ in that place only share it.  A key shared by names that are
// no siblings is told apart by sibling_rule.
constexpr std::uint64_t KEY_BASE = 1099511628211ull;

std::uint64_t whole_key(std::string_view name) {
  std::uint64_t key = 0;
  for (std::size_t i = name.size(); i-- > 0;)
    key = key * KEY_BASE + static_cast<unsigned char>(name[i]);
  return key;
}

// powers[i] is KEY_BASE to the i-th power.
std::uint64_t masked_key(std::string_view name, std::uint64_t whole,
                         std::size_t i, const std::vector<std::uint64_t>& powers) {
  std::uint64_t masked =
      whole - powers[i] * static_cast<unsigned char>(name[i]);
  return (masked ^ (i * 0x9E3779B97F4A7C15ull)) + name.size();
}

void add_sibling_finding(SlipContext& context, SlipRule rule,
                         const SlipRegister& later,
                         const SlipRegister& earlier) {
  add_finding(context, rule, later,
              "at " + hex_of(later.address) + ", which " +
                  std::string(earlier.name) + " has already: " +
                  (rule == SlipRule::NEAR_NAMES
                       ? "a name one letter apart is another register"
                       : "numbered registers have addresses of their own"));
}

// The registers of one address lie a few hundred apart in the input, so
// each one and its name would be a wait for memory: ask for the register
// far ahead, and for the name of the one nearer, whose register has come.
constexpr std::size_t REGISTERS_AHEAD = 16;

// Inlined by force, as FirstByKey::prefetch is.
[[gnu::always_inline]] inline void prefetch_ahead(
    const std::vector<const SlipRegister*>& at, std::size_t n) {
  if (n + REGISTERS_AHEAD < at.size())
    __builtin_prefetch(at[n + REGISTERS_AHEAD]);
  if (n + REGISTERS_AHEAD / 2 < at.size())
    __builtin_prefetch(at[n + REGISTERS_AHEAD / 2]->name.data());
}

// The keys of every name of the address, all the names' keys in a row, and
// where each name's keys end: the probes that follow need not come back to
// the registers, which the table has pushed out of the cache by then.
void make_sibling_keys(const std::vector<const SlipRegister*>& at,
                       std::vector<std::uint64_t>& keys,
                       std::vector<std::uint32_t>& ends) {
  std::vector<std::uint64_t> powers(1, 1);
  keys.clear();
  ends.clear();
  for (std::size_t n = 0; n < at.size(); ++n) {
    prefetch_ahead(at, n);
    const SlipRegister* record = at[n];
    while (powers.size() < record->name.size())
      powers.push_back(powers.back() * KEY_BASE);
    const std::uint64_t whole = whole_key(record->name);
    for (std::size_t i = 0; i < record->name.size(); ++i)
      keys.push_back(masked_key(record->name, whole, i, powers));
    ends.push_back(static_cast<std::uint32_t>(keys.size()));
  }
}

// How many keys ahead a probe asks for its slot.  The table of a crowded
// address is larger than the cache, and a probe left to wait for each of
// its slots in turn made this rule cost more than all the others.
constexpr std::size_t KEYS_AHEAD = 16;

// The one earlier name that the register is a sibling or near name of, in
// time linear in the names of the address, however many there are.
void check_siblings(SlipContext& context,
                    std::vector<const SlipRegister*> at) {
  auto earlier = [](const SlipRegister* a, const SlipRegister* b) {
    return is_later(*b, *a);
  };
  // Registers come in input order, mostly the order wanted already; two
  // registers that neither comes first in are alike to every rule here.
  if (!std::is_sorted(at.begin(), at.end(), earlier))
    std::sort(at.begin(), at.end(), earlier);
  std::vector<std::uint64_t>& keys = context.sibling_keys;
  std::vector<std::uint32_t>& ends = context.sibling_key_ends;
  make_sibling_keys(at, keys, ends);
  FirstByKey& first_by_key = context.first_by_key;
  first_by_key.start_round(keys.size());
  std::size_t next = 0;
  for (std::uint32_t n = 0; n < at.size(); ++n) {
    bool found = false;
    for (; next < ends[n]; ++next) {
      if (next + KEYS_AHEAD < keys.size())
        first_by_key.prefetch(keys[next + KEYS_AHEAD]);
      std::uint32_t first = first_by_key.first_or_enter(keys[next], n);
      SlipRule rule;
      if (first == FirstByKey::NONE || found ||
          !sibling_rule(at[first]->name, at[n]->name, rule))
        continue;
      found = true;
      add_sibling_finding(context, rule, *at[n], *at[first]);
    }
  }
}

void check_siblings_at(SlipContext& context, const ByAddress& by_address) {
  if (!context.switches.is_on(SlipRule::NUMBERED_SIBLINGS) &&
      !context.switches.is_on(SlipRule::NEAR_NAMES))
    return;
  for (const auto& at : by_address)
    if (at.size() > 1) check_siblings(context, at);
}

// --- port-shared -------------------------------------------------------------

// A bit at the port's byte that is not named as one of its pins: P1_0, P10.
const SlipRegister* foreign_bit(const SlipContext& context,
                                const SlipRegister& port) {
  for (unsigned bit = port.address; bit < port.address + 8u; ++bit) {
    for (const SlipRegister* there : context.bits_at[bit])
      if (!there->name.starts_with(port.name)) return there;
  }
  return nullptr;
}

// P5 at P4's address: every port has a byte of its own; the later of the
// two is the slip.  P0's byte is the exception: parts whose P0 is the bus of
// their external memory put another port there (P4 at 80H).
bool check_port_twice(SlipContext& context, const SlipRegister& port) {
  for (const SlipRegister* other : context.sfrs_at[port.address]) {
    if (other == &port || !is_port_name(other->name) ||
        other->name == "P0" || !is_later(port, *other))
      continue;
    add_finding(context, SlipRule::PORT_SHARED, port,
                "port at " + hex_of(port.address) + ", which " +
                    std::string(other->name) +
                    " has already: every port has a byte of its own");
    return true;
  }
  return false;
}

void check_port_shared(SlipContext& context, const SlipRegister& port) {
  if (context.paging || !is_port_name(port.name) ||
      check_port_twice(context, port) || !is_bit_addressable(port.address))
    return;
  for (const SlipRegister* at : context.sfrs_at[port.address]) {
    const SlipRegister& other = *at;
    // Another port's name, or a register of this port (DIR5 of P5), mapped
    // into its byte on purpose.
    if (&other == &port || other.name[0] == 'P' ||
        other.name.ends_with(port.name.substr(1)))
      continue;
    const SlipRegister* bit = foreign_bit(context, port);
    if (!bit) return;
    add_finding(context, SlipRule::PORT_SHARED, port,
                "port at " + hex_of(port.address) + ", the byte of " +
                    std::string(other.name) + ", which has bits of its own (" +
                    std::string(bit->name) + ")");
    return;
  }
}

// --- bit-in-other-sfr --------------------------------------------------------

// The bits declared right after an SFR, before anything else.
struct BitBlock {
  const SlipRegister* owner = nullptr;
  std::vector<const SlipRegister*> bits;
};

// Whether a bit of the block has an address that a bit declared before the
// block already names: the first bit at that address, in input order.
bool lands_on_named_bits(const SlipContext& context, const BitBlock& block) {
  for (const SlipRegister* bit : block.bits)
    if (context.bits_at[bit->address].front()->origin <
        block.bits.front()->origin)
      return true;
  return false;
}

// Bits given as the bits of an SFR that has none: its address plus their
// numbers, which lands them in the bits of the byte below.
void judge_block_of_unaddressable(SlipContext& context, const BitBlock& block) {
  const unsigned owner = block.owner->address;
  if (block.bits.size() < 2) return;
  for (const SlipRegister* bit : block.bits)
    if (bit->address < owner || bit->address > owner + BIT_NUMBER_MASK)
      return;
  for (const SlipRegister* bit : block.bits) {
    const SlipRegister* there = first_sfr_at(context, bit_byte(bit->address));
    add_finding(context, SlipRule::BIT_IN_OTHER_SFR, *bit,
                "declared with " + std::string(block.owner->name) + " (" +
                    hex_of(owner) + "), which is not bit-addressable, at " +
                    hex_of(bit->address) + ", a bit of " +
                    (there ? std::string(there->name)
                           : hex_of(bit_byte(bit->address))));
  }
}

void judge_block(SlipContext& context, const BitBlock& block) {
  if (!block.owner || block.bits.empty()) return;
  if (!is_bit_addressable(block.owner->address))
    return judge_block_of_unaddressable(context, block);
  std::size_t at_owner = 0;
  unsigned first_byte = bit_byte(block.bits.front()->address);
  bool one_byte = true;
  for (const SlipRegister* bit : block.bits) {
    at_owner += bit_byte(bit->address) == block.owner->address;
    one_byte = one_byte && bit_byte(bit->address) == first_byte;
  }
  // A block is the owner's when most of it is there, or when all of it is
  // in one other byte whose bits have names already: a whole set of bits
  // given the wrong byte.  Bits under an SFR that are all another's, and
  // alone there, are only bits declared after the wrong SFR.
  if (2 * at_owner <= block.bits.size() &&
      !(one_byte && at_owner == 0 && lands_on_named_bits(context, block)))
    return;
  for (const SlipRegister* bit : block.bits) {
    unsigned byte = bit_byte(bit->address);
    if (byte == block.owner->address) continue;
    const SlipRegister* there = first_sfr_at(context, byte);
    add_finding(context, SlipRule::BIT_IN_OTHER_SFR, *bit,
                "declared with " + std::string(block.owner->name) + " (" +
                    hex_of(block.owner->address) + "), but at " +
                    hex_of(bit->address) + ", a bit of " +
                    (there ? std::string(there->name) : hex_of(byte)));
  }
}

bool is_word_character(char c) {
  char upper = ascii_upper(c);
  return is_letter(upper) || is_digit(upper) || upper == '_';
}

// The address a word such as 0xB8 gives, or -1.
int hex_word_value(std::string_view word) {
  if (word.size() != 4 || word[0] != '0' || word[1] != 'X') return -1;
  int value = 0;
  for (char c : word.substr(2)) {
    int digit = is_digit(c) ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return -1;
    value = value * 16 + digit;
  }
  return value;
}

// The first word of a heading that names an SFR ("Bits of IP"), or null;
// null too when the heading gives an address that is not that SFR's: which
// of the two it means is not known.
const SlipRegister* sfr_named_in(const SlipContext& context,
                                 std::string_view heading) {
  const SlipRegister* named = nullptr;
  int address = -1;
  std::string word;
  for (std::size_t at = 0; at <= heading.size(); ++at) {
    if (at < heading.size() && is_word_character(heading[at])) {
      char c = heading[at];
      word += ascii_upper(c);
      continue;
    }
    const SlipRegister* found = word.empty() ? nullptr : find_register(context, word);
    if (!named && found && found->kind == KIND_SFR) named = found;
    if (address < 0) address = hex_word_value(word);
    word.clear();
  }
  if (named && address >= 0 && address != named->address) return nullptr;
  return named;
}

void check_blocks(SlipContext& context) {
  BitBlock block;
  for (const SlipRegister& record : context.input.registers) {
    // A heading ends the block: bits under a heading that names no SFR
    // have no owner to be compared with.
    const SlipRegister* named = sfr_named_in(context, record.heading);
    if (record.after_gap || record.kind == KIND_SFR || !record.heading.empty()) {
      judge_block(context, block);
      block = BitBlock{};
      block.owner = named;
    }
    if (record.kind == KIND_SFR)
      block.owner = &record;
    else if (block.owner)
      block.bits.push_back(&record);
  }
  judge_block(context, block);
}

// --- name-clash --------------------------------------------------------------

std::string register_words(const SlipRegister& record) {
  return kind_words(record.kind) + " at " + hex_of(record.address);
}

void check_alias(SlipContext& context, const SlipAlias& alias) {
  const SlipRegister* target = find_register(context, alias.target);
  if (!target) return;
  check_core_alias(context, alias, *target);
  const SlipRegister* named = find_register(context, alias.name);
  if (!named || named == target ||
      (named->kind == target->kind && named->address == target->address))
    return;
  add_finding(context, SlipRule::NAME_CLASH, alias.name, alias.origin,
              "made another name of " + std::string(target->name) + " (" +
                  register_words(*target) + ") by #define, but " +
                  std::string(alias.name) + " is also " +
                  register_words(*named));
}

// What sfrtab's predefined name stands for, in a warning.
std::string predefined_words(const RegisterRecord& predefined) {
  std::string_view name = predefined.name;
  if (name == "A") return "the accumulator";
  if (name == "C") return "the carry flag";
  if (name == "DPTR") return "the data pointer";
  if (name == "PC") return "the program counter";
  if (predefined.kind == KIND_BANK) return "a bank register";
  if (predefined.kind == KIND_SFR)
    return "the SFR at " + hex_of(predefined.value);
  return "a pointer of its own";
}

// ACC is also A, CY also C; a predefined SFR declared where it is.
bool is_same_register(const RegisterRecord& predefined,
                      const SlipLeftOut& left) {
  std::string_view name = predefined.name;
  if (name == "A") return left.kind == KIND_SFR && left.address == 0xE0;
  if (name == "C") return left.kind == KIND_SFRBIT && left.address == 0xD7;
  return predefined.kind == left.kind && predefined.value == left.address;
}

void check_left_out(SlipContext& context, const SlipLeftOut& left) {
  if (left.why == SlipLeftOut::EXTERNAL_DATA) {
    const CoreRegister* core = find_core(left.name);
    if (!core || core->kind != KIND_SFR) return;
    add_finding(context, SlipRule::NAME_CLASH, left.name, left.origin,
                "left out: in external data memory, but " + core_text(*core));
    return;
  }
  const RegisterRecord* predefined = find_predefined(left.name);
  if (!predefined || is_same_register(*predefined, left)) return;
  add_finding(context, SlipRule::NAME_CLASH, left.name, left.origin,
              "left out: sfrtab predefines " + std::string(left.name) + " as " +
                  predefined_words(*predefined) + ", so " +
                  kind_words(left.kind) + " at " + hex_of(left.address) +
                  " of this name is lost");
}

// --- digit-as-letter ---------------------------------------------------------

// The name with each letter O read as the digit 0; false when it has none.
// The letter I is left alone: names such as TI, or ETI of a timer I, are
// meant as they are.
bool read_as_digits(std::string_view name, std::string& digits) {
  digits.assign(name);
  bool changed = false;
  for (char& c : digits)
    if (c == 'O') c = '0', changed = true;
  return changed;
}

// TFO for TF0: a core name the part does not declare, or a register of
// the part elsewhere.  The same register under both names, at one address,
// is an alias given on purpose.
void check_digit_as_letter(SlipContext& context, const SlipRegister& record) {
  std::string digits;
  if (!read_as_digits(record.name, digits)) return;
  const std::string like =
      "named like " + digits + " with the letter O for the digit 0, but ";
  if (const SlipRegister* other = find_register(context, digits)) {
    if (other->kind != record.kind || other->address != record.address)
      add_finding(context, SlipRule::DIGIT_AS_LETTER, record,
                  like + digits + " is " + register_words(*other));
    return;
  }
  if (const CoreRegister* core = find_core(digits))
    add_finding(context, SlipRule::DIGIT_AS_LETTER, record,
                like + digits + " is declared nowhere: " + core_text(*core));
}

// --- bit-number --------------------------------------------------------------

// Bits that every part which has them puts at one bit of their SFR,
// wherever it puts the SFR: by bit number, "" where the bit is another
// name's or the part's own.  An SFR goes by one of two names.
struct BitPlaces {
  std::array<std::string_view, 2> owners;
  std::array<std::string_view, 8> bits;
};

constexpr BitPlaces BIT_PLACES[] = {
    {{"T2CON", ""},
     {"CP_RL2", "C_T2", "TR2", "EXEN2", "TCLK", "RCLK", "EXF2", "TF2"}},
    // TR2, bit 2, is T2CON's to judge: the two are often one SFR.
    {{"TMR2CN", ""}, {"", "", "", "", "", "TF2LEN", "TF2L", "TF2H"}},
    {{"CCON", "PCA0CN"},
     {"CCF0", "CCF1", "CCF2", "CCF3", "CCF4", "CCF5", "CR", "CF"}},
    {{"SPI0CN", "SPCN"}, {"SPIEN", "", "", "", "RXOVRN", "MODF", "WCOL", "SPIF"}},
    {{"CPT0CN", ""}, {"", "", "", "", "CP0FIF", "CP0RIF", "CP0OUT", "CP0EN"}},
    {{"CPT1CN", ""}, {"", "", "", "", "CP1FIF", "CP1RIF", "CP1OUT", "CP1EN"}},
    {{"ADC0CN", ""}, {"", "", "", "", "AD0BUSY", "AD0INT", "AD0TM", "AD0EN"}},
    {{"SMB0CN", ""},
     {"", "ACK", "ARBLOST", "ACKRQ", "STO", "STA", "TXMODE", "MASTER"}},
    {{"SMB0CN", ""}, {"SMBTOE", "SMBFTE", "AA", "", "", "", "ENSMB", "BUSY"}},
    {{"I2CON", ""}, {"CRSEL", "", "AA", "SI", "STO", "STA", "I2EN", ""}},
    {{"IE", "IEN0"}, {"", "", "", "", "", "ET2", "EC", ""}},
    {{"IP", "IP0"}, {"", "", "", "", "", "", "PPC", ""}},
    {{"SCON0", ""},
     {"RI0", "TI0", "RB80", "TB80", "REN0", "SM20", "SM10", "SM00"}},
    {{"SCON1", ""},
     {"RI1", "TI1", "RB81", "TB81", "REN1", "SM21", "SM11", "SM01"}},
    {{"P3", ""}, {"RXD", "TXD", "INT0", "INT1", "T0", "T1", "WR", "RD"}},
};

const SlipRegister* owner_of(const SlipContext& context,
                             const BitPlaces& places) {
  for (std::string_view name : places.owners) {
    const SlipRegister* owner = name.empty() ? nullptr : find_register(context, name);
    if (owner && owner->kind == KIND_SFR && is_bit_addressable(owner->address))
      return owner;
  }
  return nullptr;
}

// Only a bit in its SFR's byte is judged: parts that move a bit to another
// SFR (TF2 to IRCON) are core-map's matter or their own.
void check_bit_places(SlipContext& context, const BitPlaces& places) {
  const SlipRegister* owner = owner_of(context, places);
  if (!owner) return;
  for (unsigned number = 0; number <= BIT_NUMBER_MASK; ++number) {
    std::string_view name = places.bits[number];
    const SlipRegister* bit = name.empty() ? nullptr : find_register(context, name);
    if (!bit || bit->kind != KIND_SFRBIT ||
        bit_byte(bit->address) != owner->address ||
        bit->address == owner->address + number)
      continue;
    add_finding(context, SlipRule::BIT_NUMBER, *bit,
                "at " + hex_of(bit->address) + ", bit " +
                    std::to_string(bit->address - owner->address) + " of " +
                    std::string(owner->name) + ", but " + std::string(name) +
                    " is bit " + std::to_string(number) + " of " +
                    std::string(owner->name) + ", " +
                    hex_of(owner->address + number));
  }
}

// --- out-of-order ------------------------------------------------------------

// How far back in declaration order the SFR whose line was copied may be.
constexpr std::size_t COPIED_FROM_WITHIN = 4;

// The SFRs in declaration order, and for each address the place of the
// first SFR there.
struct SfrOrder {
  std::vector<const SlipRegister*> sfrs;
  std::array<std::size_t, 256> first;
};

// ADCON 0D8H, ADDAT 0D9H, DAPR 0D8H, ACC 0E0H: in a run of SFRs declared in
// ascending order, one that drops back to the address of an SFR a few lines
// before it, a line copied whose address was not changed.  A name that
// begins with the other's (IE and IEN0, SCON and SCON0) is another name of
// that register, and one right after another such name (DP0H, DP0L after
// DPL, DPH) too.
void check_order_dip(SlipContext& context, const SfrOrder& order,
                     std::size_t at) {
  const SlipRegister& record = *order.sfrs[at];
  const SlipRegister& before = *order.sfrs[at - 1];
  const SlipRegister& after = *order.sfrs[at + 1];
  const std::size_t copied = order.first[record.address];
  const SlipRegister& holder = *order.sfrs[copied];
  if (at - copied > COPIED_FROM_WITHIN ||
      !(record.address < before.address && before.address < after.address) ||
      order.sfrs[order.first[before.address]] != &before ||
      record.name.starts_with(holder.name) ||
      holder.name.starts_with(record.name))
    return;
  add_finding(context, SlipRule::OUT_OF_ORDER, record,
              "at " + hex_of(record.address) + ", which " +
                  std::string(holder.name) + " has already, declared between " +
                  std::string(before.name) + " (" + hex_of(before.address) +
                  ") and " + std::string(after.name) + " (" +
                  hex_of(after.address) + ")");
}

void check_order(SlipContext& context) {
  SfrOrder order;
  for (const SlipRegister& record : context.input.registers)
    if (record.kind == KIND_SFR) order.sfrs.push_back(&record);
  constexpr std::size_t NONE = static_cast<std::size_t>(-1);
  order.first.fill(NONE);
  for (std::size_t at = 0; at < order.sfrs.size(); ++at) {
    std::size_t& first = order.first[order.sfrs[at]->address];
    if (first == NONE)
      first = at;
    else if (at + 1 < order.sfrs.size())
      check_order_dip(context, order, at);
  }
}

// --- notes -------------------------------------------------------------------

// Several SFRs, or several bits, at one address: one note on the first name
// (by origin, then name), listing the others.
void note_aliases(SlipContext& context, const ByAddress& by_address,
                  const char* what) {
  for (std::vector<const SlipRegister*> names : by_address) {
    if (names.size() < 2) continue;
    std::sort(names.begin(), names.end(),
              [](const SlipRegister* a, const SlipRegister* b) {
                return is_later(*b, *a);
              });
    std::string text = std::string(what) + hex_of(names[0]->address) +
                       " is also named ";
    for (std::size_t i = 1; i < names.size(); ++i)
      text += std::string(i > 1 ? ", " : "") + std::string(names[i]->name);
    context.report.notes.push_back(
        {names[0]->name, names[0]->origin, std::move(text)});
  }
}

std::size_t shared_addresses(const ByAddress& by_address) {
  return static_cast<std::size_t>(
      std::count_if(by_address.begin(), by_address.end(),
                    [](const auto& at) { return at.size() > 1; }));
}

// A paged part gets one note for its shared addresses, not one for each.
void add_notes(SlipContext& context) {
  if (!context.paging) {
    note_aliases(context, context.sfrs_at, "SFR ");
    note_aliases(context, context.bits_at, "bit ");
    return;
  }
  const SlipRegister& page = *context.paging;
  context.report.notes.push_back(
      {page.name, page.origin,
       "SFRs paged: " + std::to_string(shared_addresses(context.sfrs_at)) +
           " addresses hold an SFR of each page, " +
           std::to_string(shared_addresses(context.bits_at)) +
           " bit addresses a bit of each"});
}

template <typename T>
bool before_by_origin(const T& a, const T& b) {
  return a.origin != b.origin ? a.origin < b.origin : a.name < b.name;
}

// The rules run in an order of their own; one register's findings are
// shown in the order of SlipRule.
void sort_findings(std::vector<SlipFinding>& findings) {
  std::stable_sort(findings.begin(), findings.end(),
                   [](const SlipFinding& a, const SlipFinding& b) {
                     if (before_by_origin(a, b)) return true;
                     if (before_by_origin(b, a)) return false;
                     return a.rule < b.rule;
                   });
}

void sort_notes(std::vector<SlipNote>& notes) {
  std::stable_sort(notes.begin(), notes.end(), before_by_origin<SlipNote>);
}

void check_registers(SlipContext& context) {
  for (const SlipRegister& record : context.input.registers) {
    if (record.kind == KIND_SFRBIT) {
      check_bit_has_sfr(context, record);
      check_pin_name(context, record);
    } else {
      check_port_shared(context, record);
    }
    check_core(context, record);
    check_digit_as_letter(context, record);
  }
}

}  // namespace

const char* slip_rule_name(SlipRule rule) {
  return RULE_NAMES[static_cast<std::size_t>(rule)];
}

bool read_warning_option(std::string_view argument, SlipSwitches& switches) {
  if (argument == "-Werror") {
    switches.errors = true;
    return true;
  }
  if (!argument.starts_with("-W")) return false;
  std::string_view name = argument.substr(2);
  bool off = name.starts_with("no-");
  if (off) name.remove_prefix(3);
  for (std::size_t i = 0; i < SLIP_RULE_COUNT; ++i)
    if (name == RULE_NAMES[i]) {
      switches.off.set(i, off);
      return true;
    }
  return false;
}

SlipReport find_slips(const SlipInput& input, const SlipSwitches& switches) {
  SlipReport report;
  SlipContext context = make_context(input, switches, report);
  check_registers(context);
  if (!context.paging) {
    check_siblings_at(context, context.sfrs_at);
    check_siblings_at(context, context.bits_at);
  }
  if (switches.is_on(SlipRule::BIT_NUMBER))
    for (const BitPlaces& places : BIT_PLACES) check_bit_places(context, places);
  if (input.declaration_order) check_blocks(context);
  if (input.declaration_order && !context.paging &&
      switches.is_on(SlipRule::OUT_OF_ORDER))
    check_order(context);
  for (const SlipAlias& alias : input.aliases) check_alias(context, alias);
  for (const SlipLeftOut& left : input.left_out) check_left_out(context, left);
  if (switches.notes) add_notes(context);
  sort_findings(report.findings);
  sort_notes(report.notes);
  return report;
}

const char* finding_level(const SlipSwitches& switches) {
  return switches.errors ? "error" : "warning";
}

std::string rule_tag(SlipRule rule) {
  return std::string(" [-W") + slip_rule_name(rule) + "]";
}
