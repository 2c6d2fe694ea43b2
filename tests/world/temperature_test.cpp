// The block temperature step: settling toward the ambient temperature,
// boiling, freezing into plain ice or solid ice, melting, and the lost
// sculptures of melting ice.

#include <gtest/gtest.h>

#include "defs/d_init.h"
#include "history/world_history.h"
#include "support/local_map.h"
#include "world/environment.h"
#include "world/map_block.h"

namespace {

// Runs the temperature step on the middle one of three stacked blocks, so that a tile has a level
// below and one above that freezing and melting can look at. set_all gives each tile its own
// ambient temperature, which leaves nothing to settle, and a test then adds water, ice, items or
// plants that react to that temperature. Most tests call update_temperatures on the block
// directly; one goes through run_temperature_step, which also depends on the play setting and the
// pending marks of block and level.
struct temperature_test : local_map_test {
  map_blockst *b;
  temperature_test()
  {
    make_map(1, 1, 3, TILETYPE_LAYER_FLOOR_1);
    b = block_at(0, 0, 1);
  }
  // Keeps every tile of the block at `t` (current and ambient) but one.
  void set_all(uint16_t t)
  {
    // Writes all 256 tiles, so a test that needs one tile to differ must change it after this
    // call.
    for (int x = 0; x < 16; ++x)
      for (int y = 0; y < 16; ++y) b->temperature[x][y] = b->ambient_temperature[x][y] = t;
  }
};

}  // namespace

TEST_F(temperature_test, AHotTileSettlesInExactly84StepsThenTheBlockLeavesTheStep)
{
  set_all(10000);
  b->temperature[3][3] = 12000;
  b->flags |= BLOCK_TEMPERATURES_PENDING;
  int steps = 0;
  // The limit of 1000 ends the loop if the tile never reaches its ambient temperature.
  while (b->temperature[3][3] != 10000 && steps < 1000) {
    b->update_temperatures();
    ++steps;
    // The step that reaches 10000 still changed something, so the block stays pending; only the
    // following step, which changes nothing, clears the mark.
    ASSERT_TRUE(b->flags & BLOCK_TEMPERATURES_PENDING) << "still moving at step " << steps;
  }
  EXPECT_EQ(steps, 84);
  b->update_temperatures();
  EXPECT_FALSE(b->flags & BLOCK_TEMPERATURES_PENDING) << "a step without change ends the block's steps";
}

TEST_F(temperature_test, TheEnvironmentStepRunsOnlyPendingBlocksWhileTemperatureIsOn)
{
  // The map fixture does not put the play flags back, so the test does. The checks in between are
  // EXPECTs, which let it run on to the restoring line; a failed ASSERT would return before it.
  flagarrayst saved = d_init.play_flags;
  set_all(10000);
  b->temperature[0][0] = 10100;
  d_init.play_flags.resize(24);
  run_temperature_step(world);
  EXPECT_EQ(b->temperature[0][0], 10100) << "the setting is off";
  d_init.play_flags.set_flag(D_INIT_PLAY_TEMPERATURE);
  run_temperature_step(world);
  EXPECT_EQ(b->temperature[0][0], 10100) << "the block is not pending";
  b->mark_temperatures_pending();
  run_temperature_step(world);
  // The tile is 100 above its ambient temperature and moves 7 toward it in one step, to 10093.
  EXPECT_EQ(b->temperature[0][0], 10100 - 7);
  // Level 1 is the level of the block under test.
  EXPECT_TRUE(world.level_flags[1] & LEVEL_TEMPERATURE_PENDING);
  // Once the block has settled its level is no longer walked.
  b->temperature[0][0] = 10000;
  run_temperature_step(world);
  EXPECT_FALSE(b->flags & BLOCK_TEMPERATURES_PENDING);
  EXPECT_FALSE(world.level_flags[1] & LEVEL_TEMPERATURE_PENDING);
  d_init.play_flags = saved;
}

TEST_F(temperature_test, WaterBoilsAt10180AndNotBelow)
{
  set_all(10179);
  // The low bits of the designation hold the liquid depth, so 3 means water of depth 3.
  designation(2, 2, 1) = 3;
  b->update_temperatures();
  EXPECT_EQ(map_get_liquid_depth(world, 2, 2, 1), 3);
  EXPECT_EQ(find_flow_at(world, 2, 2, 1, FLOW_STEAM), nullptr);

  // The water left over from the first half is now one degree warmer and turns to steam.
  set_all(10180);
  b->update_temperatures();
  EXPECT_EQ(map_get_liquid_depth(world, 2, 2, 1), 0);
  flowst *steam = find_flow_at(world, 2, 2, 1, FLOW_STEAM);
  ASSERT_NE(steam, nullptr);
  EXPECT_EQ(steam->density, 100);
}

TEST_F(temperature_test, ShallowWaterFreezesToPlainIceDeepWaterToSolidIce)
{
  set_all(10000);
  // Depths 3 and 4 lie on either side of the limit between plain and solid ice.
  designation(2, 2, 1) = 3;
  designation(4, 4, 1) = 4;
  // The map is made of floors, so the tile above has to be opened for the ice to roof it.
  set_tile(4, 4, 2, TILETYPE_OPEN_SPACE);
  auto *item = new itemst_for_test();
  item->pos = {4, 4, 1};
  item->flags = 1;
  item->id = 1;
  world.items.all_items.push_back(item);
  world.items.play_items.push_back(item);
  // The item was put into the lists by hand, so its tile is marked as holding items by hand too.
  b->occupancy[4][4] |= OCC_ITEMS;

  b->update_temperatures();
  EXPECT_EQ(world.get_tiletype(2, 2, 1), TILETYPE_PLAIN_ICE_3);
  EXPECT_EQ(map_get_liquid_depth(world, 2, 2, 1), 0);
  // The block remembers the floor under the ice; melting brings it back.
  EXPECT_EQ(b->find_frozen_liquid()->stored_tiletype[2][2], TILETYPE_LAYER_FLOOR_1);
  EXPECT_EQ(world.get_tiletype(4, 4, 1), TILETYPE_ICE_ROUGH_WALL);
  EXPECT_TRUE(item->flags & ITEM_FLAG_ENCASED) << "what lay there is encased";
  EXPECT_EQ(world.items.encased_items, std::vector<itemst *>{item});
  EXPECT_EQ(world.get_tiletype(4, 4, 2), TILETYPE_ICE_OVER_OPEN) << "solid ice roofs the open tile above";
}

TEST_F(temperature_test, OceanWaterNeverFreezes)
{
  world.world_data = new world_datast();
  world.world_data->allocate(1, 1);
  world.world_data->squares[0][0].values[WORLD_SQUARE_ELEVATION] = 50;
  // Colder than the 10000 at which the water of the test above freezes, so the temperature is not
  // what keeps this water liquid.
  set_all(9000);
  designation(2, 2, 1) = 3;
  b->update_temperatures();
  EXPECT_EQ(map_get_liquid_depth(world, 2, 2, 1), 3);
}

TEST_F(temperature_test, IceMeltsIntoItsWaterUnlessSolidIceLiesBelow)
{
  set_all(10050);
  b->freeze_tile(2, 2, 0, TILETYPE_PLAIN_ICE_3);
  b->freeze_tile(5, 5, 0, TILETYPE_PLAIN_ICE_3);
  // Both tiles carry the same ice at the same temperature; only the solid ice under (5, 5)
  // differs, and it keeps that tile frozen.
  set_tile(5, 5, 0, TILETYPE_ICE_ROUGH_WALL);
  b->update_temperatures();
  EXPECT_EQ(world.get_tiletype(2, 2, 1), TILETYPE_LAYER_FLOOR_1);
  EXPECT_EQ(world.get_water_level(2, 2, 1), 3);
  EXPECT_EQ(world.get_tiletype(5, 5, 1), TILETYPE_PLAIN_ICE_3);
  EXPECT_EQ(map_get_liquid_depth(world, 5, 5, 1), 0);
}

TEST_F(temperature_test, MeltingIceLaysWhatItHeldOnTheGround)
{
  set_all(10050);
  b->freeze_tile(3, 3, 0, TILETYPE_PLAIN_ICE_3);
  auto *item = new itemst_for_test();
  item->pos = {3, 3, 1};
  item->flags = ITEM_FLAG_ENCASED;
  item->id = 5;
  world.items.all_items.push_back(item);
  // An encased item is listed here and not among the play items; melting moves it from one list to
  // the other.
  world.items.encased_items.push_back(item);
  b->update_temperatures();
  EXPECT_TRUE(world.items.encased_items.empty());
  EXPECT_EQ(world.items.play_items, std::vector<itemst *>{item});
  EXPECT_TRUE(item->flags & ITEM_FLAG_ON_GROUND);
  EXPECT_FALSE(item->flags & ITEM_FLAG_ENCASED);
  EXPECT_EQ(b->items, std::vector<int32_t>{5}) << "the block lists it for the temperature step";
  EXPECT_TRUE(b->occupancy[3][3] & OCC_ITEMS);
}

TEST_F(temperature_test, AMeltingMasterworkIsAnnouncedAndRecorded)
{
  history_figurest *artist = add_figure(3, "Kogan");
  set_all(10050);
  // This ice leaves water of depth 2 when it melts, where TILETYPE_PLAIN_ICE_3 leaves 3.
  b->freeze_tile(6, 6, 0, 47);  // an ice floor over rock
  auto *e = new engravingst();
  e->x = 6;
  e->y = 6;
  e->z = 1;
  // Matches the id of the figure added above, whose first name appears in the report.
  e->artist = 3;
  e->quality = 5;
  // This number ends up in the artist's list of lost masterpieces.
  e->masterpiece_event = 77;
  world.engravings.push_back(e);
  b->update_temperatures();
  EXPECT_TRUE(world.engravings.empty());
  EXPECT_EQ(last_report_text(), "A Kogan sculpture has melted!");
  EXPECT_EQ(last_report_type(), 98);
  ASSERT_EQ(world.history.events.size(), 1u);
  EXPECT_EQ(static_cast<history_event_masterpiece_lostst *>(world.history.events[0])->method,
            MASTERPIECE_LOST_BY_MELTING);
  EXPECT_EQ(artist->lost_masterpieces, std::vector<int32_t>{77});
  EXPECT_EQ(world.get_water_level(6, 6, 1), 2);
}

TEST_F(temperature_test, HotVegetationCatchesFireOnce)
{
  // 10600 lies between the two limits, so the grass burns and the cap does not.
  set_all(10600);
  set_tile(1, 1, 1, 344);  // grass: at once above 10507
  set_tile(2, 2, 1, 7);    // a cap: only above 10907
  b->update_temperatures();
  // The grass is still hot enough in the second step, but no second fire may start on it.
  b->update_temperatures();
  ASSERT_EQ(world.fires.size(), 1u);
  EXPECT_EQ(world.fires[0]->x, 1);
  // The fire begins one above the grass's limit of 10507, not at the tile's own 10600.
  EXPECT_EQ(world.fires[0]->temperatures[0], 10508);
}
