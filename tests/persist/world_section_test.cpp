// The world section of world.sav: the embark-tile records stand after the
// settings, and a file from before them reads without them.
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

TEST_F(world_section, EmbarkTileRecordsFollowTheSettingsAndOlderFilesHaveNone)
{
    world.world_data = new world_datast();
    add_midmap_tile_record(*world.world_data, 33)->year = 12;
    const std::vector<uint8_t> bytes = record_bytes([](compressed_filest &f) { write_world_section(f); });
    const size_t records_at = record_bytes([](compressed_filest &f) {
                                  write_local_map(world, f);
                                  write_world_settings(world, f);
                              }).size();
    ASSERT_EQ(int32_le_at(bytes, records_at), 1) << "one record, right after the settings";
    EXPECT_EQ(int32_le_at(bytes, records_at + 4), 33);

    game.reset_game_state(0);
    bool all = false;
    ASSERT_TRUE(read_record_bytes(bytes, [](compressed_filest &f) { return read_world_section(f, CURRENT_SAVE_VERSION); },
                                  &all));
    EXPECT_TRUE(all);
    ASSERT_TRUE(world.world_data);
    ASSERT_NE(find_midmap_tile_record(*world.world_data, 33), nullptr);
    EXPECT_EQ(find_midmap_tile_record(*world.world_data, 33)->year, 12);

    // The same section as a file of the version before: no records on disk,
    // and the world keeps the ones it has.
    std::vector<uint8_t> older;
    game.reset_game_state(0);
    world.world_data = new world_datast();
    const std::vector<uint8_t> without = record_bytes([](compressed_filest &f) { write_world_section(f); });
    older.assign(without.begin(), without.begin() + std::ptrdiff_t(records_at));
    older.insert(older.end(), without.begin() + std::ptrdiff_t(records_at + 4), without.end());
    add_midmap_tile_record(*world.world_data, 5);
    ASSERT_TRUE(read_record_bytes(older, [](compressed_filest &f) {
        return read_world_section(f, TILE_RECORDS_VERSION - 1);
    }, &all));
    EXPECT_TRUE(all);
    EXPECT_NE(find_midmap_tile_record(*world.world_data, 5), nullptr);
}

}  // namespace
