// The world section of world.sav: the world data section stands after the
// settings and replaces the world's on reading; a file from before it holds
// only the embark-tile records there, and an older one none.
#include <gtest/gtest.h>

#include <vector>

#include "core/support/record_bytes.h"
#include "core/version.h"
#include "keepstead/game.h"
#include "persist/records/world_list_sections.h"
#include "world/midmap_tile_record.h"
#include "world/world.h"
#include "world/world_section_parts.h"
#include "worldgen/world_data.h"

namespace {

struct world_section : testing::Test {
    world_section() { game.reset_game_state(0); }
    ~world_section() override { game.reset_game_state(0); }
};

// The section of the current world and the offset where its world data
// section starts and ends.
std::vector<uint8_t> section_bytes(size_t &data_at, size_t &data_end)
{
    data_at = record_bytes([](compressed_filest &f) {
                  write_local_map(world, f);
                  write_world_settings(world, f);
              }).size();
    data_end = data_at + record_bytes([](compressed_filest &f) { world.world_data->write_file(f, false); }).size();
    return record_bytes([](compressed_filest &f) { write_world_section(f); });
}

TEST_F(world_section, WorldDataFollowsTheSettingsAndReadsBackTheSameBytes)
{
    world.world_data = new world_datast();
    world.world_data->allocate(3, 2);
    world.world_data->name.has_name = true;
    world.world_data->name.firstname = "Hollowmere";
    add_midmap_tile_record(*world.world_data, 33)->year = 12;
    size_t data_at = 0, data_end = 0;
    const std::vector<uint8_t> bytes = section_bytes(data_at, data_end);
    ASSERT_EQ(int16_t(bytes[data_at] | bytes[data_at + 1] << 8), 19) << "the \"*START REGION SAVE*\" marker";

    game.reset_game_state(0);
    world.world_data = new world_datast();
    add_midmap_tile_record(*world.world_data, 5);
    bool all = false;
    ASSERT_TRUE(read_record_bytes(bytes, [](compressed_filest &f) { return read_world_section(f, CURRENT_SAVE_VERSION); },
                                  &all));
    EXPECT_TRUE(all);
    ASSERT_TRUE(world.world_data);
    EXPECT_EQ(world.world_data->name.firstname, "Hollowmere");
    EXPECT_EQ(world.world_data->width, 3);
    EXPECT_EQ(find_midmap_tile_record(*world.world_data, 5), nullptr) << "the world data is replaced";
    ASSERT_NE(find_midmap_tile_record(*world.world_data, 33), nullptr);
    EXPECT_EQ(find_midmap_tile_record(*world.world_data, 33)->year, 12);
    EXPECT_EQ(record_bytes([](compressed_filest &f) { write_world_section(f); }), bytes);
}

TEST_F(world_section, WorldWithoutMapDataWritesAnEmptyOne)
{
    const std::vector<uint8_t> bytes = record_bytes([](compressed_filest &f) { write_world_section(f); });
    game.reset_game_state(0);
    bool all = false;
    ASSERT_TRUE(read_record_bytes(bytes, [](compressed_filest &f) { return read_world_section(f, CURRENT_SAVE_VERSION); },
                                  &all));
    EXPECT_TRUE(all);
    ASSERT_TRUE(world.world_data);
    EXPECT_TRUE(world.world_data->squares.empty());
    EXPECT_EQ(record_bytes([](compressed_filest &f) { write_world_section(f); }), bytes);
}

TEST_F(world_section, OlderFilesHoldOnlyTheTileRecordsOrNone)
{
    world.world_data = new world_datast();
    size_t data_at = 0, data_end = 0;
    const std::vector<uint8_t> current = section_bytes(data_at, data_end);
    add_midmap_tile_record(*world.world_data, 33)->year = 12;
    const std::vector<uint8_t> tiles =
        record_bytes([](compressed_filest &f) { write_midmap_tile_records(*world.world_data, f); });
    // The file of the version before: the tile records in place of the world
    // data section.
    std::vector<uint8_t> with_tiles(current.begin(), current.begin() + std::ptrdiff_t(data_at));
    with_tiles.insert(with_tiles.end(), tiles.begin(), tiles.end());
    // The history closes the section; the older one had no family records' count.
    with_tiles.insert(with_tiles.end(), current.begin() + std::ptrdiff_t(data_end), current.end() - 4);
    game.reset_game_state(0);
    world.world_data = new world_datast();
    world.world_data->name.firstname = "kept";
    bool all = false;
    ASSERT_TRUE(read_record_bytes(with_tiles, [](compressed_filest &f) {
        return read_world_section(f, TILE_RECORDS_VERSION);
    }, &all));
    EXPECT_TRUE(all);
    EXPECT_EQ(world.world_data->name.firstname, "kept");
    ASSERT_NE(find_midmap_tile_record(*world.world_data, 33), nullptr);

    // Older still: nothing there, and the world keeps the records it has.
    std::vector<uint8_t> older(current.begin(), current.begin() + std::ptrdiff_t(data_at));
    older.insert(older.end(), current.begin() + std::ptrdiff_t(data_end), current.end() - 4);
    add_midmap_tile_record(*world.world_data, 5);
    ASSERT_TRUE(read_record_bytes(older, [](compressed_filest &f) {
        return read_world_section(f, TILE_RECORDS_VERSION - 1);
    }, &all));
    EXPECT_TRUE(all);
    EXPECT_NE(find_midmap_tile_record(*world.world_data, 5), nullptr);
}

}  // namespace
