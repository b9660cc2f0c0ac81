#include "bit_map.h"

#include <algorithm>
#include <string>
#include <vector>

#include "name_grid.h"
#include "rules/register_rules.h"

namespace {

constexpr unsigned BITS_PER_BYTE = BIT_NUMBER_MASK + 1;
constexpr unsigned BYTE_ROWS =
    (SFR_ADDRESS_LAST - SFR_ADDRESS_FIRST + 1) / BITS_PER_BYTE;

constexpr std::size_t LABEL_COLUMN = 5;  // "80H" and a gap
constexpr char SFR_HEADING[] = "SFR";  // narrower than any column
// No column is narrower, so that the eight bits read as a table even for
// short names, apart from the SFR's.
constexpr std::size_t CELL_LEAST = 4;

// The SFR names, then bit 7 down to bit 0.
constexpr std::size_t SFR_CELL = 0;
constexpr std::size_t CELLS = 1 + BITS_PER_BYTE;
using ByteRow = std::vector<GridCell>;

std::size_t cell_of_bit(unsigned bit_address) {
  return SFR_CELL + BITS_PER_BYTE - bit_number(bit_address);
}

std::vector<ByteRow> byte_rows(const RegfileContents& contents) {
  std::vector<ByteRow> rows(BYTE_ROWS, ByteRow(CELLS));
  for (const RegfileRegister& record : contents.registers) {
    unsigned value = record.value;
    if (record.kind == KIND_SFR && is_bit_addressable(value))
      rows[(value - SFR_ADDRESS_FIRST) / BITS_PER_BYTE][SFR_CELL].push_back(
          record.name);
    else if (record.kind == KIND_SFRBIT && is_sfrbit_address(value))
      rows[(bit_byte(value) - SFR_ADDRESS_FIRST) / BITS_PER_BYTE]
          [cell_of_bit(value)].push_back(record.name);
  }
  return rows;
}

bool is_empty(const ByteRow& row) {
  return std::all_of(row.begin(), row.end(),
                     [](const GridCell& cell) { return cell.empty(); });
}

// The SFR column as wide as its names; the bit columns all alike, as wide
// as the longest bit name.
GridLayout bit_map_layout(const std::vector<ByteRow>& rows) {
  std::size_t sfr_need = CELL_LEAST, bit_need = CELL_LEAST;
  for (const ByteRow& row : rows) {
    sfr_need = std::max(sfr_need, longest_name(row[SFR_CELL]));
    for (std::size_t cell = SFR_CELL + 1; cell < CELLS; ++cell)
      bit_need = std::max(bit_need, longest_name(row[cell]));
  }
  std::vector<std::size_t> needs(CELLS, bit_need);
  needs[SFR_CELL] = sfr_need;
  return fit_grid(LABEL_COLUMN, needs, CELL_LEAST);
}

bool print_bit_map_header(const GridLayout& layout, std::string& line,
                          std::FILE* out) {
  line.clear();
  pad_to(line, layout.start(SFR_CELL));
  line += SFR_HEADING;
  for (unsigned bit = BITS_PER_BYTE; bit-- > 0;) {
    pad_to(line, layout.start(cell_of_bit(bit)));
    line += static_cast<char>('0' + bit);
  }
  return put_line(line, out);
}

}  // namespace

bool print_bit_map(const RegfileContents& contents, std::FILE* out) {
  const std::vector<ByteRow> rows = byte_rows(contents);
  const GridLayout layout = bit_map_layout(rows);
  std::string line;
  if (!print_bit_map_header(layout, line, out)) return false;
  for (unsigned row = 0; row < BYTE_ROWS; ++row) {
    if (is_empty(rows[row])) continue;
    char label[8];
    std::snprintf(label, sizeof label, "%02XH",
                  SFR_ADDRESS_FIRST + row * BITS_PER_BYTE);
    if (!print_grid_row(label, rows[row], layout, line, out)) return false;
  }
  return true;
}
