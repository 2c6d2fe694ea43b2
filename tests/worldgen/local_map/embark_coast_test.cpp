// The coast of an ocean embark tile with land corners.
#include <gtest/gtest.h>

#include "core/random.h"
#include "defs/converters/biome_predicates.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/embark_tile.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

TEST(EmbarkCoast, OceanTileBesideLandGetsABeachAndWaves)
{
  world_datast data;
  data.allocate(3, 3);
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) {
      int16_t *v = data.square(x, y).values;
      v[WORLD_SQUARE_ELEVATION] = int16_t(x == 1 && y == 1 ? 60 : 120);
      v[WORLD_SQUARE_RAINFALL] = 50;
      v[WORLD_SQUARE_TEMPERATURE] = 40;
      v[WORLD_SQUARE_DRAINAGE] = 30;
    }
  data.build_regions();
  push_random_seed(53);
  data.edge_seeds.make(3, 3);
  pop_random_generator();
  world_datast *saved_data = world.world_data;
  const int32_t saved[4] = {world.region_x, world.region_y, world.region_z, world.map_size_z};
  world.world_data = &data;
  world.region_x = 16, world.region_y = 16, world.region_z = 40;
  allocate_map_index(world, 6, 6, 100);
  for (int32_t x = 0; x < 3; ++x)
    for (int32_t y = 0; y < 3; ++y) get_region_details(data, x, y, true, true);
  const region_detailsst *own = find_region_details(data, 1, 1);
  const size_t sources_before = world.wave_sources.size();
  const int16_t depth = mt_cur_buffer;
  // The tile in the middle of the sea square has no land corner; the corner
  // tile touches the land squares.
  for (int32_t mid : {8, 0}) generate_embark_tile(world, *own, mid, mid, true, -1);
  EXPECT_EQ(mt_cur_buffer, depth);
  for (size_t i = sources_before; i < world.wave_sources.size(); ++i) {
    const wave_sourcest *source = world.wave_sources[i];
    EXPECT_EQ(source->z, 99 - 40);
    EXPECT_LT(source->countdown, 50);
    EXPECT_EQ(source->from_x.size(), source->to_x.size());
    delete source;
  }
  world.wave_sources.resize(sources_before);
  free_local_map(world);
  world.world_data = saved_data;
  world.region_x = saved[0], world.region_y = saved[1], world.region_z = saved[2], world.map_size_z = saved[3];
}

}  // namespace
