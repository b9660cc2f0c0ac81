/*
 * Writes SFRs and SFR bits as C declarations inside an include guard. print_c_header sorts the
 * indexes of both kinds by value and gives them to a HeaderWriter, which collects text and passes
 * it on piece by piece. write_sfrs goes first and takes along the bits of the bytes it meets;
 * write_bits_without_sfr adds those left over. Grouping and searching rest on the sorted order,
 * and the first refused write ends the work.
 */
#include "header.h"

#include <algorithm>
#include <vector>

#include "rules/register_rules.h"
#include "sfr_names.h"

namespace {

// Bit comments line up up to this declaration length; a longer declaration
// pushes only its own comment out.
constexpr std::size_t COMMENT_COLUMN_MAX = 40;

using Indexes = std::vector<std::size_t>;

// The registers of one kind, by value; those of one value in file order.
Indexes by_address(const RegfileContents& contents, std::uint8_t kind) {
  Indexes indexes;
  for (std::size_t i = 0; i < contents.registers.size(); ++i)
    if (contents.registers[i].kind == kind) indexes.push_back(i);
  std::stable_sort(
      indexes.begin(), indexes.end(), [&](std::size_t a, std::size_t b) {
        return contents.registers[a].value < contents.registers[b].value;
      });
  return indexes;
}

// At least two digits, so 5 becomes 0x05.
void append_c_hex(std::string& text, unsigned value) {
  char digits[16];
  int length = std::snprintf(digits, sizeof digits, "0x%02X", value);
  text.append(digits, static_cast<std::size_t>(length));
}

void append_declaration(std::string& text, const RegfileRegister& record,
                        HeaderDialect dialect) {
  bool bit = record.kind == KIND_SFRBIT;
  if (dialect == HeaderDialect::SDCC) {
    text += bit ? "__sbit __at (" : "__sfr __at (";
    append_c_hex(text, record.value);
    text += ") ";
    text.append(record.name);
  } else {
    text += bit ? "sbit " : "sfr ";
    text.append(record.name);
    text += " = ";
    append_c_hex(text, record.value);
  }
  text += ';';
}

// A file name as a comment can hold it: printable characters only, and
// neither "*/", which would end the comment, nor "/*", which compilers warn
// about.
void append_comment_safe(std::string& text, std::string_view name) {
  for (char c : name) {
    char before = text.empty() ? '\0' : text.back();
    bool printable = c >= ' ' && c <= '~';
    bool delimiter = (before == '*' && c == '/') || (before == '/' && c == '*');
    text += printable && !delimiter ? c : '?';
  }
}

struct HeaderWriter {
  const RegfileContents& contents;
  HeaderDialect dialect;
  std::FILE* out;
  SfrNames names;
  std::size_t comment_column = 0;
  std::string text;  // the current line, or lines, not yet written

  // Hands the text to stdio without an fflush, so a true answer does not yet mean that the bytes
  // have left the stream's buffer. Empty text counts as written.
  bool flush() {
    bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    text.clear();
    return written;
  }

  void add_sfr(std::size_t index) {
    append_declaration(text, contents.registers[index], dialect);
    text += '\n';
  }

  void add_bit(std::size_t index) {
    const RegfileRegister& record = contents.registers[index];
    // The text may already hold earlier lines, so the declaration is measured from here. One that
    // reaches the column gets no padding, which also keeps the unsigned subtraction from wrapping.
    std::size_t start = text.size();
    append_declaration(text, record, dialect);
    if (text.size() - start < comment_column)
      text.append(comment_column - (text.size() - start), ' ');
    text += "  /* ";
    append_bit_owner(text, record.value, names);
    text += " */\n";
  }
};

// The length of the longest bit declaration, cut to the limit: "sbit P1_7 = 0x97;" alone gives 17,
// a longest one of 55 gives 40, and no bits give 0.
std::size_t bit_comment_column(const RegfileContents& contents,
                               const Indexes& bits, HeaderDialect dialect) {
  std::size_t column = 0;
  std::string declaration;
  for (std::size_t index : bits) {
    declaration.clear();
    append_declaration(declaration, contents.registers[index], dialect);
    column = std::max(column, declaration.size());
  }
  return std::min(column, COMMENT_COLUMN_MAX);
}

// The bits of the byte at address, in bit order.
void add_bits_of(HeaderWriter& writer, const Indexes& bits, unsigned address) {
  const auto& registers = writer.contents.registers;
  // A byte's lowest bit address equals the byte's own address, so for 0x90 the search finds the
  // first bit at or above 0x90, and the loop stops at the first bit of another byte.
  auto first = std::lower_bound(bits.begin(), bits.end(), address,
                                [&](std::size_t index, unsigned value) {
                                  return registers[index].value < value;
                                });
  for (auto it = first;
       it != bits.end() && bit_byte(registers[*it].value) == address; ++it)
    writer.add_bit(*it);
}

// Every SFR by address, a paragraph for each row of eight addresses (80H,
// 88H, ...); at a bit-addressable address the bits of its byte follow its
// names.
bool write_sfrs(HeaderWriter& writer, const Indexes& sfrs,
                const Indexes& bits) {
  const auto& registers = writer.contents.registers;
  // The inner loop does the stepping: it takes all names at one address, so it moves on by at
  // least one.
  for (std::size_t at = 0; at < sfrs.size();) {
    unsigned address = registers[sfrs[at]].value;
    // bit_byte serves to round an address down to its row: 0x87 belongs to 0x80, while 0x88 starts
    // a new paragraph.
    if (at == 0 || bit_byte(address) != bit_byte(registers[sfrs[at - 1]].value))
      writer.text += '\n';
    for (; at < sfrs.size() && registers[sfrs[at]].value == address; ++at)
      writer.add_sfr(sfrs[at]);
    if (is_bit_addressable(address)) add_bits_of(writer, bits, address);
    if (!writer.flush()) return false;
  }
  return true;
}

bool write_bits_without_sfr(HeaderWriter& writer, const Indexes& bits,
                            std::string_view path) {
  bool first = true;
  for (std::size_t index : bits) {
    unsigned byte = bit_byte(writer.contents.registers[index].value);
    // The bits of a byte with an SFR were already written by write_sfrs.
    if (!sfr_name_at(writer.names, byte).empty()) continue;
    if (first) {
      writer.text += "\n/* Bits whose byte has no SFR in ";
      append_comment_safe(writer.text, path);
      writer.text += " */\n";
      first = false;
    }
    writer.add_bit(index);
  }
  return writer.flush();
}

std::string_view base_name(std::string_view path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string include_guard(std::string_view path) {
  std::string guard;
  std::string_view base = base_name(path);
  // 8051.dat gives _8051_DAT_H; a path ending in a slash has an empty base name and gives _H.
  if (!base.empty() && base[0] >= '0' && base[0] <= '9') guard += '_';
  for (char c : base) {
    char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    guard += is_name_character(static_cast<unsigned char>(upper)) ? upper : '_';
  }
  return guard + "_H";
}

bool print_c_header(const RegfileContents& contents, std::string_view path,
                    std::string_view guard, HeaderDialect dialect,
                    std::FILE* out) {
  const Indexes sfrs = by_address(contents, KIND_SFR);
  const Indexes bits = by_address(contents, KIND_SFRBIT);
  // The column is measured over all bits before anything is written, so comments line up across
  // both groups.
  HeaderWriter writer{contents,
                      dialect,
                      out,
                      first_sfr_names(contents),
                      bit_comment_column(contents, bits, dialect),
                      {}};
  writer.text = "/* The SFRs and SFR bits of ";
  append_comment_safe(writer.text, path);
  writer.text += ", written by sfrdump. */\n#ifndef ";
  writer.text += guard;
  writer.text += "\n#define ";
  writer.text += guard;
  writer.text += '\n';
  if (!writer.flush() || !write_sfrs(writer, sfrs, bits) ||
      !write_bits_without_sfr(writer, bits, path))
    return false;
  writer.text = "\n#endif /* ";
  writer.text += guard;
  writer.text += " */\n";
  return writer.flush();
}
