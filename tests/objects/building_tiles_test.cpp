// The occupancy kinds buildings write on their tiles.

#include <gtest/gtest.h>

#include <memory>

#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "world/map_block.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Checks the occupancy numbers buildings write on their tiles and which tiles of the larger ones
// are solid. A test lays out a building with cover, calls its occupancy method and reads the
// number back from the world; for gates and bridges the number also depends on their flags.
// Further cases follow the waking of liquids, tile type writes beyond the map edge, and a farm
// plot's footprint and destroy job.
class BuildingTiles : public local_map_test {
protected:
  BuildingTiles() { make_map(2, 2, 2); }

  // Called once the scene is set up, so that a pending flag seen later comes from the step being
  // tested.
  static void clear_liquid_flags()
  {
    for (map_blockst *b : world.map_blocks) b->flags &= ~BLOCK_LIQUID_PENDING;
  }
  static bool liquid_woken(int16_t x, int16_t y, int16_t z)
  {
    return (block_at(x, y, z)->flags & BLOCK_LIQUID_PENDING) != 0;
  }

  // Both corners are inclusive. Nothing reaches the map until an occupancy method is called, and
  // the centre is left unset.
  template <class T>
  static void cover(T &b, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
  {
    b.x1 = x1;
    b.y1 = y1;
    b.x2 = x2;
    b.y2 = y2;
    b.z = 0;
  }
};

TEST_F(BuildingTiles, OccupancyByKindAndState)
{
  struct row {
    int16_t type;
    bool closed;  // gates only
    int32_t kind;
  };
  const row rows[] = {
      {BUILDING_TYPE_DOOR, false, 7},          {BUILDING_TYPE_FLOODGATE, true, 6},
      {BUILDING_TYPE_FLOODGATE, false, 2},     {BUILDING_TYPE_GRATE_WALL, true, 7},
      {BUILDING_TYPE_GRATE_WALL, false, 2},    {BUILDING_TYPE_BED, false, 2},
      {BUILDING_TYPE_TRADEDEPOT, false, 5},    {BUILDING_TYPE_STATUE, false, 3},
      {BUILDING_TYPE_WELL, false, 4},
  };
  for (const row &r : rows) {
    std::unique_ptr<buildingst> b(building_handlerst_create_building(r.type));
    // The unique_ptr deletes this building at the end of the row, so the handler's list must not
    // keep a pointer to it.
    world.building_handler.all.clear();
    cover(*b, 3, 3, 4, 4);
    // For kinds that are no gates the cast gives null and the closed column is ignored.
    if (auto *gate = dynamic_cast<building_gatest *>(b.get())) gate->gate_flags = r.closed ? GATE_FLAG_CLOSED : 0;
    // The rows reuse the same four tiles, so from the second row on each write must also replace
    // the number left by the row before.
    for (int32_t x = 3; x <= 4; ++x)
      for (int32_t y = 3; y <= 4; ++y) b->set_tile_occupancy(x, y);
    for (int16_t x = 3; x <= 4; ++x)
      for (int16_t y = 3; y <= 4; ++y)
        EXPECT_EQ(world.get_building_occupancy(x, y, 0), r.kind) << r.type << " " << x << "," << y;
  }
}

TEST_F(BuildingTiles, KindSixLeavesTheLiquidsAsleep)
{
  building_floodgatest gate;
  cover(gate, 20, 20, 20, 20);
  // A still pond beside the gate.
  set_liquid_at(21, 20, 0, 7, 0);
  // Designations are indexed within the block, x first: 21 & 15 is 5 and 20 & 15 is 4.
  block_at(21, 20, 0)->designation[21 & 15][20 & 15] |= DESIG_LIQUID_FULL;
  clear_liquid_flags();
  gate.set_tile_occupancy(20, 20);
  EXPECT_EQ(world.get_building_occupancy(20, 20, 0), 6);
  EXPECT_FALSE(liquid_woken(20, 20, 0));
  EXPECT_TRUE(block_at(21, 20, 0)->designation[21 & 15][20 & 15] & DESIG_LIQUID_FULL);
  // Opening the gate changes the number from 6 to 2. That write wakes the liquids of the block and
  // also takes the full mark off the neighbouring pond tile.
  gate.gate_flags = 0;
  gate.set_tile_occupancy(20, 20);
  EXPECT_EQ(world.get_building_occupancy(20, 20, 0), 2);
  EXPECT_TRUE(liquid_woken(20, 20, 0));
  EXPECT_FALSE(block_at(21, 20, 0)->designation[21 & 15][20 & 15] & DESIG_LIQUID_FULL);
}

TEST_F(BuildingTiles, SolidTilesOfWheelsAndMills)
{
  building_water_wheelst wheel;
  building_windmillst mill;
  int wheel_solid = 0, mill_solid = 0;
  // The arguments are offsets within the 3 x 3 footprint, not map positions. Each true adds 1, so
  // the sums count solid tiles: five for the wheel, the centre alone for the mill.
  for (int32_t dx = 0; dx < 3; ++dx)
    for (int32_t dy = 0; dy < 3; ++dy) {
      wheel_solid += wheel.is_solid_tile(dx, dy);
      mill_solid += mill.is_solid_tile(dx, dy);
    }
  EXPECT_EQ(wheel_solid, 5);
  EXPECT_EQ(mill_solid, 1);
  EXPECT_TRUE(mill.is_solid_tile(1, 1));
  building_doorst door;
  EXPECT_FALSE(door.is_solid_tile(0, 0));
}

TEST_F(BuildingTiles, TileTypeWritesOffTheMapChangeNothing)
{
  // Two blocks make 32, so the valid columns are 0 to 31, and -1 and 32 are the first ones
  // outside. The edge columns are read back because a write clamped to the map would land there.
  const int16_t width = (int16_t)(world.block_count_x * 16);
  set_tile(0, 0, 0, 1);
  set_tile(width - 1, 0, 0, 1);
  map_set_tiletype(world, -1, 0, 0, 40);
  map_set_tiletype(world, width, 0, 0, 40);
  EXPECT_EQ(world.get_tiletype(0, 0, 0), 1);
  EXPECT_EQ(world.get_tiletype(width - 1, 0, 0), 1);
}

TEST_F(BuildingTiles, BridgesPumpsAndWheelsHaveTheirOwnSolidTiles)
{
  building_bridgest bridge(true);
  cover(bridge, 2, 2, 4, 3);
  // With this flag and direction 1, the column at x2 gets 3 and the tile at (3, 3) gets 2. Once
  // the flag is cleared, the same end tile gets 5.
  bridge.bridge_flags = 1;
  bridge.direction = 1;
  for (int32_t x = 2; x <= 4; ++x)
    for (int32_t y = 2; y <= 3; ++y) bridge.set_occupancy_at(x, y);
  EXPECT_EQ(world.get_building_occupancy(4, 2, 0), 3);
  EXPECT_EQ(world.get_building_occupancy(3, 3, 0), 2);
  bridge.bridge_flags = 0;
  bridge.set_occupancy_at(4, 2);
  EXPECT_EQ(world.get_building_occupancy(4, 2, 0), 5);

  building_water_wheelst wheel(true);
  cover(wheel, 0, 0, 2, 2);
  int solid = 0;
  for (int32_t dx = 0; dx < 3; ++dx)
    for (int32_t dy = 0; dy < 3; ++dy) solid += wheel.is_solid_tile(dx, dy);
  EXPECT_EQ(solid, 5);
  building_windmillst mill(true);
  EXPECT_TRUE(mill.is_solid_tile(1, 1));
  EXPECT_FALSE(mill.is_solid_tile(1, 0));
  building_screw_pumpst pump(true);
  // The solid tile depends on the direction: for 3 it is offset (1, 0), while (0, 0) stays open.
  pump.direction = 3;
  EXPECT_TRUE(pump.is_solid_tile(1, 0));
  EXPECT_FALSE(pump.is_solid_tile(0, 0));
}

TEST_F(BuildingTiles, TheFootprintAndTheDestroyJob)
{
  auto *farm = static_cast<building_farmplotst *>(building_handlerst_create_building(BUILDING_TYPE_FARMPLOT));
  cover(*farm, 6, 6, 7, 6);
  farm->room.x = 6;
  farm->room.y = 6;
  farm->room.width = 2;
  farm->room.height = 1;
  // One byte for each tile of the 2 x 1 room: (6, 6) belongs to the plot and (7, 6) doesn't,
  // although both lie inside the building's corners.
  farm->room.extents = new uint8_t[2]{1, 0};
  farm->apply_footprint_occupancy();  // not built: no tile
  EXPECT_EQ(world.get_building_occupancy(6, 6, 0), 0);
  farm->construction_stage = farm->get_stage_count();
  farm->apply_footprint_occupancy();
  EXPECT_NE(world.get_building_occupancy(6, 6, 0), 0);
  EXPECT_EQ(world.get_building_occupancy(7, 6, 0), 0);

  EXPECT_FALSE(farm->has_mood_job());
  EXPECT_FALSE(farm->is_busy());
  farm->construction_stage = 0;
  EXPECT_TRUE(farm->is_busy()) << "unfinished";
  farm->construction_stage = farm->get_stage_count();
  farm->queue_destruction();
  // The second request must add nothing, so the plot still has a single job.
  farm->queue_destruction();
  ASSERT_EQ(farm->jobs.size(), 1u);
  EXPECT_TRUE(farm->has_destroy_job());
  EXPECT_TRUE(farm->is_busy()) << "to be taken down";
  ASSERT_EQ(farm->jobs[0]->general_refs.size(), 1u);
  EXPECT_EQ(farm->jobs[0]->general_refs[0]->get_id(), farm->id);
  // Clearing the buildings has to take the queued destroy job along, which leaves the world's job
  // list empty.
  world.building_handler.clear();
  EXPECT_EQ(world.job_handler.list.next, nullptr);
}

}  // namespace
