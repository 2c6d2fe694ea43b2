// Hostile creatures go for the nearest enemy they can see on the unit list;
// thieves and curious creatures go for the most valuable item they may take.
#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "objects/general_ref.h"
#include "objects/item_world_lists.h"
#include "units/proposers/proposer_helpers.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "world/support/local_map.h"

namespace {

class nearest_enemy : public local_map_test {
protected:
    unitst u, a, b, c;
    unit_situationst situation;
    nearest_enemy()
    {
        make_map(2, 2, 2, 43);
        u.id = 1, a.id = 2, b.id = 3, c.id = 4;
        u.pos = {10, 10, 0};
        a.pos = {13, 10, 0};
        b.pos = {10, 7, 0};
        c.pos = {10, 16, 1};
        u.mood = UNIT_MOOD_BERSERK;  // everyone is its enemy
        world.units_active = {&u, &a, &b, &c};
    }
    ~nearest_enemy() override { world.units_active.clear(); }
    unit_behaviour_choicest propose()
    {
        unit_behaviour_choicest choice;
        u.propose_attack_nearest_enemy(choice, situation, PRIORITY_MAIN);
        return choice;
    }
};

TEST_F(nearest_enemy, EqualNearestAreDrawnAndAFartherOneNever)
{
    int32_t to_a = 0, to_b = 0;
    for (int i = 0; i < 400; ++i) {
        const unit_behaviour_choicest choice = propose();
        ASSERT_EQ(choice.kind, BEHAVIOUR_GO_TO_AREA_2);
        ASSERT_EQ(choice.priority, PRIORITY_MAIN);
        ASSERT_NE(choice.y, 16) << "the third is farther";
        (choice.x == 13 ? to_a : to_b) += 1;
    }
    EXPECT_GT(to_a, 150);
    EXPECT_GT(to_b, 150);
}

TEST_F(nearest_enemy, HiddenOrCagedEnemiesAreNoTargets)
{
    a.flags1 |= UNIT_FLAGS1_HIDDEN;
    b.flags1 |= UNIT_FLAGS1_CAGED;
    for (int i = 0; i < 20; ++i) ASSERT_EQ(propose().z, 1) << "only the third is left";
    c.flags1 |= UNIT_FLAGS1_HIDDEN;
    EXPECT_EQ(propose().kind, -1);
}

TEST_F(nearest_enemy, AChoiceAtTheMainPriorityStays)
{
    unit_behaviour_choicest choice;
    choice.kind = BEHAVIOUR_WANDER;
    choice.priority = PRIORITY_MAIN;
    u.propose_attack_nearest_enemy(choice, situation, PRIORITY_MAIN);
    EXPECT_EQ(choice.kind, BEHAVIOUR_WANDER);
}

TEST_F(nearest_enemy, WithoutEnemiesNothingIsWritten)
{
    u.mood = -1;
    EXPECT_EQ(propose().kind, -1);
}

// A loose item whose worth is set directly.
struct priced_item : itemst_for_test {
    int32_t worth = 0;
    int32_t get_dye_value() const override { return worth; }
    int32_t get_base_volume() const override { return 10; }
};

class item_to_take : public local_map_test {
protected:
    unitst thief;
    int32_t next_id = 1;
    item_to_take()
    {
        make_map(2, 2, 1, 43);
        thief.id = 1;
        thief.pos = {3, 3, 0};
        thief.race = 0;
        thief.profession = 101;
        world.walk_groups_dirty = true;
    }
    priced_item *add(int32_t worth, int16_t x, int16_t y)
    {
        auto *item = new priced_item;
        item->worth = worth;
        item->id = next_id++;
        item->pos = {x, y, 0};
        item->flags |= ITEM_FLAG_ON_GROUND;
        world.items.all_items.push_back(item);
        world.items.list(WORLD_ITEM_LIST_SMALL_GOODS)->push_back(item);
        return item;
    }
};

TEST_F(item_to_take, TheMostValuableItemsAreDrawnAndCheaperOnesNever)
{
    priced_item *x = add(50, 5, 5), *y = add(50, 8, 8), *cheap = add(10, 4, 4);
    int32_t got_x = 0, got_y = 0;
    for (int i = 0; i < 300; ++i) {
        itemst *chosen = choose_item_to_take(-30000, -30000, -30000, thief);
        ASSERT_NE(chosen, nullptr);
        ASSERT_NE(chosen, cheap);
        if (chosen == x) ++got_x;
        else if (chosen == y) ++got_y;
    }
    EXPECT_GT(got_x, 100);
    EXPECT_GT(got_y, 100);
    EXPECT_EQ(choose_item_to_take(4, 4, 0, thief), cheap) << "at a given place only what lies there";
}

TEST_F(item_to_take, NothingForACreatureThatWantsNoItems)
{
    add(50, 5, 5);
    thief.profession = 102;
    EXPECT_EQ(choose_item_to_take(-30000, -30000, -30000, thief), nullptr);
}

TEST_F(item_to_take, AnItemInAContainerInAContainerIsNeverTaken)
{
    priced_item *inner = add(90, 5, 5), *box = add(1, 5, 5), *crate = add(1, 5, 5);
    auto in = [](itemst *item, itemst *holder) {
        auto *ref = new general_ref_contained_in_itemst();
        ref->item_id = holder->id;
        item->general_refs.push_back(ref);
        item->flags |= ITEM_FLAG_IN_CONTAINER;
    };
    in(inner, box);
    in(box, crate);
    for (int i = 0; i < 50; ++i) ASSERT_NE(choose_item_to_take(-30000, -30000, -30000, thief), inner);
}

TEST_F(item_to_take, AnInvalidCasteIsNoAmbushPredator)
{
    EXPECT_TRUE(caste_lacks_ambushpredator(-1, 0));
    EXPECT_TRUE(caste_lacks_ambushpredator(9999, 0));
}

} // namespace
