// The fall of a tree: logs thrown away from the feller, the tree off the map,
// the keepstead's count of trees removed and the wild's irritation.
#include <gtest/gtest.h>

#include "keepstead/report.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "units/tree_felling.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/support/felling_tree.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

namespace {

using tree_felling = felling_tree_test;

TEST_F(tree_felling, AFellerWestOfTheTreeSendsTheTrunkAndStandingBranchEast)
{
    const int64_t removed = plotinfo.trees_removed;
    // Each log's speed is the step from feller to tree times 10000 on each axis. Here the feller
    // stands one tile west, so x gives TREE_X - (TREE_X - 1) = 1, hence 10000, while y and z stay
    // 0.
    fell_tree(int16_t(TREE_X - 1), TREE_Y, TREE_X, TREE_Y, 1, nullptr);
    const std::vector<proj_itemst *> logs = log_projectiles();
    ASSERT_EQ(logs.size(), 3u) << "two trunk tiles and the branch still on the map; the gone branch makes none";
    for (proj_itemst *p : logs) {
        EXPECT_EQ(p->speed[0], 10000);
        EXPECT_EQ(p->speed[1], 0);
        EXPECT_EQ(p->speed[2], 0);
        ASSERT_NE(p->item, nullptr);
        EXPECT_EQ(p->item->get_type(), 5);
        EXPECT_EQ(p->item->get_mat_type(), 0);
        // A log in flight has to be marked claimed already.
        EXPECT_TRUE(p->item->flags & ITEM_FLAG_CLAIMED);
        EXPECT_EQ(p->cur_pos.x, p->item->pos.x);
    }
    EXPECT_TRUE(world.plants.empty()) << "the plant record is gone";
    EXPECT_FALSE(tiletype_is_tree_class(world.get_tiletype(TREE_X, TREE_Y, 1)));
    EXPECT_FALSE(tiletype_is_tree_class(world.get_tiletype(TREE_X, TREE_Y, 2)));
    // The standing branch sits one tile west of the trunk, on level 3, so clearing only the
    // trunk's column would leave it behind.
    EXPECT_FALSE(tiletype_is_tree_class(world.get_tiletype(int16_t(TREE_X - 1), TREE_Y, 3)));
    EXPECT_EQ(plotinfo.trees_removed, removed + 1);
}

TEST_F(tree_felling, AFellerOnTheTreesColumnGivesNoSidewaysSpeed)
{
    // Two tiles south of the trunk gives TREE_Y - (TREE_Y + 2) = -2, so the y speed is -20000:
    // distance scales the throw as well as direction.
    fell_tree(TREE_X, int16_t(TREE_Y + 2), TREE_X, TREE_Y, 1, nullptr);
    for (proj_itemst *p : log_projectiles()) {
        EXPECT_EQ(p->speed[0], 0);
        EXPECT_EQ(p->speed[1], -20000);
    }
}

TEST_F(tree_felling, ACavernTreeIsNotCountedAmongTheTreesRemovedAndAWoodlessTreeMakesNoLogs)
{
    // A cavern roof over the tree.
    for (int16_t x = TREE_X - 2; x <= TREE_X + 2; ++x)
        for (int16_t y = TREE_Y - 2; y <= TREE_Y + 2; ++y) set_tile(x, y, 4, TILETYPE_LAYER_ROUGH_WALL);
    // A block is indexed by the low four bits of the map position, so & 15 turns a world
    // coordinate into one of 0 to 15 within the block.
    block_at(TREE_X, TREE_Y, 1)->designation[TREE_X & 15][TREE_Y & 15] |= DESIG_SUBTERRANEAN;
    // A tree material of -1 means the plant has no wood. This is what empties the log list below;
    // the tree itself is still removed.
    world.raws.plants.plants[0]->material_types[PLANT_MAT_TREE] = -1;
    const int64_t removed = plotinfo.trees_removed;
    fell_tree(int16_t(TREE_X - 1), TREE_Y, TREE_X, TREE_Y, 1, nullptr);
    EXPECT_TRUE(log_projectiles().empty());
    EXPECT_TRUE(world.plants.empty()) << "the tree still leaves the map";
    EXPECT_EQ(plotinfo.trees_removed, removed);
}

// A tree in a cavern layer that has its made feature angers that feature's
// wildlife; one in the open angers the surface wilderness; both stop at
// 100000.
TEST_F(tree_felling, FellingIrritatesTheCavernsFeatureOrElseTheSurfaceUpToTheLimit)
{
    world.world_data = new world_datast();
    world.world_data->allocate(20, 20);
    auto *region = new world_underground_regionst();
    // The region's id of 0 is what the block's global_feature refers to further down; the two must
    // match for the felling to find this cavern.
    region->id = 0;
    region->feature_init = std::make_unique<feature_init_subterranean_from_layerst>();
    feature_initst &cavern = *region->feature_init;
    cavern.make_feature();
    world.world_data->underground_regions.push_back(region);
    // A reference to the live counter, so what fell_tree adds shows up here directly. The old
    // value goes back at the end, since plotinfo is shared with other tests.
    int32_t &wild = plotinfo.section_values.wilderness_irritation;
    const int32_t saved_wild = wild;
    wild = 500;

    map_blockst *b = block_at(TREE_X, TREE_Y, 1);
    b->global_feature = 0;
    b->designation[TREE_X & 15][TREE_Y & 15] |= DESIG_GLOBAL_FEATURE | DESIG_SUBTERRANEAN;
    // One felling adds 100 to a single counter, the cavern's or the surface's, never to both.
    fell_tree(int16_t(TREE_X - 1), TREE_Y, TREE_X, TREE_Y, 1, nullptr);
    EXPECT_EQ(cavern.get_feature()->saved_value_a, 100);
    EXPECT_EQ(wild, 500) << "the surface is not the cavern's";

    // The same ground in the open, by now almost at the limit.
    b->designation[TREE_X & 15][TREE_Y & 15] &= ~(DESIG_GLOBAL_FEATURE | DESIG_SUBTERRANEAN);
    wild = 99950;
    // The first call has already taken the tree, yet the irritation still rises: 99950 + 100 =
    // 100050, held at 100000.
    fell_tree(int16_t(TREE_X - 1), TREE_Y, TREE_X, TREE_Y, 1, nullptr);
    EXPECT_EQ(wild, 100000);
    EXPECT_EQ(cavern.get_feature()->saved_value_a, 100);

    cavern.get_feature()->saved_value_a = 99990;
    // The limit holds for a direct call too: 99990 + 100 = 100090 becomes 100000. The result is
    // true because the made feature exists to keep the count.
    EXPECT_TRUE(cavern.raise_irritation(100));
    EXPECT_EQ(cavern.get_feature()->saved_value_a, 100000);
    cavern.delete_feature();
    EXPECT_FALSE(cavern.raise_irritation(100)) << "a feature not made keeps no count";
    wild = saved_wild;
}

// The adventurer is told what it felled, by the plant's name, or "tree"
// where no plant stands.
TEST_F(tree_felling, TheAdventurerIsToldWhatItChoppedDown)
{
    gamemode = GAMEMODE_ADVENTURE;
    unitst adventurer;
    adventurer.create_soul();
    adventurer.pos = {int16_t(TREE_X - 1), TREE_Y, 1};
    // With no reports the lambda gives an empty string, so a missing message fails the comparison
    // instead of reading the back of an empty list.
    auto last_report = [] { return world.reports.reports.empty() ? std::string() : world.reports.reports.back()->text; };
    choptree(adventurer, TREE_X, TREE_Y, 1);
    EXPECT_EQ(last_report(), "You chop down the oak.");
    // No plant stands at 5, 5, which brings out the general word.
    choptree(adventurer, 5, 5, 1);
    EXPECT_EQ(last_report(), "You chop down the tree.");
    world.reports.reports.clear();
}

}  // namespace
