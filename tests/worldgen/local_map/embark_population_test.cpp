// The replays of an embark tile's persistent record.
#include <gtest/gtest.h>

#include "core/random.h"
#include "world/calendar.h"
#include "world/map_event_lists.h"
#include "world/midmap_tile_record.h"
#include "worldgen/local_map/embark_population.h"
#include "worldgen/support/stone_tile_map.h"

namespace {

struct campfire_caset {
  const char *name;
  int32_t years, ticks;  // since the record was stored
  bool burning;
  int32_t remaining;
};

TEST(EmbarkPopulation, CampfiresBurnDownWhileTheTileIsAway)
{
  const campfire_caset cases[] = {
      {"99 ticks", 0, 99, true, 144},
      {"100 ticks", 0, 100, false, 0},
      {"40 years (past 32 bits of burn units)", 40, 0, false, 0},
      {"a year and a tick", 1, 1, false, 0},
  };
  const int32_t saved_year = year, saved_ticks = season_count;
  const int32_t saved_origin[3] = {world.region_x, world.region_y, world.region_z};
  for (const campfire_caset &c : cases) {
    SCOPED_TRACE(c.name);
    make_stone_tile_map(4, 332);
    world.region_x = 16, world.region_y = 32, world.region_z = 100;
    midmap_tile_recordst record;
    record.year = 100, record.season_count = 403000;
    record.campfires.push_back({16 * 48 + 5, 32 * 48 + 7, 102, 144 * 100});
    const int64_t now = int64_t(record.year) * TICKS_PER_YEAR + record.season_count +
                        int64_t(c.years) * TICKS_PER_YEAR + c.ticks;
    year = int32_t(now / TICKS_PER_YEAR), season_count = int32_t(now % TICKS_PER_YEAR);
    push_random_seed(5);
    replay_tile_campfires(world, record);
    pop_random_generator();
    EXPECT_TRUE(record.campfires.empty());
    const uint16_t tile = world.get_tiletype(5, 7, 2);
    if (c.burning) {
      EXPECT_EQ(tile, 67);
      ASSERT_EQ(world.campfires.size(), 1u);
      EXPECT_EQ(world.campfires[0]->timer, c.remaining);
      EXPECT_EQ(world.campfires[0]->x, 5);
      EXPECT_EQ(world.campfires[0]->z, 2);
    } else {
      EXPECT_TRUE(tile >= 238 && tile <= 240) << tile;
      EXPECT_TRUE(world.campfires.empty());
    }
    free_stone_tile_map();
  }
  year = saved_year, season_count = saved_ticks;
  world.region_x = saved_origin[0], world.region_y = saved_origin[1], world.region_z = saved_origin[2];
}

}  // namespace
