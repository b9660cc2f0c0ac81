// Writes COUNT register definitions (FORM "definitions", for sfrtab) or
// declarations (FORM "header", for sfrimport) to standard output, under
// names that are either plain or crafted against the name indexes the two
// programs used to have: unseeded hashes whose low bits picked the slot.
// A crafted name's old hash has its bits 10 to 19 clear, so that in any
// index of up to 2^20 slots every name starts its probe in the first 1024
// slots and all of them pile up into one run.  Plain names are the same
// kind of names, taken as they come.
//
//   gen_colliding definitions|header crafted|plain COUNT
//
// The same arguments always give the same bytes.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// sfrtab's old index hash: eight-byte little-endian words mixed into a
// state that always started from the same value.
std::uint32_t old_definition_hash(const std::string& name) {
  constexpr std::uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ull;
  auto mix = [](std::uint64_t h, std::uint64_t word) {
    h = (h ^ word) * MULTIPLIER;
    return h ^ (h >> 32);
  };
  std::uint64_t h = MULTIPLIER;
  std::uint64_t word = 0;
  std::size_t length = name.size();
  for (std::size_t i = 0; i < length; ++i) {
    word |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * (i % 8));
    if ((i + 1) % 8 == 0) {
      h = mix(h, word);
      word = 0;
    }
  }
  if (length % 8 != 0) h = mix(h, word);
  h = mix(h, length);
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  std::uint32_t folded = static_cast<std::uint32_t>(h);
  return folded ? folded : 1;
}

// sfrimport's old index hash: FNV-1a over the upper-case name (the names
// made here are upper case already), the high half folded in.
std::uint32_t old_header_hash(const std::string& name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return static_cast<std::uint32_t>(hash ^ (hash >> 29));
}

// "C" and the number in eight base-32 digits: a valid register name of a
// length that any definition line carries.
std::string candidate_name(std::uint64_t n) {
  static constexpr char DIGITS[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  std::string name = "C________";
  for (std::size_t i = name.size() - 1; i > 0; --i, n /= 32) name[i] = DIGITS[n % 32];
  return name;
}

constexpr std::uint32_t CLUSTER_BITS = 0xFFC00;  // bits 10 to 19

[[noreturn]] void usage() {
  std::fputs("usage: gen_colliding definitions|header crafted|plain COUNT\n", stderr);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) usage();
  bool header = std::strcmp(argv[1], "header") == 0;
  if (!header && std::strcmp(argv[1], "definitions") != 0) usage();
  bool crafted = std::strcmp(argv[2], "crafted") == 0;
  if (!crafted && std::strcmp(argv[2], "plain") != 0) usage();
  errno = 0;
  char* end = nullptr;
  unsigned long long count = std::strtoull(argv[3], &end, 10);
  if (errno != 0 || end == argv[3] || *end != '\0') usage();
  auto old_hash = header ? old_header_hash : old_definition_hash;
  std::puts(header ? "/* names against an old index hash */"
                   : "; names against an old index hash");
  std::uint64_t made = 0;
  for (std::uint64_t n = 0; made < count; ++n) {
    std::string name = candidate_name(n);
    if (crafted && (old_hash(name) & CLUSTER_BITS) != 0) continue;
    if (header)
      std::printf("__sfr __at(0x%X) %s;\n", 0x80u + static_cast<unsigned>(made % 128),
                  name.c_str());
    else
      std::printf("%s DATA %XH\n", name.c_str(), 0x80u + static_cast<unsigned>(made % 128));
    ++made;
  }
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
