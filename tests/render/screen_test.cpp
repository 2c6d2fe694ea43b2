/*
 * Exercises the global screen object gps: a test sets cursor, colour, clip or mode, calls a write
 * operation and reads the grid cells back. Most tests open a scoped_screen first, which supplies
 * grids of the given size whose cells read 0 until something is written. Cursor calls take row
 * then column, while the fixture's cell and index take column then row. Expected palette colours
 * rest on a palette in which entry n is (n, n + 10, n + 20). Tests that change gps without the
 * fixture tidy it up themselves.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include "core/enabler.h"
#include "defs/text_tile.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/screen.h"
#include "support/screen_fixture.h"

namespace {

void expect_rgb(const uint8_t *rgb, int r, int g, int b) {
  EXPECT_EQ(rgb[0], r);
  EXPECT_EQ(rgb[1], g);
  EXPECT_EQ(rgb[2], b);
}

// put_char writes at the cursor, then moves it right by its second argument: 1 takes it from
// column 3 to 4, and 0 leaves it there. The character clears the cell's texture but must leave
// lower_texture alone, hence the two different marks of 77 and 55.
TEST(ScreenPutChar, WritesPaletteColoursClearsTextureAndAdvances) {
  scoped_screen s(80, 25);
  gps.main_grid.texture[scoped_screen::index(3, 4)] = 77;
  gps.main_grid.lower_texture[scoped_screen::index(3, 4)] = 55;
  gps.set_color(2, 5, true);
  gps.set_cursor(4, 3);
  gps.put_char('X', 1);

  const screen_cellst &c = scoped_screen::cell(3, 4);
  EXPECT_EQ(c.ch, 'X');
  expect_rgb(c.fg, 10, 20, 30);  // entry 2 + 8
  expect_rgb(c.bg, 5, 15, 25);   // background is never brightened
  EXPECT_EQ(c.spare, 0);
  EXPECT_EQ(gps.main_grid.texture[scoped_screen::index(3, 4)], 0);
  EXPECT_EQ(gps.main_grid.lower_texture[scoped_screen::index(3, 4)], 55);
  EXPECT_EQ(gps.cursor_column, 4);

  // Direct RGB values bypass the palette from here on, so the next character takes exactly these
  // six bytes.
  gps.set_fg_rgb(1, 2, 3);
  gps.set_bg_rgb(4, 5, 6);
  gps.put_char('Y', 0);
  expect_rgb(scoped_screen::cell(4, 4).fg, 1, 2, 3);
  expect_rgb(scoped_screen::cell(4, 4).bg, 4, 5, 6);
  EXPECT_EQ(gps.cursor_column, 4);
}

// Clipping drops the write but not the cursor movement, so text that starts outside the clip still
// lines up once it enters it. Column 5 plus 3 gives 8; the flagged variant adds its one column to
// reach 9, and its flag value 9 is dropped along with the character.
TEST(ScreenPutChar, OutsideClipWritesNothingButStillAdvances) {
  scoped_screen s(80, 25);
  gps.set_clip(10, 20, 0, 24);
  gps.set_cursor(2, 5);
  gps.put_char('Q', 3);
  EXPECT_EQ(scoped_screen::cell(5, 2).ch, 0);
  EXPECT_EQ(gps.cursor_column, 8);

  gps.put_char_flagged('Q', 9);
  EXPECT_EQ(gps.main_grid.flags[scoped_screen::index(8, 2)], 0);
  EXPECT_EQ(gps.cursor_column, 9);
}

// With empty grids, the operations called here must write nothing and must not crash. The cursor
// still counts: one column for put_char, one for put_char_top and five for "hello" make 7, while
// the tile, rectangle and clear calls add none.
TEST(ScreenPutChar, NothingHappensBeforeTheGridsExist) {
  scoped_screen s(80, 25);
  gps.main_grid = screen_gridst{};
  gps.top_grid = screen_gridst{};
  gps.set_cursor(0, 0);
  gps.put_char('a', 1);
  gps.put_char_top('a', 1);
  gps.print_string("hello");
  gps.set_graphic_tile(5, true);
  gps.fill_layered_rect(3, 0, 0, 2, 2, true);
  gps.clear();
  EXPECT_EQ(gps.cursor_column, 7);
}

// One row of the print table. The name also becomes part of the gtest test name, so it has to be
// unique and made of letters and digits.
struct print_case {
  const char *name;
  int32_t start_column;
  std::string text;
  int32_t max_length;
  // A '.' here stands for a cell whose character is still 0, which pins down where the printing
  // stopped.
  std::string expected_row;  // the row's first characters afterwards
  int32_t expected_cursor;
};

// gtest finds this by argument-dependent lookup and uses it to show a parameter by name instead of
// as raw bytes.
void PrintTo(const print_case &c, std::ostream *os) { *os << c.name; }

class ScreenPrintString : public ::testing::TestWithParam<print_case> {};

// A start left of the screen eats leading characters: from -2, "abc" loses two and 'c' lands in
// column 0. If the whole string is eaten, as from -5, the cursor ends at 0 and not at -2. At the
// right edge the string is cut, so from column 78 two characters fit and the cursor stops at 80.
TEST_P(ScreenPrintString, ClipsAndShortens) {
  const print_case &p = GetParam();
  scoped_screen s(80, 25);
  gps.set_color(7, 0, false);
  gps.set_cursor(1, p.start_column);
  gps.print_string(p.text, p.max_length);
  // A negative start is clamped to 0 because the cell accessor needs a real column; from 78 the
  // count below is then limited to the two columns left.
  const int32_t from = p.start_column < 0 ? 0 : p.start_column;
  const int32_t count = std::min<int32_t>(int32_t(p.expected_row.size()), 80 - from);
  std::string got;
  for (int32_t x = from; x < from + count; ++x) {
    const uint8_t ch = scoped_screen::cell(x, 1).ch;
    got += ch == 0 ? '.' : char(ch);
  }
  EXPECT_EQ(got, p.expected_row);
  EXPECT_EQ(gps.cursor_column, p.expected_cursor);
  EXPECT_EQ(gps.cursor_row, 1);  // printing never moves the row
}

// A maximum of zero or less means no limit. With a limit of 8 the 14-character name is abbreviated
// to "Gret Hll", not cut, and the '.' after it proves that column 8 stays untouched.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenPrintString,
    ::testing::Values(
        print_case{"LeftOfScreen", -2, "abc", 0, "c.", 1},
        print_case{"EntirelyLeft", -5, "abc", 0, "..", 0},
        print_case{"RightEdge", 78, "abcde", 0, "ab", 80},
        print_case{"MaxZeroKeeps", 0, "The Great Hall", 0, "The Great Hall", 14},
        print_case{"NegativeMaxKeeps", 0, "The Great Hall", -3, "The Great Hall", 14},
        print_case{"MaxShortens", 0, "The Great Hall", 8, "Gret Hll.", 8},
        print_case{"EmptyPrintsNothing", 4, "", 0, ".", 4}),
    [](const auto &info) { return std::string(info.param.name); });

// Each colour byte holds the foreground in bits 0 to 2, the background in bits 3 to 5 and
// brightness in bit 6. The second byte is therefore foreground 7 + 8 = 15 on background 1.
// Printing starts in column -1, so 'x' is clipped and must use up its own colour byte, or 'y'
// would get the wrong one.
TEST(ScreenPrint, ColoredTakesOneColourBytePerCharacter) {
  scoped_screen s(80, 25);
  gps.set_cursor(0, -1);
  const uint8_t colors[] = {0x00, 7 | (1 << 3) | (1 << 6), 2 | (3 << 3)};
  gps.print_colored("xyz", colors);
  EXPECT_EQ(scoped_screen::cell(0, 0).ch, 'y');
  expect_rgb(scoped_screen::cell(0, 0).fg, 15, 25, 35);
  expect_rgb(scoped_screen::cell(0, 0).bg, 1, 11, 21);
  EXPECT_EQ(scoped_screen::cell(1, 0).ch, 'z');
  expect_rgb(scoped_screen::cell(1, 0).fg, 2, 12, 22);
  expect_rgb(scoped_screen::cell(1, 0).bg, 3, 13, 23);
  EXPECT_TRUE(gps.use_palette);
}

// The flag value reaches the second character's cell too, not just the first. The top variant
// writes only the top grid: it clears the texture there and leaves the main cell at 0.
TEST(ScreenPrint, FlaggedAndTopVariants) {
  scoped_screen s(80, 25);
  gps.set_color(1, 0, false);
  gps.set_cursor(2, 0);
  gps.print_string_flagged("ab", 0, 8);
  EXPECT_EQ(gps.main_grid.flags[scoped_screen::index(1, 2)], 8);

  gps.top_grid.texture[scoped_screen::index(10, 3)] = 9;
  gps.set_cursor(3, 10);
  gps.print_string_top("hi");
  EXPECT_EQ(scoped_screen::top_cell(10, 3).ch, 'h');
  EXPECT_EQ(scoped_screen::top_cell(11, 3).ch, 'i');
  EXPECT_EQ(gps.top_grid.texture[scoped_screen::index(10, 3)], 0);
  EXPECT_EQ(scoped_screen::cell(10, 3).ch, 0);
}

// The arguments are left, right, top, bottom, with inclusive limits, so 500 becomes 79 across and
// 24 down.
TEST(ScreenClip, ClampsToTheGrid) {
  scoped_screen s(80, 25);
  gps.set_clip(-5, 500, -1, 500);
  EXPECT_EQ(gps.clip_left, 0);
  EXPECT_EQ(gps.clip_right, 79);
  EXPECT_EQ(gps.clip_top, 0);
  EXPECT_EQ(gps.clip_bottom, 24);

  // Left past right is kept as an empty clip. Column 25 lies between the two swapped limits, so it
  // would be written if they were put in order.
  gps.set_clip(30, 20, 0, 24);  // empty: every write fails
  gps.set_cursor(0, 25);
  gps.put_char('a', 1);
  gps.set_graphic_tile(pack_text_tile('b', 1, 1, 0), false);
  EXPECT_EQ(scoped_screen::cell(25, 0).ch, 0);
}

// The grid shrinks to 40 columns (the storage behind it stays, as a relayout
// may leave it) while the clip of the 80-column grid is still set: the first
// cell past the new end is outside the grid.
TEST(ScreenClip, AClipWiderThanAShrunkGridStopsAtItsEnd) {
  scoped_screen s(80, 25);
  // The column count and both end pointers shrink together, while the clip is left at 79 on
  // purpose.
  gps.columns = init.grid_columns = 40;
  gps.main_grid.cells_end = gps.main_grid.cells + 40 * 25;
  gps.top_grid.cells_end = gps.top_grid.cells + 40 * 25;
  ASSERT_EQ(gps.clip_right, 79);

  // Cells are stored column by column, so the index is column * rows + row. The last valid cell is
  // 39 * 25 + 24 = 999; column 40 would start at 1000, which is the end, and answers -1.
  EXPECT_EQ(gps.cell_index(39, 24), 39 * 25 + 24);
  EXPECT_EQ(gps.cell_index(40, 0), -1);
  gps.set_cursor(0, 40);
  gps.put_char('a', 1);
  gps.set_cursor(0, 40);
  gps.set_graphic_tile(pack_text_tile('b', 1, 1, 0), false);
  EXPECT_EQ(scoped_screen::cell(40, 0).ch, 0);
}

// A packed tile carries its own colours: foreground 7 with bit 14 set gives entry 15, on
// background 1. The current colour is set to 3 beforehand to show that it is neither used nor
// changed.
TEST(ScreenTiles, PackedTileInClassicMode) {
  scoped_screen s(80, 25, false);
  gps.set_cursor(0, 0);
  gps.set_color(3, 3, false);
  const int32_t packed = 'A' | (7 << 8) | (1 << 11) | (1 << 14) | (0x7f << 15);
  gps.set_tile_texture(packed);
  EXPECT_EQ(scoped_screen::cell(0, 0).ch, 'A');
  expect_rgb(scoped_screen::cell(0, 0).fg, 15, 25, 35);
  expect_rgb(scoped_screen::cell(0, 0).bg, 1, 11, 21);
  EXPECT_EQ(gps.foreground, 3);  // current colours untouched

  // The top operations also write the main grid in classic ASCII mode.
  gps.set_cursor(1, 0);
  gps.set_top_graphic_tile('B');
  EXPECT_EQ(scoped_screen::cell(0, 1).ch, 'B');
  EXPECT_EQ(scoped_screen::top_cell(0, 1).ch, 0);
  EXPECT_EQ(gps.cursor_column, 0);  // tile operations never move the cursor
}

// In graphics mode the four operations store plain texture indexes in four separate slots, upper
// and lower of each grid, and the character stays 0. set_graphic_tile overwrites the cell's flags
// instead of adding to them: 0xff becomes 2 with true and 0 with false.
TEST(ScreenTiles, TextureIndexesInGraphicsMode) {
  scoped_screen s(80, 25, true);
  const int32_t i = scoped_screen::index(5, 6);
  gps.main_grid.flags[i] = 0xff;
  gps.set_cursor(6, 5);
  gps.set_tile_texture(11);
  gps.set_graphic_tile(12, true);
  gps.set_top_tile_texture(13);
  gps.set_top_graphic_tile(14);
  EXPECT_EQ(gps.main_grid.lower_texture[i], 11);
  EXPECT_EQ(gps.main_grid.texture[i], 12);
  EXPECT_EQ(gps.main_grid.flags[i], 2);
  EXPECT_EQ(gps.top_grid.lower_texture[i], 13);
  EXPECT_EQ(gps.top_grid.texture[i], 14);
  gps.set_graphic_tile(15, false);
  EXPECT_EQ(gps.main_grid.flags[i], 0);
  EXPECT_EQ(scoped_screen::cell(5, 6).ch, 0);
}

// The arguments are texture, x and y offset, width, height and tint. Cell (12, 6) lies 2 columns
// and 1 row from the anchor at (10, 5), so its flags are 4 + 64 * 2 + 4096 * 1 = 4228. Tinting
// adds 32 and also stores the current colours in the cell.
TEST(ScreenTiles, FillLayeredRectMarksAnchorAndCoveredCells) {
  scoped_screen s(80, 25, true);
  gps.main_grid.flags[scoped_screen::index(10, 5)] = 4 | 32 | 1;
  gps.set_color(4, 2, false);
  gps.set_cursor(5, 10);
  gps.fill_layered_rect(99, 2, 3, 3, 2, false);
  EXPECT_EQ(gps.main_grid.flags[scoped_screen::index(10, 5)], 1);
  EXPECT_EQ(gps.main_grid.flags[scoped_screen::index(12, 6)], 4 + 64 * 2 + 4096 * 1);
  EXPECT_EQ(gps.main_grid.layered_texture[scoped_screen::index(12, 6)], 99);
  EXPECT_EQ(gps.main_grid.layered_x_offset[scoped_screen::index(11, 5)], 2);
  EXPECT_EQ(gps.main_grid.layered_y_offset[scoped_screen::index(11, 5)], 3);
  EXPECT_EQ(gps.main_grid.layered_texture[scoped_screen::index(13, 5)], 0);
  EXPECT_EQ(gps.cursor_column, 10);

  gps.fill_layered_rect(99, 0, 0, 3, 2, true);
  EXPECT_EQ(gps.main_grid.flags[scoped_screen::index(12, 6)], 4 + 64 * 2 + 4096 * 1 + 32);
  expect_rgb(scoped_screen::cell(12, 6).fg, 4, 14, 24);
  expect_rgb(scoped_screen::cell(12, 6).bg, 2, 12, 22);
}

// Classic ASCII mode: every tile operation writes the packed tile into the
// main grid, its foreground taken from the bright half of the palette exactly
// when bit 14 is set; bits above it mean nothing.
TEST(ScreenTiles, PackedTilesAreBrightExactlyWhenBitFourteenIsSet) {
  // The entries are the final palette indexes, after the bright 8 has been added: tile 'C' packs
  // foreground 0 with the bright bit and expects entry 8.
  struct tile_case {
    int32_t packed;
    uint8_t ch;
    int fg_entry, bg_entry;
  };
  const int32_t high_bits = 0x7f << 15;
  const tile_case tiles[] = {
      {pack_text_tile('A', 7, 1, 1), 'A', 15, 1},
      {pack_text_tile('B', 2, 5, 0) | high_bits, 'B', 2, 5},
      {pack_text_tile('C', 0, 7, 1), 'C', 8, 7},
      {pack_text_tile('D', 5, 0, 0) | (1 << 15), 'D', 5, 0},
      {pack_text_tile('E', 6, 6, 1) | high_bits, 'E', 14, 6},
  };
  // The lambdas capture nothing, since gps is global, and so convert to plain function pointers
  // that one loop can run.
  const std::pair<const char *, void (*)(int32_t)> operations[] = {
      {"set_tile_texture", [](int32_t v) { gps.set_tile_texture(v); }},
      {"set_graphic_tile", [](int32_t v) { gps.set_graphic_tile(v, true); }},
      {"set_top_tile_texture", [](int32_t v) { gps.set_top_tile_texture(v); }},
      {"set_top_graphic_tile", [](int32_t v) { gps.set_top_graphic_tile(v); }},
  };
  for (const auto &[name, operation] : operations) {
    for (const tile_case &t : tiles) {
      SCOPED_TRACE(testing::Message() << name << " '" << char(t.ch) << "'");
      // A fresh screen for each tile keeps a character left by an earlier operation from passing
      // for this one's result.
      scoped_screen s(80, 25, false);
      gps.main_grid.texture[scoped_screen::index(4, 3)] = 9;
      gps.set_cursor(3, 4);
      operation(t.packed);
      const screen_cellst &c = scoped_screen::cell(4, 3);
      EXPECT_EQ(c.ch, t.ch);
      expect_rgb(c.fg, t.fg_entry, 10 + t.fg_entry, 20 + t.fg_entry);
      expect_rgb(c.bg, t.bg_entry, 10 + t.bg_entry, 20 + t.bg_entry);
      EXPECT_EQ(gps.main_grid.texture[scoped_screen::index(4, 3)], 0);
    }
  }
}

// A multi-cell image marks every cell it covers: the anchor keeps its other
// bits and loses the covered bit, every other cell (those of the anchor's own
// row and column included) is covered with its offset from the anchor, capped
// to 0 past 63; cells around the rectangle are untouched.
TEST(ScreenTiles, LayeredRectMarksEveryCellItCovers) {
  struct rect_case {
    int32_t column, row, width, height;
  };
  // These cover a block, a single column, a single row, a lone anchor in the corner and a
  // rectangle 66 wide. In the last one the column distances reach 65, so 64 and 65 pass the cap
  // and are stored as 0.
  const rect_case rects[] = {{10, 5, 3, 3}, {10, 5, 1, 4}, {10, 5, 4, 1}, {0, 0, 1, 1}, {2, 20, 66, 2}};
  for (const rect_case &r : rects) {
    SCOPED_TRACE(testing::Message() << r.width << " x " << r.height << " at " << r.column << "," << r.row);
    scoped_screen s(80, 25, true);
    // The starting flags hold a stale column distance of 5 as well as the covered bit. A covered
    // cell must lose it, so an implementation that only ORs new bits in would fail; the anchor
    // keeps it.
    const int32_t before = SCREEN_FLAG_TINT_FG | SCREEN_FLAG_COVERED | SCREEN_FLAG_LAYERED_TINT | (5 << 6);
    for (int32_t i = 0; i < 80 * 25; ++i) gps.main_grid.flags[i] = before;
    gps.set_cursor(r.row, r.column);
    gps.fill_layered_rect(42, 3, 4, r.width, r.height, false);
    for (int32_t x = 0; x < 80; ++x) {
      for (int32_t y = 0; y < 25; ++y) {
        const int32_t i = scoped_screen::index(x, y);
        const int32_t dx = x - r.column, dy = y - r.row;
        const bool inside = dx >= 0 && dx < r.width && dy >= 0 && dy < r.height;
        int32_t flags = before;
        if (inside && dx == 0 && dy == 0)
          flags = SCREEN_FLAG_TINT_FG | (5 << 6);
        else if (inside)
          flags = SCREEN_FLAG_COVERED | ((dx <= 63 ? dx : 0) << SCREEN_FLAG_COLUMN_SHIFT) |
                  ((dy <= 63 ? dy : 0) << SCREEN_FLAG_ROW_SHIFT);
        // ASSERT stops at the first wrong cell, as one mistake could otherwise report thousands of
        // failures.
        ASSERT_EQ(gps.main_grid.flags[i], flags) << "cell " << x << "," << y;
        ASSERT_EQ(gps.main_grid.layered_texture[i], inside ? 42 : 0) << "cell " << x << "," << y;
        ASSERT_EQ(gps.main_grid.layered_x_offset[i], inside ? 3 : 0) << "cell " << x << "," << y;
        ASSERT_EQ(gps.main_grid.layered_y_offset[i], inside ? 4 : 0) << "cell " << x << "," << y;
      }
    }
  }
}

// The request acts as a maximum: level 3 survives a request for 2, while 0 and 1 rise to 2. The
// old level is put back by hand because this test opens no scoped_screen.
TEST(ScreenState, RequestRedrawOnlyRaises) {
  const int16_t saved = gps.redraw_level;
  for (auto [before, after] : {std::pair<int16_t, int16_t>{3, 3}, {0, 2}, {1, 2}}) {
    gps.redraw_level = before;
    gps.request_redraw(2);
    EXPECT_EQ(gps.redraw_level, after);
  }
  gps.redraw_level = saved;
}

// Clearing writes a space on black and zeroes the textures and flags, but the layered offsets keep
// 5 and 6. The top grid is cleared only while top_in_use is set, so its 'z' outlives the first
// clear and goes with the second.
TEST(ScreenState, ClearBlanksGridsButKeepsLayeredOffsets) {
  scoped_screen s(80, 25, true);
  const int32_t i = scoped_screen::index(7, 7);
  scoped_screen::cell(7, 7) = screen_cellst{'a', {1, 2, 3}, {4, 5, 6}, 0};
  gps.main_grid.texture[i] = gps.main_grid.lower_texture[i] = 1;
  gps.main_grid.layered_texture[i] = gps.main_grid.flags[i] = 1;
  gps.main_grid.layered_x_offset[i] = 5;
  gps.main_grid.layered_y_offset[i] = 6;
  scoped_screen::top_cell(7, 7).ch = 'z';

  gps.top_in_use = false;
  gps.clear();
  const screen_cellst &c = scoped_screen::cell(7, 7);
  EXPECT_EQ(c.ch, 32);
  expect_rgb(c.fg, 0, 0, 0);
  expect_rgb(c.bg, 0, 0, 0);
  EXPECT_EQ(gps.main_grid.texture[i] + gps.main_grid.lower_texture[i] +
                gps.main_grid.layered_texture[i] + gps.main_grid.flags[i],
            0);
  EXPECT_EQ(gps.main_grid.layered_x_offset[i], 5);
  EXPECT_EQ(gps.main_grid.layered_y_offset[i], 6);
  EXPECT_EQ(scoped_screen::top_cell(7, 7).ch, 'z');

  gps.top_in_use = true;
  gps.clear();
  EXPECT_EQ(scoped_screen::top_cell(7, 7).ch, 32);
}

// Right and bottom are exclusive. Rotation 0 mirrors the column, 80 - 1 - 5 = 74; rotation 1 swaps
// the two offsets; rotation 2 mirrors the row, 60 - 1 - 3 = 56; rotation 3 swaps and mirrors both,
// giving 76 and 54.
TEST(ScreenCursor, RotatedPlacementFollowsTheView) {
  map_viewportst view;
  view.left = 0;
  view.top = 0;
  view.right = 80;
  view.bottom = 60;
  struct rotation_case { int8_t rotation; int32_t column, row; };
  // Offsets (5, 3) under each rotation.
  const rotation_case cases[] = {{0, 74, 3}, {1, 3, 5}, {2, 5, 56}, {3, 76, 54}};
  for (const rotation_case &c : cases) {
    view.rotation = c.rotation;
    set_screen_cursor_rotated(5, 3, view);
    EXPECT_EQ(gps.cursor_column, c.column) << int(c.rotation);
    EXPECT_EQ(gps.cursor_row, c.row) << int(c.rotation);
  }
  view.rotation = 2;
  set_screen_cursor_rotated(5, 0, view);
  EXPECT_EQ(gps.cursor_column, 5);
  EXPECT_EQ(gps.cursor_row, 59);

  view.rotation = 7;  // unknown rotation: unchanged
  set_screen_cursor_rotated(1, 1, view);
  EXPECT_EQ(gps.cursor_column, 5);

  // The layer version applies the same mapping to the buffer's own cursor instead of the one in
  // gps.
  map_layer_bufferst buffer;
  view.rotation = 1;
  set_layer_cursor_rotated(buffer, 5, 3, view);
  EXPECT_EQ(buffer.cursor_column, 3);
  EXPECT_EQ(buffer.cursor_row, 5);
  gps.set_cursor(0, 0);
}

// Outside graphics mode the grid size is the screen's 120 by 50, even with a map buffer in place;
// in graphics mode it is that buffer's tile size.
TEST(ScreenCursor, DisplayGridSizeFollowsTheMapBufferInGraphicsMode) {
  scoped_screen s(120, 50, false);
  map_layer_bufferst buffer;
  buffer.resize_tiles(30, 20);
  gps.map_layer_buffer[0] = &buffer;
  int32_t w, h;
  get_display_grid_size(w, h);
  EXPECT_EQ(w, 120);
  EXPECT_EQ(h, 50);
  scoped_screen::set_graphics(true);
  get_display_grid_size(w, h);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 20);
  // gps holds the address of a local buffer, so the pointer has to be cleared before the buffer
  // goes out of scope.
  gps.map_layer_buffer[0] = nullptr;
}

}  // namespace

namespace {

// Without a renderer no texture can be made from the surface, so get_texture answers null and must
// leave the surface in the slot. The first assertion guards that precondition.
TEST(CachedTexture, KeepsTheSurfaceWhileNoRendererExists) {
  ASSERT_FALSE(enabler.renderer);
  cached_texturest slot;
  EXPECT_EQ(slot.width, -1);
  EXPECT_EQ(slot.get_texture(), nullptr);  // empty slot
  slot.surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(slot.surface, nullptr);
  EXPECT_EQ(slot.get_texture(), nullptr);
  EXPECT_NE(slot.surface, nullptr);
  SDL_FreeSurface(slot.surface);
  // Cleared after the free so that the slot does not go out of scope holding a dangling pointer.
  slot.surface = nullptr;
}

}  // namespace
