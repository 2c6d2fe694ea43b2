// The text-mode overlay: traffic letters, the selected burrow, the mouse selection's border, the
// keyboard selection's whole area and the keyboard cursor.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_map_overlay.h"
#include "render/mapview/map_view_frame.h"
#include "render/mapview/text_map_overlay.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "world/burrow_masks.h"
#include "world/open_list.h"
#include "world/support/local_map.h"

namespace {

// Draws the text overlay alone on a 16 x 16 screen over a one-block floor map and checks which
// cells it marks. The state struct carries the menus, selection and cursors, and the scratch
// struct carries the frame's times and the move marks; both persist through a test, so a later
// draw keeps whatever was not set again. The terrain is not drawn, which lets cleared cells stay
// at character 0 unless the overlay writes to them. With the scroll at zero, a screen cell and its
// map tile have the same coordinates.
class text_map_overlay_test : public local_map_test {
protected:
  scoped_screen screen_{16, 16};
  map_layer_bufferst buffer_;
  map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  map_viewportst view_;
  map_overlay_statest state_;
  map_view_scratchst scratch_;

  text_map_overlay_test() {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    buffer_.resize_tiles(16, 16);
    gps.map_layer_buffer[0] = &buffer_;
    scrollx = scrolly = scrollz = 0;
    // Comes after the map, buffer and scroll are set, as the viewport is prepared from them; no
    // test moves the view, so once is enough.
    view_.prepare();
  }
  ~text_map_overlay_test() override {
    gps.map_layer_buffer[0] = saved_buffer_;
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
  }
  static uint8_t ch(int x, int y) { return scoped_screen::cell(x, y).ch; }
  // Covers the whole screen, so a mark drawn in a wrong place changes the count too.
  int count(uint8_t c) {
    int n = 0;
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) n += ch(x, y) == c;
    return n;
  }
};

}  // namespace

TEST_F(text_map_overlay_test, TheMouseDrawsABorderAndTheKeyboardTheWholeArea) {
  state_.designation_mode = 0;
  state_.selecting = true;
  state_.mouse_valid = true;
  // From (4, 4) to the mouse at (6, 6) is an area of 3 x 3 tiles: nine less the centre leaves a
  // border of eight.
  state_.point[0] = 4, state_.point[1] = 4, state_.point[2] = 0;
  state_.mouse_x = 6, state_.mouse_y = 6;
  render_map_overlay_text(scratch_, view_, state_);
  EXPECT_EQ(count('+'), 8);
  EXPECT_NE(ch(5, 5), '+') << "the centre is untouched";

  // The overlay does not erase its earlier marks, so they are cleared before the next count.
  for (int x = 4; x <= 6; ++x)
    for (int y = 4; y <= 6; ++y) scoped_screen::cell(x, y).ch = 0;
  state_.mouse_valid = false;
  state_.keyboard_cursor = true;
  // The keyboard selection runs from (8, 8) to (10, 10) and includes its centre, unlike the
  // mouse's; the cursor takes the cell at (10, 10).
  state_.keyboard_point[0] = 8, state_.keyboard_point[1] = 8, state_.keyboard_point[2] = 0;
  state_.cursor[0] = 10, state_.cursor[1] = 10, state_.cursor[2] = 0;
  render_map_overlay_text(scratch_, view_, state_);
  EXPECT_EQ(count('+'), 8) << "nine less the cursor's own cell";
  EXPECT_EQ(ch(10, 10), 'X');
  EXPECT_EQ(ch(9, 9), '+');

  // Selecting and the keyboard cursor stay on, so the missing mode alone has to suppress the
  // marks.
  state_.designation_mode = -1;
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) scoped_screen::cell(x, y).ch = 0;
  render_map_overlay_text(scratch_, view_, state_);
  EXPECT_EQ(count('+') + count('X'), 0) << "no designation mode, no selection";
}

TEST_F(text_map_overlay_test, TrafficShowsItsLetterInTheTrafficModes) {
  // The traffic value sits in bits 24 and 25: 1 gives 'L', 2 gives 'H' and 3 gives 'R', while a
  // tile left at 0 gets no letter.
  designation(2, 2, 0) |= 1u << 24;
  designation(3, 2, 0) |= 2u << 24;
  designation(4, 2, 0) |= 3u << 24;
  state_.designation_mode = 31;
  render_map_overlay_text(scratch_, view_, state_);
  EXPECT_EQ(ch(2, 2), 'L');
  EXPECT_EQ(ch(3, 2), 'H');
  EXPECT_EQ(ch(4, 2), 'R');
  EXPECT_EQ(ch(5, 2) == 'L' || ch(5, 2) == 'H' || ch(5, 2) == 'R', false);
}

TEST_F(text_map_overlay_test, MoveMarksGrowThenPointTheirWay) {
  scratch_.move_indicator_count = 2;
  // Steps 0 and 1 take their turns from ticks 100 and 200, so at tick 300 the last step is over
  // and nothing is drawn.
  scratch_.move_indicator_max_step = 1;
  scratch_.move_indicators[0] = move_indicatorst{0, 4, 3, 3, 4, 3, 0};   // a step east, first
  scratch_.move_indicators[1] = move_indicatorst{1, 9, 3, 3, 2, 2, 1};   // then an attack to the north-west
  const struct {
    uint16_t tick;
    uint8_t ch;
    uint8_t red;  // the fixture's palette entry i starts with red i; bright is 8 on
  } cases[] = {{50, 0, 0},      {100, 250, 10}, {120, 249, 10}, {140, 254, 10},
               {160, '>', 10}, {210, 250, 12}, {260, 218, 12}, {300, 0, 0}};
  for (const auto &c : cases) {
    // Both marks start from (3, 3), so the cell is emptied for each case; otherwise a tick without
    // a mark would still read the one before.
    scoped_screen::cell(3, 3) = screen_cellst{};
    scratch_.animation_tick = c.tick;
    render_map_overlay_text(scratch_, view_, state_);
    EXPECT_EQ(ch(3, 3), c.ch) << c.tick;
    if (c.ch != 0) {
      EXPECT_EQ(scoped_screen::cell(3, 3).fg[0], c.red) << c.tick;
    }
  }
}

TEST_F(text_map_overlay_test, TheSelectedBurrowBlinksItsSymbolInItsColours) {
  auto *burrow = new burrowst;
  burrow->id = 4;
  burrow->symbol = '%';
  burrow->colour_fore = 12;
  burrow->colour_back = 1;
  // The burrow has to be listed with its id before tiles are added, because the calls below
  // receive the list and the id 4, not the burrow itself.
  plotinfo.burrows.list.push_back(burrow);
  const int32_t saved_selected = plotinfo.burrow_editing.selected_burrow;
  add_tile_to_burrow(world, plotinfo.burrows.list, 4, 3, 2, 0);
  add_tile_to_burrow(world, plotinfo.burrows.list, 4, 5, 2, 0);
  state_.menu_mode = 50;
  struct {
    int32_t selected;
    uint32_t ms;
    int marks;
  } cases[] = {{4, 0, 2}, {4, 499, 2}, {4, 500, 0}, {4, 1250, 2}, {7, 0, 0}};
  for (const auto &c : cases) {
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) scoped_screen::cell(x, y).ch = 0;
    plotinfo.burrow_editing.selected_burrow = c.selected;
    scratch_.frame_ms = c.ms;
    render_map_overlay_text(scratch_, view_, state_);
    EXPECT_EQ(count('%'), c.marks) << c.selected << " " << c.ms;
  }
  // Colour 12 is red (4) made bright, on the burrow's own background.
  EXPECT_EQ(ch(3, 2), 0);
  plotinfo.burrow_editing.selected_burrow = 4;
  scratch_.frame_ms = 0;
  render_map_overlay_text(scratch_, view_, state_);
  const screen_cellst &cell = scoped_screen::cell(3, 2);
  EXPECT_EQ(cell.ch, '%');
  EXPECT_EQ(cell.fg[0], gps.palette[12][0]);
  EXPECT_EQ(cell.bg[0], gps.palette[1][0]);
  plotinfo.burrow_editing.selected_burrow = saved_selected;
  // The burrow leaves the global list before it is deleted, so the list never holds a dangling
  // pointer.
  plotinfo.burrows.list.pop_back();
  delete burrow;
}

TEST_F(text_map_overlay_test, PathReachMarksReachedTilesBuildingsAndTheWayInFromTheEdge) {
  // The two buildings live on the stack and differ in their flag and tile; the flag alone turns
  // the 'D' from colour 6 to colour 3.
  struct plain_building : buildingst {};
  plain_building blocked, clear;
  blocked.x1 = blocked.x2 = 5, blocked.y1 = blocked.y2 = 5, blocked.z = 0;
  blocked.flags = BUILDING_FLAG_ITEMS_IN_WAY;
  clear.x1 = clear.x2 = 6, clear.y1 = clear.y2 = 5, clear.z = 0;
  world.building_handler.all.push_back(&blocked);
  world.building_handler.all.push_back(&clear);
  const uint16_t saved_generation = world.path_search_generation;
  // A tile counts as reached only if its mark equals this number: 5 on four tiles matches, 4 at
  // (8, 5) does not.
  world.path_search_generation = 5;
  for (int32_t x : {1, 5, 6, 7}) set_tile_search_mark(x, 5, 0, 5);
  set_tile_search_mark(8, 5, 0, 4);  // an older search
  state_.menu_mode = 47;
  render_map_overlay_text(scratch_, view_, state_);
  struct {
    int x, y;
    uint8_t ch;
    uint8_t fore;
  } cases[] = {{7, 5, 'W', 2}, {5, 5, 'D', 3}, {6, 5, 'D', 6}, {8, 5, 'X', 4}, {0, 5, 'W', 2}, {0, 6, 'X', 4}};
  for (const auto &c : cases) {
    EXPECT_EQ(ch(c.x, c.y), c.ch) << c.x << "," << c.y;
    EXPECT_EQ(scoped_screen::cell(c.x, c.y).fg[0], gps.palette[c.fore + 8][0]) << c.x << "," << c.y;
  }
  world.path_search_generation = saved_generation;
  // Takes both stack buildings out of the world's list before they go out of scope.
  world.building_handler.all.pop_back();
  world.building_handler.all.pop_back();
}
