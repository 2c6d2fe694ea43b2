// Terrain on the text map: material characters and colours, cloth walls,
// tracks drawn inverse, occupancy marks and wall junctions trimmed toward
// unknown tiles.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/converters/tiletype_display.h"
#include "defs/d_init.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "keepstead/plotinfo.h"
#include "render/text_map_tile.h"
#include "render/text_map_tile_rules.h"
#include "world/constructions.h"
#include "world/support/local_map.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_geography.h"

namespace {

// Gives the tile at 5, 5, 1 a terrain type and checks that its character and colours follow the
// material, the display settings and the neighbouring tiles. The fixture builds just enough
// geology for each natural tile to resolve to one inorganic, layer_, which the tests edit between
// draws. Changes to it, to a construction record or to the inverse table show at the next draw,
// with no need to set the tile again. The display settings and the inverse table are globals and
// are put back afterwards.
struct cell {
  uint8_t character = 9, fore = 9, back = 9, bright = 9;
};

class text_map_terrain_test : public local_map_test {
protected:
  int32_t saved_gamemode_ = gamemode;
  int16_t saved_mode_ = plotinfo.mode;
  bool saved_varied_ = d_init.display_flag(D_INIT_DISPLAY_VARIED_GROUND_TILES);
  uint8_t saved_invert_[D_INIT_TRACK_TILE_COUNT];
  // Goes into the world's list of inorganics in the constructor, and the destructor here doesn't
  // delete it. The tests keep using the pointer to change the material.
  inorganic_rawst *layer_ = new inorganic_rawst();

  text_map_terrain_test()
  {
    std::memcpy(saved_invert_, d_init.track_tile_invert, sizeof saved_invert_);
    make_map(1, 1, 2);
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.mode = 0;  // no menu that marks constructed tiles
    // Every natural tile is of the one layer's inorganic.
    world.raws.inorganics.inorganics.push_back(layer_);
    // A natural tile reaches its material through several steps, and all of them must exist: the
    // region's details, the geological biome, its layer and the layer's material index, where 0
    // stands for layer_.
    world.world_data = new world_datast();
    world.world_data->allocate(1, 1);
    auto *geo = new world_geo_biomest();
    geo->layers.push_back(new world_geo_layerst());
    geo->layers.back()->material = 0;
    world.world_data->geo_biomes.push_back(geo);
    auto *details = new region_detailsst();
    details->pos_x = details->pos_y = 0;
    world.world_data->region_details.push_back(details);
  }
  ~text_map_terrain_test() override
  {
    gamemode = saved_gamemode_;
    plotinfo.mode = saved_mode_;
    // Only globals are restored here; the map and geology belong to the fixture's world.
    set_varied(saved_varied_);
    std::memcpy(d_init.track_tile_invert, saved_invert_, sizeof saved_invert_);
  }

  static void set_varied(bool on)
  {
    if (on) d_init.display_flags.set_flag(D_INIT_DISPLAY_VARIED_GROUND_TILES);
    else d_init.display_flags.clear_flag(D_INIT_DISPLAY_VARIED_GROUND_TILES);
  }

  // The level is always 1, and the frame and flow counter stay at 0, so nothing on the tile moves
  // between calls. A suppress of 1 keeps occupancy marks from changing the colour.
  static cell draw(int16_t x = 5, int16_t y = 5, int32_t draw_mode = -1, uint8_t suppress = 0)
  {
    cell c;
    uint8_t covered = 0, flags = 0;
    select_text_map_tile(world, x, y, 1, covered, c.character, c.fore, c.back, c.bright, 0, 0, 0, draw_mode,
                         suppress, &flags, 0);
    return c;
  }
};

}  // namespace

TEST_F(text_map_terrain_test, SandFloorsShowRipplesOnlyWithVariedGround)
{
  layer_->flags.set_flag(INORGANIC_SOIL);
  layer_->flags.set_flag(INORGANIC_SOIL_SAND);
  struct sand_case {
    uint16_t type;
    bool varied;
    uint8_t character;
  };
  // Only type 350 reacts to the setting: it shows 0x7E with varied ground and 0xF7 without. Type
  // 348 is 0xF7 either way.
  const sand_case cases[] = {{350, true, 0x7E}, {350, false, 0xF7}, {348, true, 0xF7}, {348, false, 0xF7}};
  for (const sand_case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << (c.varied ? " varied" : " plain"));
    set_varied(c.varied);
    set_tile(5, 5, 1, c.type);
    EXPECT_EQ(draw().character, c.character);
  }
  // Soil that is not sand keeps the tile type's own character.
  layer_->flags.clear_flag(INORGANIC_SOIL_SAND);
  set_tile(5, 5, 1, 348);
  set_varied(true);
  // The setting still matters for other soil: the same type 348 gives 0x27 when varied and 0x2E
  // when plain.
  EXPECT_EQ(draw().character, 0x27);
  set_varied(false);
  EXPECT_EQ(draw().character, 0x2E);
}

TEST_F(text_map_terrain_test, AStonePillarShowsItsMaterialCharacterInItsBuildColour)
{
  layer_->material.tile = 'X';
  // The build colours get three different values, so a mix-up between foreground, background and
  // brightness would fail the test.
  layer_->material.build_color_f = 5;
  layer_->material.build_color_b = 1;
  layer_->material.build_color_br = 0;
  set_tile(5, 5, 1, TILETYPE_LAYER_ROUGH_WALL);
  const cell c = draw();
  EXPECT_EQ(c.character, 'X');
  EXPECT_EQ(c.fore, 5);
  EXPECT_EQ(c.back, 1);
  EXPECT_EQ(c.bright, 0);
  // A stone wall (not a pillar) keeps its own character.
  set_tile(5, 5, 1, 270);
  EXPECT_EQ(draw().character, get_tiletype_char(270));
}

TEST_F(text_map_terrain_test, AClothWallShowsItsWeaveAndAStoneOneItsOwnCharacter)
{
  set_tile(5, 5, 1, 505);
  auto *record = construction_new();
  record->x = record->y = 5;
  record->z = 1;
  record->item_type = ITEM_TYPE_CLOTH;
  record->mat_type = 0;
  record->mat_index = 0;
  add_construction(world, record);
  EXPECT_EQ(draw().character, 0x2F);
  // The record is changed in place after it was added, and the next draw already sees the new item
  // type.
  record->item_type = ITEM_TYPE_BLOCKS;
  EXPECT_EQ(draw().character, get_tiletype_char(505));
  // The line above compares with the tile type table; this one pins the actual character, so a
  // change in that table is noticed too.
  EXPECT_EQ(draw().character, 0xC9);
}

TEST_F(text_map_terrain_test, AnInverseTrackIsBlackOnItsMaterialColour)
{
  layer_->material.color_f = 4;
  layer_->material.color_br = 1;
  // The fourth entry after the first track is the north-south track, and the same 4 picks its flag
  // in track_tile_invert.
  const uint16_t track_ns = TILETYPE_FIRST_TRACK + 4;
  set_tile(5, 5, 1, track_ns);
  d_init.track_tile_invert[4] = 0;
  cell c = draw();
  EXPECT_EQ(c.fore, 4);
  EXPECT_EQ(c.back, 0);
  d_init.track_tile_invert[4] = 1;
  // The material's 4 moves to the background under a black foreground, and its brightness is
  // dropped.
  c = draw();
  EXPECT_EQ(c.fore, 0);
  EXPECT_EQ(c.back, 4);
  EXPECT_EQ(c.bright, 0);
  // A black material shows black on light grey.
  layer_->material.color_f = 0;
  // The inverse flag is still on. Without this exception a black material would give black on
  // black and the track would vanish.
  c = draw();
  EXPECT_EQ(c.fore, 0);
  EXPECT_EQ(c.back, 7);
}

TEST_F(text_map_terrain_test, OccupancyMarksTakeTheirColourUnlessSuppressed)
{
  // The 2 differs from both mark colours used below, so the foreground tells whether the mark or
  // the material set it.
  layer_->material.color_f = 2;  // the stair is drawn green on black
  set_tile(5, 5, 1, 40);
  // The mark sits in the occupancy from bit 8 up. Its low three bits match the foreground expected
  // here: 0x13 gives 3, and 0x0F further down gives 7.
  block_at(5, 5, 1)->occupancy[5][5] = 0x13u << 8;
  cell c = draw();
  EXPECT_EQ(c.character, 0xF3);
  EXPECT_EQ(c.fore, 3);
  EXPECT_EQ(c.back, 0);
  EXPECT_EQ(c.bright, 0);
  block_at(5, 5, 1)->occupancy[5][5] = 0x0Fu << 8;
  // Suppressing affects the colour alone: the mark's character 0xF2 still shows, in the material's
  // 2.
  c = draw(5, 5, -1, 1);
  EXPECT_EQ(c.character, 0xF2);
  EXPECT_EQ(c.fore, 2);
  c = draw();
  EXPECT_EQ(c.fore, 7);
  EXPECT_EQ(c.bright, 1);
}

TEST_F(text_map_terrain_test, AJunctionLosesItsArmsTowardHiddenTiles)
{
  const uint16_t junction = 273;  // 0xCE
  ASSERT_EQ(get_tiletype_char(junction), 0xCE);
  set_tile(5, 5, 1, junction);
  EXPECT_EQ(draw().character, 0xCE);
  designation(5, 4, 1) = DESIG_HIDDEN;  // north
  designation(4, 5, 1) = DESIG_HIDDEN;  // west
  // With north and west hidden, the cross keeps only its south and east arms, which is the corner
  // 0xC9.
  EXPECT_EQ(draw().character, 0xC9);
  designation(5, 6, 1) = DESIG_HIDDEN;  // south
  EXPECT_EQ(draw().character, 0xCD);
  designation(6, 5, 1) = DESIG_HIDDEN;  // east
  // With all four neighbours hidden no arm would remain, so the junction falls back to its full
  // cross.
  EXPECT_EQ(draw().character, 0xCE);

  // The adventurer knows only the tiles marked known; off the map is unknown.
  gamemode = GAMEMODE_ADVENTURE;
  set_tile(0, 5, 1, junction);
  // Marks north and south as known, and the next two lines add the east neighbour and the junction
  // itself. West of x 0 there is no tile, so that arm alone is lost and 0xCC remains.
  for (int16_t y : {4, 6}) designation(0, y, 1) = 0x18;
  designation(1, 5, 1) = 0x18;
  designation(0, 5, 1) = 0x18;
  EXPECT_EQ(draw(0, 5).character, 0xCC);
}

// The surface test answers from a table spread out of its runs: the edges of
// runs, single-type runs and types past the last run.
TEST(text_surface_tiles, RunEdgesAndTypesBeyondTheTable) {
  // Most values come in pairs on either side of an edge, such as 6 and 7 or 510 and 511. -1 and
  // 30000 lie outside the table on both sides and must answer false.
  const struct {
    int32_t type;
    bool surface;
  } cases[] = {{-1, false}, {0, false},  {3, false},   {4, true},    {6, true},    {7, false},
               {19, true},  {20, false}, {70, true},   {71, false},  {489, true},  {490, false},
               {510, false}, {511, true}, {694, true}, {695, false}, {30000, false}};
  for (const auto &c : cases) EXPECT_EQ(text_is_surface_tile(c.type), c.surface) << "type " << c.type;
}
