// The text-mode terrain pass: blinking stair and ramp marks, the dig marks of
// hidden tiles with their priorities, cells out of view, the speckle of
// unrevealed rock and the adventurer's memory of the map.
#include <gtest/gtest.h>

#include "adventure/adventure_state.h"
#include "defs/converters/tiletype_display.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/map_view_frame.h"
#include "render/mapview/text_map_pass.h"
#include "render/support/screen_fixture.h"
#include "units/unit.h"
#include "world/block_square_events.h"
#include "world/memory_glyph.h"
#include "world/support/local_map.h"

namespace {

// The first tile type of a class: tests need a stair or a ramp, not a
// particular one.
template <typename Pred>
int32_t first_tiletype(Pred pred) {
  // Gives the lowest matching type from 2 up, or -1 when none matches. Callers assert a positive
  // result before they use it, since the cast to uint16_t would turn -1 into 65535.
  for (int32_t t = 2; t < TILETYPE_COUNT; ++t)
    if (pred(t)) return t;
  return -1;
}

// Runs the text terrain pass over a single 16 x 16 block with two levels, the upper one shown, and
// reads characters and colours from the screen fixture. Most tests change tiles or designations
// and then call draw(). Those that need the adventure flag prepare the viewport themselves, set
// the flag and call the pass directly, because draw() would prepare the viewport again. The drawn
// view is the global mainview, whose menu mode and cell flags some tests also use.
class text_map_pass_test : public local_map_test {
protected:
  scoped_screen screen_{16, 16};
  map_layer_bufferst buffer_;
  map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  map_viewportst view_;

  text_map_pass_test() {
    make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1);
    buffer_.resize_tiles(16, 16);
    gps.map_layer_buffer[0] = &buffer_;
    scrollx = scrolly = 0;
    scrollz = 1;
  }
  ~text_map_pass_test() override {
    // Puts the global pointer back while buffer_ is still alive, and also undoes the null pointer
    // that one test leaves there.
    gps.map_layer_buffer[0] = saved_buffer_;
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
  }

  void draw(uint32_t ms) {
    view_.prepare();
    draw_text_map(mainview, ms, view_);
  }
  static screen_cellst &at(int x, int y) { return scoped_screen::cell(x, y); }
  // The screen fixture's palette entry i starts with red i.
  static void expect_colours(const screen_cellst &c, int fg, int bg) {
    EXPECT_EQ(c.fg[0], fg);
    EXPECT_EQ(c.bg[0], bg);
  }
};

}  // namespace

TEST_F(text_map_pass_test, StairsAndRampsBlinkTheirMarkEveryThreeHundredMilliseconds) {
  // Stairs that also lead down are ruled out, so that '<' is the one mark to expect.
  const int32_t up = first_tiletype([](int32_t t) {
    return tiletype_is_up_stair(t) && !tiletype_is_up_down_stair(t) && !tiletype_is_down_stair(t);
  });
  const int32_t ramp =
      first_tiletype([](int32_t t) { return is_tiletype_family_e(t) && tiletype_blinks_on_map(t); });
  ASSERT_GT(up, 0);
  ASSERT_GT(ramp, 0);
  ASSERT_TRUE(tiletype_blinks_on_map(up));
  set_tile(3, 4, 1, (uint16_t)up);
  set_tile(5, 4, 1, (uint16_t)ramp);
  set_tile(6, 4, 1, TILETYPE_RAMP_TOP);

  // 100 % 600 = 100 lies in the first half of the cycle, when the marks show.
  draw(100);
  EXPECT_EQ(at(3, 4).ch, '<');
  EXPECT_EQ(at(5, 4).ch, 30);
  EXPECT_EQ(at(6, 4).ch, 31);
  // The pass also flags the cells that blink: the stair has the flag, the plain floor beside it
  // has no flags at all.
  EXPECT_EQ(*mainview.cell_flag(3, 4) & MAP_CELL_BLINKING, MAP_CELL_BLINKING);
  EXPECT_EQ(*mainview.cell_flag(2, 4), 0);
  EXPECT_EQ(mainview.frame_ms, 100u);

  draw(900);  // 900 % 600 = 300: the tile's own character
  EXPECT_EQ(at(3, 4).ch, get_tiletype_char((int16_t)up));
  EXPECT_EQ(at(5, 4).ch, get_tiletype_char((int16_t)ramp));
  EXPECT_EQ(at(2, 4).ch, get_tiletype_char(TILETYPE_LAYER_FLOOR_1));
}

TEST_F(text_map_pass_test, HiddenDigDesignationsShowTheirMarks) {
  struct dig_case {
    uint32_t kind;
    uint32_t occupancy_bits;
    uint8_t ch;
    int fg, bg;
  } cases[] = {
      {1, 1u << 24, 219, 3, 0},
      {1, 0, 219, 6, 0},
      {2, 1u << 25, 'X', 0, 2},
      {3, 1u << 25, '_', 0, 6},  // bit 25 does not change the channel's colour
      {3, 1u << 24, '_', 0, 3},
      {4, 0, 30, 0, 6},
      {5, 0, '>', 0, 6},
      {6, 1u << 25, '<', 0, 2},
  };
  int16_t x = 0;
  for (const dig_case &c : cases) {
    designation(x, 2, 1) = DESIG_HIDDEN | (c.kind << DESIG_DIG_SHIFT);
    // Each case has its own tile in row 2. The map is one block, so x serves both as map
    // coordinate and as index within the block.
    block_at(x, 2, 1)->occupancy[x][2] = c.occupancy_bits;
    ++x;
  }
  // The loop has left x at 8, the first tile after the cases.
  designation(x, 2, 1) = DESIG_HIDDEN | (7u << DESIG_DIG_SHIFT);
  at(x, 2).ch = '?';
  draw(0);
  for (int16_t i = 0; i < x; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(at(i, 2).ch, cases[i].ch);
    expect_colours(at(i, 2), cases[i].fg, cases[i].bg);
  }
  EXPECT_EQ(at(x, 2).ch, '?') << "kind 7 leaves the cell as it was";
}

TEST_F(text_map_pass_test, CellsOutOfViewAreBlankInAdventureModeAndUnrevealedRockSpeckles) {
  scrollx = -2;  // two columns left of the map
  view_.prepare();
  // Set after prepare() so that it is not overwritten, and drawn without the helper for the same
  // reason.
  view_.is_adventure = true;
  draw_text_map(mainview, 0, view_);
  EXPECT_EQ(at(0, 0).ch, ' ');
  expect_colours(at(0, 0), 7, 0);

  scrollx = 0;
  // The whole block is hidden and underground, so any character other than a blank is a speckle.
  for (int16_t x = 0; x < 16; ++x)
    for (int16_t y = 0; y < 16; ++y) designation(x, y, 1) = DESIG_HIDDEN | DESIG_SUBTERRANEAN;
  draw(0);
  int marked = 0;
  std::vector<uint8_t> first;
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) {
      const uint8_t ch = at(x, y).ch;
      first.push_back(ch);
      if (ch != ' ') {
        ++marked;
        EXPECT_TRUE(ch == '\'' || ch == '`' || ch == ',' || ch == '.' || ch == '%') << int(ch);
      }
    }
  // Without at least one speckle, the comparison of the two frames below could pass on two blank
  // screens.
  EXPECT_GE(marked, 1);
  EXPECT_LE(marked, 4) << "at most four speckles a block and level";
  // A much later time must not move the speckles; both lists are filled column by column, so equal
  // positions are compared.
  draw(5000);
  std::vector<uint8_t> again;
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) again.push_back(at(x, y).ch);
  EXPECT_EQ(first, again) << "the same speckle every frame";
}

TEST_F(text_map_pass_test, RenderingTheMapViewDrawsTextModeThroughTheGlobalView) {
  set_tile(1, 1, 1, TILETYPE_LAYER_ROUGH_WALL);
  render_map_view(0);
  EXPECT_EQ(at(1, 1).ch, get_tiletype_char(TILETYPE_LAYER_ROUGH_WALL));
  EXPECT_EQ(map_view.origin_z, 1);
  // The cell is emptied first, so that a 0 after the second call means it was not drawn again.
  at(1, 1).ch = 0;
  gps.map_layer_buffer[0] = nullptr;
  render_map_view(0);
  EXPECT_EQ(at(1, 1).ch, 0) << "no screen set up: nothing drawn";
}

TEST_F(text_map_pass_test, TheAdventurerRemembersWhatWasLastSeen) {
  gamemode = GAMEMODE_ADVENTURE;
  unitst adventurer;
  adventurer.pos.x = 8, adventurer.pos.y = 8, adventurer.pos.z = 1;
  world.units_active.push_back(&adventurer);
  world.adventurer = &adventurer;
  // Bits of the designation word: whether the tile is in sight now, and what is remembered as
  // standing or lying on it.
  constexpr uint32_t SEEN = 1u << 3, BUILDING = 1u << 5, ITEM = 1u << 6, UNIT = 1u << 7;
  set_tile(2, 2, 1, 215);  // a wall-like pillar
  designation(2, 2, 1) |= SEEN;
  designation(3, 2, 1) |= SEEN | UNIT;
  view_.prepare();
  view_.is_adventure = true;
  draw_text_map(mainview, 0, view_);
  // While a tile is in sight, the pass stores a glyph for it. The pillar is stored as 219, the
  // floor as the character on the screen.
  EXPECT_EQ(get_memory_glyph(world, 2, 2, 1), 219) << "remembered as a solid block";
  EXPECT_EQ(get_memory_glyph(world, 3, 2, 1), at(3, 2).ch) << "the character just drawn";
  EXPECT_EQ(designation(3, 2, 1) & UNIT, 0u) << "the marks are made again by what is seen now";

  // Kept before the second draw, which has to bring the same character back from memory.
  const uint8_t floor = at(3, 2).ch;
  // Out of sight, the tiles are drawn from the stored glyphs, and the remaining bits choose the
  // colour: none gives dark grey, an item 2, and a unit a black glyph on 5.
  designation(2, 2, 1) &= ~SEEN;
  designation(3, 2, 1) = (designation(3, 2, 1) & ~SEEN) | ITEM | BUILDING;
  designation(4, 2, 1) |= UNIT;
  // Tile (4, 2) was never in sight, so its glyph is set by hand.
  set_memory_glyph(world, 4, 2, 1, 'g');
  draw_text_map(mainview, 0, view_);
  EXPECT_EQ(at(2, 2).ch, 219);
  expect_colours(at(2, 2), 8, 0);  // dark grey: black, bright
  EXPECT_EQ(at(3, 2).ch, floor);
  expect_colours(at(3, 2), 2, 0);  // an item outranks a building; not bright
  EXPECT_EQ(at(4, 2).ch, 'g');
  expect_colours(at(4, 2), 0, 5);
  EXPECT_EQ(at(5, 2).ch, 0) << "never seen";

  // The adventurer is a local object, so the world has to drop both of its pointers to it before
  // the test returns.
  world.units_active.clear();
  world.adventurer = nullptr;
}

TEST_F(text_map_pass_test, HiddenDigMarksShowTheirPriorityWhenPrioritiesAreShown) {
  const bool saved_show = game.main_interface.show_designation_priorities;
  const int32_t saved_menu = mainview.menu_mode;
  auto *priorities = new block_square_event_designation_priorityst();
  // Priorities are stored in thousands of the digit shown: 3000 / 1000 gives '3'.
  priorities->priority[2][2] = 3000;
  priorities->priority[3][2] = 3000;
  block_at(2, 2, 1)->block_events.push_back(priorities);
  designation(2, 2, 1) = DESIG_HIDDEN | (1u << DESIG_DIG_SHIFT);
  designation(3, 2, 1) = DESIG_HIDDEN | (4u << DESIG_DIG_SHIFT);
  mainview.menu_mode = 2;
  draw(0);
  // The priorities and the menu mode are in place already, so only the interface's switch keeps
  // the digit away.
  EXPECT_EQ(at(2, 2).ch, 219) << "the interface's switch is off";
  game.main_interface.show_designation_priorities = true;
  draw(0);
  EXPECT_EQ(at(2, 2).ch, '3');
  // The digit is black on colour 6, the reverse of the full block of a plain dig, which has 6 on
  // black.
  expect_colours(at(2, 2), 0, 6);
  EXPECT_EQ(at(3, 2).ch, '3');
  // Kind 4 alternates by the second, with its digit at 0 ms and its mark 30 at 1000 ms; kind 1
  // keeps its digit.
  draw(1000);
  EXPECT_EQ(at(2, 2).ch, '3') << "a plain dig shows its priority all the time";
  EXPECT_EQ(at(3, 2).ch, 30) << "a ramp's mark in the second second";
  const int32_t saved_tool = game.main_interface.designation_tool;
  // The switch is still on here, so the block that comes back is due to the menu and tool alone.
  game.main_interface.designation_tool = -1;
  mainview.menu_mode = 20;
  draw(0);
  game.main_interface.designation_tool = saved_tool;
  EXPECT_EQ(at(2, 2).ch, 219) << "only the designation menus show priorities";
  // These are globals that later tests read. EXPECT checks carry on after a failure, so the values
  // are put back even then.
  game.main_interface.show_designation_priorities = saved_show;
  mainview.menu_mode = saved_menu;
}
