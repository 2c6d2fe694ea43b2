// Item amount conditions: the comparisons and when they settle, the amounts
// of kinds kept in fractions, and which reserved items count.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "objects/item_amount_condition.h"
#include "objects/building_kinds.h"
#include "objects/item_factory.h"
#include "objects/item_move_into_container.h"
#include "objects/support/area_buildings.h"
#include "objects/item_world_lists.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "persist/specific_ref.h"
#include "world/support/local_map.h"

namespace {

// Places items on a small map and asks whether a condition on their amount holds. The wanted
// record says what counts: the item type, the world list to search, whether reserved items may
// count and which zones to take from. Each check looks at the world as it stands, so the tests
// change items between calls and ask again. All items are of one material.
constexpr int16_t STONE = 15;

class ItemAmountCondition : public local_map_test {
protected:
    ItemAmountCondition()
    {
        make_map(1, 1, 1, 254);
        add_builtin(STONE, 60001, 60001);
        wanted.item_type = ITEM_TYPE_BLOCKS;
        wanted.candidates = WORLD_ITEM_LIST_PLAY;
    }
    ~ItemAmountCondition() override { world.job_handler.clear(); }
    static itemst *item(int16_t type, int32_t stack = 1)
    {
        itemst *i = item_handlerst_create_item(type, -1, STONE, 0, -1, false);
        i->set_stack_size(stack);
        // Entering the world lists is what lets the search find the item; the ground position
        // matters once zones limit the search.
        i->add_to_world_lists(true);
        i->move_to_ground(2, 2, 0);
        return i;
    }
    bool check(int16_t kind, int32_t value) const { return check_item_amount_condition(wanted, kind, value); }
    item_match_criteriast wanted;
};

TEST_F(ItemAmountCondition, TheComparisonsSettleAsTheCountGrows)
{
    EXPECT_TRUE(check(AMOUNT_AT_LEAST, 0)) << "nothing needed";
    // No count can be below zero, so this fails even with no items at all.
    EXPECT_FALSE(check(AMOUNT_LESS_THAN, 0));
    struct rowst {
        int32_t items;
        // The rows stand just below, at and just above the bound of 5. Items pile up from row to
        // row, so the rows must stay in rising order.
        bool exactly, not_equal, at_least, at_most;
    } rows[] = {{4, false, true, false, true}, {5, true, false, true, true}, {6, false, true, true, false}};
    int32_t made = 0;
    for (const rowst &r : rows) {
        while (made < r.items) item(ITEM_TYPE_BLOCKS), ++made;
        EXPECT_EQ(check(AMOUNT_EXACTLY, 5), r.exactly) << r.items;
        EXPECT_EQ(check(AMOUNT_NOT, 5), r.not_equal) << r.items;
        EXPECT_EQ(check(AMOUNT_AT_LEAST, 5), r.at_least) << r.items;
        EXPECT_EQ(check(AMOUNT_AT_MOST, 5), r.at_most) << r.items;
        EXPECT_EQ(check(AMOUNT_GREATER_THAN, 5), r.items > 5) << r.items;
        EXPECT_EQ(check(AMOUNT_LESS_THAN, 5), r.items < 5) << r.items;
    }
}

TEST_F(ItemAmountCondition, FractionalKindsCountInWholeUnits)
{
    // For these kinds the stack size is a measure, not a number of pieces: 4500 of bar make 30
    // units of 150, while blocks count one for one.
    EXPECT_EQ(item_condition_amount(*item(ITEM_TYPE_BAR, 4500)), 30);
    EXPECT_EQ(item_condition_amount(*item(ITEM_TYPE_THREAD, 30000)), 2);
    EXPECT_EQ(item_condition_amount(*item(ITEM_TYPE_CLOTH, 25000)), 2);
    EXPECT_EQ(item_condition_amount(*item(ITEM_TYPE_BLOCKS, 7)), 7);
}

TEST_F(ItemAmountCondition, AnItemOnItsWayToStorageCountsOneForACraftDoesNot)
{
    wanted.allow_storage_job_items = true;
    for (int16_t job_type : {44, 80}) {
        itemst *reserved = item(ITEM_TYPE_BLOCKS);
        jobst *job = new_job();
        job->job_type = job_type;
        // A claimed item is judged by the job its reference points to. The two cases differ only
        // in job type: 44 still counts, 80 doesn't.
        reserved->flags |= ITEM_FLAG_CLAIMED;
        auto *ref = new specific_refst();
        ref->kind = SPECIFIC_REF_JOB;
        ref->object = job;
        reserved->specific_refs.push_back(ref);
        EXPECT_EQ(check(AMOUNT_AT_LEAST, 1), job_type == 44) << job_type;
        // The item stays in the world, so left unmarked it would satisfy the condition for job
        // type 80 too.
        reserved->flags |= ITEM_FLAG_FORBID;  // out of the next case's count
    }
}

TEST_F(ItemAmountCondition, DrinkInABarrelCountsAndOnlyTheNamedZonesDo)
{
    wanted.item_type = ITEM_TYPE_DRINK;
    itemst *barrel = item(ITEM_TYPE_BARREL);
    // Made without the helper, because the drink goes into the barrel and not onto the ground.
    itemst *drink = item_handlerst_create_item(ITEM_TYPE_DRINK, -1, STONE, 0, -1, false);
    drink->set_stack_size(300);
    drink->add_to_world_lists(true);
    move_item_into_container(*drink, *barrel);
    // 300 of drink at 150 a dose gives 2, and being inside a container doesn't hide it.
    EXPECT_TRUE(check(AMOUNT_EXACTLY, 2)) << "two doses in the barrel";

    buildingst *pile = make_area_building<buildingst>(BUILDING_TYPE_STOCKPILE, 5, 5, 6, 6);
    const std::vector<buildingst *> zones = {pile};
    // wanted keeps only a pointer to this local vector, so it must not be checked again after the
    // test body ends.
    wanted.take_from = &zones;
    EXPECT_TRUE(check(AMOUNT_EXACTLY, 0)) << "the barrel lies outside the stockpile";
    // Only the barrel is moved, to a tile within the stockpile's 5,5 to 6,6; the drink counts by
    // where its container lies.
    barrel->move_to_ground(5, 6, 0);
    EXPECT_TRUE(check(AMOUNT_EXACTLY, 2));
}

}  // namespace
