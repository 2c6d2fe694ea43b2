// The tiles zones offer to workers, flooded sites and farm plot fertilizing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"

#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_helpers.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/tile_chooser.h"
#include "units/unit.h"
#include "world/standing.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_geography.h"
#include "objects/support/area_buildings.h"
#include "world/support/local_map.h"

namespace {

// Checks which tile a zone finds for a worker, and how buildings deal with liquid on their site
// and with fertilizing. The worker stands at 0, 0, 0; a test points a tile_chooserst at it and
// hands that to a zone, which offers its tiles, and the chooser keeps the best one. Its x stays at
// -30000 as long as nothing has been accepted. A chooser remembers its best tile between calls, so
// a new one is needed once an earlier result could stand in the way. The map starts as bare stone,
// and each test adds the sand, water or chain it needs.
struct JobHelperTest : local_map_test {
  unitst worker;
  JobHelperTest()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    worker.pos.x = 0;
    worker.pos.y = 0;
    worker.pos.z = 0;
  }
  ~JobHelperTest() override { world.building_handler.clear(); }

  static building_civzonest *zone(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
  {
    auto *z = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, x1, y1, x2, y2);
    z->set_zone_type(84);  // sand collection
    return z;
  }
};

TEST_F(JobHelperTest, TheChooserKeepsTheFirstOfEqualTiles)
{
  tile_chooserst chooser;
  chooser.unit = &worker;
  // The last argument is the priority, which is weighed before distance: 9, 9 with priority 1
  // later beats the much nearer 1, 1 with priority 0.
  EXPECT_TRUE(chooser.offer(3, 0, 0, 0));
  EXPECT_FALSE(chooser.offer(0, 3, 0, 0));  // as far: the first stays
  EXPECT_EQ(chooser.y, 0);
  EXPECT_TRUE(chooser.offer(1, 1, 0, 0));  // nearer
  EXPECT_TRUE(chooser.offer(9, 9, 0, 1));  // higher priority, farther
  EXPECT_EQ(chooser.x, 9);
}

TEST_F(JobHelperTest, ZonesOfferStandableTilesAndSandOnlyNearSand)
{
  building_civzonest *area = zone(5, 5, 6, 5);
  tile_chooserst chooser;
  chooser.unit = &worker;
  area->offer_area_tiles(chooser);
  EXPECT_EQ(chooser.x, 5);

  // The first chooser already holds 5, 5, which would hide that the sand offer finds nothing.
  tile_chooserst sand;
  sand.unit = &worker;
  area->offer_sand_tiles(sand);  // bare stone floor everywhere
  EXPECT_EQ(sand.x, -30000);
  EXPECT_TRUE(area->has_reachable_area_tile(worker));
  EXPECT_TRUE(area->is_standable_inside(6, 5, 0));
  // The floor at 7, 5 is the same, but the zone ends at x 6.
  EXPECT_FALSE(area->is_standable_inside(7, 5, 0));
}

TEST_F(JobHelperTest, ASandZoneOffersTheTileBesideSandAndAFishingZoneTheTileBesideWater)
{
  auto *sand = new inorganic_rawst();
  sand->flags.set_flag(INORGANIC_SOIL);
  sand->flags.set_flag(INORGANIC_SOIL_SAND);
  world.raws.inorganics.inorganics.push_back(sand);
  world.world_data = new world_datast();
  world.world_data->allocate(1, 1);
  auto *geo = new world_geo_biomest();
  geo->layers.push_back(new world_geo_layerst());
  // The material is an index into the inorganics, so 0 means the sand only if that list was empty
  // before the sand was added.
  geo->layers.back()->material = 0;
  world.world_data->geo_biomes.push_back(geo);
  auto *details = new region_detailsst();
  details->pos_x = details->pos_y = 0;
  world.world_data->region_details.push_back(details);
  set_tile(8, 5, 0, 257);  // a sand floor east of the zone's second tile

  // The zone ends at x 7 and the sand at 8, 5 lies outside it, so 7, 5 is the only zone tile that
  // touches sand.
  building_civzonest *area = zone(5, 5, 7, 5);
  tile_chooserst chooser;
  chooser.unit = &worker;
  area->offer_sand_tiles(chooser);
  EXPECT_EQ(chooser.x, 7);  // the nearer tiles are stone with stone around

  // Water 2 deep beside a tile makes it a fishing spot; 1 deep does not.
  tile_chooserst fishing;
  fishing.unit = &worker;
  designation(6, 6, 0) |= 1;
  area->offer_fishing_tiles(fishing);
  EXPECT_EQ(fishing.x, -30000);
  // The old depth is masked out first: setting 2 on top of the 1 already there would give 3.
  designation(6, 6, 0) = (designation(6, 6, 0) & ~DESIG_LIQUID_DEPTH) | 2;
  area->offer_fishing_tiles(fishing);
  // The water at 6, 6 touches all three zone tiles, 5, 5 and 7, 5 at a corner, and the one nearest
  // the worker wins. The chooser could be used again because the first call left it empty.
  EXPECT_EQ(fishing.x, 5);
  int16_t x, y, z;
  // From 7, 5 the search returns the water tile at 6, 6, one diagonal step away. Once the same
  // liquid is magma nothing is found, and x becomes -30000.
  find_open_tile_near(world, x, y, z, 7, 5, 0);
  EXPECT_EQ(x, 6);
  EXPECT_EQ(y, 6);
  designation(6, 6, 0) |= DESIG_MAGMA;
  find_open_tile_near(world, x, y, z, 7, 5, 0);
  EXPECT_EQ(x, -30000);
}

TEST_F(JobHelperTest, AChainedWorkerIsOfferedOnlyTilesWithinItsChain)
{
  building_civzonest *area = zone(5, 5, 6, 5);
  buildingst *chain = building_handlerst_create_building(BUILDING_TYPE_CHAIN);
  // With the chain at x 9 the zone's tiles are 3 and 4 away, and both are out of reach.
  chain->x1 = chain->x2 = chain->centerx = 9;
  chain->y1 = chain->y2 = chain->centery = 5;
  chain->z = 0;
  worker.flags1 |= UNIT_FLAGS1_CHAINED;
  worker.general_refs.push_back(make_general_ref(GENERAL_REF_BUILDING_CHAIN));
  // The reference leads to the chain by its id, so moving the chain later needs no change to the
  // worker.
  worker.general_refs.back()->set_id(chain->id);
  tile_chooserst far;
  far.unit = &worker;
  area->offer_area_tiles(far);
  EXPECT_EQ(far.x, -30000);
  EXPECT_FALSE(area->has_reachable_area_tile(worker));
  chain->x1 = chain->x2 = chain->centerx = 7;
  tile_chooserst near;
  near.unit = &worker;
  area->offer_area_tiles(near);
  // With the chain at x 7, 6, 5 is one tile from it and 5, 5 is two. The worker is nearer to 5, 5,
  // so the answer 6 shows that the chain's reach is tested before distance.
  EXPECT_EQ(near.x, 6);
  // The worker's list holds plain pointers, so the test deletes the references itself and empties
  // the list before the worker goes.
  for (general_refst *ref : worker.general_refs) delete ref;
  worker.general_refs.clear();
}

TEST_F(JobHelperTest, FloodedSitesAndFertilizedPlots)
{
  buildingst *gate = building_handlerst_create_building(BUILDING_TYPE_FLOODGATE);
  gate->x1 = gate->x2 = 8;
  gate->y1 = gate->y2 = 8;
  gate->z = 0;
  set_liquid_at(8, 8, 0, 3, LIQUID_WATER);
  EXPECT_EQ(gate->check_site_submerged(), -1);
  buildingst *bed = building_handlerst_create_building(BUILDING_TYPE_BED);
  bed->x1 = bed->x2 = 8;
  bed->y1 = bed->y2 = 8;
  bed->z = 0;
  // The same water, 3 deep, that a floodgate accepts with -1 makes the bed return 87.
  EXPECT_EQ(bed->check_site_submerged(), 87);

  // A 7 x 7 plot of tiles open to the sky wants 13 fertilizations.
  auto *plot = static_cast<building_farmplotst *>(building_handlerst_create_building(BUILDING_TYPE_FARMPLOT));
  // Both corners belong to the plot, so 0 to 6 is 7 tiles each way, 49 in all; a quarter of that
  // is 12.25, and the target comes out as 13.
  plot->x1 = 0, plot->y1 = 0, plot->x2 = 6, plot->y2 = 6, plot->z = 0;
  plot->update_fertilize_target();
  EXPECT_EQ(plot->farm_value3, 13);
  EXPECT_EQ(plot->farm_value2, 0);
  plot->farm_value3 = 3;
  plot->add_fertilize_jobs();
  EXPECT_EQ(plot->jobs.size(), 3u);
  // Jobs already queued count towards the target of 3, so a second call adds none.
  plot->add_fertilize_jobs();
  EXPECT_EQ(plot->jobs.size(), 3u);
  plot->remove_fertilize_jobs();
  EXPECT_TRUE(plot->jobs.empty());
}

TEST(BuildingHelpers, TheLastEqualStringIsFound)
{
  // Two separate strings hold the same text, so the search has to compare contents and not
  // pointers; the later one, at index 2, is returned.
  std::string a = "A", b = "B", a2 = "A";
  const std::vector<std::string *> list{&a, &b, &a2};
  EXPECT_EQ(find_string_index(list, "A"), 2);
  EXPECT_EQ(find_string_index(list, "C"), -1);
}

}  // namespace
