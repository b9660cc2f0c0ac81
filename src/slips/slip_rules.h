// The slips of 8051 register headers that a register set can show: rules
// that know the core's fixed map, how ports and numbered peripherals are
// named, and how SFR paging shares addresses.  sfrdump --check runs them on
// a register data file, sfrimport on what it imports; each program gives
// what it knows (sfrimport also the order of declaration, the #define
// aliases and the declarations it had to leave out) and prints the findings
// in its own form.
#ifndef SFRTAB_SLIPS_SLIP_RULES_H
#define SFRTAB_SLIPS_SLIP_RULES_H

#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class SlipRule : std::uint8_t {
  BIT_WITHOUT_SFR,
  PIN_NAME,
  CORE_MAP,
  NUMBERED_SIBLINGS,
  NEAR_NAMES,
  BIT_IN_OTHER_SFR,
  PORT_SHARED,
  NAME_CLASH,
  DIGIT_AS_LETTER,
  BIT_NUMBER,
  OUT_OF_ORDER,
};
constexpr std::size_t SLIP_RULE_COUNT = 11;

// The name a rule goes by on the command line (-Wcore-map).
const char* slip_rule_name(SlipRule rule);

struct SlipSwitches {
  std::bitset<SLIP_RULE_COUNT> off;  // every rule is on unless turned off
  bool errors = false;               // -Werror
  bool notes = false;                // --notes

  bool is_on(SlipRule rule) const {
    return !off.test(static_cast<std::size_t>(rule));
  }
};

// Reads -WRULE, -Wno-RULE and -Werror into switches.  Answers false for an
// argument that is none of them, or a rule name that is no rule.
bool read_warning_option(std::string_view argument, SlipSwitches& switches);

// One register as the rules see it.  origin is the caller's: sfrimport
// gives the register's place in its declaration order.
struct SlipRegister {
  std::string_view name;  // upper case
  std::uint8_t kind;      // KIND_SFR or KIND_SFRBIT
  std::uint8_t address;
  std::uint32_t origin = 0;
  // Something that declares no kept register was left out between this
  // register and the one before it in declaration order.
  bool after_gap = false;
  // The comment on lines of its own right before the declaration, if any:
  // an SFR it names owns the bits declared under it.
  std::string_view heading;
};

// #define NAME TARGET, TARGET a single word.
struct SlipAlias {
  std::string_view name;    // upper case
  std::string_view target;  // upper case
  std::uint32_t origin;
};

// A declaration left out that a rule may still have something to say of:
// one in external data memory, or one of a name sfrtab predefines.
struct SlipLeftOut {
  enum Why : std::uint8_t { EXTERNAL_DATA, PREDEFINED };
  std::string_view name;  // upper case
  Why why;
  std::uint8_t kind;        // KIND_SFR or KIND_SFRBIT, for PREDEFINED
  std::uint16_t address;    // for PREDEFINED
  std::uint32_t origin;
};

struct SlipInput {
  std::vector<SlipRegister> registers;
  // registers are in declaration order, so that a bit can be placed in the
  // block of the SFR declared before it.
  bool declaration_order = false;
  std::vector<SlipAlias> aliases;
  std::vector<SlipLeftOut> left_out;
};

struct SlipFinding {
  SlipRule rule;
  std::string_view name;  // the register or declaration it is about
  std::uint32_t origin;   // that one's origin
  std::string text;
};

// A fact worth knowing that is no slip: several names at one address.
struct SlipNote {
  std::string_view name;
  std::uint32_t origin;
  std::string text;
};

struct SlipReport {
  std::vector<SlipFinding> findings;
  std::vector<SlipNote> notes;
};

// The findings of every rule that switches leave on, and the notes when
// switches ask for them; both sorted by origin, then by name, the rules of
// one register in the order of SlipRule.
SlipReport find_slips(const SlipInput& input, const SlipSwitches& switches);

// "warning" or "error", as -Werror makes it.
const char* finding_level(const SlipSwitches& switches);

// " [-WRULE]", the tail of a finding's line.
std::string rule_tag(SlipRule rule);

#endif
