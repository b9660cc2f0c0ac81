// Writes a C header of COUNT distinct register declarations to standard
// output, for timing sfrimport on inputs of any size.
//
// It mixes the forms sfrimport reads: __sfr/__sbit __at with and without
// parentheses, the SFR() and SBIT() macros, the keyword dialect with ^ bits,
// the older "sfr at" form, with block and line comments, directives and
// blank lines between groups.  Every declaration is kept, so the output
// holds COUNT registers, which sfrtab then builds for comparison.  The same
// COUNT always gives the same bytes.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr const char* STEMS[] = {
    "P",     "TCON", "SCON",  "ADCON", "PWMC", "CANRX", "SPDAT", "IE",
    "T2MOD", "AUXR", "EECON", "CKCON", "UART", "I2CDAT", "WDT",  "CMP",
};
constexpr std::size_t STEM_COUNT = sizeof STEMS / sizeof STEMS[0];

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

std::string hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

std::string declaration(std::uint64_t number, Random& random) {
  std::uint32_t r = random.next();
  std::string name = STEMS[r % STEM_COUNT];
  name += '_';
  name += base36(number);
  unsigned sfr = 0x80 + (r >> 4) % 128;
  unsigned byte = 0x80 + ((r >> 4) % 16) * 8;  // bit-addressable
  std::string bit = std::to_string((r >> 8) % 8);
  std::string line;
  switch ((r >> 11) % 8) {
    case 0: line = "__sfr __at (" + hex(sfr) + ") " + name + ";"; break;
    case 1: line = "__sfr __at " + hex(sfr) + " " + name + ";"; break;
    case 2: line = "__sbit __at (" + hex(byte) + " + " + bit + ") " + name + ";"; break;
    case 3: line = "SFR(" + name + ", " + hex(sfr) + ");"; break;
    case 4: line = "SBIT(" + name + ", " + hex(byte) + ", " + bit + ");"; break;
    case 5: line = "sfr " + name + " = " + hex(sfr) + ";"; break;
    case 6: line = "sbit " + name + " = " + hex(byte) + " ^ " + bit + ";"; break;
    default: line = "sfr at " + std::to_string(sfr) + "u " + name + ";"; break;
  }
  if ((r >> 14) % 4 == 0) line += "  /* reset value 00H */";
  else if ((r >> 14) % 4 == 1) line += "  // see the data sheet";
  return line + "\n";
}

// Comments, directives and blank lines between groups of declarations.
std::string separator(std::uint64_t number) {
  if (number % 256 == 0)
    return "\n/* group " + std::to_string(number / 256) +
           "\n * of registers\n */\n#ifdef PART_" + std::to_string(number) +
           "\n#endif\n";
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
    std::fprintf(stderr, "usage: gen_header COUNT > FILE\n");
    return 2;
  }
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  std::fputs("/* generated register declarations for timing sfrimport */\n"
             "#ifndef GENERATED_H\n#define GENERATED_H\n",
             stdout);
  Random random;
  std::string text;
  for (std::uint64_t number = 0; number < count; ++number) {
    text = separator(number) + declaration(number, random);
    std::fwrite(text.data(), 1, text.size(), stdout);
  }
  std::fputs("#endif\n", stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::perror("gen_header: write");
    return 1;
  }
  return 0;
}
