// Writes a register definition file of COUNT distinct, valid definitions to
// standard output, for timing sfrtab on inputs of any size.
//
// The file looks like a hand-kept one grown large: aligned columns of blanks
// or tabs, SFRs and SFR bits mixed, every radix suffix (and no suffix),
// either letter case, trailing comments, comment and blank lines between
// groups, and now and then a CR LF line end.  The same COUNT always gives
// the same bytes.
//
// Names are a stem, '_' and the definition's number in base 36.  Stems hold
// no '_', so the part after the last '_' tells every two names apart, even
// after case folding; and no predefined name has a stem before its '_'.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "rules/register_rules.h"

namespace {

constexpr unsigned SFR_ADDRESS_SPAN = SFR_ADDRESS_LAST - SFR_ADDRESS_FIRST + 1;

constexpr const char* STEMS[] = {
    "P",     "TCON", "SCON",  "ADCON", "PWMC", "CANRX", "SPDAT", "IE",
    "T2MOD", "AUXR", "EECON", "CKCON", "UART", "I2CDAT", "WDT",  "CMP",
};
constexpr std::size_t STEM_COUNT = sizeof STEMS / sizeof STEMS[0];

constexpr const char* COMMENTS[] = {
    "port latch", "timer control", "reload value, low byte",
    "interrupt enable", "data register", "status flags (read only)",
};
constexpr std::size_t COMMENT_COUNT = sizeof COMMENTS / sizeof COMMENTS[0];

// A fixed xorshift sequence: reproducible files without a seed to pass.
struct Random {
  std::uint64_t state = 0x9E3779B97F4A7C15ull;
  std::uint32_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state >> 32);
  }
};

std::string base36(std::uint64_t n) {
  static constexpr char DIGITS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string text;
  do {
    text.insert(text.begin(), DIGITS[n % 36]);
    n /= 36;
  } while (n);
  return text;
}

std::string in_radix(unsigned value, unsigned radix) {
  std::string text;
  do {
    text.insert(text.begin(), "0123456789ABCDEF"[value % radix]);
    value /= radix;
  } while (value);
  return text;
}

// One address, 80H to 0FFH, in one of the ways a definition may write it.
std::string address_text(unsigned value, unsigned style) {
  std::string hex = in_radix(value, 16);
  switch (style % 10) {
    case 0: return (hex[0] > '9' ? "0" : "") + hex + "H";
    case 1: return in_radix(value, 2) + "B";
    case 2: return in_radix(value, 2) + "Y";
    case 3: return in_radix(value, 8) + "O";
    case 4: return std::to_string(value) + "D";
    case 5: return std::to_string(value) + "T";
    case 6: return std::to_string(value);
    case 7: return "+" + hex + "H";
    case 8: return "0X" + hex + "H";
    default: return hex + "H";  // no leading zero before a hex letter
  }
}

void pad_to(std::string& line, std::size_t column, bool tabs) {
  if (tabs) {
    line += '\t';
    return;
  }
  do line += ' '; while (line.size() < column);
}

std::string definition_line(std::uint64_t number, Random& random) {
  std::uint32_t r = random.next();
  bool tabs = r & 1;
  std::string line = STEMS[(r >> 1) % STEM_COUNT];
  line += '_' + base36(number);
  pad_to(line, 16, tabs);
  line += kind_directive((r >> 5) % 5 < 3 ? KIND_SFR : KIND_SFRBIT);
  pad_to(line, 22, tabs);
  line += address_text(SFR_ADDRESS_FIRST + (r >> 8) % SFR_ADDRESS_SPAN,
                       (r >> 15) % 10);
  if ((r >> 19) % 3 == 0) {
    pad_to(line, 36, tabs);
    line += "; ";
    line += COMMENTS[(r >> 21) % COMMENT_COUNT];
  }
  if ((r >> 24) % 8 == 0)
    for (char& c : line)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  line += (r >> 27) % 16 == 0 ? "\r\n" : "\n";
  return line;
}

// Comment and blank lines between groups of definitions.
std::string separator_line(std::uint64_t number) {
  if (number % 64 == 0) return "\n; group " + std::to_string(number / 64) + "\n";
  if (number % 16 == 0) return "\n";
  return "";
}

bool parse_count(const char* text, std::uint64_t* count) {
  char* end = nullptr;
  errno = 0;
  unsigned long long value = std::strtoull(text, &end, 10);
  if (errno || end == text || *end || text[0] == '-') return false;
  *count = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t count = 0;
  if (argc != 2 || !parse_count(argv[1], &count)) {
    std::fprintf(stderr, "usage: gen_definitions COUNT > FILE\n");
    return 2;
  }
  static char buffer[1 << 16];
  // On failure the stream keeps its own buffer: slower, the same bytes.
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  std::fputs("; generated register definitions for timing sfrtab\n", stdout);
  Random random;
  std::string text;
  for (std::uint64_t number = 0; number < count; ++number) {
    text = separator_line(number) + definition_line(number, random);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror("gen_definitions: write");
    return 1;
  }
  return 0;
}
