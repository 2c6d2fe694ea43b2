// Feature blocks: their files, the boundary tables of a new block, one
// square's descriptions and which blocks the active area keeps.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/compressed_file.h"
#include "core/init.h"
#include "core/random.h"
#include "core/support/record_bytes.h"
#include "core/support/services_fixtures.h"
#include "history/world_site.h"
#include "world/world.h"
#include "worldgen/feature_blocks.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Exercises the life of a feature block: generated from the underground layers of its 16 x 16
// group of squares, written to that group's file, released, and loaded again or remade when the
// file is damaged. Each group's entry in the chunk index owns its block and also holds the layer
// cells that generation reads. make_world must run before set_layer, which indexes those entries.
// Files and the error log go to scratch folders, so a test sees only its own output.
struct feature_blocks : ::testing::Test {
    scratch_roots roots;
    scratch_working_folder cwd;
    // Initialised before the constructor body clears the flag, so the destructor can restore the
    // global setting as it was.
    const bool saved_compressed = init.media_flags.is_set(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    world_datast data;

    feature_blocks() { init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES); }
    ~feature_blocks() override
    {
        if (saved_compressed) init.media_flags.set_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
    }

    // A world of the size with one cavern layer (region 0) under every square
    // at slot 1, four squares long.
    void make_world(int32_t w, int32_t h)
    {
        data.allocate(w, h);
        auto *cavern = new world_underground_regionst();
        // The id equals the region's position in underground_regions, which is how layer
        // references name it. Regions added by later tests go on with 1 and 2.
        cavern->id = 0;
        cavern->depth = 1;
        // Four squares make 0 to 3 the valid square numbers of a reference to this region.
        for (int i = 0; i < 4; ++i) {
            cavern->square_x.push_back(int16_t(i));
            cavern->square_y.push_back(0);
            cavern->square_min_z.push_back(0);
            cavern->square_max_z.push_back(0);
        }
        data.underground_regions.push_back(cavern);
        data.rebuild_square_index(true);
    }
    void set_layer(int32_t x, int32_t y, int32_t slot, int32_t region, int32_t square)
    {
        chunk_index_entryst *entry = data.chunk_index[size_t(x >> 4)][size_t(y >> 4)];
        // The cells are allocated on first use: 16 x 16 squares of 5 slots are 1280.
        if (!entry->underground_cells)
            entry->underground_cells = std::make_unique<chunk_index_entryst::underground_cellst[]>(1280);
        // The upper bits of x and y choose the group and the low four bits the square in it. For
        // square (16, 4) and slot 1 that is group (1, 0) and cell 80 x 0 + 5 x 4 + 1 = 21.
        entry->underground_cells[size_t(80 * (x & 15) + 5 * (y & 15) + slot)] = {region, square};
    }
    std::string log() const { return read_text_file(cwd.file("errorlog.txt")); }
    std::filesystem::path file_of(int32_t gx, int32_t gy) const
    {
        return roots.pref() / "save" / "current" / feature_file_name(gx, gy);
    }
};

size_t count_kind(const feature_blockst::feature_listst &list, int16_t kind)
{
    size_t n = 0;
    for (const auto &init : list) n += init->get_type() == kind ? 1 : 0;
    return n;
}

} // namespace

TEST(FeatureBlocks, FileNamesCountGroupsFromOne)
{
    EXPECT_EQ(feature_file_name(0, 0), "feature-1-1.dat");
    // The east-edge group of a 257-square world.
    world_datast data;
    data.width = 257;
    // 256 squares fill 16 groups and the last square opens a 17th, whose index is 16.
    EXPECT_EQ(data.chunk_columns() - 1, 16);
    EXPECT_EQ(feature_file_name(16, 3), "feature-17-4.dat");
}

TEST_F(feature_blocks, ABlockGoesToItsFileAndComesBackAsItWas)
{
    make_world(17, 17);
    chunk_index_entryst &entry = *data.chunk_index[0][0];
    entry.block = std::make_unique<feature_blockst>();
    auto &list = entry.block->square_list(2, 3);
    list.push_back(make_feature_init(FEATURE_PIT));
    list.push_back(make_feature_init(FEATURE_CAVE));
    list[1]->top_layer_depth = 0;
    // Square 3 is the last one of region 0, so the reference is just within range and must survive
    // the load.
    entry.block->corner_layers[feature_blockst::layer_index(2, 3, 1)] = {0, 3};
    // Taken before saving, because save_feature_file releases the block once it is written.
    const std::vector<uint8_t> bytes = record_bytes([&](compressed_filest &f) { entry.block->write_file(f, false); });

    save_feature_file(entry);
    EXPECT_FALSE(entry.block);
    ASSERT_TRUE(std::filesystem::exists(file_of(0, 0)));
    // With no block in memory the save must leave the existing file alone, since the load below
    // still reads it.
    save_feature_file(entry);  // nothing to write
    load_feature_file(data, entry);
    ASSERT_TRUE(entry.block);
    feature_blockst *loaded = entry.block.get();
    // A second load must keep the block in memory; replacing it would leave loaded dangling.
    load_feature_file(data, entry);  // already loaded
    EXPECT_EQ(entry.block.get(), loaded);
    const auto &back = loaded->square_list(2, 3);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->get_type(), FEATURE_PIT);
    EXPECT_EQ(back[1]->top_layer_depth, 0);
    EXPECT_EQ(record_bytes([&](compressed_filest &f) { loaded->write_file(f, false); }), bytes);
    EXPECT_EQ(log(), "");
}

TEST_F(feature_blocks, OutOfRangeReferencesAndUnknownKindsRemakeTheBlock)
{
    make_world(17, 17);
    chunk_index_entryst &entry = *data.chunk_index[0][0];
    // All -1: loads silently.
    entry.block = std::make_unique<feature_blockst>();
    save_feature_file(entry);
    load_feature_file(data, entry);
    EXPECT_EQ(log(), "");

    // A region equal to the number of regions: one line, a new empty block.
    entry.block->square_list(0, 0).push_back(make_feature_init(FEATURE_CAVE));
    // Only region 0 exists, so 1 is the first number out of range. Two bad references in different
    // tables still give a single log line.
    entry.block->x_edge_layers[feature_blockst::layer_index(5, 5, 2)] = {1, 0};
    entry.block->y_edge_layers[feature_blockst::layer_index(6, 5, 2)] = {1, 0};
    save_feature_file(entry);
    load_feature_file(data, entry);
    EXPECT_EQ(log(), "[DEBUG] One or more map features in feature-1-1.dat are out of range; assuming corrupted, "
                     "regenerating\n");
    ASSERT_TRUE(entry.block);
    // The cave added before saving is gone, which shows that the block was remade and not merely
    // repaired.
    EXPECT_TRUE(entry.block->square_list(0, 0).empty());

    // A description kind outside 0..9 goes through the failure path.
    {
        compressed_filest f;
        // Matches the flag cleared by the fixture, so the loader reads this file uncompressed too.
        f.compressed = false;
        ASSERT_TRUE(f.open(file_of(0, 0).string(), false));
        f.write_file_int32(3547);
        f.write_file_int32(0);
        f.write_int16(1);
        // 12 is the kind outside the accepted range.
        f.write_int16(12);
        f.close();
    }
    // The block is dropped without saving: a save would overwrite the damaged file, and a load
    // with a block present would do nothing.
    entry.block.reset();
    load_feature_file(data, entry);
    ASSERT_TRUE(entry.block);
    EXPECT_TRUE(entry.block->square_list(0, 0).empty());
    EXPECT_NE(log().find(" while loading feature-1-1.dat"), std::string::npos) << log();
}

TEST_F(feature_blocks, TheEastGroupOfA17WideWorldHoldsTheFarColumn)
{
    make_world(17, 17);
    // Columns 15 and 16 lie on either side of the group border. Both get the same reference, so
    // the edge at x = 16 is the same whichever of them it is drawn from.
    for (int32_t x : {15, 16})
        for (int32_t y = 0; y < 17; ++y) set_layer(x, y, 1, 0, 2);
    const std::unique_ptr<feature_blockst> block = generate_feature_block(data, 1, 0);
    // x = 16 and the far column x = 17 (index 1) both draw from column 16.
    for (int32_t x : {16, 17}) {
        const feature_layer_refst &edge = block->x_edge_layers[feature_blockst::layer_index(x, 4, 1)];
        EXPECT_EQ(edge.region, 0) << x;
        EXPECT_EQ(edge.square, 2) << x;
    }
    // Only x = 16 is validated: a damaged reference of the far column stays
    // unseen.
    chunk_index_entryst &entry = *data.chunk_index[1][0];
    entry.block = generate_feature_block(data, 1, 0);
    // Region 9 does not exist here. The empty log and the 9 still present after loading show that
    // this column was not checked.
    entry.block->corner_layers[feature_blockst::layer_index(17, 4, 1)] = {9, 0};
    save_feature_file(entry);
    load_feature_file(data, entry);
    EXPECT_EQ(log(), "");
    EXPECT_EQ(entry.block->corner_layers[feature_blockst::layer_index(17, 4, 1)].region, 9);
}

TEST_F(feature_blocks, ASquaresDescriptionsFollowItsLayers)
{
    make_world(17, 17);
    // Fixes the random draws made while generating; the matching pop at the end restores the
    // previous generator.
    push_random_seed(81);
    auto *magma = new world_underground_regionst();
    magma->id = 1;
    magma->type = UNDERGROUND_MAGMA_SEA;
    data.underground_regions.push_back(magma);
    auto *under = new world_underground_regionst();
    under->id = 2;
    under->type = UNDERGROUND_UNDERWORLD;
    data.underground_regions.push_back(under);
    auto *cave_site = new world_sitest();
    cave_site->type = 2;
    cave_site->pos_x = 3;
    cave_site->pos_y = 3;
    data.sites.push_back(cave_site);

    struct casest {
        int16_t volcanism;
        size_t pools;
    };
    for (const casest &c : {casest{0, 0}, casest{100, 20}}) {
        data.square(1, 1).values[WORLD_SQUARE_VOLCANISM] = c.volcanism;
        // Slot 3 refers to region 1, the magma sea. Each pool must therefore have its bottom at
        // layer 3 and its top at one of the layers 0 to 2 above.
        set_layer(1, 1, 3, 1, 0);
        feature_blockst block;
        generate_square_features(data, block, 1, 1);
        EXPECT_EQ(count_kind(block.square_list(1, 1), FEATURE_MAGMA_POOL), c.pools) << c.volcanism;
        for (const auto &init : block.square_list(1, 1)) {
            EXPECT_GE(init->top_layer_depth, 0);
            EXPECT_LE(init->top_layer_depth, 2);
            EXPECT_EQ(init->bottom_layer_depth, 3);
        }
    }

    // The underworld: 64 tubes of inorganic 0 when no deep special stone exists.
    set_layer(2, 2, 4, 2, 0);
    feature_blockst tubes;
    generate_square_features(data, tubes, 2, 2);
    ASSERT_EQ(count_kind(tubes.square_list(2, 2), FEATURE_DEEP_SPECIAL_TUBE), 64u);
    for (const auto &tube : tubes.square_list(2, 2)) EXPECT_EQ(tube->mat_index, 0);

    // A cave site makes a cave, unless the first slot is a magma sea.
    feature_blockst caves;
    generate_square_features(data, caves, 3, 3);
    EXPECT_EQ(count_kind(caves.square_list(3, 3), FEATURE_CAVE), 1u);
    // The site stays in place and only slot 0 changes, to the magma sea, so the missing cave is
    // due to the layer alone.
    set_layer(3, 3, 0, 1, 0);
    feature_blockst none;
    generate_square_features(data, none, 3, 3);
    EXPECT_EQ(count_kind(none.square_list(3, 3), FEATURE_CAVE), 0u);
    pop_random_generator();
}

TEST_F(feature_blocks, TheCornerAreaKeepsOnlyItsOwnGroup)
{
    // 65 squares need five groups each way, as four cover only 64, so there are 25 groups.
    make_world(65, 65);
    std::vector<chunk_index_entryst *> far;
    update_feature_blocks_for_area(data, 0, 15, 0, 15, false, far);
    EXPECT_TRUE(data.chunk_index[0][0]->block);
    EXPECT_FALSE(data.chunk_index[1][0]->block);
    // The 24 groups outside the kept area are listed although none of them ever held a block.
    EXPECT_EQ(far.size(), 5u * 5u - 1u);
    for (const chunk_index_entryst *entry : far) EXPECT_FALSE(entry->chunk_x == 0 && entry->chunk_y == 0);

    // Two squares from a group's east side widen the kept area by a group.
    far.clear();
    // The area is given in sixteenths of a square: 224 to 239 is square 14 of group 0. Groups 0
    // and 1 of the first row are kept, leaving 23.
    update_feature_blocks_for_area(data, 14 * 16, 14 * 16 + 15, 0, 15, false, far);
    EXPECT_EQ(far.size(), 5u * 5u - 2u);
    far.clear();
    // With the flag set no group is reported as far, even for the corner area that gave 24 before.
    update_feature_blocks_for_area(data, 0, 15, 0, 15, true, far);
    EXPECT_TRUE(far.empty());
}
