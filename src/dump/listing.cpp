#include "listing.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "deftext/definition_writer.h"
#include "name_grid.h"
#include "regfile/format.h"
#include "report/shown_text.h"
#include "rules/register_rules.h"
#include "sfr_names.h"

namespace {

constexpr unsigned SFR_FIRST = SFR_ADDRESS_FIRST;
constexpr unsigned SFR_LAST = SFR_ADDRESS_LAST;
constexpr std::size_t SFR_COUNT = SFR_LAST - SFR_FIRST + 1;

constexpr std::size_t KIND_COLUMN = 18;      // "UNDERSCORE_POINTER"
constexpr std::size_t VALUE_COLUMN = 6;      // right-aligned, with its gap

constexpr std::size_t MAP_LABEL_COLUMN = 5;  // "80H" and a gap
// Cells are never narrower, so that most parts get the same picture.
constexpr std::size_t MAP_CELL_WIDTH = 8;
// A row for each byte that bit addresses share, so that the bit-addressable
// SFRs fill one column.
constexpr unsigned MAP_COLUMNS = BIT_NUMBER_MASK + 1;
// Marks the column of the SFRs whose bits have addresses of their own.
constexpr char BIT_ADDRESSABLE_MARK = '*';

void append_right(std::string& text, std::string_view field,
                  std::size_t width) {
  if (field.size() < width) text.append(width - field.size(), ' ');
  text.append(field);
}

std::size_t name_column(const RegfileContents& contents, std::size_t first) {
  std::size_t width = 0;
  for (std::size_t i = first; i < contents.registers.size(); ++i)
    width = std::max(width, contents.registers[i].name.size());
  return std::min(width, NAME_COLUMN_MAX);
}

struct RowLayout {
  std::size_t position_width;
  std::size_t name_width;
};

void append_row(std::string& line, std::size_t index,
                const RegfileRegister& record, const RowLayout& layout,
                const SfrNames& names) {
  append_right(line, std::to_string(index + 1), layout.position_width);
  line += "  ";
  line.append(record.name);
  pad_to(line, layout.position_width + 2 + layout.name_width);
  line += "  ";
  std::size_t kind_start = line.size();
  line += kind_name(record.kind);
  pad_to(line, kind_start + KIND_COLUMN);
  std::string value;
  append_assembler_hex(value, record.value);
  append_right(line, value, VALUE_COLUMN);
  if (record.kind == KIND_SFRBIT && is_sfrbit_address(record.value)) {
    line += "  ";
    append_bit_owner(line, record.value, names);
  }
}

// The names of the SFRs at each address of 80H to FFH, in file order.
std::vector<GridCell> map_cells(const RegfileContents& contents) {
  std::vector<GridCell> cells(SFR_COUNT);
  for (const RegfileRegister& record : contents.registers)
    if (record.kind == KIND_SFR && is_sfr_address(record.value))
      cells[record.value - SFR_FIRST].push_back(record.name);
  return cells;
}

// Every column as wide as its longest name, as far as the width allows.
GridLayout map_layout(const std::vector<GridCell>& cells) {
  std::vector<std::size_t> needs(MAP_COLUMNS, MAP_CELL_WIDTH);
  for (std::size_t i = 0; i < cells.size(); ++i)
    needs[i % MAP_COLUMNS] =
        std::max(needs[i % MAP_COLUMNS], longest_name(cells[i]));
  return fit_grid(MAP_LABEL_COLUMN, needs, MAP_CELL_WIDTH);
}

bool print_map_header(const GridLayout& layout, std::string& line,
                      std::FILE* out) {
  line.clear();
  for (unsigned column = 0; column < MAP_COLUMNS; ++column) {
    pad_to(line, layout.start(column));
    line += '+';
    line += static_cast<char>('0' + column);
    if (is_bit_addressable(SFR_FIRST + column)) line += BIT_ADDRESSABLE_MARK;
  }
  return put_line(line, out);
}

// --- Whether the definition lines build the same file back ------------------

struct DefinableCheck {
  const RegfileContents& contents;
  RegfileProblem& problem;
  // The user registers of the bucket at hand, by name, with the offsets of
  // their name entries.  A name given twice falls into one bucket, so the
  // map never holds more than one bucket's names.
  std::unordered_map<std::string_view, std::size_t> bucket_names = {};
  std::string_view previous_name = {};  // the user register before, if any
  std::size_t previous_bucket = 0;
  std::size_t name_offset = REGFILE_HEADER_SIZE;  // of the register at hand
};

bool refuse(DefinableCheck& check, std::size_t offset, std::string what) {
  check.problem.offset = offset;
  check.problem.what = std::move(what);
  return false;
}

// Built piece by piece: g++ 12 at -O3 takes "'" + name for an overlapping
// copy and, with -Werror, fails the release build.  A long name is cut, so
// that the message stays a line.
std::string quoted(std::string_view name) {
  std::string text(1, '\'');
  text.append(shown_text(name));
  text += '\'';
  return text;
}

// sfrtab writes the predefined registers first, whatever the definitions.
bool check_predefined_rows(DefinableCheck& check) {
  const RegfileContents& contents = check.contents;
  if (contents.registers.size() < PREDEFINED_COUNT)
    return refuse(check, REGFILE_COUNT_OFFSET,
                  "the file holds " +
                      std::to_string(contents.registers.size()) +
                      " registers, fewer than the " +
                      std::to_string(PREDEFINED_COUNT) + " predefined ones");
  for (std::size_t i = 0; i < PREDEFINED_COUNT; ++i) {
    const RegfileRegister& record = contents.registers[i];
    const RegisterRecord& predefined = PREDEFINED_REGISTERS[i];
    if (record.name != predefined.name)
      return refuse(check, check.name_offset,
                    "register " + quoted(record.name) +
                        " stands where sfrtab writes the predefined " +
                        quoted(predefined.name));
    if (record.kind != predefined.kind || record.value != predefined.value)
      return refuse(check, register_entry_offset(contents, i),
                    "predefined register " + quoted(record.name) +
                        " differs from the one sfrtab writes");
    check.name_offset += record.name.size() + NAME_ENTRY_OVERHEAD;
  }
  return true;
}

// What a definition line cannot carry, and what sfrtab would not enter.
bool check_line_of(DefinableCheck& check, std::size_t index) {
  const RegfileRegister& record = check.contents.registers[index];
  std::size_t entry_offset = register_entry_offset(check.contents, index);
  if (!is_definable_kind(record.kind))
    return refuse(check, entry_offset,
                  "register " + quoted(record.name) + " has kind " +
                      kind_name(record.kind) +
                      ", which no definition line gives");
  if (const char* refusal =
          definition_refusal(record.name, record.kind, record.value))
    return refuse(check, entry_offset,
                  "register " + quoted(record.name) + ": " + refusal);
  if (find_predefined(record.name))
    return refuse(check, check.name_offset,
                  "user register " + quoted(record.name) +
                      " has the name of a predefined register, which "
                      "sfrtab does not define again");
  return true;
}

// Read in file order, the lines must land in the same chains in the same
// order: the buckets rising, each name once.
bool check_user_register(DefinableCheck& check, std::size_t index) {
  if (!check_line_of(check, index)) return false;
  std::string_view name = check.contents.registers[index].name;
  std::size_t bucket = hash_name(std::string(name).c_str());
  bool first_user = check.previous_name.empty();
  if (!first_user && bucket < check.previous_bucket)
    return refuse(check, check.name_offset,
                  "register " + quoted(name) + " comes after " +
                      quoted(check.previous_name) +
                      ", but sfrtab writes it before");
  if (first_user || bucket != check.previous_bucket) check.bucket_names.clear();
  auto [first, fresh] = check.bucket_names.emplace(name, check.name_offset);
  if (!fresh)
    return refuse(check, check.name_offset,
                  "register " + quoted(name) +
                      " is given a second time; the first is at offset " +
                      std::to_string(first->second));
  check.previous_name = name;
  check.previous_bucket = bucket;
  check.name_offset += name.size() + NAME_ENTRY_OVERHEAD;
  return true;
}

}  // namespace

bool print_register_rows(const RegfileContents& contents, std::FILE* out) {
  const RowLayout layout = {std::to_string(contents.registers.size()).size(),
                            name_column(contents, 0)};
  const SfrNames names = first_sfr_names(contents);
  std::string line;
  for (std::size_t i = 0; i < contents.registers.size(); ++i) {
    line.clear();
    append_row(line, i, contents.registers[i], layout, names);
    if (!put_line(line, out)) return false;
  }
  return true;
}

bool print_sfr_map(const RegfileContents& contents, std::FILE* out) {
  const std::vector<GridCell> cells = map_cells(contents);
  const GridLayout layout = map_layout(cells);
  std::string line;
  if (!print_map_header(layout, line, out)) return false;
  for (unsigned address = SFR_FIRST; address <= SFR_LAST;
       address += MAP_COLUMNS) {
    char label[8];
    std::snprintf(label, sizeof label, "%02XH", address);
    const auto row = cells.begin() + (address - SFR_FIRST);
    if (!print_grid_row(label, {row, row + MAP_COLUMNS}, layout, line, out))
      return false;
  }
  line.assign(1, BIT_ADDRESSABLE_MARK);
  line += " bit-addressable";
  return put_line(line, out);
}

bool check_definable(const RegfileContents& contents, RegfileProblem& problem) {
  DefinableCheck check{contents, problem};
  if (!check_predefined_rows(check)) return false;
  for (std::size_t i = PREDEFINED_COUNT; i < contents.registers.size(); ++i)
    if (!check_user_register(check, i)) return false;
  return true;
}

bool print_definitions(const RegfileContents& contents, std::FILE* out) {
  const std::size_t name_width = name_column(contents, PREDEFINED_COUNT);
  std::string line;
  for (std::size_t i = PREDEFINED_COUNT; i < contents.registers.size(); ++i) {
    const RegfileRegister& record = contents.registers[i];
    line.clear();
    append_definition(line, {record.name, record.kind, record.value, {}},
                      name_width);
    if (std::fwrite(line.data(), 1, line.size(), out) != line.size())
      return false;
  }
  return true;
}
