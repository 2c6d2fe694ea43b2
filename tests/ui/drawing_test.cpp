#include <algorithm>
#include <iterator>
#include <string>

#include "core/init.h"
#include "defs/text_tile.h"
#include "input/interface_key_ids.h"
#include "render/support/screen_fixture.h"
#include "render/texture_indices.h"
#include "support/grid_reading.h"
#include "support/texture_slots.h"
#include "support/ui_fixture.h"
#include "ui/box_frame.h"
#include "ui/buttons.h"
#include "ui/interface_art.h"
#include "ui/layout.h"
#include "ui/nineslice.h"
#include "ui/scrollbar.h"
#include "ui/text_widgets.h"

namespace {

using drawing = ui_fixture;

// Packed text tiles whose characters name the table entry: 'a' top-left ... 'i' bottom-right.
const int32_t letters[9] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'};

TEST_F(drawing, nineslice_draw_order) {
  struct frame_case {
    int32_t x1, y1, x2, y2;
    const char *rows[3];  // columns 0..3 of rows 0..2; '.' untouched
  };
  const frame_case cases[] = {
      {0, 0, 3, 2, {"abbc", "deef", "ghhi"}},
      {0, 0, 0, 2, {"c...", "f...", "i..."}},  // one column: the right side wins
      {0, 0, 3, 1, {"abbc", "ghhi", "...."}},  // two rows: no middle row
      {0, 1, 3, 1, {"....", "ghhi", "...."}},  // one row: the bottom is drawn last
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
    scoped_screen screen(4, 3, false);
    for (int32_t x = 0; x < 4; ++x)
      for (int32_t y = 0; y < 3; ++y) scoped_screen::cell(x, y).ch = '.';
    draw_nineslice(letters, c.y1, c.x1, c.y2, c.x2, 1);
    for (int32_t y = 0; y < 3; ++y) EXPECT_EQ(scoped_screen::row_text(y, 0, 4), c.rows[y]) << "row " << y;
  }
}

TEST_F(drawing, nineslice_clears_characters_only_in_graphics_mode) {
  for (bool graphics : {false, true}) {
    scoped_screen screen(4, 3, graphics);
    scoped_screen::cell(1, 1).ch = 'x';
    draw_nineslice(letters, 0, 0, 2, 3, 1);
    EXPECT_EQ(scoped_screen::cell(1, 1).ch, graphics ? 0 : 'e');
  }
  scoped_screen screen(4, 3, true);
  scoped_screen::cell(1, 1).ch = 'x';
  draw_nineslice(letters, 0, 0, 2, 3, 0);
  EXPECT_EQ(scoped_screen::cell(1, 1).ch, 'x');
}

TEST_F(drawing, multiline_text_reserves_and_prints_its_lines) {
  scoped_screen screen(40, 10, false);
  fixed_parent parent({2, 1, 11, 9});
  widgets::text_multiline t(std::string("aaaa bbbb cccc dddd eeeee"));  // 25 characters
  t.parent = &parent;
  t.set_alignment(9);  // top edge: ten columns wide
  t.arrange();
  EXPECT_EQ(t.min_height, 3);
  t.render(0);
  auto top_row = [](int32_t y) {
    std::string s;
    for (int32_t x = 2; x < 12; ++x) s += char(scoped_screen::top_cell(x, y).ch);
    return s;
  };
  EXPECT_EQ(top_row(1), "aaaa bbbb ");
  EXPECT_EQ(top_row(2).substr(0, 4), "cccc");

  t.set_text(std::string(10, 'x'));  // exactly the width: one row
  t.arrange();
  EXPECT_EQ(t.min_height, 1);
}

// Gives the interface-art table chosen values for one test and puts the
// loaded ones back after.
class scoped_interface_art {
 public:
  scoped_interface_art() { std::copy(std::begin(init.interface_art), std::end(init.interface_art), saved_); }
  ~scoped_interface_art() { std::copy(std::begin(saved_), std::end(saved_), init.interface_art); }

 private:
  int32_t saved_[INTERFACE_ART_COUNT];
};

int32_t packed(char ch) { return pack_text_tile(uint8_t(ch), 7, 0, 1); }

TEST_F(drawing, truncated_text_fits_its_width) {
  struct truncation_case {
    uint32_t flags;
    int32_t columns;
    const char *full;
    const char *shown;
  };
  const truncation_case cases[] = {
      {widgets::TRUNCATE_ELLIPSIS, 10, "abcdefghijklmnopqrst", "abcdefg..."},
      {0, 10, "abcdefghijklmnopqrst", "abcdefghij"},
      {widgets::TRUNCATE_ELLIPSIS, 3, "abcdefghijklmnopqrst", "abc"},  // too narrow for "..."
      // The abbreviation fits, so no ellipsis follows.
      {widgets::TRUNCATE_ABBREVIATE | widgets::TRUNCATE_ELLIPSIS, 10, "The quick fox", "quick fox"},
      {widgets::TRUNCATE_ELLIPSIS, 10, "short", "short"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.shown);
    scoped_screen screen(40, 5, false);
    fixed_parent parent({0, 0, c.columns - 1, 0});
    widgets::text_truncated t;
    t.parent = &parent;
    t.set_alignment(9);
    t.set_text(c.full);
    t.truncation_flags = c.flags;
    t.arrange();
    t.render(0);
    EXPECT_EQ(t.value, c.shown);
    EXPECT_EQ(seen_row(0, 0, 12).substr(0, std::string(c.shown).size()), c.shown);
    EXPECT_EQ(seen_char(int32_t(std::string(c.shown).size()), 0), 0);
  }
  // Built with a text, the widget keeps its length as the minimum width.
  widgets::text_truncated whole(std::string(20, 'x'));
  fixed_parent narrow({0, 0, 9, 0});
  whole.parent = &narrow;
  whole.truncation_flags = widgets::TRUNCATE_ELLIPSIS;
  whole.arrange();
  EXPECT_EQ(whole.value, std::string(20, 'x'));
}

TEST_F(drawing, rows_skip_a_hidden_child) {
  scoped_screen screen(40, 12, false);
  fixed_parent parent({0, 0, 39, 11});
  widgets::rows_container rows;
  rows.parent = &parent;
  rows.spacing = 1;
  auto add_row = [&](const char *label, int32_t height) {
    auto t = rows.add_child<widgets::text>(label);
    t->min_height = height;
    return t;
  };
  add_row("AAA", 3);
  add_row("BBB", 1)->set_shown(false);
  add_row("CCC", 2);
  rows.arrange();
  rows.render(0);
  EXPECT_EQ(seen_row(0, 0, 3), "AAA");
  EXPECT_EQ(seen_row(4, 0, 3), "CCC");
  EXPECT_FALSE(shows("BBB"));
  EXPECT_EQ(rows.min_height, 6);
}

// The scroll bar of a list of 100 rows showing 10 over track rows 5 to 24,
// read back from the classic ASCII screen.
TEST_F(drawing, scroll_bar_slider_and_page_down_on_screen) {
  scoped_screen screen(60, 30, false);
  scoped_interface_art art;
  int32_t *bar_art = &init.interface_art[INTERFACE_ART_SCROLLBAR];
  std::fill(bar_art, bar_art + 46, packed('#'));  // every slider piece
  for (int32_t side : {0, 3}) {
    bar_art[side] = packed('^');
    bar_art[side + 1] = packed('|');
    bar_art[side + 2] = packed('v');
  }

  widgets::scroll_rows list;
  list.flags |= widgets::WIDGET_FLAG_SCREEN_ANCHORED;
  list.offset_left = 10;
  list.offset_right = 30;
  list.offset_top = 4;
  list.offset_bottom = 25;
  for (int i = 0; i < 100; ++i) list.add_child<widgets::text>("row " + std::to_string(i))->min_height = 2;
  list.arrange();
  ASSERT_EQ(list.shown_count, 10);

  auto bar_column = [] {
    std::string s;
    for (int32_t y = 4; y <= 25; ++y) s += char(seen_char(31, y));
    return s;
  };
  auto draw = [&] {
    blank_grids();
    list.render(0);
  };
  draw();
  EXPECT_EQ(bar_column(), "^##" + std::string(18, '|') + "v");  // slider on rows 5 and 6
  EXPECT_EQ(seen_row(4, 10, 5), "row 0");

  list.first = 85;
  list.arrange();
  set_mouse(15, 10);  // over the list, so it takes the scroll keys
  ui_key_set keys = {interface_key::CONTEXT_SCROLL_PAGEDOWN};
  list.feed(keys);
  EXPECT_EQ(list.first, 90);
  draw();
  EXPECT_EQ(bar_column(), "^" + std::string(18, '|') + "##v");  // rows 23 and 24
  EXPECT_EQ(seen_row(4, 10, 6), "row 90");
  EXPECT_FALSE(shows("row 89"));
}

TEST_F(drawing, graphics_mode_draws_the_art_sheet_textures) {
  scoped_screen screen(60, 30, true);
  scoped_interface_art art;
  for (int32_t i = 0; i < INTERFACE_ART_COUNT; ++i) init.interface_art[i] = 5000 + i;
  auto lower = [](int32_t x, int32_t y) { return gps.main_grid.lower_texture[scoped_screen::index(x, y)]; };
  auto main_texture = [](int32_t x, int32_t y) { return gps.main_grid.texture[scoped_screen::index(x, y)]; };

  // A frame from the border sheet, row by row.
  widgets::nineslice frame(dialog_border_textures());
  frame.rect = {2, 2, 8, 6};
  scoped_screen::cell(5, 4).ch = 'x';
  frame.render(0);
  const int32_t border = 5000 + INTERFACE_ART_BORDER;
  EXPECT_EQ(lower(2, 2), border + 0);
  EXPECT_EQ(lower(5, 2), border + 1);
  EXPECT_EQ(lower(8, 2), border + 2);
  EXPECT_EQ(lower(2, 4), border + 3);
  EXPECT_EQ(lower(5, 4), border + 4);
  EXPECT_EQ(lower(8, 6), border + 8);
  EXPECT_EQ(scoped_screen::cell(5, 4).ch, 0);  // characters under the frame blanked

  // A Yes/No toggle framed with intro-button table 1.
  bool flag = false;
  widgets::better_button button(&flag);
  button.rect = {10, 2, 16, 4};
  button.render(0);
  const int32_t buttons = 5000 + INTERFACE_ART_BUTTONS + 9;
  EXPECT_EQ(lower(10, 2), buttons + 0);
  EXPECT_EQ(lower(13, 3), buttons + 4);
  EXPECT_EQ(lower(16, 4), buttons + 8);
  EXPECT_EQ(scoped_screen::cell(12, 3).ch, 'N');

  // A scroll bar: arrows and track in the lower layer, the slider as the
  // cells' own texture.
  scrollbarst bar;
  bar.configure(0, 0, 99, 10, 5, 24);
  scrollbarst::render(bar, -1, -1, 40, false, 1);
  const int32_t scroll = 5000 + INTERFACE_ART_SCROLLBAR;
  EXPECT_EQ(lower(40, 4), scroll + 0);
  EXPECT_EQ(lower(41, 4), scroll + 3);
  EXPECT_EQ(lower(40, 12), scroll + 1);
  EXPECT_EQ(lower(41, 25), scroll + 5);
  EXPECT_EQ(main_texture(40, 5), scroll + 14);  // short slider, top, left column
  EXPECT_EQ(main_texture(41, 5), scroll + 16);
  EXPECT_EQ(main_texture(40, 6), scroll + 15);
  EXPECT_EQ(main_texture(40, 7), 0);
}

TEST_F(drawing, column_by_column_frames_and_picture_rows) {
  {
    scoped_screen screen(4, 3, false);
    // Stored column by column, so entry (c, r) is at c * 3 + r.
    int32_t by_column[9];
    for (int32_t c = 0; c < 3; ++c)
      for (int32_t r = 0; r < 3; ++r) by_column[c * 3 + r] = 'a' + r * 3 + c;
    draw_nineslice_horizontal(by_column, 0, 0, 2, 3, 0);
    EXPECT_EQ(scoped_screen::row_text(0, 0, 4), "abbc");
    EXPECT_EQ(scoped_screen::row_text(1, 0, 4), "deef");
    EXPECT_EQ(scoped_screen::row_text(2, 0, 4), "ghhi");
  }
  scoped_screen screen(12, 4, true);
  scoped_texture_slots slots;
  for (int32_t k = 0; k < 9; ++k) {
    gps.texture_indices.slot[TS_BUTTON_PICTURE_BOX + k] = 100 + k;
    gps.texture_indices.slot[TS_BUTTON_RECTANGLE + k] = 200 + k;
  }
  widgets::widget row;
  row.rect = {0, 0, 9, 3};
  for (int32_t x = 0; x < 12; ++x) scoped_screen::cell(x, 3).ch = '.';
  scoped_screen::cell(9, 1).ch = 'x';
  widgets::draw_picture_row_frame(row);
  auto lower = [](int32_t x, int32_t y) { return gps.main_grid.lower_texture[scoped_screen::index(x, y)]; };
  for (int32_t r = 0; r < 3; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(lower(0, r), 100 + r);
    EXPECT_EQ(lower(2, r), 103 + r);
    EXPECT_EQ(lower(4, r), 106 + r);
    EXPECT_EQ(lower(7, r), 206 + r);
    EXPECT_EQ(lower(9, r), 203 + r);
  }
  EXPECT_EQ(scoped_screen::cell(9, 1).ch, 0);
  EXPECT_EQ(scoped_screen::row_text(3, 0, 12), "............");  // the fourth row is not drawn

  // An image over a single cell covers no cells.
  widgets::anchored_tile tile(1, 2, 3, 0);
  tile.rect = {5, 3, 5, 3};
  tile.render(0);
  EXPECT_EQ(gps.main_grid.layered_texture[scoped_screen::index(5, 3)], 0);
}

TEST_F(drawing, box_frames_in_text_mode) {
  struct frame_case {
    int32_t x1, x2, y1, y2;
    const char *rows[4];  // columns 0 to 5 of rows 0 to 3; '.' untouched
  };
  const frame_case cases[] = {
      {2, 2, 1, 1, {"......", "..\xFE...", "......", "......"}},
      {2, 2, 0, 3, {"..\xD2...", "..\xBA...", "..\xBA...", "..\xD0..."}},
      {1, 4, 1, 1, {"......", ".\xC6\xCD\xCD\xB5.", "......", "......"}},
      {0, 1, 0, 1, {"\xDA\xBF....", "\xC0\xD9....", "......", "......"}},
      {0, 5, 0, 2, {"\xDA\xC4\xC4\xC4\xC4\xBF", "\xB3    \xB3", "\xC0\xC4\xC4\xC4\xC4\xD9", "......"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "-" << c.x2 << "," << c.y1 << "-" << c.y2);
    scoped_screen screen(6, 4, false);
    for (int32_t x = 0; x < 6; ++x)
      for (int32_t y = 0; y < 4; ++y) scoped_screen::cell(x, y).ch = '.';
    gps.set_color(3, 0, true);
    draw_box_frame(c.x1, c.x2, c.y1, c.y2);
    for (int32_t y = 0; y < 4; ++y) EXPECT_EQ(scoped_screen::row_text(y, 0, 6), c.rows[y]) << "row " << y;
  }

  // Clipped: only the visible cells are written; a full frame leaves the
  // colour black on black.
  scoped_screen screen(6, 4, false);
  for (int32_t x = 0; x < 6; ++x) scoped_screen::cell(x, 0).ch = '.';
  gps.set_clip(0, 2, 0, 3);
  draw_box_frame(1, 5, 0, 2);
  EXPECT_EQ(scoped_screen::row_text(0, 0, 6), ".\xDA\xC4...");
  EXPECT_EQ(gps.foreground, 0);
  EXPECT_FALSE(gps.bright);

  // The top band ignores the clip rectangle.
  draw_top_box_frame(0, 5);
  EXPECT_EQ(scoped_screen::row_text(0, 0, 6), "\xDA\xC4\xC4\xC4\xC4\xBF");
}

TEST_F(drawing, box_frames_in_graphics_mode) {
  scoped_screen screen(8, 8, true);
  scoped_texture_slots slots;
  for (int32_t k = 0; k < 9; ++k) gps.texture_indices.slot[TS_GRID_CELL_ACTIVE + k] = 700 + k;
  auto lower = [](int32_t x, int32_t y) { return gps.main_grid.lower_texture[scoped_screen::index(x, y)]; };
  draw_box_frame(1, 3, 1, 3);
  EXPECT_EQ(lower(1, 1), 700);      // (column 0, row 0)
  EXPECT_EQ(lower(2, 2), 704);      // centre
  EXPECT_EQ(lower(3, 3), 708);
  EXPECT_EQ(lower(3, 1), 706);      // (column 2, row 0)
  draw_box_frame(5, 5, 1, 3);       // one column: the left column of the graphic
  EXPECT_EQ(lower(5, 1), 700);
  EXPECT_EQ(lower(5, 2), 701);
  EXPECT_EQ(lower(5, 3), 702);
}

}  // namespace
