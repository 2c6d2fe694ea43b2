// Setting liquids and what follows: the deep-liquid bit, waking a full body,
// quenching, cooling where magma left; water and magma reaching a tile; the
// pressure pushes with their full mark and drains; the shared flood queue.

#include <gtest/gtest.h>

#include <fstream>

#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "history/world_history.h"
#include "keepstead/report.h"
#include "support/local_map.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "worldgen/world_geography.h"

namespace {

// Checks what setting or pushing a liquid does to a tile and its surroundings, and how the flood
// queue and flood generations keep count. Most tests work on level 1 of a map made with three
// levels, so that there is a tile below and one above to look at. A liquid is placed through
// set_liquid_at, push_water or push_magma, and the test then reads designation bits, tile types,
// temperatures or world lists. Where a test needs a finished body of liquid to start from, it
// writes the designation directly, which skips the side effects of set_liquid_at.
struct liquids_test : local_map_test {
  liquids_test() { make_map(2, 2, 3, TILETYPE_LAYER_FLOOR_1); }

  // The path is relative to the working directory. A file that cannot be opened gives an empty
  // string, the same as an empty log.
  static std::string error_log()
  {
    std::ifstream in("errorlog.txt");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
};

}  // namespace

TEST_F(liquids_test, WaterBlocksWalkersFromDepthFourAndStopsAtTwo)
{
  // The depths run 4, 3, 2, 3 because the bit depends on where the water came from: 4 sets it, 2
  // clears it, and 3 keeps whatever was there. The same depth 3 is therefore expected to be
  // blocked the first time and open the second.
  set_liquid_at(4, 4, 1, 4, LIQUID_WATER);
  EXPECT_TRUE(designation(4, 4, 1) & DESIG_DEEP_LIQUID);
  set_liquid_at(4, 4, 1, 3, LIQUID_WATER);
  EXPECT_TRUE(designation(4, 4, 1) & DESIG_DEEP_LIQUID) << "depth 3 leaves the bit as it was";
  set_liquid_at(4, 4, 1, 2, LIQUID_WATER);
  EXPECT_FALSE(designation(4, 4, 1) & DESIG_DEEP_LIQUID);
  set_liquid_at(4, 4, 1, 3, LIQUID_WATER);
  EXPECT_FALSE(designation(4, 4, 1) & DESIG_DEEP_LIQUID);
  set_liquid_at(5, 5, 1, 1, LIQUID_MAGMA);
  EXPECT_TRUE(designation(5, 5, 1) & DESIG_DEEP_LIQUID) << "magma blocks at any depth";
  EXPECT_TRUE(world.walk_groups_dirty);
  // Magma is removed by setting depth 0 of magma. That clears the bit and still leaves the block
  // marked as having liquid work pending.
  set_liquid_at(5, 5, 1, 0, LIQUID_MAGMA);
  EXPECT_FALSE(designation(5, 5, 1) & DESIG_DEEP_LIQUID);
  EXPECT_TRUE(block_at(5, 5, 1)->flags & BLOCK_LIQUID_PENDING);
}

TEST_F(liquids_test, AFullBodyWakesOnlyWhenItsLiquidChanges)
{
  // Depth sits in the low bits, so this writes magma of depth 7 already marked full. Three tiles
  // in a row are needed to show that waking spreads: (4, 2) does not touch (2, 2), where the
  // change is made.
  for (int16_t x = 2; x <= 4; ++x) designation(x, 2, 1) = DESIG_MAGMA | 7 | DESIG_LIQUID_FULL;
  set_liquid_at(2, 2, 1, 7, LIQUID_MAGMA);
  EXPECT_TRUE(designation(3, 2, 1) & DESIG_LIQUID_FULL) << "a full tile of the same liquid stays marked";
  set_liquid_at(2, 2, 1, 7, LIQUID_WATER);
  for (int16_t x = 2; x <= 4; ++x) EXPECT_FALSE(designation(x, 2, 1) & DESIG_LIQUID_FULL) << x;
}

TEST_F(liquids_test, MagmaIntoWaterQuenchesToRockWithSteam)
{
  set_tile(6, 6, 2, TILETYPE_OPEN_SPACE);
  // Depth 2 is enough to quench, while the depth 1 case further down is not.
  set_liquid_at(6, 6, 1, 2, LIQUID_WATER);
  set_liquid_at(6, 6, 1, 1, LIQUID_MAGMA);
  EXPECT_EQ(world.get_tiletype(6, 6, 1), TILETYPE_MAGMA_ROUGH_WALL);
  EXPECT_EQ(map_get_liquid_depth(world, 6, 6, 1), 0);
  flowst *steam = find_flow_at(world, 6, 6, 1, FLOW_STEAM);
  ASSERT_NE(steam, nullptr);
  EXPECT_EQ(steam->density, 100);
  // The open tile above gets a floor of cooled magma stone, with steam.
  uint16_t above = world.get_tiletype(6, 6, 2);
  // Four floor variants are accepted, from the base type to base + 3, so the test does not depend
  // on which one is picked.
  EXPECT_GE(above, TILETYPE_MAGMA_FLOOR_1);
  EXPECT_LE(above, TILETYPE_MAGMA_FLOOR_1 + 3);
  EXPECT_NE(find_flow_at(world, 6, 6, 2, FLOW_STEAM), nullptr);

  // Depth 1 of water does not quench.
  set_liquid_at(8, 8, 1, 1, LIQUID_WATER);
  set_liquid_at(8, 8, 1, 1, LIQUID_MAGMA);
  EXPECT_EQ(world.get_tiletype(8, 8, 1), TILETYPE_LAYER_FLOOR_1);
  EXPECT_EQ(world.get_magma_level(8, 8, 1), 1);

  // A lava flow only loses its water.
  set_tile(10, 10, 1, TILETYPE_LAVA_FLOW);
  // Depth 3 would be enough to quench on an ordinary floor, so it is the tile type alone that
  // keeps this from turning to rock.
  set_liquid_at(10, 10, 1, 3, LIQUID_WATER);
  set_liquid_at(10, 10, 1, 1, LIQUID_MAGMA);
  EXPECT_EQ(world.get_tiletype(10, 10, 1), TILETYPE_LAVA_FLOW);
  EXPECT_EQ(map_get_liquid_depth(world, 10, 10, 1), 0);
}

TEST_F(liquids_test, MagmaHeatsItsNeighboursAndLeavingMagmaCools)
{
  set_liquid_at(16, 16, 1, 7, LIQUID_MAGMA);  // a block corner: neighbours in four blocks
  EXPECT_EQ(block_at(16, 16, 1)->temperature[0][0], 12000);
  // Block arrays are indexed by the coordinate within the block, so (15, 15) is the last tile of
  // one block and (16, 16) is [0][0] of the next. The heat has to cross that border diagonally,
  // and also reach the levels below and above.
  EXPECT_EQ(block_at(15, 15, 1)->ambient_temperature[15][15], 10075);
  EXPECT_EQ(block_at(16, 16, 0)->ambient_temperature[0][0], 10075);
  EXPECT_EQ(block_at(16, 16, 2)->ambient_temperature[0][0], 10075);
  EXPECT_TRUE(block_at(15, 15, 1)->flags & BLOCK_TEMPERATURES_PENDING);
  EXPECT_EQ(world.level_flags[1] & LEVEL_TEMPERATURE_UPDATE, LEVEL_TEMPERATURE_UPDATE);

  // Removing magma underground: 10015, or 9990 in soil under a glacier.
  world.world_data = new world_datast();
  world.world_data->allocate(1, 1);
  world_squarest &sq = world.world_data->squares[0][0];
  sq.values[WORLD_SQUARE_ELEVATION] = 120;
  sq.values[WORLD_SQUARE_TEMPERATURE] = -20;
  sq.values[WORLD_SQUARE_DRAINAGE] = 80;
  // The position in the raws list is the material number used by the layers below. The soil must
  // be pushed first so that layer 0 is soil and layer 1 is not.
  auto *soil = new inorganic_rawst();
  soil->flags.set_flag(INORGANIC_SOIL);
  world.raws.inorganics.inorganics.push_back(soil);
  world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
  auto *geo = new world_geo_biomest();
  for (int32_t material : {0, 1}) {
    auto *layer = new world_geo_layerst();
    layer->material = material;
    geo->layers.push_back(layer);
  }
  world.world_data->geo_biomes.push_back(geo);

  designation(20, 20, 1) = DESIG_SUBTERRANEAN;  // soil layer 0
  // The layer number is stored in the designation from DESIG_LAYER_SHIFT up. The tile at x = 20
  // leaves it at 0 and so lies in the soil layer.
  designation(22, 20, 1) = DESIG_SUBTERRANEAN | (1 << DESIG_LAYER_SHIFT);
  for (int16_t x : {20, 22}) {
    // Magma has to be there first, since it is its removal that sets the ambient temperature
    // checked below.
    set_liquid_at(x, 20, 1, 4, LIQUID_MAGMA);
    set_liquid_at(x, 20, 1, 0, LIQUID_MAGMA);
  }
  EXPECT_EQ(block_at(20, 20, 1)->ambient_temperature[4][4], 9990);
  EXPECT_EQ(block_at(22, 20, 1)->ambient_temperature[6][4], 10015);
}

TEST_F(liquids_test, WaterPutsOutCampfiresAndLeavesMud)
{
  set_tile(3, 3, 1, TILETYPE_CAMPFIRE_ASHES);
  auto *campfire = new campfirest();
  campfire->x = 3;
  campfire->y = 3;
  campfire->z = 1;
  world.campfires.push_back(campfire);
  auto *fire = new firest();
  fire->x = 3;
  fire->y = 3;
  fire->z = 1;
  world.fires.push_back(fire);
  // One unit of water must clear three separate things at this position: the tile type, the
  // campfire record and the fire record.
  set_liquid_at(3, 3, 1, 1, LIQUID_WATER);
  uint16_t t = world.get_tiletype(3, 3, 1);
  EXPECT_GE(t, TILETYPE_ASHES_1);
  EXPECT_LE(t, TILETYPE_ASHES_1 + 2);
  EXPECT_TRUE(world.campfires.empty());
  EXPECT_TRUE(world.fires.empty());
  EXPECT_EQ(block_at(3, 3, 1)->get_material_spatter_amount(3, 3, MATERIAL_TYPE_MUD, -1, 0), 25);

  // Burnt-out tiles: ash over rock, open space over open space.
  set_tile(5, 5, 0, 215);
  // Both tiles get the same type here. Only the level below differs, and that decides between ash
  // and open space.
  set_tile(5, 5, 1, 71);
  set_liquid_at(5, 5, 1, 1, LIQUID_WATER);
  t = world.get_tiletype(5, 5, 1);
  EXPECT_TRUE(t >= TILETYPE_ASHES_1 && t <= TILETYPE_ASHES_1 + 2) << t;
  set_tile(7, 7, 0, TILETYPE_OPEN_SPACE);
  set_tile(7, 7, 1, 71);
  set_liquid_at(7, 7, 1, 1, LIQUID_WATER);
  EXPECT_EQ(world.get_tiletype(7, 7, 1), TILETYPE_OPEN_SPACE);
}

TEST_F(liquids_test, MagmaDefacesMasterworkEngravings)
{
  history_figurest *artist = add_figure(12, "Urist");
  auto engrave = [&](int16_t x, int16_t quality, int32_t event) {
    auto *e = new engravingst();
    e->x = x;
    e->y = 1;
    e->z = 1;
    e->artist = 12;
    e->quality = quality;
    e->masterpiece_event = event;
    world.engravings.push_back(e);
  };
  // Three cases: top quality with an event, top quality without one (-1), and lower quality with
  // one. All three engravings go, the first two are reported, and only the first adds a lost
  // masterpiece to history, with event 40.
  engrave(1, 5, 40);
  engrave(2, 5, -1);
  engrave(3, 3, 41);
  // Being subterranean changes the wording: the report for this tile says magma, the one for the
  // open tile says lava.
  designation(2, 1, 1) |= DESIG_SUBTERRANEAN;
  for (int16_t x = 1; x <= 3; ++x) set_liquid_at(x, 1, 1, 7, LIQUID_MAGMA);

  EXPECT_TRUE(world.engravings.empty());
  ASSERT_EQ(world.reports.reports.size(), 2u);
  EXPECT_EQ(world.reports.reports[0]->text, "The impertinent lava has defaced a Urist!");
  EXPECT_EQ(world.reports.reports[0]->type, 97);
  EXPECT_EQ(world.reports.reports[0]->pos.x, 1);
  EXPECT_EQ(world.reports.reports[1]->text, "The impertinent magma has defaced a Urist!");
  ASSERT_EQ(world.history.events.size(), 1u);
  auto *lost = static_cast<history_event_masterpiece_lostst *>(world.history.events[0]);
  EXPECT_EQ(lost->creation_event, 40);
  EXPECT_EQ(lost->method, MASTERPIECE_LOST_BY_MAGMA);
  EXPECT_EQ(artist->lost_masterpieces, std::vector<int32_t>{40});
}

TEST_F(liquids_test, MagmaCancelsWorkOnlyInKeepsteadMode)
{
  designation(4, 9, 1) |= 1 << DESIG_DIG_SHIFT;
  gamemode = GAMEMODE_ADVENTURE;
  set_liquid_at(4, 9, 1, 2, LIQUID_MAGMA);
  EXPECT_EQ(designation(4, 9, 1) & DESIG_DIG, 1u << DESIG_DIG_SHIFT);
  gamemode = GAMEMODE_KEEPSTEAD;
  // A second tile gets the same dig order, so the two results differ by the game mode set just
  // before each placement.
  designation(5, 9, 1) |= 1 << DESIG_DIG_SHIFT;
  set_tile(5, 9, 1, 344);
  set_liquid_at(5, 9, 1, 2, LIQUID_MAGMA);
  EXPECT_EQ(designation(5, 9, 1) & DESIG_DIG, 0u);
  uint16_t t = world.get_tiletype(5, 9, 1);
  EXPECT_TRUE(t >= TILETYPE_ASHES_1 && t <= TILETYPE_ASHES_1 + 2) << "grass burns to ash";
}

namespace {

// A 3 x 3 basin of floor at level 1 walled in on every side, full to depth 7.
void make_closed_basin(int16_t x0, int16_t y0)
{
  // A 5 x 5 block of type 303 is laid on levels 0 to 2 first, and the 3 x 3 inside is then opened
  // on level 1. For (5, 5) the shell covers 4 to 8 and the basin 5 to 7. The other order would
  // fill the basin in again.
  for (int16_t x = x0 - 1; x <= x0 + 3; ++x)
    for (int16_t y = y0 - 1; y <= y0 + 3; ++y) {
      map_set_tiletype(world, x, y, 1, 303);
      map_set_tiletype(world, x, y, 2, 303);
      map_set_tiletype(world, x, y, 0, 303);
    }
  for (int16_t x = x0; x <= x0 + 2; ++x)
    for (int16_t y = y0; y <= y0 + 2; ++y) {
      map_set_tiletype(world, x, y, 1, TILETYPE_LAYER_FLOOR_1);
      // The assignment replaces the whole designation: depth 7 with no other bit, so neither magma
      // nor the full mark survives from before.
      world.get_map_block(x, y, 1)->designation[x & 15][y & 15] = 7;
    }
}

}  // namespace

TEST_F(liquids_test, PushingIntoAClosedFullBasinMarksItFull)
{
  make_closed_basin(5, 5);
  // The result is the amount that found no place. With each tile at 7, the single unit comes back.
  EXPECT_EQ(block_at(6, 6, 1)->push_water(6 & 15, 6 & 15, 1, false), 1);
  for (int16_t x = 5; x <= 7; ++x)
    for (int16_t y = 5; y <= 7; ++y) EXPECT_TRUE(designation(x, y, 1) & DESIG_LIQUID_FULL) << x << "," << y;
  EXPECT_FALSE(designation(4, 5, 1) & DESIG_LIQUID_FULL);

  // Room in the basin: the water goes to the first tile with room.
  designation(7, 7, 1) = 5;
  // Of the 3 units pushed, 2 raise (7, 7) from 5 to 7 and 1 is returned. The start tile is already
  // marked full, which does not stop the push.
  EXPECT_EQ(block_at(5, 5, 1)->push_water(5, 5, 3, false), 1);
  EXPECT_EQ(map_get_liquid_depth(world, 7, 7, 1), 7);
}

TEST_F(liquids_test, PushingIntoABasinOnTheMapEdgeDrainsAway)
{
  make_closed_basin(0, 10);  // its west side lies on the map's edge
  for (int16_t y = 10; y <= 12; ++y) map_set_tiletype(world, -1, y, 1, 303);  // outside: no effect
  // The basin is just as full as the closed one, yet nothing comes back, because the unit leaves
  // over the open west side. For the same reason the tiles must not be marked full.
  EXPECT_EQ(block_at(2, 11, 1)->push_water(2, 11, 1, false), 0);
  EXPECT_FALSE(designation(1, 11, 1) & DESIG_LIQUID_FULL);
  EXPECT_EQ(world.short_path_origin_x.size(), 1u);
}

TEST_F(liquids_test, WaterNeverEntersMagmaButMagmaQuenchesWater)
{
  make_closed_basin(20, 20);
  designation(21, 21, 1) = DESIG_MAGMA | 3;
  designation(22, 22, 1) = 0;  // room for water beyond the magma
  designation(20, 22, 1) = 2;
  // Both units find a place, as (20, 22) has room for 5 and (22, 22) for 7. The magma tile has
  // room for 4 and must still be passed over.
  EXPECT_EQ(block_at(20, 20, 1)->push_water(4, 4, 2, false), 0);
  EXPECT_EQ(world.get_magma_level(21, 21, 1), 3);

  // The tile rises from 3 to 7 and takes 4 of the 7 units. The other 3 must go into the water
  // around it, and any one of the four side neighbours may be the one that turns to rock.
  EXPECT_EQ(block_at(21, 21, 1)->push_magma(5, 5, 7, false), 0);
  EXPECT_EQ(world.get_magma_level(21, 21, 1), 7);
  EXPECT_EQ(world.get_tiletype(20, 22, 1) == TILETYPE_MAGMA_ROUGH_WALL ||
                world.get_tiletype(21, 20, 1) == TILETYPE_MAGMA_ROUGH_WALL ||
                world.get_tiletype(20, 21, 1) == TILETYPE_MAGMA_ROUGH_WALL ||
                world.get_tiletype(21, 22, 1) == TILETYPE_MAGMA_ROUGH_WALL,
            true)
      << "magma pushed into the water quenched a tile";
}

TEST_F(liquids_test, TheFloodQueueIsBoundedAndLogsItsOverflowOnce)
{
  flood_queue.reset("Liquid Flood Overflow");
  // The same position is pushed each time, so the queue does not weed out duplicates; the caller
  // has to.
  for (int32_t i = 0; i < FLOOD_QUEUE_SIZE; ++i) ASSERT_TRUE(flood_queue.push_next(1, 2, 3));
  EXPECT_FALSE(flood_queue.push_next(4, 5, 6));
  EXPECT_FALSE(flood_queue.push_next(4, 5, 6));
  // Pushes go to the half that is not current, hence the ^ 1. Refused pushes must not raise its
  // count.
  EXPECT_EQ(flood_queue.count[flood_queue.current ^ 1], FLOOD_QUEUE_SIZE);
  EXPECT_EQ(error_log(), "Liquid Flood Overflow\n");
  flood_queue.reset("");
}

TEST_F(liquids_test, FloodGenerationsAndTheirReset)
{
  start_flood(world, FLOOD_STEP);  // the first flood after start-up clears and starts at 1
  EXPECT_EQ(world.tile_stamp_generation, 1);
  block_at(0, 0, 0)->flood_stamp[1][1] = 77;
  // 1999999999 still takes a normal step to 2001249999, which fits in 32 bits, and the stamps
  // stay. The call after that starts again at 1 and wipes them, since old stamps could otherwise
  // match a reused generation. The 77 shows which of the two happened.
  world.tile_stamp_generation = 1999999999;
  EXPECT_EQ(start_flood(world, FLOOD_STEP), 1999999999 + 1250000);
  EXPECT_EQ(block_at(0, 0, 0)->flood_stamp[1][1], 77u);
  EXPECT_EQ(start_flood(world, FLOOD_STEP), 1);
  EXPECT_EQ(block_at(0, 0, 0)->flood_stamp[1][1], 0u);
  EXPECT_EQ(start_flood(world, FLOOD_STEP_WAGON), 1 + 125000);
}
