// Zones and stockpiles on the map view: drawn from their area mask, with
// border pieces by the open sides and one purpose icon, and zones only while
// the keepstead's zone tools are open.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "core/game_mode.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "objects/building_civzone.h"
#include "objects/building_draw.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "render/layer_buffers.h"
#include "render/map_viewport.h"
#include "render/mapview/map_view_frame.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"
#include "render/texture_indices.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// Puts a small map on screen with a layer buffer of its own. The saved members take the old
// globals before the constructor body changes them, and the destructor puts them back.
class area_pass_test : public local_map_test {
protected:
  int32_t saved_next_id_ = next_building_global_id;
  int32_t saved_scroll_[3] = {scrollx, scrolly, scrollz};
  int32_t saved_mode_ = game.main_interface.main_mode;
  scoped_screen screen_{16, 16, true};
  map_layer_bufferst level_;
  map_layer_bufferst *saved_buffer_ = gps.map_layer_buffer[0];
  std::unique_ptr<texture_index_tablest> saved_slots_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  map_viewportst view_;

  area_pass_test()
  {
    make_map(1, 1, 3, TILETYPE_LAYER_FLOOR_1);
    scrollx = scrolly = 0;
    // The middle of the three levels is shown, the same z that place() gives its buildings.
    scrollz = 1;
    level_.resize_tiles(16, 16);
    gps.map_layer_buffer[0] = &level_;
    // Each slot holds its own number, so a value read from a layer is directly the name of the
    // slot drawn.
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
  }
  ~area_pass_test() override
  {
    gps.map_layer_buffer[0] = saved_buffer_;
    gps.texture_indices = *saved_slots_;
    game.main_interface.main_mode = saved_mode_;
    next_building_global_id = saved_next_id_;
    scrollx = saved_scroll_[0];
    scrolly = saved_scroll_[1];
    scrollz = saved_scroll_[2];
  }
  // Sets the bounds, inclusive at both ends, and an area mask with one byte for each tile: 3 to 5
  // gives a width of 3 and nine mask bytes. All are 1, so the whole rectangle belongs to the
  // building.
  template <class T>
  static T *place(T *b, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
  {
    b->x1 = x1;
    b->x2 = x2;
    b->y1 = y1;
    b->y2 = y2;
    b->z = 1;
    const int32_t w = x2 - x1 + 1, h = y2 - y1 + 1;
    b->room.x = x1;
    b->room.y = y1;
    b->room.width = w;
    b->room.height = h;
    b->room.extents = new uint8_t[size_t(w * h)];
    std::memset(b->room.extents, 1, size_t(w * h));
    world.building_handler.all.push_back(b);
    return b;
  }
  // Draws one building onto an otherwise empty level. The clear matters when a test draws the same
  // building repeatedly, since an old sign would still be there.
  void draw_one(buildingst &b)
  {
    view_.prepare();
    for (int k = 0; k < 9; ++k) view_.layer_buffers[k] = gps.map_layer_buffer[k];
    level_.clear();
    draw_building_in_view(b, 0, view_);
  }
  // Tiles are stored by column, so with 16 rows the tile at 4, 2 is index 4 * 16 + 2 = 66.
  int32_t at(int layer, int x, int y) const { return level_.layer[layer][x * level_.rows + y]; }
};

TEST_F(area_pass_test, AThreeByThreeStockpileOutlinesItsEdges)
{
  auto *pile = place(new building_stockpilest(false), 3, 3, 5, 5);
  pile->settings.flags = STOCKPILE_CATEGORY_FOOD;
  draw_one(*pile);
  const int32_t c = TS_STOCKPILE_BORDER_COMBINATION;
  EXPECT_EQ(at(MAP_LAYER_BUILDING, 3, 3), c + 1) << "piece(N, W)";
  EXPECT_EQ(at(MAP_LAYER_BUILDING, 4, 3), TS_STOCKPILE_N);
  // The north edge spills over onto the tile above the pile, in a layer of its own.
  EXPECT_EQ(at(12, 4, 2), TS_STOCKPILE_N_UP);
  EXPECT_EQ(at(MAP_LAYER_BUILDING, 4, 4), TS_STOCKPILE_FLOOR);
  // The south row keeps its plain floor, and its edge goes into layer 15 on top of it; the north
  // edge replaces the floor piece instead.
  EXPECT_EQ(at(MAP_LAYER_BUILDING, 4, 5), TS_STOCKPILE_FLOOR);
  EXPECT_EQ(at(15, 4, 5), TS_STOCKPILE_S);
  EXPECT_EQ(at(12, 3, 2), TS_STOCKPILE_FOOD) << "the sign over the first tile";
}

TEST_F(area_pass_test, AStockpileSignFollowsItsCategories)
{
  // A single tile, so the sign sits at 3, 2, just above it, in all the cases.
  auto *pile = place(new building_stockpilest(false), 3, 3, 3, 3);
  struct {
    // One category shows its own sign, two show the custom one and none shows the blank one.
    uint32_t flags;
    int32_t icon;
  } cases[] = {{0, TS_STOCKPILE_BLANK},
               {STOCKPILE_CATEGORY_FOOD, TS_STOCKPILE_FOOD},
               {STOCKPILE_CATEGORY_FOOD | STOCKPILE_CATEGORY_STONE, TS_STOCKPILE_CUSTOM},
               {STOCKPILE_CATEGORY_SHEETS, TS_STOCKPILE_SHEETS}};
  for (const auto &c : cases) {
    pile->settings.flags = c.flags;
    draw_one(*pile);
    EXPECT_EQ(at(12, 3, 2), c.icon) << c.flags;
  }
}

TEST_F(area_pass_test, ZonesShowOnlyInTheZoneTools)
{
  auto *zone = place(new building_civzonest(false), 6, 6, 6, 6);
  zone->type = 92;  // bedroom
  zone->zone_flags = CIVZONE_FLAG_ACTIVE;
  game.main_interface.main_mode = MAIN_MODE_NONE;
  // The view is prepared again after each change of mode, before visibility is asked for.
  view_.prepare();
  EXPECT_FALSE(zone->is_visible_in_view(view_));
  game.main_interface.main_mode = MAIN_MODE_ZONES;
  draw_one(*zone);
  EXPECT_EQ(at(MAP_LAYER_TOP, 6, 6), TS_ZONE_BEDROOM);
  // Border pieces come in rows of 16, one for each combination of four sides. The active zone uses
  // row 2, and piece 0 of it is offset 32.
  EXPECT_EQ(at(15, 6, 6), TS_ZONE_BORDER + 2 * 16 + 0) << "an active zone's _N_S_W_E piece";
  // The zone tools are still open here, so they aren't enough by themselves: the game mode must
  // fit too.
  gamemode = GAMEMODE_ADVENTURE;
  view_.prepare();
  EXPECT_FALSE(zone->is_visible_in_view(view_));
  gamemode = GAMEMODE_KEEPSTEAD;
  zone->type = 81;
  EXPECT_FALSE(zone->is_visible_in_view(view_)) << "kind 81 is never drawn";
}

}  // namespace
