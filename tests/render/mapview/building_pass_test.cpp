// The building pass of the map view: the draw record put on the screen in
// text mode (blank cells, liquid cover, the structure flag) and into the
// layer buffers in graphics mode (layers, fire, markers), and the record
// cleared between buildings.
#include <gtest/gtest.h>

#include <memory>

#include "keepstead/main_view.h"
#include "objects/building_draw.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item_kinds.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/graphics_map_pass.h"
#include "render/mapview/map_view_frame.h"
#include "render/mapview/text_map_pass.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "render/texture_indices.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// A table drawn as the test says: every cell 'T' on white and texture 900 +
// the cell number, with `blank` cells left as the record came.
struct painted_tablest : building_tablest {
  using building_tablest::building_tablest;
  bool paint = true;
  uint8_t mark = 'T';
  int blank_i = -1, blank_j = -1;
  void draw(uint32_t, building_draw_gridst &grid, int16_t) override
  {
    if (!paint) return;
    for (int i = 0; i <= grid.x2 - grid.x1; ++i)
      for (int j = 0; j <= grid.y2 - grid.y1; ++j) {
        if (i == blank_i && j == blank_j) continue;
        grid.ch[i][j] = mark;
        grid.fore[i][j] = 7;
        // The number encodes the cell, so a test can tell which one landed on a tile: i 2 and j 1
        // give 921.
        grid.texture[i][j] = 900 + i * 10 + j;
      }
  }
};

// Shared ground for both modes: a three-level floor map viewed from its north-west corner at level
// 1, with a helper that puts tables on it. The scroll position and the next building id are
// globals, so they are saved in member initializers, which run before the constructor body changes
// them, and put back in the destructor.
class building_pass_test : public local_map_test {
protected:
  int32_t saved_next_id_ = next_building_global_id;
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  map_viewportst view_;

  building_pass_test()
  {
    make_map(1, 1, 3, TILETYPE_LAYER_FLOOR_1);
    scrollx = scrolly = 0;
    scrollz = 1;
  }
  ~building_pass_test() override
  {
    next_building_global_id = saved_next_id_;
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
  }
  static painted_tablest *place(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t z = 1)
  {
    auto *b = new painted_tablest(false);
    b->x1 = x1;
    b->x2 = x2;
    b->y1 = y1;
    b->y2 = y2;
    b->centerx = x1;
    b->centery = y1;
    b->z = z;
    b->construction_stage = 1;
    // The tests hand no building to draw(), so a table must be in the lists before a draw can find
    // it. The order of these calls is also the draw order, later on top.
    b->add_to_kind_lists(true);
    return b;
  }
};

// Text fixture: results are read from a 16 by 16 character screen. Its own layer buffer sits in
// global slot 0 during a test, and the destructor puts the former pointer back before buffer_
// itself is destroyed.
class text_building_pass_test : public building_pass_test {
protected:
  scoped_screen screen_{16, 16};
  map_layer_bufferst buffer_;
  map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
  text_building_pass_test()
  {
    buffer_.resize_tiles(16, 16);
    gps.map_layer_buffer[0] = &buffer_;
  }
  ~text_building_pass_test() override { gps.map_layer_buffer[0] = saved_buffer_; }
  void draw()
  {
    view_.prepare();
    draw_text_map(mainview, 0, view_);
  }
  static screen_cellst &at(int x, int y) { return scoped_screen::cell(x, y); }
};

class graphics_building_pass_test : public building_pass_test {
protected:
  scoped_screen screen_{16, 16, true};
  map_layer_bufferst level_, below_;
  map_layer_bufferst *saved_buffers_[2] = {gps.map_layer_buffer[0], gps.map_layer_buffer[1]};
  std::unique_ptr<texture_index_tablest> saved_slots_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  graphics_building_pass_test()
  {
    level_.resize_tiles(16, 16);
    below_.resize_tiles(16, 16);
    gps.map_layer_buffer[0] = &level_;
    gps.map_layer_buffer[1] = &below_;
    // With slot i holding i, a texture found in a buffer equals the slot constant itself, so
    // expectations can name TS_ values directly. The former table returns in the destructor.
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
  }
  ~graphics_building_pass_test() override
  {
    gps.map_layer_buffer[0] = saved_buffers_[0];
    gps.map_layer_buffer[1] = saved_buffers_[1];
    gps.texture_indices = *saved_slots_;
  }
  void draw(uint32_t ms = 0)
  {
    view_.prepare();
    // The view carries its own nine buffer pointers, so the globals set in the constructor have to
    // be copied across before the pass runs.
    for (int k = 0; k < 9; ++k) view_.layer_buffers[k] = gps.map_layer_buffer[k];
    draw_graphics_map(mainview, ms, view_);
  }
  // Layers are stored column by column: with 16 rows, tile (5, 3) is entry 5 * 16 + 3 = 83.
  static int32_t at(map_layer_bufferst &b, int layer, int x, int y) { return b.layer[layer][x * b.rows + y]; }
};

}  // namespace

TEST_F(text_building_pass_test, BlankCellsLeaveTheTileAndDrawnOnesMarkTheCell)
{
  painted_tablest *table = place(3, 3, 4, 3);
  table->blank_i = 1;
  table->blank_j = 0;
  draw();
  EXPECT_EQ(at(3, 3).ch, 'T');
  EXPECT_NE(at(4, 3).ch, 'T');
  EXPECT_EQ(*mainview.cell_flag(3, 3) & 1, 1);
}

TEST_F(text_building_pass_test, LiquidCoversTheBuilding)
{
  place(3, 3, 4, 3);
  set_liquid_at(3, 3, 1, 4, LIQUID_WATER);
  set_liquid_at(4, 3, 1, 2, LIQUID_MAGMA);
  draw();
  EXPECT_EQ(at(3, 3).ch, 247);
  EXPECT_EQ(at(3, 3).fg[0], 1);
  EXPECT_EQ(at(4, 3).ch, 247);
  EXPECT_EQ(at(4, 3).fg[0], 4);
}

TEST_F(text_building_pass_test, ABuildingThatWritesNothingShowsNothing)
{
  // The second one (drawn later) leaves its record empty: nothing of the
  // first building's cells may show on its tile.
  place(3, 3, 3, 3);
  painted_tablest *silent = place(6, 3, 6, 3);
  silent->paint = false;
  draw();
  EXPECT_EQ(at(3, 3).ch, 'T');
  EXPECT_NE(at(6, 3).ch, 'T');
}

TEST_F(text_building_pass_test, BuildingsOffTheViewLevelOrOutsideTheMapAreNotDrawn)
{
  place(3, 3, 3, 3, 2);
  // Columns -2 to 0: two cells lie off the map and the third, at x 0, still has to be drawn, so
  // clipping works by cell and not by building.
  place(-2, 5, 0, 5);
  draw();
  EXPECT_NE(at(3, 3).ch, 'T');
  EXPECT_EQ(at(0, 5).ch, 'T');
}

TEST_F(graphics_building_pass_test, TexturesGoToTheBuildingLayerAndTheForbiddenMarkerToTheFirstRowsLastColumn)
{
  painted_tablest *table = place(3, 3, 5, 4);
  auto *part = new item_barst(false);
  table->add_contained_item(part)->use_mode = 2;
  part->flags |= ITEM_FLAG_FORBID;
  draw();
  EXPECT_EQ(at(level_, MAP_LAYER_BUILDING, 3, 3), 900);
  EXPECT_EQ(at(level_, MAP_LAYER_BUILDING, 5, 4), 921);
  EXPECT_EQ(at(level_, MAP_LAYER_MARKER, 5, 3), TS_DESIGNATION_ITEM_FORBIDDEN);
  EXPECT_EQ(at(level_, MAP_LAYER_MARKER, 3, 3), 0);
  EXPECT_EQ((at(level_, MAP_LAYER_LINK_WORD, 3, 3) >> 28) & 7, 0) << "not burning";
  part->flags |= ITEM_FLAG_BURNING;
  draw(0);
  // The frame depends on position and clock, so it is computed for the same tile, level and time
  // as the draw. The code is not simply the frame plus one: frame 2 maps to 4 and frame 3 to 3.
  const int32_t frame = building_flame_frame(3, 3, 1, 0);
  static constexpr int32_t codes[4] = {1, 2, 4, 3};
  EXPECT_EQ((at(level_, MAP_LAYER_LINK_WORD, 3, 3) >> 28) & 7, codes[frame]);
}

TEST(building_flame_frame, EachCellStepsThroughFourFramesEvery500Milliseconds)
{
  const int32_t f0 = building_flame_frame(7, 9, 2, 0);
  // Four frames in 500 ms make 125 ms a frame: 124 is still inside the one shown at time 0, 125
  // starts the next, and 500 is back at the start. The % 4 matters when the cell starts on frame
  // 3.
  EXPECT_EQ(building_flame_frame(7, 9, 2, 124), f0);
  EXPECT_EQ(building_flame_frame(7, 9, 2, 125), (f0 + 1) % 4);
  EXPECT_EQ(building_flame_frame(7, 9, 2, 500), f0);
  bool differs = false;
  // Two cells may share a phase by chance, so one difference among 16 columns is enough.
  for (int x = 0; x < 16 && !differs; ++x) differs = building_flame_frame(x, 9, 2, 0) != f0;
  EXPECT_TRUE(differs) << "cells keep phases of their own";
}

TEST_F(text_building_pass_test, OpenDoorsShowOnlyWithAnOpenLookAndWellsAlongTheirShaft)
{
  auto *door = static_cast<building_doorst *>(building_handlerst_create_building(BUILDING_TYPE_DOOR));
  door->x1 = door->x2 = door->centerx = 5;
  door->y1 = door->y2 = door->centery = 5;
  door->z = 1;
  door->construction_stage = 1;
  std::unique_ptr<texture_index_tablest> saved = std::make_unique<texture_index_tablest>(gps.texture_indices);
  // Slot value 0 counts as having no open picture; 55 below counts as having one.
  gps.texture_indices.slot[TS_ITEM_DOOR_WOOD_OPEN] = 0;
  view_.prepare();
  EXPECT_TRUE(door->is_visible_in_view(view_)) << "closed";
  door->door_flags &= uint16_t(~DOOR_FLAG_CLOSED);
  EXPECT_FALSE(door->is_visible_in_view(view_)) << "open, no open look";
  gps.texture_indices.slot[TS_ITEM_DOOR_WOOD_OPEN] = 55;
  EXPECT_TRUE(door->is_visible_in_view(view_)) << "open, with an open look";
  gps.texture_indices = *saved;

  auto *well = static_cast<building_wellst *>(building_handlerst_create_building(BUILDING_TYPE_WELL));
  well->x1 = well->x2 = well->centerx = 7;
  well->y1 = well->y2 = well->centery = 7;
  well->z = 2;
  // The well stands on level 2 and the view is on level 1. A value of 1 makes it reach the view
  // and 2 does not, so the number acts as the lowest level, not as a length.
  well->well_value2 = 1;
  well->construction_stage = 1;
  EXPECT_TRUE(well->is_visible_in_view(view_)) << "the view level holds its bucket";
  well->well_value2 = 2;
  EXPECT_FALSE(well->is_visible_in_view(view_)) << "entirely above the view level";
}

TEST_F(text_building_pass_test, TheEditedBuildingIsDrawnOverTheOthers)
{
  // The tables overlap on (4, 4) alone, where the last one drawn shows.
  painted_tablest *edited = place(3, 3, 4, 4);
  painted_tablest *other = place(4, 4, 5, 5);
  edited->mark = 'E';
  other->mark = 'O';
  draw();
  EXPECT_EQ(at(4, 4).ch, 'O') << "list order: the later building on top";
  // Naming the building puts it last, over the list order, while the other table keeps its own
  // cells.
  draw_buildings_in_view(0, view_, edited);
  EXPECT_EQ(at(4, 4).ch, 'E');
  EXPECT_EQ(at(5, 5).ch, 'O');
  EXPECT_EQ(map_view_edited_building(), nullptr) << "no zone mode";
}
