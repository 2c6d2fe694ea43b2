// Whether a unit can get to a building's work site: the tile compared with the
// unit's walk group by job and kind.
#include <gtest/gtest.h>

#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/job.h"
#include "objects/support/area_buildings.h"
#include "units/unit.h"
#include "world/support/local_map.h"
#include "world/world.h"

namespace {

// Each test lays out a small floor map, walls off chosen tiles, stands one unit somewhere and asks
// a building whether that unit can reach its work site for a given job type. The fixture's unit
// and job are shared by the helpers: reaches overwrites only the job's type, so a position put
// into the job beforehand still counts. The walk groups must be marked dirty between a tile change
// and the next question, or the answer could rest on the earlier layout.
constexpr uint16_t FLOOR = 43, WALL = 265, UP_STAIR = 4;

struct BuildingReachTest : local_map_test {
  unitst unit;
  jobst job;
  BuildingReachTest()
  {
    make_map(1, 1, 2, FLOOR);
    world.walk_groups_dirty = true;
  }
  ~BuildingReachTest() override { world.building_handler.clear(); }

  void stand(int16_t x, int16_t y, int16_t z = 0)
  {
    unit.pos.x = x;
    unit.pos.y = y;
    unit.pos.z = z;
  }
  static void wall(int16_t x, int16_t y, int16_t z = 0)
  {
    set_tile(x, y, z, WALL);
    world.walk_groups_dirty = true;
  }
  static buildingst *place(int16_t type, int32_t x, int32_t y, int32_t z = 0, int16_t subtype = -1)
  {
    buildingst *b = building_handlerst_create_building(type);
    b->x1 = b->x2 = b->centerx = x;
    b->y1 = b->y2 = b->centery = y;
    b->z = z;
    if (subtype >= 0) b->set_subtype(subtype);
    return b;
  }
  bool reaches(const buildingst &b, int16_t job_type)
  {
    job.job_type = job_type;
    return b.unit_can_reach_work_site(unit, job);
  }
};

TEST_F(BuildingReachTest, AWallIsBuiltFromASideTileNeverADiagonalOne)
{
  buildingst *wall_site = place(BUILDING_TYPE_CONSTRUCTION, 5, 5, 0, 1);
  for (auto [x, y] : {std::pair{4, 5}, {6, 5}, {5, 4}, {5, 6}}) wall(int16_t(x), int16_t(y));
  stand(4, 4);
  EXPECT_FALSE(reaches(*wall_site, 66)) << "only the diagonal corner is open";
  set_tile(4, 5, 0, FLOOR);
  // The wall helper raises this mark itself; a tile set directly needs it raised by hand.
  world.walk_groups_dirty = true;
  EXPECT_TRUE(reaches(*wall_site, 66));
}

TEST_F(BuildingReachTest, DestroyingAStatueUsesTheRingAndABedTheBoxWithItsOwnTile)
{
  buildingst *statue = place(BUILDING_TYPE_STATUE, 5, 5);
  buildingst *bed = place(BUILDING_TYPE_BED, 10, 10);
  // The eight tiles around each centre become walls while (5, 5) and (10, 10) stay floor, so the
  // two answers can differ only over the building's own tile.
  for (int16_t dx = -1; dx <= 1; ++dx)
    for (int16_t dy = -1; dy <= 1; ++dy)
      if (dx != 0 || dy != 0) {
        wall(int16_t(5 + dx), int16_t(5 + dy));
        wall(int16_t(10 + dx), int16_t(10 + dy));
      }
  stand(5, 5);
  EXPECT_FALSE(reaches(*statue, 88)) << "walled in, the statue's own tile does not count";
  stand(10, 10);
  EXPECT_TRUE(reaches(*bed, 88));
  EXPECT_TRUE(statue->is_worked_from_outside());
  EXPECT_FALSE(bed->is_worked_from_outside());
}

TEST_F(BuildingReachTest, ADownStairIsBuiltFromTheUpStairBelowAcrossWalkGroups)
{
  buildingst *stair = place(BUILDING_TYPE_CONSTRUCTION, 6, 6, 1, 4);
  wall(6, 6, 1);  // the site itself cannot be stood on yet
  // No new dirty mark is needed here: the wall call just above raised it and nothing has asked
  // about the groups since.
  set_tile(6, 6, 0, UP_STAIR);
  stand(7, 6, 0);
  EXPECT_TRUE(reaches(*stair, 66));
  buildingst *up_stair = place(BUILDING_TYPE_CONSTRUCTION, 6, 6, 1, 3);
  EXPECT_FALSE(reaches(*up_stair, 66)) << "an up stair is not built from below";
}

TEST_F(BuildingReachTest, APondIsReachedFromAroundItsAreaButNeverFromGroupZero)
{
  auto *pond = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 8, 8, 9, 9);
  stand(7, 7);
  EXPECT_TRUE(reaches(*pond, 175));
  wall(3, 3);
  stand(3, 3);
  EXPECT_FALSE(reaches(*pond, 175)) << "a unit inside a wall has walk group 0";
}

TEST_F(BuildingReachTest, AFarmPlotIsBuiltFromItsAreaAndWorkedAtTheJobTile)
{
  auto *farm = make_area_building<building_farmplotst>(BUILDING_TYPE_FARMPLOT, 2, 2, 3, 3);
  // Row 12 is closed over all 16 tiles of the one-block map, which cuts (2, 14) off from the farm
  // at (2, 2) to (3, 3).
  for (int16_t x = 0; x < 16; ++x) wall(x, 12);  // a wall across the map
  stand(2, 14);
  EXPECT_FALSE(reaches(*farm, 66));
  job.pos.x = 2;
  job.pos.y = 14;
  job.pos.z = 0;
  EXPECT_TRUE(reaches(*farm, 67)) << "any other job: the walk group of the job's tile";
  stand(2, 2);
  EXPECT_TRUE(reaches(*farm, 66));
}

}  // namespace
