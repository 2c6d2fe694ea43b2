// Kinds that take what lies at a route point (a curious beast's guzzle, a
// thief's snatch), and the small kinds of speech and tidying.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "core/random.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/behaviour_items.h"
#include "units/actions/unit_situation.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Apart from one direct check of find_item_to_take_at, the tests give a unit a single behaviour
// kind through carry_out_behaviour and then read what it left on the unit and the world: path
// goal, targets, inventory, route lists and actions. Nobody walks here; arrival is played by a
// second unit made on the route point itself. The seed pushed by the constructor makes random
// draws repeat, and the destructor has to pop it so that later tests get their own generator back.
class behaviour_snatching : public unit_action_map {
protected:
    behaviour_snatching() { push_random_seed(5); }
    ~behaviour_snatching() override { pop_random_generator(); }
    // The choice is a copy, so writing the kind into it leaves the caller's choice alone, and the
    // kind argument wins over one already set there. Each call gets a fresh situation, so only the
    // unit and the world carry state from one call to the next.
    static void carry_out(unitst &u, int32_t kind, unit_behaviour_choicest choice = {})
    {
        choice.kind = kind;
        unit_situationst situation;
        u.carry_out_behaviour(choice, situation);
    }
    // The three lists run in parallel, one index for one point. Assigning them replaces an older
    // route, which lets the tests read a size of 1 as "point still pending" and an empty list as
    // "point dealt with".
    static void set_route_point(unitst &u, int16_t x, int16_t y)
    {
        u.item_route_x = {x};
        u.item_route_y = {y};
        u.item_route_z = {0};
    }
    template <class Item>
    static Item *lay_item(int16_t x, int16_t y)
    {
        auto *item = new Item(false);
        item->add_to_world_lists(true);
        item->move_to_ground(x, y, 0);
        return item;
    }
    // Both the item and the mode must match, so an item carried in some other mode does not count
    // as taken.
    static bool hauls(const unitst &u, const itemst *item)
    {
        for (const unit_inventory_itemst *e : u.inventory)
            if (e->item == item && e->mode == INVENTORY_HAULED) return true;
        return false;
    }
};

}  // namespace

TEST_F(behaviour_snatching, OnlyALooseItemOnTheTileCanBeTaken)
{
    unitst &u = make_unit(1, 3, 3);
    EXPECT_EQ(find_item_to_take_at(4, 4, 0, u), nullptr);
    itemst *bar = lay_item<item_barst>(4, 4);
    // The unit stands at 3,3 and the bar lies at 4,4, so the search goes by the coordinates passed
    // in and not by the unit's own tile.
    EXPECT_EQ(find_item_to_take_at(4, 4, 0, u), bar);
    EXPECT_EQ(find_item_to_take_at(4, 5, 0, u), nullptr);
    // The bar stays where the earlier lookup found it, so the flag alone accounts for the null
    // that follows.
    bar->flags |= ITEM_FLAG_IN_BUILDING;
    EXPECT_EQ(find_item_to_take_at(4, 4, 0, u), nullptr);
    EXPECT_EQ(find_item_to_take_at(-1, 4, 0, u), nullptr) << "off the map";
}

TEST_F(behaviour_snatching, AGuzzlerHeadsForItsPointAndTakesWhatLiesThere)
{
    unitst &u = make_unit(1, 3, 3);
    itemst *bar = lay_item<item_barst>(6, 6);
    set_route_point(u, 6, 6);
    carry_out(u, BEHAVIOUR_GUZZLE);
    EXPECT_EQ(u.path_goal.x, 6);
    EXPECT_EQ(u.path_goal.y, 6);
    EXPECT_EQ(u.path_goal_kind, 6);
    EXPECT_EQ(u.target_pos.x, 6);
    EXPECT_EQ(u.target_kind, 0);
    EXPECT_EQ(u.target_param, 11);
    EXPECT_EQ(u.item_route_x.size(), 1u) << "still on its way";
    EXPECT_FALSE(hauls(u, bar));

    // The first unit left the bar on the ground, so the same bar can serve the unit that is
    // already there.
    unitst &there = make_unit(2, 6, 6);
    set_route_point(there, 6, 6);
    carry_out(there, BEHAVIOUR_GUZZLE);
    EXPECT_TRUE(hauls(there, bar)) << "what is not a drink is picked up";
    EXPECT_TRUE(there.item_route_x.empty());
    EXPECT_EQ(there.leave_countdown, 0);
}

TEST_F(behaviour_snatching, ADrinkIsGuzzledOnlyByAGuzzlerAndDelaysItsLeaving)
{
    // Both rows use the same kind of item on the same tile and differ only in the caste flag.
    // Without it the drink is hauled and the countdown stays 0; with it nothing is hauled and the
    // countdown becomes 5000.
    struct drink_case {
        bool guzzler;
        bool hauled;
        int32_t leave;
    } cases[] = {{false, true, 0}, {true, false, 5000}};
    int32_t id = 1;
    for (const drink_case &c : cases) {
        unitst &u = make_unit(id++, 8, 8);
        if (c.guzzler) u.caste_flags.set_flag(CASTE_RAW_FLAG_CURIOUS_BEAST_GUZZLER);
        auto *drink = lay_item<item_drinkst>(8, 8);
        set_route_point(u, 8, 8);
        carry_out(u, BEHAVIOUR_GUZZLE);
        EXPECT_EQ(hauls(u, drink), c.hauled) << c.guzzler;
        EXPECT_EQ(u.leave_countdown, c.leave) << c.guzzler;
        EXPECT_TRUE(u.item_route_x.empty());
        u.caste_flags.clear_flag(CASTE_RAW_FLAG_CURIOUS_BEAST_GUZZLER);
        if (c.hauled) u.inventory.clear();
    }
}

TEST_F(behaviour_snatching, AThiefSnatchesAtItsPointAndEmptiesTheRouteEvenWithNothingThere)
{
    unitst &u = make_unit(1, 2, 2);
    set_route_point(u, 9, 9);
    carry_out(u, BEHAVIOUR_STEAL_ITEM);
    EXPECT_EQ(u.path_goal.x, 9);
    EXPECT_EQ(u.path_goal_kind, 8);
    EXPECT_EQ(u.item_route_x.size(), 1u);

    // The bar is laid only now: the first thief set off for 9,9 while that tile was still bare, so
    // heading for the point does not depend on an item being there.
    itemst *bar = lay_item<item_barst>(9, 9);
    unitst &there = make_unit(2, 9, 9);
    set_route_point(there, 9, 9);
    carry_out(there, BEHAVIOUR_STEAL_ITEM);
    EXPECT_TRUE(hauls(there, bar));
    EXPECT_TRUE(there.item_route_x.empty());

    unitst &empty = make_unit(3, 10, 10);
    set_route_point(empty, 10, 10);
    carry_out(empty, BEHAVIOUR_STEAL_ITEM);
    EXPECT_TRUE(empty.inventory.empty());
    EXPECT_TRUE(empty.item_route_x.empty());
}

TEST_F(behaviour_snatching, SpeakingAndStayingTargetsThePointAndRaisesItsTopic)
{
    unitst &u = make_unit(1, 5, 5);
    unit_behaviour_choicest choice;
    choice.x = 7;
    choice.y = 4;
    choice.z = 0;
    // The point 7,4 differs from the unit's tile 5,5, so the target can only have come from the
    // choice.
    carry_out(u, BEHAVIOUR_SPEAK_AND_STAY, choice);
    EXPECT_EQ(u.target_pos.x, 7);
    EXPECT_EQ(u.target_pos.y, 4);
    EXPECT_EQ(u.target_kind, 0);
    EXPECT_EQ(u.target_param, 35);
    ASSERT_EQ(busy_count(u), 1);
    const unit_actionst &talk = *u.actions.back();
    EXPECT_EQ(talk.kind, UNIT_ACTION_TALK);
    EXPECT_EQ(talk.data.talk.speech.kind, 105);
    EXPECT_EQ(talk.data.talk.speech.value_a, 1);
}

TEST_F(behaviour_snatching, ReorganizingClearsTheInventoryChangeMark)
{
    unitst &u = make_unit(1, 5, 5);
    // The mark has to be set first, or the check below would pass without the behaviour doing
    // anything.
    u.flags3 |= UNIT_FLAGS3_ADVENTURE_INVENTORY;
    carry_out(u, BEHAVIOUR_REORGANIZE_POSSESSIONS);
    EXPECT_FALSE(u.flags3 & UNIT_FLAGS3_ADVENTURE_INVENTORY);
}

TEST_F(behaviour_snatching, KeepingToAPathRoamsFarOnlyWhenThePathIsEmpty)
{
    unitst &u = make_unit(1, 4, 4);
    u.clear_path();
    carry_out(u, BEHAVIOUR_KEEP_TO_PATH);
    ASSERT_FALSE(u.path_x.empty()) << "an open floor has far tiles to roam to";
    // The distance is the larger of the two axis differences. From 4,4 a goal at 14,4 gives 10 and
    // passes, while 13,13 gives only 9.
    EXPECT_GE(std::max(std::abs(u.path_goal.x - 4), std::abs(u.path_goal.y - 4)), 10);
    const int16_t goal_x = u.path_goal.x, goal_y = u.path_goal.y;
    const size_t steps = u.path_x.size();
    carry_out(u, BEHAVIOUR_KEEP_TO_PATH);
    EXPECT_EQ(u.path_goal.x, goal_x) << "a unit on its way keeps its path";
    EXPECT_EQ(u.path_goal.y, goal_y);
    EXPECT_EQ(u.path_x.size(), steps);
}

TEST_F(behaviour_snatching, WanderingInDangerAlsoLeavesTheUnitsOwnActivities)
{
    unitst &u = make_unit(1, 4, 4);
    auto *own = new activity_entryst();
    // The id 40 must stand both on the entry and in the unit's list, since the id is what ties the
    // two together.
    own->id = 40;
    world.activities.push_back(own);
    u.activity_ids_b.push_back(40);
    carry_out(u, BEHAVIOUR_DANGER_WANDER);
    EXPECT_TRUE(u.activity_ids_b.empty());
    EXPECT_TRUE(world.activities.empty());
    EXPECT_NE(u.target_pos.x, -30000) << "the wander routine gave it a place";
}
