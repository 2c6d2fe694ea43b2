// Items and units in the graphics frame: the status icon's cell, the burning
// phase of a tile, and hidden items shown only while being hidden or unhidden.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "core/game_mode.h"
#include "keepstead/main_view.h"
#include "objects/item_kinds.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_map_pass.h"
#include "render/mapview/graphics_things_pass.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "render/texture_indices.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "world/support/local_map.h"

TEST(unit_status_icon, StatesOnTheUnitUseItsCellAndOthersTheCellAbove) {
  // The test overwrites part of the global texture table, so a whole copy is kept on the heap and
  // written back at the end.
  std::unique_ptr<texture_index_tablest> saved = std::make_unique<texture_index_tablest>(gps.texture_indices);
  // Status i gets texture 500 + i, so a number found in the buffer tells which status drew it: 503
  // is status 3, 539 is status 39.
  for (int32_t i = 0; i < 41; ++i) gps.texture_indices.slot[TS_UNIT_STATUS + i] = 500 + i;
  map_layer_bufferst buffer;
  buffer.resize_tiles(4, 4);
  const auto at = [&](int c, int r) { return buffer.layer[MAP_LAYER_DESIGNATION][c * buffer.rows + r]; };
  // The cursor takes its row first: this is column 1, row 2, so an icon in the cell above is read
  // with at(1, 1).
  buffer.set_cursor(2, 1);
  place_unit_status_icon(buffer, 3);  // HUNGRY
  EXPECT_EQ(at(1, 1), 503);
  EXPECT_EQ(at(1, 2), 0);
  EXPECT_EQ((std::pair{buffer.cursor_row, buffer.cursor_column}), (std::pair{2, 1})) << "the cursor stays";
  buffer.set_cursor(3, 3);
  place_unit_status_icon(buffer, 39);  // WEBBED
  EXPECT_EQ(at(3, 3), 539);
  // On row 0 status 3 has no cell above to go to, and -1 selects no icon, so column 2 must stay
  // empty after both calls.
  buffer.set_cursor(0, 2);
  place_unit_status_icon(buffer, 3);
  place_unit_status_icon(buffer, -1);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(at(2, r), 0) << "no row above the top one";
  gps.texture_indices = *saved;
}

TEST(map_burn_phase, FourPhasesOf125MillisecondsOutOfStepBetweenTiles) {
  std::set<int32_t> phases;
  // Samples at 0, 125, 250 and 375 ms fall in the four quarters of a 500 ms cycle. Four different
  // values in the set prove that no two quarters share a phase.
  for (uint32_t ms = 0; ms < 500; ms += 125) phases.insert(map_burn_phase_bits(3, 4, 1, ms));
  EXPECT_EQ(phases, (std::set<int32_t>{0x10000000, 0x20000000, 0x30000000, 0x40000000}));
  EXPECT_EQ(map_burn_phase_bits(3, 4, 1, 124), map_burn_phase_bits(3, 4, 1, 0));
  EXPECT_EQ(map_burn_phase_bits(3, 4, 1, 500), map_burn_phase_bits(3, 4, 1, 0));
  bool differs = false;
  // One other tile may share the phase of (3, 4) by chance, so up to 16 tiles are tried at the
  // same moment and a single difference is enough.
  for (int16_t x = 0; x < 16 && !differs; ++x) differs = map_burn_phase_bits(x, 9, 1, 0) != map_burn_phase_bits(3, 4, 1, 0);
  EXPECT_TRUE(differs);
}

namespace {

class graphics_things_test : public local_map_test {
protected:
  // Declared first so that it is built before saved_buffer_ reads the global layer pointer, and
  // destroyed only after the destructor body has put that pointer back.
  scoped_screen screen_{16, 16, true};
  map_layer_bufferst level_;
  map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  int32_t saved_mode_ = gamemode;
  std::unique_ptr<texture_index_tablest> saved_slots_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  map_viewportst view_;

  graphics_things_test() {
    make_map(1, 1, 2, TILETYPE_LAYER_FLOOR_1);
    level_.resize_tiles(16, 16);
    gps.map_layer_buffer[0] = &level_;
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
    scrollx = scrolly = 0;
    scrollz = 1;
    gamemode = GAMEMODE_KEEPSTEAD;
  }
  // The body runs before level_ is destroyed, so the global pointer no longer refers to it by
  // then. The menu mode is not saved but set to 0, since the hidden item test leaves it at 33.
  ~graphics_things_test() override {
    mainview.menu_mode = 0;
    gamemode = saved_mode_;
    gps.map_layer_buffer[0] = saved_buffer_;
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
    gps.texture_indices = *saved_slots_;
  }
  void draw(uint32_t ms = 0) {
    view_.prepare();
    for (int k = 0; k < 9; ++k) view_.layer_buffers[k] = gps.map_layer_buffer[k];
    draw_graphics_map(mainview, ms, view_);
  }
  int32_t at(int layer, int x, int y) { return level_.layer[layer][x * level_.rows + y]; }
};

}  // namespace

// Items have no pictures of their own yet, so their burning phase is what
// shows where an item was drawn.
TEST_F(graphics_things_test, AHiddenItemShowsOnlyWhileHidingOrUnhiding) {
  itemst *stone = new item_boulderst(false);
  if (std::find(world.items.all_items.begin(), world.items.all_items.end(), stone) == world.items.all_items.end())
    world.items.all_items.push_back(stone);
  stone->move_to_ground(5, 6, 1);
  stone->flags |= ITEM_FLAG_BURNING;
  // The phases run from 0x10000000 to 0x40000000, so three bits hold them, and 0 under this mask
  // means that no burning item was drawn in the cell.
  const auto drawn = [&] { return at(MAP_LAYER_LINK_WORD, 5, 6) & 0x70000000; };
  draw(130);
  EXPECT_EQ(drawn(), map_burn_phase_bits(5, 6, 1, 130));
  EXPECT_NE(drawn(), 0);
  stone->flags |= ITEM_FLAG_HIDDEN;
  draw(130);
  EXPECT_EQ(drawn(), 0);
  // The item keeps its hidden flag throughout this loop; the menu mode alone brings it back.
  for (int32_t mode : {20, 21, 32, 33}) {
    mainview.menu_mode = mode;
    draw(130);
    EXPECT_EQ(drawn(), map_burn_phase_bits(5, 6, 1, 130)) << mode;
  }
}

TEST_F(graphics_things_test, MoveIndicatorsStackOnACellAndStopAt500) {
  unitst unit;
  unit.pos.x = 5, unit.pos.y = 5, unit.pos.z = 1;
  unit.path_x = {6};
  unit.path_y = {4};
  unit.path_z = {1};
  unit_actionst move;
  move.kind = UNIT_ACTION_MOVE;
  // The same move is queued twice, so both indicators end on cell (6, 4) and differ only in their
  // step, 0 and 1.
  unit.actions = {&move, &move};
  view_.prepare();
  clear_map_cell_flags(mainview);
  record_move_indicators(mainview, unit, view_, &level_);
  ASSERT_EQ(mainview.move_indicator_count, 2);
  EXPECT_EQ(mainview.move_indicators[0].dir, 1 | 4) << "north-east of the unit";
  EXPECT_EQ((std::pair{mainview.move_indicators[0].pos_x, mainview.move_indicators[0].pos_y}), (std::pair{6, 4}));
  EXPECT_EQ(mainview.move_indicators[0].step, 0);
  EXPECT_EQ(mainview.move_indicators[1].step, 1) << "the same cell";
  EXPECT_EQ(mainview.move_indicator_max_step, 1);
  // With one place left, the two moves of the unit can add only one indicator: 499 becomes 500,
  // not 501.
  mainview.move_indicator_count = MAP_MOVE_INDICATOR_MAX - 1;
  record_move_indicators(mainview, unit, view_, &level_);
  EXPECT_EQ(mainview.move_indicator_count, MAP_MOVE_INDICATOR_MAX) << "no more than 500";
  // The list points at a local that is destroyed before the unit, so it is emptied first.
  unit.actions.clear();
  clear_map_cell_flags(mainview);
}
