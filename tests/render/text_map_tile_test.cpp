// The text map's look of one tile: unseen adventure tiles, ramp tops in the
// colours below them, and open space seen from above as sky or chasm.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/converters/tiletype_display.h"
#include "defs/d_init.h"
#include "render/text_map_tile.h"
#include "world/support/local_map.h"
#include "world/support/sky_settings.h"

namespace {

struct cell {
  uint8_t character = 9, fore = 9, back = 9, bright = 9;
};

class text_map_tile_test : public local_map_test {
protected:
  sky_settings_override settings_{{178, 3, 0, 0}, {250, 0, 0, 1}};

  text_map_tile_test()
  {
    make_map(1, 1, 3);
  }

  static cell draw(int16_t z, int32_t draw_mode, uint8_t adventure_view = 0)
  {
    cell c;
    uint8_t covered = 0, flags = 0;
    select_text_map_tile(world, 2, 2, z, covered, c.character, c.fore, c.back, c.bright, 0, 0, adventure_view,
                         draw_mode, 0, &flags, 0);
    return c;
  }
};

}  // namespace

TEST_F(text_map_tile_test, OpenSpaceAtTheBottomOfALookIsSkyOrChasmUnlessItHoldsAFeature)
{
  designation(2, 2, 1) = DESIG_OUTSIDE;
  EXPECT_EQ(draw(1, 2).character, 178);
  EXPECT_EQ(draw(1, 2).fore, 3);
  designation(2, 2, 1) = 0;
  const cell chasm = draw(1, 2);
  EXPECT_EQ(chasm.character, 250);
  EXPECT_EQ(chasm.bright, 1);
  // A feature tile is looked through like a top-level tile: the ground below
  // shows as a dot.
  designation(2, 2, 1) = DESIG_OUTSIDE | (1u << 28);
  set_tile(2, 2, 0, TILETYPE_LAYER_FLOOR_1);
  EXPECT_EQ(draw(1, 2).character, 250);
}

TEST_F(text_map_tile_test, AnUnseenAdventureTileIsBlankUnlessDrawnFromAbove)
{
  set_tile(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
  const cell blank = draw(1, -1, 1);
  EXPECT_EQ(blank.character, 0);
  EXPECT_EQ(blank.fore, 0);
  EXPECT_EQ(blank.bright, 0);
  EXPECT_EQ(draw(1, 3, 1).character, get_tiletype_char(TILETYPE_LAYER_FLOOR_1));
  designation(2, 2, 1) = 0x8;
  EXPECT_EQ(draw(1, -1, 1).character, get_tiletype_char(TILETYPE_LAYER_FLOOR_1));
}

TEST_F(text_map_tile_test, ARampTopTakesTheColoursOfWhatLiesBelow)
{
  set_tile(2, 2, 0, TILETYPE_GLOWING_FLOOR);  // cyan on cyan, unlike the ramp top's own grey
  set_tile(2, 2, 1, TILETYPE_RAMP_TOP);
  uint8_t fore, back, bright;
  get_tiletype_color(TILETYPE_GLOWING_FLOOR, fore, back, bright);
  ASSERT_EQ(back, 3);
  const cell ramp = draw(1, -1);
  EXPECT_EQ(ramp.character, get_tiletype_char(TILETYPE_RAMP_TOP));
  EXPECT_EQ(ramp.fore, fore);
  EXPECT_EQ(ramp.back, back);
  EXPECT_EQ(ramp.bright, bright);
}

namespace {

struct liquid_case {
  const char *what;
  uint16_t tile;
  int8_t depth;
  uint32_t kind;
  bool flow_amounts;
  uint8_t character;  // 0: the tile's own
  uint8_t fore;
  uint8_t covered;
};

}  // namespace

TEST_F(text_map_tile_test, MagmaCoversTheSurfaceAndWaterNeverDoes)
{
  const liquid_case cases[] = {
      {"magma", TILETYPE_LAYER_FLOOR_1, 3, LIQUID_MAGMA, false, 0xF7, 4, 1},
      {"magma with amounts", TILETYPE_LAYER_FLOOR_1, 7, LIQUID_MAGMA, true, '7', 4, 1},
      {"water with amounts", TILETYPE_LAYER_FLOOR_1, 3, LIQUID_WATER, true, '3', 1, 0},
      // The shrub shows: a red V, as it has no plant.
      {"shallow water in a shrub", TILETYPE_SHRUB, 3, LIQUID_WATER, true, 0x56, 4, 0},
      {"deep water in a shrub", TILETYPE_SHRUB, 4, LIQUID_WATER, true, '4', 1, 0},
  };
  const bool saved_amounts = d_init.display_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS);
  for (const liquid_case &c : cases) {
    SCOPED_TRACE(c.what);
    if (c.flow_amounts) d_init.display_flags.set_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS);
    else d_init.display_flags.clear_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS);
    set_liquid_at(2, 2, 1, c.depth, c.kind);
    set_tile(2, 2, 1, c.tile);
    cell out;
    uint8_t covered = 0, flags = 0;
    select_text_map_tile(world, 2, 2, 1, covered, out.character, out.fore, out.back, out.bright, 0, 0, 0, -1, 0,
                         &flags, 0);
    EXPECT_EQ(out.character, c.character ? c.character : get_tiletype_char(int16_t(c.tile)));
    if (c.fore) {
      EXPECT_EQ(out.fore, c.fore);
    }
    EXPECT_EQ(covered, c.covered);
  }
  if (saved_amounts) d_init.display_flags.set_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS);
  else d_init.display_flags.clear_flag(D_INIT_DISPLAY_SHOW_FLOW_AMOUNTS);
}

TEST_F(text_map_tile_test, AGroundMarkColoursTheTileGreenOnGreen)
{
  set_tile(2, 2, 1, TILETYPE_LAYER_FLOOR_1);
  block_at(2, 2, 1)->occupancy[2][2] = 1u << 7;
  const cell marked = draw(1, -1);
  EXPECT_EQ(marked.fore, 2);
  EXPECT_EQ(marked.back, 2);
  EXPECT_EQ(marked.bright, 1);
  EXPECT_EQ(marked.character, get_tiletype_char(TILETYPE_LAYER_FLOOR_1));
}

// Dry open space answers with what the view sees below it; its own colour
// rules, which that answer overwrites, are passed by. A ground mark (a colour
// rule of its own) must not change what shows, whether the floor lies one or
// two levels down.
TEST_F(text_map_tile_test, DryOpenSpaceShowsWhatLiesBelowWhateverItsOwnMarksSay)
{
  for (const int16_t floor_level : {int16_t(1), int16_t(0)}) {
    set_tile(2, 2, 1, TILETYPE_OPEN_SPACE);
    set_tile(2, 2, floor_level, TILETYPE_GLOWING_FLOOR);
    block_at(2, 2, 2)->occupancy[2][2] = 0;
    const cell plain = draw(2, -1);
    block_at(2, 2, 2)->occupancy[2][2] = 1u << 7;
    const cell marked = draw(2, -1);
    EXPECT_EQ(marked.character, plain.character) << "floor at level " << floor_level;
    EXPECT_EQ(marked.fore, plain.fore) << "floor at level " << floor_level;
    EXPECT_EQ(marked.back, plain.back) << "floor at level " << floor_level;
    EXPECT_EQ(marked.bright, plain.bright) << "floor at level " << floor_level;
    EXPECT_NE(marked.back, 2) << "the ground mark's green never shows";
  }
}
