/*
 * Feeds small register sets to the slip rules and compares the printed findings, word for word,
 * with the expected text. Rows usually pass through with_core, which puts the basic SFRs in front,
 * then input_of, which numbers them in declaration order; find_slips judges the result and
 * lines_of turns its report into one string. Two tests walk the same table of sets, first with
 * every rule on, then with one rule at a time turned off. The later tests cover what a table entry
 * cannot express: gaps, unknown order, notes, aliases, declarations left out and the command line
 * options.
 */
#include "slips/slip_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/register_rules.h"

namespace {

// In the tables below a bare S or B is a register's kind, while a quoted "B" in the left-out
// declarations is a register's name.
constexpr std::uint8_t S = KIND_SFR;
constexpr std::uint8_t B = KIND_SFRBIT;

// The part of a SlipRegister that a test writes by hand. The origin and the gap flag are missing
// here because input_of fills them in; a test that needs a gap sets the flag on the finished
// input.
struct Row {
  const char* name;
  std::uint8_t kind;
  std::uint8_t address;
  const char* heading = "";
};

// The registers in declaration order, the origin of each its place.
SlipInput input_of(const std::vector<Row>& rows) {
  // The views stored in the input point at the string literals behind Row's pointers, not into
  // rows. The input therefore stays valid when the vector passed in was a temporary, as the result
  // of with_core often is. A name built at run time would need an owner that outlives both the
  // input and the report made from it.
  SlipInput input;
  // The rules that place a bit in the block of the SFR before it, or look for a run of ascending
  // addresses, need this promise. It holds because the rows are pushed in the order in which they
  // are written.
  input.declaration_order = true;
  std::uint32_t origin = 0;
  // Origins count from 0 over all rows, the core ones included, so the first row of a set's own
  // gets 7 after with_core. The braces fill SlipRegister by position: the false is after_gap, and
  // a field added in the middle of that struct would shift the values here.
  for (const Row& row : rows)
    input.registers.push_back(
        {row.name, row.kind, row.address, origin++, false, row.heading});
  return input;
}

// Prints a finding as its name, its text and its rule's tag, for example "XB: ...
// [-Wbit-without-sfr]". Notes belong to no rule, so they carry "note:" instead of a tag and follow
// all the findings. Nothing is sorted here, so the expected strings also pin down the order in
// which find_slips reports.
std::string lines_of(const SlipReport& report) {
  std::string lines;
  for (const SlipFinding& finding : report.findings)
    lines += std::string(finding.name) + ": " + finding.text +
             rule_tag(finding.rule) + "\n";
  for (const SlipNote& note : report.notes)
    lines += std::string(note.name) + ": note: " + note.text + "\n";
  return lines;
}

// Without a second argument every rule is on and notes are off, so an empty result means that no
// rule objected, not that there was nothing to note.
std::string findings_of(const SlipInput& input, const SlipSwitches& switches = {}) {
  return lines_of(find_slips(input, switches));
}

// The SFRs every file has, for the bits of their bytes.
const std::vector<Row> CORE_SFRS = {
    {"TCON", S, 0x88}, {"SCON", S, 0x98}, {"IE", S, 0xA8}, {"IP", S, 0xB8},
    {"PSW", S, 0xD0},  {"P1", S, 0x90},  {"P3", S, 0xB0},
};

// Inserts the seven core SFRs in front, so a set's own first row comes right after P3 in
// declaration order. P0, P2 and ACC are not among them; a set that needs one declares it itself.
// CASES calls this while it is being initialized, so CORE_SFRS has to stay defined above it in the
// same source file.
std::vector<Row> with_core(std::vector<Row> rows) {
  rows.insert(rows.begin(), CORE_SFRS.begin(), CORE_SFRS.end());
  return rows;
}

// One register set and the whole text it must give. A set that only resembles a slip expects no
// text at all; what appears in the failure message, since all sets share one test.
struct Case {
  const char* what;
  std::vector<Row> rows;
  const char* expected;
};

// Each rule on its slip, and on the alias or sound set that resembles it.
const Case CASES[] = {
    {"TH0 at TL1's address", with_core({{"TH0", S, 0x8B}}),
     "TH0: at 8BH, but the 8051's TH0 is an SFR at 8CH [-Wcore-map]\n"},
    {"a core SFR's name given to a bit", with_core({{"IE0", S, 0xE8}}),
     "IE0: an SFR at 0E8H, but the 8051's IE0 is an SFR bit at 89H "
     "[-Wcore-map]\n"},
    {"the IP bits at IE's byte, under IP",
     with_core({{"EX0", B, 0xA8}, {"ET0", B, 0xA9}, {"IP", S, 0xB8},
                {"PX0", B, 0xA8}, {"PT0", B, 0xA9}}),
     "PX0: at 0A8H, but the 8051's PX0 is an SFR bit at 0B8H [-Wcore-map]\n"
     "PX0: at 0A8H, which EX0 has already: a name one letter apart is "
     "another register [-Wnear-names]\n"
     "PX0: declared with IP (0B8H), but at 0A8H, a bit of IE "
     "[-Wbit-in-other-sfr]\n"
     "PT0: at 0A9H, but the 8051's PT0 is an SFR bit at 0B9H [-Wcore-map]\n"
     "PT0: at 0A9H, which ET0 has already: a name one letter apart is "
     "another register [-Wnear-names]\n"
     "PT0: declared with IP (0B8H), but at 0A9H, a bit of IE "
     "[-Wbit-in-other-sfr]\n"},
    {"core names where the 8051 has them, and their aliases",
     with_core({{"ACC", S, 0xE0}, {"IEN0", S, 0xA8}, {"CY", B, 0xD7},
                {"CARRY", B, 0xD7}, {"T2CON", S, 0xC8}, {"TH2", S, 0xCD}}),
     ""},
    {"a second UART's control register at the first one's address",
     with_core({{"SCON0", S, 0x98}, {"SCON1", S, 0x98}}),
     "SCON1: at 98H, which SCON0 has already: numbered registers have "
     "addresses of their own [-Wnumbered-siblings]\n"},
    {"the high byte at the low byte's address, lettered siblings, and names a "
     "letter apart",
     with_core({{"ADC0L", S, 0xBE}, {"ADC0H", S, 0xBE}, {"PCA0CPLA", S, 0xE9},
                {"PCA0CPLB", S, 0xE9}, {"PCA0CPL0", S, 0xEA},
                {"PCA0CPH0", S, 0xEA}}),
     "ADC0H: at 0BEH, which ADC0L has already: numbered registers have "
     "addresses of their own [-Wnumbered-siblings]\n"
     "PCA0CPLB: at 0E9H, which PCA0CPLA has already: numbered registers have "
     "addresses of their own [-Wnumbered-siblings]\n"
     "PCA0CPH0: at 0EAH, which PCA0CPL0 has already: a name one letter "
     "apart is another register [-Wnear-names]\n"},
    {"aliases that are no numbered siblings",
     with_core({{"P0", S, 0x80},
                {"SCON0", S, 0x98},      // a 0 added: the same UART
                {"CFG841", S, 0xAF},     // two parts' numbers
                {"CFG842", S, 0xAF},
                {"P1_0", B, 0x90},       // pins: pin-name's to judge
                {"P3_0", B, 0x90},
                {"SCON1", S, 0x99 + 0x59},  // at an address of its own
                {"AD0EN", B, 0xD1},         // an old name and a new one
                {"ADCEN", B, 0xD1},
                {"P4", S, 0x80}}),          // a port in place of P0
     "P3_0: at 90H, but named like bit 0 of P3, which is 0B0H [-Wpin-name]\n"},
    {"a port at another port's address, bit-addressable or not",
     with_core({{"P4", S, 0xC0}, {"P5", S, 0xC0}, {"P6", S, 0xA5},
                {"P7", S, 0xA5}}),
     "P5: port at 0C0H, which P4 has already: every port has a byte of its "
     "own [-Wport-shared]\n"
     "P7: port at 0A5H, which P6 has already: every port has a byte of its "
     "own [-Wport-shared]\n"},
    {"a port at the byte of an SFR with bits of its own",
     with_core({{"XICON", S, 0xC0}, {"IT2", B, 0xC0}, {"P4", S, 0xC0}}),
     "P4: port at 0C0H, the byte of XICON, which has bits of its own (IT2) "
     "[-Wport-shared]\n"},
    {"ports sharing a byte with no bits, with their own mapped register, or "
     "with another port's name",
     with_core({{"P4", S, 0xC0}, {"P4CON", S, 0xC0}, {"P5", S, 0xF8},
                {"DIR5", S, 0xF8}, {"P5_0", B, 0xF8}, {"T2", B, 0x90},
                {"PORT1", S, 0x90}, {"P6", S, 0xE8}, {"P6X", S, 0xE8},
                {"P6_1", B, 0xE9}}),
     ""},
    {"a bit declared among another SFR's bits",
     with_core({{"T2CON", S, 0xC8}, {"TF2", B, 0xCF}, {"EXF2", B, 0xCE},
                {"TR2", B, 0xCA}, {"ET2", B, 0x9D}}),
     "ET2: declared with T2CON (0C8H), but at 9DH, a bit of SCON "
     "[-Wbit-in-other-sfr]\n"},
    {"bits after an SFR but under a heading that names their own",
     with_core({{"IOCON", S, 0xF8}, {"ALF", B, 0xF8},
                {"PCT", B, 0xBF, "/* Bits in IP (0xb8) */"},
                {"T2CON", S, 0xC8}, {"TF2", B, 0xCF},
                {"RS0", B, 0xD3, "// no name"}, {"EX9", B, 0xCE},
                {"SM9", B, 0x9F}}),
     ""},
    {"the letter O for the digit 0: a core name declared nowhere, and "
     "another register's name elsewhere",
     with_core({{"TFO", B, 0x8D}, {"T2C0N", S, 0xC8}, {"T2CON", S, 0xC9},
                {"CCAPOL", S, 0xEA}}),
     "TFO: named like TF0 with the letter O for the digit 0, but TF0 is "
     "declared nowhere: the 8051's TF0 is an SFR bit at 8DH "
     "[-Wdigit-as-letter]\n"
     "T2CON: at 0C9H, but the 8052's T2CON is an SFR at 0C8H [-Wcore-map]\n"
     "T2CON: named like T2C0N with the letter O for the digit 0, but T2C0N "
     "is an SFR at 0C8H [-Wdigit-as-letter]\n"
     "CCAPOL: named like CCAP0L with the letter O for the digit 0, but "
     "CCAP0L is declared nowhere: the derivatives' CCAP0L is an SFR at 0EAH "
     "[-Wdigit-as-letter]\n"},
    {"names with a letter O that are meant as they are",
     with_core({{"OV", B, 0xD2}, {"PBO", B, 0x94}, {"PB0", B, 0x94},
                {"TOGGLE", S, 0xC1}, {"TI", B, 0x99}, {"IEN1", S, 0xE8},
                {"ETI", B, 0xEF},
                {"ET1", B, 0xAB}}),
     ""},
    {"known bits in their SFR's byte at another bit",
     with_core({{"T2CON", S, 0xC8}, {"EXF2", B, 0xCF}, {"TF2", B, 0xCE},
                {"PCA0CN", S, 0xD8}, {"CR", B, 0xDF}, {"CF", B, 0xDE},
                {"RD", B, 0xB0}, {"RXD", B, 0xB7}}),
     "EXF2: at 0CFH, bit 7 of T2CON, but EXF2 is bit 6 of T2CON, 0CEH "
     "[-Wbit-number]\n"
     "TF2: at 0CEH, bit 6 of T2CON, but TF2 is bit 7 of T2CON, 0CFH "
     "[-Wbit-number]\n"
     "CR: at 0DFH, bit 7 of PCA0CN, but CR is bit 6 of PCA0CN, 0DEH "
     "[-Wbit-number]\n"
     "CF: at 0DEH, bit 6 of PCA0CN, but CF is bit 7 of PCA0CN, 0DFH "
     "[-Wbit-number]\n"
     "RD: at 0B0H, bit 0 of P3, but RD is bit 7 of P3, 0B7H [-Wbit-number]\n"
     "RXD: at 0B7H, bit 7 of P3, but RXD is bit 0 of P3, 0B0H "
     "[-Wbit-number]\n"},
    {"known bits moved to another SFR, in place, or of an SFR the part "
     "does not have",
     with_core({{"T2CON", S, 0xC8}, {"IRCON", S, 0xC0}, {"TF2", B, 0xC6},
                {"EXF2", B, 0xC7}, {"TR2", B, 0xCA}, {"PT2", B, 0xBF},
                {"RXD", B, 0x91}, {"TXD", B, 0x90}, {"SPICON", S, 0xF8},
                {"SPIF", B, 0xF8},
                {"P4", S, 0xE8}, {"CF", B, 0xE8}}),
     ""},
    {"a line copied with its address in a run in ascending order",
     with_core({{"ADCON", S, 0xD8}, {"ADDAT", S, 0xD9}, {"DAPR", S, 0xD8},
                {"ACC", S, 0xE0}}),
     "DAPR: at 0D8H, which ADCON has already, declared between ADDAT (0D9H) "
     "and ACC (0E0H) [-Wout-of-order]\n"},
    {"names of one register declared with their family, a copy from far "
     "back, and no run",
     with_core({{"DPL", S, 0x82}, {"DPH", S, 0x83}, {"DP0H", S, 0x83},
                {"DP0L", S, 0x82}, {"IEN0", S, 0xA8}, {"IEN1", S, 0xE8},
                {"U0CON", S, 0xC0}, {"U0BUF", S, 0xC1}, {"U0RELL", S, 0xC2},
                {"U0RELH", S, 0xC3}, {"U1CON", S, 0xC4}, {"U1BUF", S, 0xC5},
                {"XCON", S, 0xC0}, {"YCON", S, 0xF0}, {"ZCON", S, 0xC5},
                {"WCON", S, 0xE0}, {"PCON2", S, 0xE2}, {"PCON3", S, 0xE3},
                {"PCON2X", S, 0xE2}, {"PCON4", S, 0xE4}}),
     ""},
    {"pins of a port the part does not declare, at another port's byte",
     with_core({{"P4", S, 0xC0}, {"P5_0", B, 0xC0}, {"P0_DATA", S, 0x80},
                {"P0_0", B, 0x80}, {"P6_0", B, 0xD0}}),
     "P5_0: at 0C0H, a bit of P4, but named like a pin of P5, which the part "
     "does not declare [-Wpin-name]\n"},
    {"the first UART's other names and a C8051 register elsewhere",
     with_core({{"SBUF0", S, 0x9A}, {"ES0", B, 0xAD}, {"PCA0MD", S, 0xD8}}),
     "SBUF0: at 9AH, but the derivatives' SBUF0 is an SFR at 99H "
     "[-Wcore-map]\n"
     "ES0: at 0ADH, but the derivatives' ES0 is an SFR bit at 0ACH "
     "[-Wcore-map]\n"
     "PCA0MD: at 0D8H, but the C8051 family's PCA0MD is an SFR at 0D9H "
     "[-Wcore-map]\n"},
    {"a heading that names one SFR and the address of another",
     with_core({{"P2", S, 0xA0}, {"P2_0", B, 0xA0},
                {"P3_0", B, 0xB0, "/* P2 0xB0 */"}, {"P3_1", B, 0xB1},
                {"P3_2", B, 0xB2}}),
     ""},
    {"a heading that names the wrong SFR",
     with_core({{"T2CON", S, 0xC8}, {"IT0", B, 0x88, "/* TCON */"},
                {"IE0", B, 0x89}, {"XE0", B, 0xA8}}),
     "XE0: declared with TCON (88H), but at 0A8H, a bit of IE "
     "[-Wbit-in-other-sfr]\n"},
    {"a whole set of bits after the SFR they do not belong to, alone there",
     with_core({{"ACC", S, 0xE0}, {"CY", B, 0xD7}, {"AC", B, 0xD6}}), ""},
    {"an 8052 derivative's register at another one's address",
     with_core({{"AUXR1", S, 0xA2}, {"AUXR", S, 0xA2}, {"T2MOD", S, 0xC9}}),
     "AUXR: at 0A2H, but the derivatives' AUXR is an SFR at 8EH "
     "[-Wcore-map]\n"},
    {"bits given as bits of an SFR that has none",
     with_core({{"T2CON", S, 0xC8}, {"TF2", B, 0xCF}, {"T2MOD", S, 0xC9},
                {"DCEN", B, 0xC9}, {"T2OE", B, 0xCA}}),
     "DCEN: declared with T2MOD (0C9H), which is not bit-addressable, at "
     "0C9H, a bit of T2CON [-Wbit-in-other-sfr]\n"
     "T2OE: declared with T2MOD (0C9H), which is not bit-addressable, at "
     "0CAH, a bit of T2CON [-Wbit-in-other-sfr]\n"},
    {"one bit after an SFR that has none, and bits beyond its reach",
     with_core({{"SBUF", S, 0x99}, {"TI", B, 0x99}, {"SADEN", S, 0xB9},
                {"PX0", B, 0xB8}, {"PT0", B, 0xB9}}),
     ""},
    {"a bit in a byte without SFR", with_core({{"XB", B, 0xC1}}),
     "XB: bit 0C1H is in byte 0C0H, which has no SFR [-Wbit-without-sfr]\n"},
};

TEST(SlipRules, EachRuleOnItsSlipAndNotOnItsLookAlike) {
  // Comparing the full text makes a surplus finding fail as surely as a missing one, so a new rule
  // that fires on any of these sets shows up here.
  for (const Case& c : CASES)
    EXPECT_EQ(findings_of(input_of(c.rows)), c.expected) << c.what;
}

// Shows that the rules do not lean on one another: turning one off must remove its own findings
// and leave the number of the others unchanged. Sets without findings pass through without a
// check, as the inner loop then has nothing to do.
TEST(SlipRules, EachRuleTurnedOffAlone) {
  for (const Case& c : CASES) {
    const SlipReport all = find_slips(input_of(c.rows), {});
    for (const SlipFinding& finding : all.findings) {
      SlipSwitches off;
      off.off.set(static_cast<std::size_t>(finding.rule));
      // The loop keeps the temporary report alive through its member findings, but the input is
      // gone before the first pass. That does no harm, because the registers' names are views of
      // literals.
      for (const SlipFinding& left : find_slips(input_of(c.rows), off).findings)
        EXPECT_NE(left.rule, finding.rule) << c.what;
      // The IP set, for instance, gives six findings, two each of core-map, near-names and
      // bit-in-other-sfr, so with any one of these off four must remain. Only the number is
      // compared, not the text.
      std::size_t others = 0;
      for (const SlipFinding& kept : all.findings)
        others += kept.rule != finding.rule;
      EXPECT_EQ(find_slips(input_of(c.rows), off).findings.size(), others)
          << c.what;
    }
  }
}

// ET2 at 9DH lies in SCON's byte, 98H, yet follows T2CON's bits. CASES has nearly the same set and
// expects a bit-in-other-sfr finding there; without a known order, standing after T2CON means
// nothing, so silence is expected.
TEST(SlipRules, NoBlocksWithoutDeclarationOrder) {
  SlipInput input = input_of(with_core(
      {{"T2CON", S, 0xC8}, {"TF2", B, 0xCF}, {"EXF2", B, 0xCE}, {"ET2", B, 0x9D}}));
  input.declaration_order = false;
  EXPECT_EQ(findings_of(input), "");
}

TEST(SlipRules, SomethingLeftOutBetweenEndsTheBlock) {
  SlipInput input = input_of(with_core(
      {{"T2CON", S, 0xC8}, {"TF2", B, 0xCF}, {"EXF2", B, 0xCE}, {"ET2", B, 0x9D}}));
  // The last register is ET2, so the gap lies between EXF2 and ET2. What was left out there might
  // have been the SFR that ET2 belongs to, so T2CON can no longer be taken as its owner.
  input.registers.back().after_gap = true;
  EXPECT_EQ(findings_of(input), "");
}

// With SFRPAGE declared, sharing that the table reports elsewhere, such as SCON1 at SCON0's
// address or a port at the byte of an SFR with bits, is expected to pass. One summary note
// replaces a note for each address. The three addresses are 98H, 99H and 0C8H, and the one bit
// address is 0D7H, held by CY and CARRY.
TEST(SlipRules, PagedPartSharesAddressesByDesign) {
  const std::vector<Row> rows = with_core(
      {{"SFRPAGE", S, 0x84}, {"SCON0", S, 0x98}, {"SCON1", S, 0x98},
       {"SBUF0", S, 0x99}, {"SBUF1", S, 0x99}, {"P4", S, 0xC8},
       {"TMR2CN", S, 0xC8}, {"TF2", B, 0xCF}, {"CY", B, 0xD7},
       {"CARRY", B, 0xD7}});
  SlipSwitches notes;
  notes.notes = true;
  EXPECT_EQ(findings_of(input_of(rows), notes),
            "SFRPAGE: note: SFRs paged: 3 addresses hold an SFR of each page, "
            "1 bit addresses a bit of each\n");
}

// A note goes under the name declared first and sorts by that one's origin. SCON is a core row
// with origin 1, so its note precedes that of ACC, origin 7, although SCON0 is the last row of
// all.
TEST(SlipRules, NotesOnlyOnRequest) {
  const std::vector<Row> rows =
      with_core({{"ACC", S, 0xE0}, {"A_SFR", S, 0xE0}, {"SCON0", S, 0x98}});
  EXPECT_EQ(findings_of(input_of(rows)), "");
  SlipSwitches notes;
  notes.notes = true;
  EXPECT_EQ(findings_of(input_of(rows), notes),
            "SCON: note: SFR 98H is also named SCON0\n"
            "ACC: note: SFR 0E0H is also named A_SFR\n");
}

TEST(SlipRules, AliasesAndDeclarationsLeftOut) {
  SlipInput input = input_of(with_core(
      {{"IP0", S, 0xB8}, {"IP0_0", B, 0xB8}, {"PX0", B, 0xA8},
       {"IEN0", S, 0xA8}, {"IEN0_7", B, 0xAF}, {"IEN0_0", B, 0xA8}}));
  // Aliases and left-out declarations continue the registers' numbering: 13 registers take 0 to
  // 12, the aliases 13 to 17 and the rest 18 to 25. The elements of a braced list are evaluated
  // from left to right, so each origin++ follows the written order, and the expected lines follow
  // it too.
  std::uint32_t origin = static_cast<std::uint32_t>(input.registers.size());
  // An alias is judged by the address of the register it names. ET0 becomes 0B8H through IP0_0,
  // but the 8051 has it at 0A9H, so it is reported; EA becomes 0AFH through IEN0_7, which is
  // right.
  input.aliases = {
      {"PX0", "IP0_0", origin++},   // PX0 is also a register elsewhere
      {"EA", "IEN0_7", origin++},   // where the 8051 has EA: silent
      {"EX0", "IEN0_0", origin++},  // the same
      {"ET0", "IP0_0", origin++},   // a core name at another address
      {"XTAL1", "P3_1", origin++},  // no register of that name: silent
  };
  // A predefined name matters only if leaving it out loses something: A, C and B stand where
  // sfrtab's own meaning puts them, while DPL at 84H does not. For the two in external data memory
  // the address is a filler, and only P1, a core name, is reported.
  input.left_out = {
      {"PC", SlipLeftOut::PREDEFINED, B, 0xFA, origin++},
      {"A", SlipLeftOut::PREDEFINED, S, 0xE0, origin++},  // ACC's other name
      {"C", SlipLeftOut::PREDEFINED, B, 0xD7, origin++},  // CY's
      {"B", SlipLeftOut::PREDEFINED, S, 0xF0, origin++},
      {"DPL", SlipLeftOut::PREDEFINED, S, 0x84, origin++},
      {"R0", SlipLeftOut::PREDEFINED, S, 0x90, origin++},
      {"P1", SlipLeftOut::EXTERNAL_DATA, S, 0, origin++},
      {"P1XS", SlipLeftOut::EXTERNAL_DATA, S, 0, origin++},
  };
  // PX0 comes up twice, first as the register at 0A8H with origin 9, then as the alias with origin
  // 13.
  EXPECT_EQ(
      findings_of(input),
      "PX0: at 0A8H, but the 8051's PX0 is an SFR bit at 0B8H [-Wcore-map]\n"
      "PX0: made another name of IP0_0 (an SFR bit at 0B8H) by #define, but "
      "PX0 is also an SFR bit at 0A8H [-Wname-clash]\n"
      "ET0: made another name of IP0_0 (0B8H) by #define, but the 8051's ET0 "
      "is an SFR bit at 0A9H [-Wcore-map]\n"
      "PC: left out: sfrtab predefines PC as the program counter, so an SFR "
      "bit at 0FAH of this name is lost [-Wname-clash]\n"
      "DPL: left out: sfrtab predefines DPL as the SFR at 82H, so an SFR at "
      "84H of this name is lost [-Wname-clash]\n"
      "R0: left out: sfrtab predefines R0 as a bank register, so an SFR at "
      "90H of this name is lost [-Wname-clash]\n"
      "P1: left out: in external data memory, but the 8051's P1 is an SFR at "
      "90H [-Wname-clash]\n");
}

TEST(SlipRules, WarningOptions) {
  struct OptionCase {
    const char* argument;
    bool read;
    bool core_map_on;
    bool errors;
  };
  // The rejected arguments include a shortened rule name, a name with a tail and an empty one, so
  // a rule name has to match as a whole. The expected flags on those rows also check that a
  // rejected argument leaves the switches as they were.
  const OptionCase cases[] = {
      {"-Wno-core-map", true, false, false},
      {"-Wcore-map", true, true, false},
      {"-Werror", true, true, true},
      {"-Wno-core", false, true, false},   // no such rule
      {"-Wcore-map=1", false, true, false},
      {"-W", false, true, false},
      {"--core-map", false, true, false},
  };
  for (const OptionCase& c : cases) {
    // Fresh switches for every argument keep one row from affecting the next. As rules start out
    // on, the -Wcore-map row cannot show that the option turns anything on; the pair of options
    // after the loop does that.
    SlipSwitches switches;
    EXPECT_EQ(read_warning_option(c.argument, switches), c.read) << c.argument;
    EXPECT_EQ(switches.is_on(SlipRule::CORE_MAP), c.core_map_on) << c.argument;
    EXPECT_EQ(switches.errors, c.errors) << c.argument;
  }
  SlipSwitches switches;
  // The later option wins: pin-name is turned off and then on again. ASSERT ends the test if an
  // option is not read, since the checks below would then mean little.
  ASSERT_TRUE(read_warning_option("-Wno-pin-name", switches));
  ASSERT_TRUE(read_warning_option("-Wpin-name", switches));
  EXPECT_TRUE(switches.is_on(SlipRule::PIN_NAME));
  // Turning rules on or off must not touch the level, which only -Werror raises. STREQ compares
  // the characters; EXPECT_EQ would compare two pointers.
  EXPECT_STREQ(finding_level(switches), "warning");
}

}  // namespace
