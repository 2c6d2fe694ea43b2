// Pits, pens and ponds taking what workers bring, a well's water, a hive's
// way outside and the trader in a depot.

#include <gtest/gtest.h>

#include "core/random.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/support/area_buildings.h"
#include "units/tile_chooser.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/next_ids.h"
#include "world/support/local_map.h"

namespace {

// Three levels of floor; level 2 holds the zones.
struct ZoneJobsTest : local_map_test {
  // Making buildings advances the global id counter; it is put back so that other tests do not
  // depend on how many were made here.
  int32_t saved_next_id = next_building_global_id;
  ZoneJobsTest() { make_map(2, 2, 3, TILETYPE_LAYER_FLOOR_1); }
  ~ZoneJobsTest() override
  {
    world.building_handler.clear();
    next_building_global_id = saved_next_id;
  }
  static building_civzonest *zone(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
  {
    auto *z = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, x1, y1, x2, y2, 2);
    z->set_zone_type(kind);
    return z;
  }
  // Masks out the depth bits, leaving the liquid's depth from 0 to 7.
  static int32_t depth(int16_t x, int16_t y, int16_t z) { return designation(x, y, z) & DESIG_LIQUID_DEPTH; }
};

TEST_F(ZoneJobsTest, ThingsDropIntoAPitThroughAnOpenTileBesideTheWorker)
{
  building_civzonest *pit = zone(CIVZONE_TYPE_POND, 10, 10, 12, 12);
  auto *rock = new item_barst(false);
  EXPECT_FALSE(pit->drop_item_into_pit(9, 11, 2, *rock));  // no open tile yet
  // Opens the middle of the zone; the tiles around it stay floor for the worker to stand on.
  set_tile(11, 11, 2, TILETYPE_OPEN_SPACE);
  // From (9, 11) the opening at (11, 11) is two tiles away; from (10, 11) it is next to the
  // worker.
  EXPECT_FALSE(pit->drop_item_into_pit(9, 11, 2, *rock));  // not beside the worker
  EXPECT_TRUE(pit->drop_item_into_pit(10, 11, 2, *rock));
  EXPECT_TRUE(rock->flags & ITEM_FLAG_ON_GROUND);
  EXPECT_EQ(rock->pos.x, 11);
  EXPECT_EQ(rock->pos.y, 11);
  // The item ends on the floor one level below the opening, not in the zone's own level.
  EXPECT_EQ(rock->pos.z, 1);

  unitst goat;
  goat.flags1 |= UNIT_FLAGS1_CHAINED;
  // A creature goes through the same opening, and its chained flag is cleared on the way.
  EXPECT_TRUE(pit->drop_unit_into_pit(10, 11, 2, goat));
  EXPECT_EQ(goat.pos.x, 11);
  EXPECT_EQ(goat.pos.z, 1);
  EXPECT_FALSE(goat.flags1 & UNIT_FLAGS1_CHAINED);
}

TEST_F(ZoneJobsTest, APondFullBelowFillsOnItsOwnLevelAndKeepsNoSalt)
{
  building_civzonest *pond = zone(CIVZONE_TYPE_POND, 10, 10, 12, 12);
  set_tile(11, 11, 2, TILETYPE_OPEN_SPACE);
  EXPECT_TRUE(pond->pour_water_into_pond(10, 11, 2, false, true));
  EXPECT_EQ(depth(11, 11, 1), 1);  // below first
  EXPECT_TRUE(designation(11, 11, 1) & 0x80000000u);
  // Depth 7 is full, so the next pour has to stay on the pond's own level.
  set_liquid_at(11, 11, 1, 7, 0);
  EXPECT_TRUE(pond->pour_water_into_pond(10, 11, 2, true, true));
  EXPECT_EQ(depth(11, 11, 2), 1);
  // Both pours pass true as the last argument. The level below took the bit 0x80000000 from it,
  // but the pond's own level does not, while it does take 0x40000000.
  EXPECT_FALSE(designation(11, 11, 2) & 0x80000000u);
  EXPECT_TRUE(designation(11, 11, 2) & 0x40000000u);
  set_liquid_at(11, 11, 2, 7, 0);
  // With both levels at 7 there is no room left, and the pour reports failure.
  EXPECT_FALSE(pond->pour_water_into_pond(10, 11, 2, false, false));
}

TEST_F(ZoneJobsTest, APenLetsACreatureLooseBesideTheWorkerOrWhereItStands)
{
  building_civzonest *pen = zone(CIVZONE_TYPE_PEN, 20, 20, 20, 20);  // one tile
  unitst cow;
  EXPECT_TRUE(pen->release_unit_in_pen(20, 20, 2, cow));  // no free tile beside: where the worker is
  EXPECT_EQ(cow.pos.x, 20);
  EXPECT_EQ(cow.pos.y, 20);
  building_civzonest *field = zone(CIVZONE_TYPE_PEN, 20, 24, 21, 24);
  unitst bull;
  EXPECT_TRUE(field->release_unit_in_pen(20, 24, 2, bull));
  // The field has two tiles and the worker stands on one, so the bull goes to the other.
  EXPECT_EQ(bull.pos.x, 21);
  EXPECT_EQ(bull.pos.y, 24);
}

TEST_F(ZoneJobsTest, AWellNeedsABucketAndWaterDeeperThanTwo)
{
  auto *well = static_cast<building_wellst *>(building_handlerst_create_building(BUILDING_TYPE_WELL));
  well->x1 = well->x2 = well->centerx = 5;
  well->y1 = well->y2 = well->centery = 5;
  well->z = 2;
  well->well_value2 = 2;
  // The status is a code: 84 without a bucket, 86 without enough water, and -1 when the well can
  // be used.
  EXPECT_EQ(well->get_status(), 84);
  well->add_contained_item(new item_bucketst(false));
  // Opens the shaft through levels 2 and 1; level 0 is still floor, so the search for water ends
  // at level 1.
  set_tile(5, 5, 2, TILETYPE_OPEN_SPACE);
  set_tile(5, 5, 1, TILETYPE_OPEN_SPACE);
  set_liquid_at(5, 5, 1, 2, 0);
  EXPECT_EQ(well->get_status(), 86);  // two deep is not enough, and the shaft ends below
  // One step deeper is enough: 3 is the least depth that counts.
  set_liquid_at(5, 5, 1, 3, 0);
  EXPECT_EQ(well->get_status(), -1);
}

TEST_F(ZoneJobsTest, AHiveSeesOutsideAndADepotFindsItsTrader)
{
  auto *hive = static_cast<building_hivest *>(building_handlerst_create_building(BUILDING_TYPE_HIVE));
  hive->centerx = hive->centery = 8;
  hive->z = 2;
  EXPECT_FALSE(hive->has_outdoor_access());
  // One tile diagonally beside the hive's centre is enough, so the check looks at neighbours and
  // not just at the hive's own tile.
  designation(9, 9, 2) |= 0x4000;
  EXPECT_TRUE(hive->has_outdoor_access());

  auto *depot = static_cast<building_tradedepotst *>(building_handlerst_create_building(BUILDING_TYPE_TRADEDEPOT));
  depot->x1 = 14;
  depot->x2 = 18;
  depot->y1 = 14;
  depot->y2 = 18;
  depot->z = 2;
  unitst trader;
  trader.id = 3;
  trader.pos.x = 30;
  trader.pos.y = 16;
  trader.pos.z = 2;
  // The job refers to its worker by id, so the trader must be in the world's list to be found.
  world.units_all = {&trader};
  jobst *trade = new_job();
  trade->job_type = 197;
  trade->add_general_ref(GENERAL_REF_UNIT_WORKER, trader.id);
  depot->add_job(trade, false);
  EXPECT_EQ(depot->find_present_trader(), nullptr);  // still on the way
  // Now inside the depot, which spans 14 to 18 both ways; x = 30 was outside although y and level
  // already fitted.
  trader.pos.x = 16;
  EXPECT_EQ(depot->find_present_trader(), &trader);
  delete_job(trade);
  world.units_all.clear();
}

TEST_F(ZoneJobsTest, DumpTilesBesideAFallPreferred)
{
  // A row of three tiles, (2, 2) to (4, 2), with the worker on the first.
  building_civzonest *dump = zone(CIVZONE_TYPE_POND, 2, 2, 4, 2);
  unitst worker;
  worker.pos.x = 2;
  worker.pos.y = 2;
  worker.pos.z = 2;
  set_tile(5, 3, 2, TILETYPE_OPEN_SPACE);  // beside (4, 2) only
  tile_chooserst chooser;
  chooser.unit = &worker;
  dump->offer_dump_tiles(chooser);
  // The opening at (5, 3) touches (4, 2) diagonally but is two columns from (3, 2). The chooser
  // therefore takes the far end of the row, although the worker already stands on a dump tile.
  EXPECT_EQ(chooser.x, 4);
  EXPECT_EQ(chooser.best_priority, 2);
}

}  // namespace
