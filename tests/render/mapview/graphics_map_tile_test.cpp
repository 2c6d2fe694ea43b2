// The graphics map's choice for one tile: unseen adventure tiles, dig
// designation markers by plant, construction and state, and liquid codes.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_mode.h"
#include "keepstead/game.h"
#include "render/mapview/graphics_map_ground.h"
#include "render/mapview/graphics_map_plants.h"
#include "render/mapview/graphics_map_tile.h"
#include "render/mapview/graphics_map_walls.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "world/support/local_map.h"

namespace {

// Checks what select_graphics_map_tile answers for the tile at (3, 3, 0) as its type, designation,
// occupancy and liquid change. The fixture builds a map of one block and one level, and the tests
// write the tile's words and read the answer through choose(). Every texture slot holds its own
// index, so an answered texture compares directly with a TS_ constant, and the blank picture is
// 77. The last test instead calls the ground, plant and wall selectors directly. The texture
// tables are global, so the destructor puts them back for the tests that follow.
class graphics_map_tile_test : public local_map_test {
protected:
  // Member initialisers run before the constructor body, so this copy holds the table as it was
  // before the loop there renumbers it.
  std::unique_ptr<texture_index_tablest> saved_ = std::make_unique<texture_index_tablest>(gps.texture_indices);
  int32_t saved_blank_ = gps.black_background_texture;

  graphics_map_tile_test() {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    // Each designation slot holds its own number.
    for (int32_t i = 0; i < TEXTURE_SLOT_COUNT; ++i) gps.texture_indices.slot[i] = i;
    gps.black_background_texture = 77;
  }
  ~graphics_map_tile_test() override {
    gps.texture_indices = *saved_;
    gps.black_background_texture = saved_blank_;
  }

  static graphics_map_tilest choose(uint8_t adventure = 0, uint8_t *flags = nullptr) {
    return select_graphics_map_tile(world, 3, 3, 0, adventure, 0, 0, 0, flags);
  }
};

}  // namespace

TEST_F(graphics_map_tile_test, AnUnseenAdventureTileIsOnlyTheBlankBase) {
  // The tile carries a dig mark and a liquid depth of 5 in its low bits as well as the hidden bit,
  // so the zeros expected below show that hiding suppresses them.
  designation(3, 3, 0) = DESIG_HIDDEN | 0x10 | 5;
  const graphics_map_tilest tile = choose(1);
  EXPECT_EQ(tile.base_texture, 77);
  EXPECT_EQ(tile.designation_texture, 0);
  EXPECT_EQ(tile.liquid_word, 0u);
}

TEST_F(graphics_map_tile_test, DigMarkersByTileAndState) {
  // In occupancy, bit 25 is the second mark and bit 24 the blueprint. The second mark moves a
  // standard dig marker two columns on, but a gather marker only one. With both bits set (3 << 24)
  // the blueprint wins, giving column 1.
  struct marker_case {
    const char *what;
    uint16_t tile;
    uint32_t dig;
    uint32_t occupancy;
    int32_t slot;
  } cases[] = {
      {"dig on a shrub", TILETYPE_SHRUB, 0x10, 0, TS_DESIGNATION_GATHER},
      {"dig on a trunk", 93, 0x10, 0, TS_DESIGNATION_CHOP},
      {"channel on a shrub", TILETYPE_SHRUB, 0x30, 0, TS_DESIGNATION_DIG_CHANNEL},
      {"channel on a trunk", 93, 0x30, 0, TS_DESIGNATION_DIG_CHANNEL},
      {"dig on a built floor", TILETYPE_CONSTRUCTED_FLOOR_TOP, 0x10, 0, TS_DESIGNATION_DIG_REMOVE_CONSTRUCTION},
      {"dig on rock", TILETYPE_LAYER_FLOOR_1, 0x10, 0, TS_DESIGNATION_DIG_STANDARD},
      {"second mark: column 2", TILETYPE_LAYER_FLOOR_1, 0x10, 1u << 25, TS_DESIGNATION_DIG_STANDARD + 2},
      {"blueprint and second mark: column 1", TILETYPE_LAYER_FLOOR_1, 0x60, 3u << 24, TS_DESIGNATION_DIG_STAIR_UP + 1},
      {"second mark on a shrub: column 1", TILETYPE_SHRUB, 0x10, 1u << 25, TS_DESIGNATION_GATHER + 1},
      {"down stair", TILETYPE_LAYER_FLOOR_1, 0x50, 0, TS_DESIGNATION_DIG_STAIR_DOWN},
      {"ramp", TILETYPE_LAYER_FLOOR_1, 0x40, 0, TS_DESIGNATION_DIG_RAMP},
      {"up and down stair", TILETYPE_LAYER_FLOOR_1, 0x20, 0, TS_DESIGNATION_DIG_STAIR_UPDOWN},
  };
  // The built-floor row tests removal only if this type really counts as a construction, so the
  // test stops here otherwise.
  ASSERT_TRUE(tiletype_is_construction(TILETYPE_CONSTRUCTED_FLOOR_TOP));
  for (const marker_case &c : cases) {
    SCOPED_TRACE(c.what);
    set_tile(3, 3, 0, c.tile);
    // Both words are assigned whole, so no mark or state bit of an earlier row carries over into
    // this one.
    designation(3, 3, 0) = c.dig;
    block_at(3, 3, 0)->occupancy[3][3] = c.occupancy;
    // Starting from 0 proves that the call itself sets the 4 for a drawn marker.
    uint8_t flags = 0;
    EXPECT_EQ(choose(0, &flags).designation_texture, c.slot);
    EXPECT_EQ(flags, 4);
  }
  // The last row left plain rock with an empty occupancy word, so this is the "dig on rock" case
  // again with only the adventure argument changed.
  designation(3, 3, 0) = 0x10;
  uint8_t flags = 0;
  EXPECT_EQ(choose(1, &flags).designation_texture, 0) << "adventure views show no dig marks";
}

TEST_F(graphics_map_tile_test, LiquidCodes) {
  // The nonzero words hold the depth shifted left by two, plus 0x20 for water or 0x40 for magma:
  // water 4 gives 0x10 + 0x20 = 0x30, and magma 7 gives 0x1C + 0x40 = 0x5C. In a shrub, water 3
  // gives no word at all, while water 4 gives the same as on a floor.
  struct liquid_case {
    const char *what;
    uint16_t tile;
    int8_t depth;
    uint32_t kind;
    uint32_t word;
  } cases[] = {
      {"water 4 on a floor", TILETYPE_LAYER_FLOOR_1, 4, LIQUID_WATER, 0x30},
      {"water 3 on a floor", TILETYPE_LAYER_FLOOR_1, 3, LIQUID_WATER, 0x2C},
      {"water 3 in a shrub", TILETYPE_SHRUB, 3, LIQUID_WATER, 0},
      {"water 4 in a shrub", TILETYPE_SHRUB, 4, LIQUID_WATER, 0x30},
      {"magma 7 on a floor", TILETYPE_LAYER_FLOOR_1, 7, LIQUID_MAGMA, 0x5C},
  };
  for (const liquid_case &c : cases) {
    SCOPED_TRACE(c.what);
    designation(3, 3, 0) = 0;
    set_liquid_at(3, 3, 0, c.depth, c.kind);
    set_tile(3, 3, 0, c.tile);
    EXPECT_EQ(choose().liquid_word, c.word);
  }
}

// While a smoothing or track tool is in use, smoothing, engraving,
// fortifying and track-carving designations show their markers.
TEST_F(graphics_map_tile_test, WorkMarkersShowWhileTheirToolIsInUse) {
  // Both globals outlive the fixture, which does not save them. The EXPECT checks carry on after a
  // failure, so the restoring lines at the end are still reached.
  const int32_t saved_mode = gamemode, saved_tool = game.main_interface.designation_tool;
  gamemode = GAMEMODE_KEEPSTEAD;
  game.main_interface.designation_tool = 9;
  designation(3, 3, 0) |= DESIG_SMOOTH;
  EXPECT_EQ(choose().designation_texture, TS_DESIGNATION_SMOOTH) << "a smoothing floor";
  set_tile(3, 3, 0, TILETYPE_LAYER_ROUGH_WALL);
  EXPECT_EQ(choose().designation_texture, TS_DESIGNATION_SMOOTH) << "a rough wall is smoothed first";
  // The designation is unchanged since the first check; only the tile type differs, and that alone
  // turns the smooth marker into a fortify one.
  set_tile(3, 3, 0, 265);
  EXPECT_EQ(choose().designation_texture, TS_DESIGNATION_FORTIFY) << "bit 7 on a smooth wall fortifies";
  // The old work marks are cleared first, because the smoothing bit would otherwise stay set
  // beside the engraving one.
  designation(3, 3, 0) = (designation(3, 3, 0) & ~DESIG_WORK_MARKS) | 0x100;
  block_at(3, 3, 0)->occupancy[3][3] |= 1u << 24;
  EXPECT_EQ(choose().designation_texture, TS_DESIGNATION_ENGRAVE + 1) << "engraving, blueprint column";
  set_tile(3, 3, 0, TILETYPE_LAYER_FLOOR_1);
  designation(3, 3, 0) &= ~DESIG_WORK_MARKS;
  // Track marks lie in the occupancy word, not the designation. Plain assignment also drops the
  // blueprint bit set above, so the expected slot has no column added.
  block_at(3, 3, 0)->occupancy[3][3] = TRACK_N | TRACK_S;
  EXPECT_EQ(choose().designation_texture, TS_DESIGNATION_TRACK_NS);
  game.main_interface.designation_tool = -1;
  EXPECT_EQ(choose().designation_texture, 0) << "no tool, no marker";
  gamemode = saved_mode;
  game.main_interface.designation_tool = saved_tool;
}

// The tile choice sends open space straight to the river family; that holds
// only while the families asked before it take none of the open-space types.
TEST_F(graphics_map_tile_test, TheFamiliesBeforeTheRiversPassOpenSpaceBy) {
  for (const uint16_t t : {uint16_t(1), uint16_t(32), uint16_t(35)}) {
    SCOPED_TRACE(t);
    set_tile(3, 3, 0, t);
    graphics_map_tilest out;
    // A value other than the default reveals a selector that writes a base, even a 0, and still
    // returns false. The three calls share one result, so a trace left by any of them shows in the
    // checks below.
    out.base_texture = 5;
    EXPECT_FALSE(select_ground_family_tile(world, 3, 3, 0, t, 0, out));
    EXPECT_FALSE(select_plant_family_tile(world, 3, 3, 0, t, out));
    EXPECT_FALSE(select_wall_family_tile(world, 3, 3, 0, t, 0, out));
    EXPECT_EQ(out.base_texture, 5);
    EXPECT_EQ(out.overlay_texture, 0);
    EXPECT_EQ(out.edge_word, 0u);
    EXPECT_EQ(out.overlay_key, 0u);
    EXPECT_EQ(out.spatter_word, 0u);
    EXPECT_EQ(out.liquid_word, 0u);
    EXPECT_EQ(out.base_key, 0u);
    EXPECT_EQ(out.tile_flags, 0u);
  }
}
