/*
 * Checks the scrollbar's arithmetic without a screen, then its use beside a list of rows. Most
 * tests start from hundred_items, whose highest position is 90 because ten of the hundred items
 * stay visible. Keys, clicks and drags are each turned into a new position, which is compared with
 * the value worked out by hand. The last test feeds real mouse state to a scroll_rows widget and
 * so needs the interface fixture.
 */
#include "input/interface_key_ids.h"
#include "support/ui_fixture.h"
#include "ui/layout.h"
#include "ui/scrollbar.h"

namespace {

// 100 items, 10 visible, track rows 5 to 24.
scrollbarst hundred_items(int32_t position) {
  scrollbarst bar;
  bar.configure(position, 0, 99, 10, 5, 24);
  return bar;
}

TEST(scrollbar, slider_rows) {
  struct slider_case {
    int32_t position;
    int32_t start;
    int32_t end;
  };
  // The slider covers 2 of the 20 track rows and has 18 rows to travel, so position 45 starts it
  // at 5 + 45 * 18 / 90 = 14. Position 1 comes to less than a row but still moves the slider off
  // the top, and 89 keeps it off the bottom: it touches an end only when the list is at that end.
  const slider_case cases[] = {{0, 5, 6}, {90, 23, 24}, {45, 14, 15}, {1, 6, 7}, {89, 22, 23}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.position);
    scrollbarst bar = hundred_items(c.position);
    EXPECT_EQ(bar.slider_start, c.start);
    EXPECT_EQ(bar.slider_end, c.end);
  }
  // No items: the slider keeps its rows.
  scrollbarst bar = hundred_items(45);
  // A last item of -1 describes an empty list; the slider start worked out for position 45 stays.
  bar.configure(0, 0, -1, 10, 5, 24);
  EXPECT_EQ(bar.slider_start, 14);
}

TEST(scrollbar, keys_clamp_and_consume_the_whole_set) {
  struct key_case {
    int32_t start;
    int32_t key;
    int32_t expected;
  };
  // A page is the ten visible items: 85 + 10 is cut to 90, and 5 - 10 to 0.
  const key_case cases[] = {
      {85, interface_key::CONTEXT_SCROLL_PAGEDOWN, 90},
      {5, interface_key::CONTEXT_SCROLL_PAGEUP, 0},
      {0, interface_key::CONTEXT_SCROLL_UP, 0},
      {90, interface_key::CONTEXT_SCROLL_DOWN, 90},
      {40, interface_key::CONTEXT_SCROLL_DOWN, 41},
  };
  for (const auto &c : cases) {
    scrollbarst bar = hundred_items(c.start);
    // SELECT is no scroll key, but it goes with the rest once a scroll key is taken. A set without
    // any scroll key is left whole, as the end of this test shows.
    ui_key_set keys = {c.key, interface_key::SELECT};
    int32_t pos = -1;
    bool dragging = true;
    EXPECT_TRUE(scrollbarst::feed(bar, keys, pos, dragging));
    EXPECT_EQ(pos, c.expected);
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(dragging);
  }
  scrollbarst bar = hundred_items(3);
  ui_key_set keys = {interface_key::SELECT};
  int32_t pos = -1;
  bool dragging = false;
  EXPECT_FALSE(scrollbarst::feed(bar, keys, pos, dragging));
  EXPECT_EQ(keys.size(), 1u);
}

TEST(scrollbar, clicks_and_drags) {
  int32_t pos = -1;
  bool dragging = false;
  scrollbarst bar = hundred_items(0);
  scrollbarst::click_at(bar, 4, pos, dragging);  // up arrow at the start
  EXPECT_EQ(pos, 0);
  scrollbarst::click_at(bar, 6, pos, dragging);  // on the slider
  EXPECT_TRUE(dragging);
  EXPECT_EQ(pos, 0);
  scrollbarst::click_at(bar, 20, pos, dragging);  // below the slider: a page down
  EXPECT_FALSE(dragging);
  EXPECT_EQ(pos, 10);

  bar = hundred_items(50);
  // At position 50 the slider starts at row 15, so row 6 lies above it. The bar keeps the result
  // of a click: the arrow below goes on from 40 to 41, not from 50.
  scrollbarst::click_at(bar, 6, pos, dragging);  // above the slider: a page up
  EXPECT_EQ(pos, 40);
  scrollbarst::click_at(bar, 25, pos, dragging);  // down arrow
  EXPECT_EQ(pos, 41);

  scrollbarst::drag_to(bar, 30);
  EXPECT_EQ(bar.position, 90);
  scrollbarst::drag_to(bar, 0);
  EXPECT_EQ(bar.position, 0);
  // Row 15 is 10 rows into a track of 20, which gives half of the highest position, 45. Rows
  // beyond the track are held to 0 and 90.
  scrollbarst::drag_to(bar, 15);
  EXPECT_EQ(bar.position, 90 * 10 / 20);
}

using scroll_rows_mouse = ui_fixture;

TEST_F(scroll_rows_mouse, click_beside_the_rows_pages) {
  widgets::scroll_rows rows;
  rows.set_anchor(0);
  rows.flags |= widgets::WIDGET_FLAG_SCREEN_ANCHORED;
  rows.offset_left = 10;
  rows.offset_right = 30;
  rows.offset_top = 5;
  rows.offset_bottom = 14;  // ten rows high
  for (int i = 0; i < 20; ++i) rows.add_child<widgets::widget>()->min_height = 1;
  rows.arrange();
  ASSERT_EQ(rows.shown_count, 9);

  ui_key_set keys;
  set_mouse(32, 12);  // hovering does nothing
  rows.feed(keys);
  EXPECT_EQ(rows.first, 0);

  click_at(32, 12);  // the bar's second column, below the slider
  rows.feed(keys);
  // A page here is the nine shown lines, so one click moves the first line from 0 to 9.
  EXPECT_EQ(rows.first, 9);
  EXPECT_FALSE(enabler.mouse_left_click);

  keys = {interface_key::CONTEXT_SCROLL_UP};
  set_mouse(15, 8);
  rows.feed(keys);
  EXPECT_EQ(rows.first, 8);
}

}  // namespace
