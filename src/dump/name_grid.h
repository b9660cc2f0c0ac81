// Tables of register names for sfrdump's pictures of the SFR space: a label
// at the start of each row, then columns of cells, every name of a cell one
// below the other, never cut.
#ifndef SFRTAB_DUMP_NAME_GRID_H
#define SFRTAB_DUMP_NAME_GRID_H

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// The width the tables keep to, as long as their names allow.
constexpr std::size_t GRID_LINE_MAX = 80;

struct GridLayout {
  std::size_t first_start = 0;       // where the first column begins
  std::vector<std::size_t> widths;   // of each column, a blank between two
  std::size_t start(std::size_t column) const;
};

using GridCell = std::vector<std::string_view>;

// Each column as wide as it needs, unless the lines would then be longer
// than GRID_LINE_MAX: then the widest columns are narrowed alike, none below
// floor (nor below its need).
GridLayout fit_grid(std::size_t first_start, std::vector<std::size_t> needs,
                    std::size_t floor);

// The width a cell's names need: that of the longest.
std::size_t longest_name(const GridCell& cell);

// One row: the label at the start of its first line, and each cell's names
// in file order down its column.  A name wider than its column reaches into
// the columns to its right, so it goes on the first line, below the names
// before it in its cell, where those columns hold nothing; the names to its
// right stay where they are.  Answers false as soon as out refuses a write.
bool print_grid_row(std::string_view label, const std::vector<GridCell>& cells,
                    const GridLayout& layout, std::string& line,
                    std::FILE* out);

// Writes line and a line feed; false when out refuses.
bool put_line(std::string& line, std::FILE* out);

// Blanks up to column, where the next text begins.
void pad_to(std::string& line, std::size_t column);

#endif
