#include "name_grid.h"

#include <algorithm>

namespace {

std::size_t line_width(const GridLayout& layout) {
  std::size_t last = layout.widths.size() - 1;
  return layout.start(last) + layout.widths[last];
}

// The line of each name, by column, then by the name's place in its cell.
using Placement = std::vector<std::vector<std::size_t>>;

// The columns right of column that a name of this size reaches into: with
// the blank it needs after it, it would touch their text.
std::size_t last_column_reached(const GridLayout& layout, std::size_t column,
                                std::size_t size) {
  std::size_t end = layout.start(column) + size;
  std::size_t last = column;
  while (last + 1 < layout.widths.size() && layout.start(last + 1) <= end)
    ++last;
  return last;
}

bool line_is_free(const std::vector<std::vector<bool>>& taken,
                  std::size_t first, std::size_t last, std::size_t line) {
  for (std::size_t column = first; column <= last; ++column)
    if (line < taken[column].size() && taken[column][line]) return false;
  return true;
}

void take(std::vector<bool>& column_lines, std::size_t line) {
  if (column_lines.size() <= line) column_lines.resize(line + 1, false);
  column_lines[line] = true;
}

// Right to left, so that a long name makes way for the names it would run
// into, not they for it.  Marking a name's own column is enough: a name
// from further left that would reach past it reaches that column first.
Placement place_names(const std::vector<GridCell>& cells,
                      const GridLayout& layout) {
  Placement lines(cells.size());
  std::vector<std::vector<bool>> taken(cells.size());
  for (std::size_t column = cells.size(); column-- > 0;) {
    std::size_t next = 0;
    for (std::string_view name : cells[column]) {
      std::size_t last = last_column_reached(layout, column, name.size());
      while (!line_is_free(taken, column + 1, last, next)) ++next;
      lines[column].push_back(next);
      take(taken[column], next);
      ++next;
    }
  }
  return lines;
}

std::size_t height_of(const Placement& lines) {
  std::size_t height = 1;
  for (const std::vector<std::size_t>& column : lines)
    for (std::size_t line : column) height = std::max(height, line + 1);
  return height;
}

}  // namespace

std::size_t GridLayout::start(std::size_t column) const {
  std::size_t position = first_start;
  for (std::size_t i = 0; i < column; ++i) position += widths[i] + 1;
  return position;
}

GridLayout fit_grid(std::size_t first_start, std::vector<std::size_t> needs,
                    std::size_t floor) {
  GridLayout layout{first_start, needs};
  std::size_t cap = *std::max_element(needs.begin(), needs.end());
  while (line_width(layout) > GRID_LINE_MAX && cap > floor) {
    --cap;
    for (std::size_t i = 0; i < needs.size(); ++i)
      layout.widths[i] = std::min(needs[i], std::max(cap, floor));
  }
  return layout;
}

std::size_t longest_name(const GridCell& cell) {
  std::size_t longest = 0;
  for (std::string_view name : cell) longest = std::max(longest, name.size());
  return longest;
}

bool print_grid_row(std::string_view label, const std::vector<GridCell>& cells,
                    const GridLayout& layout, std::string& line,
                    std::FILE* out) {
  const Placement lines = place_names(cells, layout);
  std::vector<std::size_t> next(cells.size(), 0);  // each cell's next name
  std::size_t height = height_of(lines);
  for (std::size_t row_line = 0; row_line < height; ++row_line) {
    line.clear();
    if (row_line == 0) line.append(label);
    for (std::size_t column = 0; column < cells.size(); ++column) {
      std::size_t& i = next[column];
      if (i == cells[column].size() || lines[column][i] != row_line) continue;
      pad_to(line, layout.start(column));
      line.append(cells[column][i++]);
    }
    if (!put_line(line, out)) return false;
  }
  return true;
}

bool put_line(std::string& line, std::FILE* out) {
  line += '\n';
  return std::fwrite(line.data(), 1, line.size(), out) == line.size();
}

void pad_to(std::string& line, std::size_t column) {
  if (line.size() < column) line.append(column - line.size(), ' ');
}
