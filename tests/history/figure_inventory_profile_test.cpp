// A figure's inventory profile: artifacts by id with empty places for the
// vanished, the third counter only from 3509, arrays only while valid.

#include <gtest/gtest.h>

#include <string>

#include "core/compressed_file.h"
#include "core/support/scratch_folder.h"
#include "history/figure_inventory_profile.h"
#include "objects/artifact_record.h"
#include "world/world.h"

namespace {

// Writes a profile to a scratch file and reads it into a fresh one after the world has changed, or
// hands the reader a 3508 record laid out field by field. The fixture owns two artifact records; a
// test puts them in the global world.artifacts, where the reader looks ids up. The destructor
// empties that list so that it keeps no pointer into a fixture that is gone.
struct figure_inventory_profile : ::testing::Test {
    scratch_folder dir;
    std::string path = dir.file("inventory.dat");
    artifact_recordst kept{true}, gone{true};

    figure_inventory_profile()
    {
        kept.id = 3;
        gone.id = 8;
    }
    ~figure_inventory_profile() override { world.artifacts.clear(); }
};

TEST_F(figure_inventory_profile, AVanishedArtifactLeavesItsPlaceEmpty)
{
    history_figure_inventory_profilest profile;
    // Id 8 stands before id 3, so the empty place must come back first: the order is that of the
    // list, not of the ids.
    profile.held_artifacts = {&gone, &kept};
    profile.counters[2] = 5;
    profile.flags = INVENTORY_PROFILE_ARRAYS_VALID;
    profile.array_b[12] = 44;
    profile.pair_list = std::make_unique<inventory_pair_listst>();
    profile.pair_list->pairs.push_back({1, 2});
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(path, false));
        profile.write_file(f);
        ASSERT_TRUE(f.close());
    }
    // Only id 3 can be found while reading, so id 8 becomes a null entry and the list keeps its
    // length of two.
    world.artifacts = {&kept};
    compressed_filest f;
    ASSERT_TRUE(f.open(path, true));
    history_figure_inventory_profilest back;
    ASSERT_TRUE(back.read_file(f, 3547));
    EXPECT_EQ(back.held_artifacts, (std::vector<artifact_recordst *>{nullptr, &kept}));
    EXPECT_EQ(back.counters[2], 5);
    EXPECT_EQ(back.array_b[12], 44);
    ASSERT_TRUE(back.pair_list);
    EXPECT_EQ(back.pair_list->pairs[0].second, 2);
    EXPECT_EQ(back.pair_list->value, -1);
}

TEST_F(figure_inventory_profile, A3508ProfileHasNoThirdCounter)
{
    {
        compressed_filest f;
        ASSERT_TRUE(f.open(path, false));
        f.write_int32(0);   // no artifacts
        f.write_int32(11);
        f.write_int32(12);
        f.write_int32(0);   // the flag word: no arrays
        f.write_byte(0);    // no pairs
        // A marker behind the record. A reader that took four bytes too many for a third counter
        // would swallow it, and line-by-line checks alone would not show that.
        f.write_int32(0x5EED);
        ASSERT_TRUE(f.close());
    }
    compressed_filest f;
    ASSERT_TRUE(f.open(path, true));
    history_figure_inventory_profilest back;
    ASSERT_TRUE(back.read_file(f, 3508));
    EXPECT_EQ(back.counters[0], 11);
    EXPECT_EQ(back.counters[1], 12);
    EXPECT_EQ(back.counters[2], 0);
    EXPECT_EQ(back.flags, 0u);
    EXPECT_EQ(back.pair_list, nullptr);
    int32_t sentinel = 0;
    ASSERT_TRUE(f.read_int32(sentinel));
    EXPECT_EQ(sentinel, 0x5EED);
}

}  // namespace
