// The 360-colour table that symbols draw their colours from.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "core/random.h"
#include "keepstead/military/symbol_chooser.h"
#include "keepstead/symbol_colours.h"

namespace {

// Checks the colour table cell by cell and then the choice of two colours from it. The table keeps
// red, green and blue in separate arrays under a shared index, and color_at gathers one cell from
// them as ints, so that a failed comparison prints numbers. It must be filled by
// build_symbol_color_table before colours are drawn, though an unfilled one must still give a
// result.
std::array<int, 3> color_at(const symbol_color_table &t, int32_t column, int32_t row)
{
  const int32_t i = symbol_color_table::index(column, row);
  return {t.red[i], t.green[i], t.blue[i]};
}

TEST(SymbolColorTable, HuesShadesAndGreysAtTheirCells)
{
  symbol_color_table table;
  build_symbol_color_table(table);
  struct cell {
    int32_t column, row;
    std::array<int, 3> rgb;
  };
  // Each column is ten degrees of hue, so 12 is green and 24 blue. Row 9 holds greys instead, from
  // black to white over columns 0 to 35: column 7 gives 7 * 255 / 35 = 51.
  const cell cells[] = {
      {0, 0, {255, 0, 0}},     {12, 0, {0, 255, 0}},   {24, 0, {0, 0, 255}},
      {6, 4, {170, 170, 42}},  {18, 8, {42, 84, 84}},  {3, 1, {255, 159, 64}},  // saturation 75: K 191, m 64
      {33, 2, {255, 128, 191}}, {0, 9, {0, 0, 0}},     {35, 9, {255, 255, 255}}, {7, 9, {51, 51, 51}},
  };
  for (const cell &c : cells) EXPECT_EQ(color_at(table, c.column, c.row), c.rgb) << c.column << "," << c.row;
  // Planes are laid out column-major: ten rows per column.
  EXPECT_EQ(symbol_color_table::index(1, 0), 10);
}

}  // namespace

TEST(symbol_colours, TheBackgroundDiffersClearlyAndAnEmptyTableStillEnds)
{
    symbol_color_table table;
    build_symbol_color_table(table);
    // A fixed seed makes the fifty draws the same on each run. The checks that follow are EXPECT,
    // which do not leave the test, so the matching pop is reached even after a failure.
    push_random_seed(28);
    for (int i = 0; i < 50; ++i) {
        uint8_t symbol[3], background[3];
        choose_symbol_colours(table, symbol, background);
        bool differs = false;
        // One channel differing by 64 or more is enough.
        for (int c = 0; c < 3; ++c) differs = differs || std::abs(int(symbol[c]) - int(background[c])) >= 64;
        EXPECT_TRUE(differs);
    }
    // A table not yet filled: every entry black, so no draw qualifies.
    const symbol_color_table empty;
    uint8_t symbol[3], background[3];
    choose_symbol_colours(empty, symbol, background);
    EXPECT_EQ(background[0], 255);
    EXPECT_EQ(background[1], 255);
    EXPECT_EQ(background[2], 255);
    pop_random_generator();
}
