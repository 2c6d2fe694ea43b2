// The fall of a tree: logs thrown away from the feller, the tree off the map
// and the keepstead's count of trees removed.
#include <gtest/gtest.h>

#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "units/tree_felling.h"
#include "world/map_block.h"
#include "world/support/felling_tree.h"

namespace {

using tree_felling = felling_tree_test;

TEST_F(tree_felling, AFellerWestOfTheTreeSendsTheTrunkAndStandingBranchEast)
{
    const int64_t removed = plotinfo.trees_removed;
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
        EXPECT_TRUE(p->item->flags & ITEM_FLAG_CLAIMED);
        EXPECT_EQ(p->cur_pos.x, p->item->pos.x);
    }
    EXPECT_TRUE(world.plants.empty()) << "the plant record is gone";
    EXPECT_FALSE(tiletype_is_tree_class(world.get_tiletype(TREE_X, TREE_Y, 1)));
    EXPECT_FALSE(tiletype_is_tree_class(world.get_tiletype(TREE_X, TREE_Y, 2)));
    EXPECT_FALSE(tiletype_is_tree_class(world.get_tiletype(int16_t(TREE_X - 1), TREE_Y, 3)));
    EXPECT_EQ(plotinfo.trees_removed, removed + 1);
}

TEST_F(tree_felling, AFellerOnTheTreesColumnGivesNoSidewaysSpeed)
{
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
    block_at(TREE_X, TREE_Y, 1)->designation[TREE_X & 15][TREE_Y & 15] |= DESIG_SUBTERRANEAN;
    world.raws.plants.plants[0]->material_types[PLANT_MAT_TREE] = -1;
    const int64_t removed = plotinfo.trees_removed;
    fell_tree(int16_t(TREE_X - 1), TREE_Y, TREE_X, TREE_Y, 1, nullptr);
    EXPECT_TRUE(log_projectiles().empty());
    EXPECT_TRUE(world.plants.empty()) << "the tree still leaves the map";
    EXPECT_EQ(plotinfo.trees_removed, removed);
}

}  // namespace
