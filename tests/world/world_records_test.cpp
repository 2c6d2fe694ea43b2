// The world's small shared records: the unit-pair table's slots, the wall
// support test of tile types, the plant words of item names, the region entry
// lists through the save stream, and the creature handler's random counts.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "core/support/scratch_folder.h"
#include "defs/creature_raw.h"
#include "defs/plant_raw.h"
#include "world/plant_item_names.h"
#include "world/tiletype.h"
#include "world/unit_pair_cache.h"
#include "worldgen/region_entry_list.h"

namespace {

TEST(UnitPairCache, FreeSlotSearchWraps)
{
  auto cache = std::make_unique<unit_pair_cachest>();
  // A cell of a pair without an entry holds -1.
  EXPECT_EQ(cache->cells[499][0], -1);
  // Taking a slot returns the one the hint names, marks it taken and moves the hint on to the next
  // free one, here from 0 to 1.
  EXPECT_EQ(cache->take_slot(), 0);
  EXPECT_EQ(cache->next_free_slot, 1);
  // Slots 0 and 7 get an entry in both directions. It must survive the clearing of row and column
  // 3 further down.
  cache->cells[0][7] = 12;
  cache->cells[7][0] = 13;

  // With only slot 3 free and the hint at 10, the search has to run to the end of the table and
  // start again at 0 to find it.
  std::fill(std::begin(cache->slot_taken), std::end(cache->slot_taken), 1);
  cache->slot_taken[3] = 0;
  cache->next_free_slot = 10;
  cache->find_free_slot();
  EXPECT_EQ(cache->next_free_slot, 3);
  // Taking slot 3 clears its row and column; the table is then full.
  cache->cells[3][9] = 5;
  cache->cells[9][3] = 5;
  EXPECT_EQ(cache->take_slot(), 3);
  EXPECT_EQ(cache->cells[3][9], -1);
  EXPECT_EQ(cache->cells[9][3], -1);
  EXPECT_EQ(cache->cells[0][7], 12);
  // A hint of -1 means that the table is full; taking a slot then gives -1 as well.
  EXPECT_EQ(cache->next_free_slot, -1);
  EXPECT_EQ(cache->take_slot(), -1);
  // With no free slot known, the released one becomes the hint at once.
  cache->release_slot(42);
  EXPECT_EQ(cache->next_free_slot, 42);
  cache->release_slot(7);  // the hint stands while it names a free slot
  EXPECT_EQ(cache->next_free_slot, 42);
}

TEST(WorldRecords, WallSupportAndListRemoval)
{
  EXPECT_FALSE(tiletype_gives_wall_support(TILETYPE_OPEN_SPACE));
  // 489 and 490 stand on either side of a boundary, so a range check that is off by one fails
  // here. The -1 below shows that a number outside the table gives no support.
  EXPECT_FALSE(tiletype_gives_wall_support(489));
  EXPECT_TRUE(tiletype_gives_wall_support(490));
  EXPECT_TRUE(tiletype_gives_wall_support(491));
  EXPECT_TRUE(tiletype_gives_wall_support(65));
  EXPECT_FALSE(tiletype_gives_wall_support(-1));

  int a = 0, b = 0;
  std::vector<int *> list = {&a, &b, &a};
  // Only the last match goes: {a, b, a} becomes {a, b}, with the first a still in place. A value
  // that is not found leaves the list as it was.
  remove_last_pointer_from_vector(&a, list);
  EXPECT_EQ(list, (std::vector<int *>{&a, &b}));
  int c = 0;
  remove_last_pointer_from_vector(&c, list);
  EXPECT_EQ(list, (std::vector<int *>{&a, &b}));
  std::vector<int32_t> ids = {4, 9, 4};
  remove_last_int_from_vector(4, ids);
  remove_last_int_from_vector(5, ids);
  EXPECT_EQ(ids, (std::vector<int32_t>{4, 9}));
}

TEST(WorldRecords, PlantWordsOfItemNames)
{
  plant_listst plants;
  auto *plant = new plant_rawst();
  plant->seed_plural = "pips";
  auto *growth = new plant_growthst();
  growth->name = "berry";
  growth->name_plural = "berries";
  plant->growths.push_back(growth);
  plants.plants.push_back(plant);

  std::string out = "kept";
  // There is one plant with one growth, so index 1 and plant -1 name nothing. Such calls must
  // leave the caller's text alone and not empty it.
  get_plant_seed_name(plants, out, 1);
  get_plant_growth_name(plants, out, 0, 1, false);
  get_plant_growth_name(plants, out, -1, 0, false);
  EXPECT_EQ(out, "kept");
  get_plant_seed_name(plants, out, 0);
  EXPECT_EQ(out, "pips");
  get_plant_growth_name(plants, out, 0, 0, true);
  EXPECT_EQ(out, "berries");
  get_plant_growth_name(plants, out, 0, 0, false);
  EXPECT_EQ(out, "berry");
}

TEST(WorldRecords, RegionEntryListsRoundTrip)
{
  region_entry_listst lists;
  lists.first = {{1, 2, 3}, {-4, 5, 6}};
  lists.third = {{7, 8}};
  scratch_folder dir;
  {
    compressed_filest out;
    ASSERT_TRUE(out.open(dir.file("region.dat"), false));
    EXPECT_TRUE(lists.write(out));
    EXPECT_TRUE(out.close());
  }
  compressed_filest in;
  ASSERT_TRUE(in.open(dir.file("region.dat"), true));
  region_entry_listst back;
  // This stale entry must go during the read, because the file holds an empty second list.
  back.second = {{9, 9, 9}};
  EXPECT_TRUE(back.read(in));
  EXPECT_EQ(back.first, lists.first);
  EXPECT_TRUE(back.second.empty());
  EXPECT_EQ(back.third, lists.third);
}

TEST(CreatureCounts, RollsWithinTheDefinedRange)
{
  creature_handlerst handler;
  auto add = [&](int16_t pop_min, int16_t pop_max, int16_t cluster_min, int16_t cluster_max) {
    auto *c = new creature_rawst();
    c->population_min = pop_min;
    c->population_max = pop_max;
    c->cluster_min = cluster_min;
    c->cluster_max = cluster_max;
    handler.creatures.push_back(c);
  };
  add(4, 4, 3, 7);
  // The minimum lies above the maximum here, and the roll must then give the minimum, 9.
  add(9, 2, 1, 1);
  // The fixed seed makes the rolls the same on each run. Popping the generator afterwards gives
  // later code back the one it had.
  push_random_seed(11);
  std::map<int16_t, int32_t> seen;
  for (int32_t i = 0; i < 500; ++i) {
    ++seen[handler.roll_group_size(0)];
    EXPECT_EQ(handler.roll_population_number(0), 4);
    EXPECT_EQ(handler.roll_population_number(1), 9);
  }
  pop_random_generator();
  EXPECT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen.begin()->first, 3);
  EXPECT_EQ(seen.rbegin()->first, 7);
  // 500 rolls over the five sizes 3 to 7 come to about 100 each, so more than 50 leaves a wide
  // margin while still catching a lopsided roll.
  for (const auto &[count, times] : seen) EXPECT_GT(times, 50) << count;
  // An index outside the list gives 0; below, 2 is the first index past the two creatures.
  EXPECT_EQ(handler.roll_group_size(-1), 0);
  EXPECT_EQ(handler.roll_population_number(2), 0);
}

}  // namespace
