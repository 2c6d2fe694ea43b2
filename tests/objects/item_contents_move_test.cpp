// Counting what a container holds and emptying it onto a tile.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "objects/item_kinds.h"
#include "objects/support/item_links.h"
#include "world/support/local_map.h"

namespace {

// Checks the two ways contents are read or moved out of a container: a count by item type and
// material that enters some inner containers and not others, and the emptying of a barrel onto a
// tile, with or without its liquids. The map gives the emptied goods a floor to land on.
class ContentsMove : public local_map_test {
protected:
    ContentsMove() { make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1); }
};

TEST_F(ContentsMove, CountingLooksIntoBackpacksAndQuiversOnly)
{
    auto *chest = new item_boxst(false);
    auto *pack = new item_backpackst(false);
    auto *bag = new item_bagst(false);
    auto *water = new item_liquid_miscst(false), *packed_water = new item_liquid_miscst(false);
    auto *bagged_water = new item_liquid_miscst(false);
    water->mat_type = packed_water->mat_type = bagged_water->mat_type = 6;
    water->stack_size = 2;
    packed_water->stack_size = 5;
    bagged_water->stack_size = 7;
    put_item_in(*chest, *water);
    put_item_in(*chest, *pack);
    put_item_in(*pack, *packed_water);
    put_item_in(*chest, *bag);
    put_item_in(*bag, *bagged_water);
    // Loose water 2 plus 5 in the backpack makes 7. The 7 in the bag is left out; counting it
    // would give 14.
    EXPECT_EQ(chest->count_contents_of_type(ITEM_TYPE_LIQUID_MISC, 6), 7);
    // Material -1 matches every material.
    EXPECT_EQ(chest->count_contents_of_type(ITEM_TYPE_LIQUID_MISC, -1), 7);
    EXPECT_EQ(chest->count_contents_of_type(ITEM_TYPE_LIQUID_MISC, 12), 0);
    // Asked directly, the bag counts its own contents. The limit applies only to containers found
    // inside another.
    EXPECT_EQ(bag->count_contents_of_type(ITEM_TYPE_LIQUID_MISC, -1), 7);
}

TEST_F(ContentsMove, SpillingLeavesLiquidsInside)
{
    auto *barrel = new item_barrelst(false);
    barrel->move_to_ground(1, 1, 0);
    auto *wine = new item_drinkst(false);
    itemst *box = new item_boxst(false);
    itemst *coin = new item_coinst(false);
    put_item_in(*barrel, *wine);
    put_item_in(*barrel, *box);
    put_item_in(*box, *coin);
    // The box goes to tile 3, 4 and is emptied there too, so the coin ends up loose beside it. The
    // barrel keeps its contents flag because the wine stays.
    barrel->spill_contents(3, 4, 0);
    EXPECT_TRUE(wine->flags & ITEM_FLAG_IN_CONTAINER);
    EXPECT_EQ(box->pos.x, 3);
    EXPECT_EQ(coin->pos.y, 4);
    EXPECT_FALSE(coin->flags & ITEM_FLAG_IN_CONTAINER);
    EXPECT_TRUE(barrel->flags & ITEM_FLAG_HAS_CONTENTS);

    // Unlike the spill, this move takes the drink along, and with nothing left the contents flag
    // is cleared.
    barrel->move_contents_to(5, 5, 0, false, nullptr);
    EXPECT_FALSE(wine->flags & ITEM_FLAG_IN_CONTAINER);
    EXPECT_EQ(wine->pos.x, 5);
    EXPECT_FALSE(barrel->flags & ITEM_FLAG_HAS_CONTENTS);
}

}  // namespace
