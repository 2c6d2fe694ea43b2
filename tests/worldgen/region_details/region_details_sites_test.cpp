// Site rectangle placement in a world square.
#include <gtest/gtest.h>

#include <vector>

#include "core/random.h"
#include "history/world_site.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

// The elevation decides the kind of map: 120 gives land and 50 gives sea.
void land_world(world_datast &data, int16_t elevation)
{
  data.allocate(3, 3);
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      int16_t *v = data.square(x, y).values;
      v[WORLD_SQUARE_ELEVATION] = elevation;
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
    }
  data.build_regions();
  push_random_seed(37);
  data.edge_seeds.make(3, 3);
  pop_random_generator();
}

TEST(SiteLocation, OneTileOnLandAndNeverOverASite)
{
  world_datast data;
  land_world(data, 120);
  const region_detailsst &r = *get_region_details(data, 1, 1, true, true);
  int16_t x = 0, y = 0, x2 = 0, y2 = 0;
  bool found = false;
  find_site_location_in_square(data, r, x, y, 1, 1, nullptr, found, true, false, true);
  EXPECT_TRUE(found);
  // With the last argument true, the same search gives the same place again, without any seed
  // being set.
  find_site_location_in_square(data, r, x2, y2, 1, 1, nullptr, found, true, false, true);
  EXPECT_EQ(x, x2);
  EXPECT_EQ(y, y2);
  // A site over every column but the last: only column 15 is left.
  auto *site = new world_sitest();
  site->pos_x = 1, site->pos_y = 1;
  // Less the 16 of the square's start, the site covers columns 0 to 14 and all 16 rows.
  site->global_x1 = 16, site->global_x2 = 16 + 14, site->global_y1 = 16, site->global_y2 = 31;
  data.sites.push_back(site);
  data.square(1, 1).flags.set_flag(WORLD_SQUARE_HAS_SITE);
  // These searches pass false as the last argument, so they run under a fixed seed. Ten of them
  // make it likelier that a wrong column would show.
  push_random_seed(41);
  for (int32_t k = 0; k < 10; ++k) {
    find_site_location_in_square(data, r, x, y, 1, 1, nullptr, found, true, false, false);
    EXPECT_TRUE(found);
    EXPECT_EQ(x, 15);
  }
  pop_random_generator();
  // The free strip is only one tile wide, so nothing two tiles wide fits.
  find_site_location_in_square(data, r, x, y, 2, 2, nullptr, found, true, false, true);
  EXPECT_FALSE(found) << "no 2 x 2 fits beside the site";

  world_datast sea;
  land_world(sea, 50);
  const region_detailsst &w = *get_region_details(sea, 1, 1, true, true);
  find_site_location_in_square(sea, w, x, y, 1, 1, nullptr, found, true, false, true);
  // Callers must go by found, because x and y hold numbers even after a failed search.
  EXPECT_FALSE(found) << "water tiles touch no land";
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 3);
}

TEST(SiteLocation, ARectangleOfNoSizeIsNeverPlaced)
{
  world_datast data;
  land_world(data, 120);
  const region_detailsst &r = *get_region_details(data, 1, 1, true, true);
  for (const int16_t size : {int16_t(0), int16_t(-3)}) {
    int16_t x = 0, y = 0;
    // Starts as true, so the search has to clear it itself.
    bool found = true;
    find_site_location_in_square(data, r, x, y, size, size, nullptr, found, true, false, false);
    EXPECT_FALSE(found) << size;
  }
}

TEST(SiteLocation, EmbarkSearchPrefersRivers)
{
  world_datast data;
  land_world(data, 120);
  region_detailsst &r = *get_region_details(data, 1, 1, true, true);
  // This edge is also the south edge of tile (12, 11), so the crossing touches rows 11 and 12.
  r.river_y_start[12][12] = 20;  // a river crossing the north edge of tile (12, 12)
  std::vector<uint8_t> mask(51, 1);
  int16_t x = 0, y = 0;
  bool found = false;
  find_site_location_in_square(data, r, x, y, 4, 4, mask.data(), found, false, true, true);
  EXPECT_TRUE(found);
  // Every best rectangle holds both tiles beside the crossing.
  EXPECT_LE(x, 12);
  // For a 4 x 4 rectangle the four checks leave x from 9 to 12 and y from 9 to 11.
  EXPECT_GE(x + 3, 12);
  EXPECT_LE(y, 11);
  EXPECT_GE(y + 3, 12);
}

}  // namespace
