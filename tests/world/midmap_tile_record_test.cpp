// Embark-tile records: sorted insertion and lookup by key, and the deletion of
// one alteration by id.

#include <gtest/gtest.h>

#include <vector>

#include "world/midmap_tile_record.h"
#include "worldgen/creation_zone_alteration.h"
#include "worldgen/world_data.h"

namespace {

std::vector<int32_t> keys_of(const world_datast &data)
{
  std::vector<int32_t> keys;
  for (const midmap_tile_recordst *r : data.midmap_tile_records) keys.push_back(r->key);
  return keys;
}

TEST(MidmapTileRecords, AreKeptSortedAndFoundByKey)
{
  world_datast data;
  data.width = 17;
  EXPECT_EQ(find_midmap_tile_record(data, 5), nullptr);

  midmap_tile_recordst *middle = add_midmap_tile_record(data, 40);
  add_midmap_tile_record(data, 900);
  add_midmap_tile_record(data, 3);
  EXPECT_EQ(keys_of(data), (std::vector<int32_t>{3, 40, 900}));
  EXPECT_EQ(find_midmap_tile_record(data, 40), middle);
  EXPECT_EQ(find_midmap_tile_record(data, 41), nullptr);
  EXPECT_EQ(find_midmap_tile_record(data, 901), nullptr);

  // A key that is already listed gives back the listed record: a second one
  // would belong to nobody.
  EXPECT_EQ(add_midmap_tile_record(data, 40), middle);
  EXPECT_EQ(keys_of(data), (std::vector<int32_t>{3, 40, 900}));

  // Embark tile (5, 2) of a 17-square-wide world.
  EXPECT_EQ(midmap_tile_key(data, 5, 2), 5 + 2 * 17 * 16);
}

TEST(MidmapTileRecords, DeleteOneAlterationById)
{
  midmap_tile_recordst record;
  auto *camp = new_camp_alteration();
  camp->id = 0;
  auto *death = new_location_death_alteration();
  death->id = 1;
  death->remains.groups.push_back(new remains_groupst());
  record.alterations = {camp, death};

  EXPECT_EQ(record.find_alteration(1), death);
  EXPECT_FALSE(record.delete_alteration(7));
  EXPECT_TRUE(record.delete_alteration(0));
  ASSERT_EQ(record.alterations.size(), 1u);
  EXPECT_EQ(record.alterations[0]->get_type(), CREATION_ZONE_ALTERATION_LOCATION_DEATH);
  EXPECT_EQ(record.find_alteration(0), nullptr);
}

}  // namespace
