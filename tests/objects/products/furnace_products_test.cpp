// Melting keeps the tenths of a bar per metal; lye goes into the job's
// bucket; potash comes from the first lye of the job's containers.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "objects/building_kinds.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "objects/products/furnace_products.h"
#include "world/support/actual_item.h"
#include "world/support/buildings.h"
#include "world/support/local_map.h"

namespace {

// Checks three kinds of furnace work: melting adds to a remainder per metal and drops a bar for
// each full ten, ash becomes lye inside the job's bucket, and lye in a job's container becomes
// bars in the building. item_at lays items on the ground, the jobs link them in a chosen order,
// and count_held reads the products back from the building by type. Lye made from ash is instead
// read from the bucket's references, as that job is given no building.
class FurnaceProducts : public local_map_test {
protected:
    FurnaceProducts() { make_map(1, 1, 1, 254); }
    ~FurnaceProducts() override { world.job_handler.clear(); }

    static size_t count_held(const buildingst &b, int16_t type)
    {
        size_t n = 0;
        // The comparison adds 1 or 0. The null test comes first so that a link without an item is
        // passed over and not followed.
        for (const building_itemst *held : b.contained_items) n += held->item && held->item->get_type() == type;
        return n;
    }
    static actual_item_for_test *item_at(int16_t type, int16_t mat_type, int32_t mat_index, int32_t stack = 1)
    {
        auto *item = new actual_item_for_test(type);
        item->mat_type = mat_type;
        item->mat_index = mat_index;
        item->stack_size = stack;
        item->move_to_ground(2, 2, 0);
        return item;
    }
};

TEST_F(FurnaceProducts, MeltingKeepsTheRemainderPerMetal)
{
    // Amounts are tenths of a bar: bars is the sum divided by ten and after is what is left. A
    // door gives 10, so one bar and 0 left; a goblet gives 2, so no bar and 2 left; five blocks at
    // 5 each on top of 8 make 33, so three bars and 3 left.
    struct casest {
        int32_t before;
        int16_t type;
        int32_t stack;
        int16_t mat_type;
        size_t bars;
        int32_t after;
    } cases[] = {
        {0, ITEM_TYPE_DOOR, 1, 0, 1, 0},
        {0, ITEM_TYPE_GOBLET, 1, 0, 0, 2},
        {8, ITEM_TYPE_BLOCKS, 5, 0, 3, 3},   // 8 + 25
        {4, ITEM_TYPE_DOOR, 1, 420, 0, 4},   // not inorganic: no counter moves
    };
    for (const casest &c : cases) {
        auto *furnace = place_building<building_furnacest>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
        // Holds one remainder per metal, found by material index. The items melted here have index
        // 1, so the second entry is the one that moves.
        furnace->furnace_ids = {0, c.before};
        add_melted_item(*furnace, *item_at(c.type, c.mat_type, 1, c.stack));
        EXPECT_EQ(count_held(*furnace, ITEM_TYPE_BAR), c.bars) << c.type;
        EXPECT_EQ(furnace->furnace_ids[1], c.after) << c.type;
        for (const building_itemst *held : furnace->contained_items) {
            // Bars carry the material of the melted item, inorganic type 0 with index 1.
            EXPECT_EQ(held->item->get_mat_type(), 0);
            EXPECT_EQ(held->item->get_mat_index(), 1);
        }
    }
    // A metal beyond the remainders is ignored.
    auto *furnace = place_building<building_furnacest>(BUILDING_LIST_IN_PLAY, 4, 4, 0);
    add_melted_item(*furnace, *item_at(ITEM_TYPE_DOOR, 0, 5));
    EXPECT_TRUE(furnace->contained_items.empty());
}

TEST_F(FurnaceProducts, EachAshMakesOneLyeInTheBucket)
{
    jobst *job = new_job();
    auto *ash1 = item_at(ITEM_TYPE_BAR, 9, -1, 4);
    auto *bucket = item_at(ITEM_TYPE_BUCKET, 0, 1);
    auto *ash2 = item_at(ITEM_TYPE_BAR, 9, -1);
    // The bucket sits between the two ashes, so ash must be found on both sides of it.
    for (itemst *i : {(itemst *)ash1, (itemst *)bucket, (itemst *)ash2}) job->add_item(i, 1, 0, -1);
    complete_make_lye(*job);
    size_t lyes = 0;
    for (general_refst *ref : bucket->general_refs)
        if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) {
            itemst *inside = ref->get_item();
            ASSERT_NE(inside, nullptr);
            EXPECT_EQ(inside->get_type(), ITEM_TYPE_LIQUID_MISC);
            EXPECT_EQ(inside->get_mat_type(), 11);
            ++lyes;
        }
    // Counted per ash item and not per unit: the stack of four and the single ash give two lyes,
    // not five.
    EXPECT_EQ(lyes, 2u);
    EXPECT_TRUE(world.items.pending_deletion.count(ash1));
    EXPECT_FALSE(world.items.pending_deletion.count(bucket));

    // Without a bucket nothing is used.
    jobst *none = new_job();
    auto *ash3 = item_at(ITEM_TYPE_BAR, 9, -1);
    none->add_item(ash3, 1, 0, -1);
    complete_make_lye(*none);
    EXPECT_FALSE(world.items.pending_deletion.count(ash3));
}

TEST_F(FurnaceProducts, PotashComesFromTheFirstLyeUnlessAnEmptyContainerComesFirst)
{
    auto *shop = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
    // Only the barrel is returned and linked to the job; the lye has to be reached through it.
    auto barrel_with_lye = [this](int32_t stack) {
        auto *barrel = item_at(ITEM_TYPE_BARREL, 0, 1);
        auto *lye = item_at(ITEM_TYPE_LIQUID_MISC, 11, 0, stack);
        barrel->put_in(*lye);
        return barrel;
    };
    jobst *job = new_job();
    job->add_item(barrel_with_lye(3), 1, 0, -1);
    complete_make_potash_from_lye(*job, shop);
    // Each unit of lye becomes a bar item of its own, so a stack of three gives three.
    EXPECT_EQ(count_held(*shop, ITEM_TYPE_BAR), 3u);

    // The walk goes from the last item: an empty barrel there ends it.
    auto *other = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 4, 4, 0);
    jobst *blocked = new_job();
    blocked->add_item(barrel_with_lye(2), 1, 0, -1);
    // Added last and therefore reached first, it stops the walk before the barrel holding two lye,
    // hence no bars instead of two.
    blocked->add_item(item_at(ITEM_TYPE_BARREL, 0, 1), 1, 0, -1);
    complete_make_potash_from_lye(*blocked, other);
    EXPECT_EQ(count_held(*other, ITEM_TYPE_BAR), 0u);
}

}  // namespace
