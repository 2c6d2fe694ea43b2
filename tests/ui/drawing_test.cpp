#include <string>

#include "render/support/screen_fixture.h"
#include "support/ui_fixture.h"
#include "ui/nineslice.h"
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
  struct fixed : abstract_interfacest {
    void get_rect(interface_rectst &out) override { out = {2, 1, 11, 9}; }
    void feed(ui_key_set &) override {}
    void logic() override {}
    void render(uint32_t) override {}
  } parent;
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

}  // namespace
