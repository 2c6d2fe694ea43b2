// Meals: one meal of the ingredients' whole stack with a record for each,
// the definition nearest the level asked, fish and meat records for vermin.

#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/item/itemdef_toy_food.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/building_kinds.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/products/meals.h"
#include "objects/support/test_creature.h"
#include "units/unit.h"
#include "world/support/buildings.h"
#include "world/support/local_map.h"

namespace {

// Cooks through complete_prepare_meal and looks at the meal that lands in the kitchen. The fixture
// registers one cookable material and two meal definitions, of levels 3 and 5; jobs carry the
// wanted level and link the ingredients. pick_meal_definition is also tried alone, since its
// choice between equally near levels is random. The definitions are fixture members whose
// addresses sit in the world's food list, so that list must be emptied before they are destroyed.
constexpr int16_t FOOD_MAT = 15;

class Meals : public local_map_test {
protected:
    Meals()
    {
        make_map(1, 1, 1, 254);
        add_builtin(FOOD_MAT, 60001, 60001)->flags.set_flag(MATERIAL_FLAG_EDIBLE_COOKED);
        fine.level = 3;
        lavish.level = 5;
        // The ids match the positions in the food list: fine at 0, lavish at 1.
        fine.id = 0;
        lavish.id = 1;
        world.raws.itemdefs.food = {&fine, &lavish};
        kitchen = place_building<building_actualst>(BUILDING_LIST_IN_PLAY, 3, 3, 0);
        cook.pos = {3, 3, 0};
        cook.create_soul();
    }
    ~Meals() override
    {
        world.raws.itemdefs.food.clear();
        world.job_handler.clear();
    }
    static itemst *cheese(int32_t stack)
    {
        itemst *c = item_handlerst_create_item(ITEM_TYPE_CHEESE, -1, FOOD_MAT, 0, -1, false);
        c->set_stack_size(stack);
        c->add_to_world_lists(true);
        c->move_to_ground(2, 2, 0);
        return c;
    }
    jobst *meal_job(int16_t level, std::initializer_list<itemst *> items)
    {
        jobst *job = new_job();
        job->job_type = 114;
        // The level asked for travels in the job's mat_type, which here names no material.
        job->mat_type = level;
        for (itemst *i : items) job->add_item(i, 1, 0, -1);
        return job;
    }
    // Gives the first meal found, or null when there is none, so it suits tests that cook at most
    // once.
    item_foodst *made_meal() const
    {
        for (const building_itemst *b : kitchen->contained_items)
            if (b->item->get_type() == ITEM_TYPE_FOOD) return static_cast<item_foodst *>(b->item);
        return nullptr;
    }

    itemdef_foodst fine, lavish;
    buildingst *kitchen = nullptr;
    unitst cook;
};

TEST_F(Meals, OneMealHoldsEveryIngredient)
{
    complete_prepare_meal(*meal_job(4, {cheese(1), cheese(1), cheese(2), cheese(5), cheese(1)}), kitchen, cook);
    item_foodst *meal = made_meal();
    ASSERT_NE(meal, nullptr);
    // The stacks add up, 1 + 1 + 2 + 5 + 1 = 10, while the records count the five linked items
    // whatever their size.
    EXPECT_EQ(meal->get_stack_size(), 10);
    EXPECT_EQ(meal->ingredients.size(), 5u);
    EXPECT_EQ(meal->mat_type, FOOD_MAT);
    for (const item_food_ingredientst *r : meal->ingredients) {
        EXPECT_EQ(r->item_type, ITEM_TYPE_CHEESE);
        EXPECT_GE(r->quality, 0);
        EXPECT_LE(r->quality, 5);
    }
}

TEST_F(Meals, NothingCookableMakesNothing)
{
    itemst *spoiled = cheese(2);
    // The cheese is otherwise like those in the test above, so the flag alone keeps it out of the
    // meal. It must also survive the job unused.
    spoiled->flags |= ITEM_FLAG_ROTTEN;
    complete_prepare_meal(*meal_job(4, {spoiled}), kitchen, cook);
    EXPECT_EQ(made_meal(), nullptr);
    EXPECT_FALSE(world.items.pending_deletion.count(spoiled));
}

TEST_F(Meals, TheNearestLevelsShareTheChoice)
{
    int32_t picked_fine = 0;
    // Level 4 is one away from both 3 and 5, so each should win about half of 400 draws. The
    // bounds of 150 and 250 lie five standard deviations of 10 from the mean.
    for (int32_t n = 0; n < 400; ++n) picked_fine += pick_meal_definition(4) == &fine;
    EXPECT_GT(picked_fine, 150);
    EXPECT_LT(picked_fine, 250);
    // No chance is involved here: level 2 is one away from fine and three from lavish.
    EXPECT_EQ(pick_meal_definition(2), &fine);
    world.raws.itemdefs.food.clear();
    EXPECT_EQ(pick_meal_definition(4), nullptr);
}

TEST_F(Meals, VerminAreRecordedAsFishOrMeat)
{
    test_creaturest creature{-1};
    creature.caste->caste_flags.set_flag(CASTE_RAW_FLAG_COOKABLE_LIVE);
    // The same caste is used in both rounds with only the fish flag changed, so the recorded type
    // can depend on nothing else.
    for (bool fish : {true, false}) {
        if (fish) creature.caste->caste_flags.set_flag(CASTE_RAW_FLAG_FISHITEM);
        else creature.caste->caste_flags.clear_flag(CASTE_RAW_FLAG_FISHITEM);
        // For vermin the material type argument carries the race and the index the caste.
        itemst *v = item_handlerst_create_item(ITEM_TYPE_VERMIN, -1, creature.race, 0, -1, false);
        v->add_to_world_lists(true);
        v->move_to_ground(2, 2, 0);
        complete_prepare_meal(*meal_job(3, {v}), kitchen, cook);
        // The kitchen still holds the first round's meal in the second, so the newest is taken
        // from the end.
        const item_foodst *meal = static_cast<item_foodst *>(kitchen->contained_items.back()->item);
        ASSERT_EQ(meal->ingredients.size(), 1u);
        EXPECT_EQ(meal->ingredients[0]->item_type, fish ? ITEM_TYPE_FISH : ITEM_TYPE_MEAT);
    }
}

}  // namespace
