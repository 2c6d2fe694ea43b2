// The world object's parts of a saved world section: the local map with its
// columns and blocks, the settings, the stored spoor and the closing values,
// and the local map around a site as its site file keeps it.
#include <gtest/gtest.h>

#include <vector>

#include "core/support/record_bytes.h"
#include "core/version.h"
#include "support/local_map.h"
#include "world/support_columns.h"
#include "world/world_records.h"
#include "world/world_section_parts.h"

namespace {

// Round-trip tests for the parts of a world save: state is set up in the shared world, written to
// a byte vector, wiped from memory, then read back and compared. Writing the restored state again
// must give the same bytes, which also catches fields no assertion names. Readers must run in the
// order of the writers, since the parts follow one another in one stream. Site columns differ from
// the other parts in that they are read into a map that already exists.
constexpr int32_t CURRENT = CURRENT_SAVE_VERSION;

struct world_section_parts_test : local_map_test {
  // The lambda captures nothing, because world is shared state and not a member of one test.
  // Whatever a test leaves in it is therefore seen by the next write or read.
  static std::vector<uint8_t> map_bytes()
  {
    return record_bytes([](compressed_filest &f) { write_local_map(world, f); });
  }
  static bool read_map(const std::vector<uint8_t> &bytes, bool *all)
  {
    return read_record_bytes(bytes, [](compressed_filest &f) { return read_local_map(world, f, CURRENT); }, all);
  }
};

TEST_F(world_section_parts_test, AWorldWithoutALocalMapWritesTwoAbsentIndexes)
{
  const std::vector<uint8_t> bytes = map_bytes();
  // Nine 32-bit values take bytes 0 to 35, so the two index bytes are at 36 and 37 and the total
  // is 38.
  ASSERT_EQ(bytes.size(), 9u * 4 + 2);
  EXPECT_EQ(bytes[36], 0);
  EXPECT_EQ(bytes[37], 0);
  bool all = false;
  ASSERT_TRUE(read_map(bytes, &all));
  EXPECT_TRUE(all);
  EXPECT_TRUE(world.map.empty());
  EXPECT_TRUE(world.column_index.empty());
  EXPECT_TRUE(world.map_blocks.empty());
}

TEST_F(world_section_parts_test, TheLocalMapReadsBackWithItsWorldSquaresAndLevels)
{
  // 4 x 1 columns of 3 levels give the 12 blocks and 4 block columns expected after reading.
  make_map(4, 1, 3);
  world.region_x = 47;
  world.region_y = 16;
  world.region_z = 100;
  // One hole, which must stay one.
  block_at(0, 0, 2)->tiletype[3][4] = 7;
  const std::vector<uint8_t> bytes = map_bytes();

  // The map is freed and the region position zeroed so that the values checked below can come only
  // from the bytes.
  free_local_map(world);
  world.region_x = world.region_y = world.region_z = 0;
  bool all = false;
  ASSERT_TRUE(read_map(bytes, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(world.region_x, 47);
  EXPECT_EQ(world.map_blocks.size(), 12u);
  EXPECT_EQ(world.block_columns.size(), 4u);
  EXPECT_EQ(block_at(0, 0, 2)->tiletype[3][4], 7);
  // Blocks 0 to 2 of the row lie on one embark tile: ((16 i) / 48 + 47) / 16.
  for (int16_t i = 0; i < 4; ++i) {
    const map_blockst *block = block_at(int16_t(16 * i), 0, 1);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->map_pos.x, 16 * i);
    // Block 2 starts at tile 32, and 32 / 48 is 0, so 47 / 16 gives 2. Block 3 starts at tile 48,
    // so 48 / 16 gives 3.
    EXPECT_EQ(block->region_pos.x, i < 3 ? 2 : 3) << i;
    EXPECT_EQ(block->region_pos.y, 1);
    EXPECT_EQ(world.column_index[size_t(i)]->region_x, i < 3 ? 2 : 3);
  }
  EXPECT_EQ(world.level_flags, (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(map_bytes(), bytes);
}

TEST_F(world_section_parts_test, ADamagedMapSizeIsRefused)
{
  std::vector<uint8_t> bytes;
  // The same layout as an empty map, nine values and two index bytes, but with a negative first
  // value. The read must fail and leave no map behind.
  for (int32_t v : {-1, 2, 2, 0, 0, 0, 0, 0, 0}) put_int32(bytes, v);
  bytes.push_back(0);
  bytes.push_back(0);
  EXPECT_FALSE(read_map(bytes, nullptr));
  EXPECT_TRUE(world.map.empty());
}

TEST_F(world_section_parts_test, SettingsSpoorAndClosingValuesReadBackAsWritten)
{
  // A reference into the world, so assigning to v further down resets the world's own values.
  world_valuesst &v = world.world_values;
  v.section_flag = 1;
  v.second_values = {4, 5};
  auto *link = new world_population_linkst();
  link->key.square_x = 3;
  link->ids = {9};
  v.population_links.push_back(link);
  v.table_b[15] = -2;
  v.value_f_extra = 6;
  v.text = "closing";
  v.lists[3] = {1};
  v.id_list = {8, 9};
  world.stored_spoor.events.push_back(new block_square_event_spoorst());
  world.stored_spoor.block_x = {1};
  world.stored_spoor.block_y = {2};
  world.stored_spoor.block_z = {3};
  auto write_all = [](compressed_filest &f) {
    write_world_settings(world, f);
    write_stored_spoor(world, f);
    write_world_closing_values(world, f);
  };
  const std::vector<uint8_t> bytes = record_bytes(write_all);

  // The pointer lists are emptied before the reset, while v still holds the pointers. The spoor's
  // block_x, block_y and block_z keep their entries, so the read starts on filled vectors.
  clear_owned_pointer_list(v.population_links);
  clear_owned_pointer_list(world.stored_spoor.events);
  v = world_valuesst();
  bool all = false;
  ASSERT_TRUE(read_record_bytes(
      bytes,
      [](compressed_filest &f) {
        // The chain follows the order of write_all and stops at the first part that fails, as the
        // later ones would start at the wrong byte.
        return read_world_settings(world, f) && read_stored_spoor(world, f, CURRENT) &&
               read_world_closing_values(world, f);
      },
      &all));
  EXPECT_TRUE(all);
  ASSERT_EQ(v.population_links.size(), 1u);
  EXPECT_EQ(v.population_links[0]->ids, std::vector<int32_t>{9});
  EXPECT_EQ(world.stored_spoor.events.size(), 1u);
  EXPECT_EQ(record_bytes(write_all), bytes);
  // The world outlives this test, so everything put into it is taken out again.
  clear_owned_pointer_list(v.population_links);
  clear_owned_pointer_list(world.stored_spoor.events);
  world.stored_spoor.block_x.clear();
  world.stored_spoor.block_y.clear();
  world.stored_spoor.block_z.clear();
  v = world_valuesst();
}

TEST_F(world_section_parts_test, ASiteMapCoversTheSitesLevelsClippedToTheMap)
{
  // Two embark tiles east-west, three levels from level 10.
  make_map(6, 3, 3);
  world.region_x = 20;
  world.region_y = 5;
  world.region_z = 10;
  // Tile 64 lies in block column 4, and 64 / 48 is 1, so it belongs to embark tile 20 + 1 = 21.
  // Local level 1 is world level 10 + 1 = 11.
  block_at(16 * 4, 16, 1)->tiletype[0][0] = 9;
  block_at(16 * 4, 16, 2)->tiletype[0][0] = 8;
  block_at(0, 0, 1)->tiletype[0][0] = 5;
  // The eastern tile, levels 11 to 20: the map holds only 11 and 12.
  site_map_rectst site;
  site.x1 = site.x2 = 21;
  site.y1 = site.y2 = 5;
  site.z1 = 11;
  site.z2 = 20;
  const std::vector<uint8_t> bytes =
      record_bytes([&](compressed_filest &f) { write_site_map_columns(world, f, site); });
  // Per column of the 3 x 3: its presence, the column, then two levels.
  EXPECT_EQ(bytes[0], 1);

  // Only the tiles are cleared; blocks and columns stay, as the site is read into the standing
  // map.
  for (map_blockst *block : world.map_blocks)
    for (auto &row : block->tiletype)
      for (uint16_t &t : row) t = 0;
  bool all = false;
  ASSERT_TRUE(read_record_bytes(
      bytes, [&](compressed_filest &f) { return read_site_map_columns(world, f, CURRENT, site); }, &all));
  EXPECT_TRUE(all);
  EXPECT_EQ(block_at(16 * 4, 16, 1)->tiletype[0][0], 9);
  EXPECT_EQ(block_at(16 * 4, 16, 2)->tiletype[0][0], 8);
  EXPECT_EQ(block_at(0, 0, 1)->tiletype[0][0], 0) << "the western tile is not the site's";
  // Still 54 blocks and 18 columns: reading the site neither duplicates nor drops those already
  // there.
  EXPECT_EQ(world.map_blocks.size(), 6u * 3 * 3);
  EXPECT_EQ(world.block_columns.size(), 6u * 3);
  EXPECT_EQ(block_at(16 * 4, 16, 1)->map_pos.x, 64);

  // A site at the map's origin starts at column 0.
  site.x1 = site.x2 = 20;
  // Level 10 is local level 0, so column and level both start at their lowest index.
  site.z1 = 10;
  site.z2 = 10;
  block_at(0, 0, 0)->tiletype[1][1] = 4;
  const std::vector<uint8_t> origin =
      record_bytes([&](compressed_filest &f) { write_site_map_columns(world, f, site); });
  block_at(0, 0, 0)->tiletype[1][1] = 0;
  ASSERT_TRUE(read_record_bytes(origin,
                                [&](compressed_filest &f) { return read_site_map_columns(world, f, CURRENT, site); }));
  EXPECT_EQ(block_at(0, 0, 0)->tiletype[1][1], 4);
}

}  // namespace
