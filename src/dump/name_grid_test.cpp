#include "dump/name_grid.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

TEST(NameGrid, ColumnsWidenToTheirNeedsWithinTheLine) {
  const struct {
    std::vector<std::size_t> needs;
    std::size_t floor;
    std::vector<std::size_t> widths;
  } cases[] = {
      {{8, 8, 8, 8, 8, 8, 8, 8}, 8, {8, 8, 8, 8, 8, 8, 8, 8}},  // 76 wide
      {{8, 9, 8, 9, 9, 8, 8, 9}, 8, {8, 9, 8, 9, 9, 8, 8, 9}},  // just 80
      {{13, 8, 8, 8, 8, 8, 8, 8}, 8, {12, 8, 8, 8, 8, 8, 8, 8}},
      // The widest give way first, then alike.
      {{30, 11, 8, 8, 8, 8, 8, 8}, 8, {10, 10, 8, 8, 8, 8, 8, 8}},
      {{19, 8, 8, 8, 8, 8, 8, 18}, 8, {10, 8, 8, 8, 8, 8, 8, 10}},
      // Never below the floor, however long the lines get.
      {{40, 40, 40, 40, 40, 40, 40, 40, 40}, 8, {8, 8, 8, 8, 8, 8, 8, 8, 8}},
      {{40, 40, 40, 40, 40, 40, 40, 40, 40}, 4, {7, 7, 7, 7, 7, 7, 7, 7, 7}},
      // Nor wider than needed.
      {{3, 6, 6}, 4, {3, 6, 6}},
  };
  for (const auto& c : cases) {
    GridLayout layout = fit_grid(5, c.needs, c.floor);
    EXPECT_EQ(layout.widths, c.widths) << testing::PrintToString(c.needs);
  }
}

std::string row_of(const std::vector<GridCell>& cells,
                   const std::vector<std::size_t>& widths) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&data, &size);
  std::string line;
  EXPECT_TRUE(print_grid_row("L", cells, {3, widths}, line, out));
  std::fclose(out);
  std::string text(data, size);
  std::free(data);
  return text;
}

TEST(NameGrid, ALongNameGoesWholeWhereItsNeighboursLeaveRoom) {
  const std::vector<std::size_t> four = {4, 4, 4};  // columns at 3, 8, 13
  const struct {
    std::vector<GridCell> cells;
    const char* text;
  } cases[] = {
      {{{"AB", "CD"}, {"EFGH"}, {}}, "L  AB   EFGH\n   CD\n"},
      {{{}, {}, {}}, "L\n"},
      // A full cell and its neighbour on one line.
      {{{"ABCD"}, {"E"}, {}}, "L  ABCD E\n"},
      // Into an empty neighbour, on the row's first line.
      {{{"ABCDEFG"}, {}, {"X"}}, "L  ABCDEFG   X\n"},
      // Past a neighbour's name: below it, and the names after it below that.
      {{{"ABCDE", "F"}, {"X"}, {}}, "L       X\n   ABCDE\n   F\n"},
      // Past a neighbour's alias too, to the first line free of both.
      {{{"ABCDE"}, {"X", "Y"}, {"Z"}}, "L       X    Z\n        Y\n   ABCDE\n"},
      // Two columns along: both must be free.
      {{{"ABCDEFGHIJ"}, {}, {"Z"}}, "L            Z\n   ABCDEFGHIJ\n"},
      // A long neighbour makes way in its turn, and the name makes way
      // for it.
      {{{"ABCDEFGHIJ"}, {"XYZUV"}, {"Z"}},
       "L            Z\n        XYZUV\n   ABCDEFGHIJ\n"},
      // The last column has nothing to its right.
      {{{}, {}, {"LONG_LAST_NAME"}}, "L            LONG_LAST_NAME\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(row_of(c.cells, four), c.text);
}

}  // namespace
