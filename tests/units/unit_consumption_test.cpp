// The memory of meals and drinks (monotony, mixed meals, pruning after two
// years), the list of units lately out of reach, and giving up a job.
#include <gtest/gtest.h>

#include <vector>

#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "units/actions/action_fixture.h"
#include "units/unit_eating.h"
#include "units/unit_records.h"
#include "world/calendar.h"

namespace {

// The material type that, on an ITEM_TYPE_LIQUID_MISC item, makes a drink that does not count
// towards monotony.
constexpr int16_t WATER = 6;

// Saves the calendar when built and puts it back when destroyed, because the pruning test moves
// the global year and tick that new memory entries are dated by.
class unit_consumption : public unit_action_map {
protected:
    unit_consumption() : saved_year_(year), saved_tick_(season_count) {}
    ~unit_consumption() override
    {
        year = saved_year_;
        season_count = saved_tick_;
    }
    static itemst &make(int16_t type, int16_t mat_type, int32_t mat_index = -1)
    {
        return *item_handlerst_create_item(type, -1, mat_type, mat_index, -1, false);
    }
    // Builds a prepared meal whose own material is -1, so that what it is made of shows only in
    // its ingredients. These are typed as meat, which lets a meal of one ingredient match a plain
    // meat item of the same material.
    static itemst &meal(std::initializer_list<std::pair<int16_t, int32_t>> ingredients)
    {
        // The cast is unchecked and relies on the factory building an item_foodst for
        // ITEM_TYPE_FOOD.
        auto &food = static_cast<item_foodst &>(make(ITEM_TYPE_FOOD, -1));
        for (auto [mat_type, mat_index] : ingredients) {
            auto *g = new item_food_ingredientst();
            g->item_type = ITEM_TYPE_MEAT;
            g->item_subtype = -1;
            g->mat_type = mat_type;
            g->mat_index = mat_index;
            food.ingredients.push_back(g);
        }
        return food;
    }
    int32_t saved_year_, saved_tick_;
};

}  // namespace

// The memory reads a, a, a, b, a when the streak is first found: four of a with one other food
// among them. Adding c puts a second different food in it and the same question turns false.
TEST_F(unit_consumption, TheSameFoodFourTimesIsMonotonousUnlessTwoOthersCameBetween)
{
    unitst &u = make_unit(1, 1, 1);
    itemst &a = make(ITEM_TYPE_MEAT, 40, 1), &b = make(ITEM_TYPE_MEAT, 40, 2), &c = make(ITEM_TYPE_MEAT, 40, 3);
    EXPECT_FALSE(u.is_food_monotonous(&a));  // no memory yet
    for (int i = 0; i < 3; ++i) u.note_consumed_item(&a);
    EXPECT_FALSE(u.is_food_monotonous(&a));
    u.note_consumed_item(&b);  // one other food between does not count
    u.note_consumed_item(&a);
    EXPECT_TRUE(u.is_food_monotonous(&a));
    EXPECT_FALSE(u.is_food_monotonous(&b));

    u.note_consumed_item(&c);  // a second different food ends the streak
    EXPECT_FALSE(u.is_food_monotonous(&a));
    // Three of a, then b, a and c make six entries. Asking whether a food is monotonous adds none.
    EXPECT_EQ(u.consumption_memory->eaten.item_types.size(), 6u);
    EXPECT_TRUE(u.consumption_memory->drunk.item_types.empty());
}

TEST_F(unit_consumption, DrinksCountOnTheirOwnListAndWaterNever)
{
    unitst &u = make_unit(1, 1, 1);
    itemst &water = make(ITEM_TYPE_LIQUID_MISC, WATER), &ale = make(ITEM_TYPE_DRINK, 50, 4);
    // The comma runs both notes in each round, so the drinks alternate and ten entries result.
    // Water is asked about after five drinks of it and still does not count as monotonous.
    for (int i = 0; i < 5; ++i) u.note_consumed_item(&water), u.note_consumed_item(&ale);
    EXPECT_FALSE(u.is_food_monotonous(&water));
    EXPECT_TRUE(u.is_food_monotonous(&ale));  // water between is the one other kind
    EXPECT_EQ(u.consumption_memory->drunk.item_types.size(), 10u);
    EXPECT_TRUE(u.consumption_memory->eaten.item_types.empty());

    // Ale under the same material as meat eaten is another thing.
    itemst &meat = make(ITEM_TYPE_MEAT, 50, 4);
    EXPECT_FALSE(u.is_food_monotonous(&meat));
}

// A meal whose ingredients agree is stored as that ingredient, so the plain meat and the meal
// answer alike. A mixed or empty meal is stored as ITEM_TYPE_FOOD with material -1.
TEST_F(unit_consumption, AMealOfOneIngredientIsThatIngredientAMixedMealBreaksEveryStreak)
{
    unitst &u = make_unit(1, 1, 1);
    itemst &same = meal({{40, 1}, {40, 1}}), &meat = make(ITEM_TYPE_MEAT, 40, 1);
    for (int i = 0; i < 4; ++i) u.note_consumed_item(&same);
    // Taken after the first notes because a unit starts without a memory. The reference names the
    // whole group, so it stays good while further entries are added.
    const unit_consumption_groupst &eaten = u.consumption_memory->eaten;
    EXPECT_EQ(eaten.item_types.back(), ITEM_TYPE_MEAT);
    EXPECT_EQ(eaten.mat_indices.back(), 1);
    EXPECT_TRUE(u.is_food_monotonous(&meat));
    EXPECT_TRUE(u.is_food_monotonous(&same));

    itemst &mixed = meal({{40, 1}, {40, 2}});
    EXPECT_FALSE(u.is_food_monotonous(&mixed));
    u.note_consumed_item(&mixed);
    EXPECT_EQ(eaten.item_types.back(), ITEM_TYPE_FOOD);
    EXPECT_EQ(eaten.mat_types.back(), -1);
    // Six in a row would be more than the four that sufficed above, so the one mixed meal
    // outweighs any length tried here.
    for (int i = 0; i < 6; ++i) u.note_consumed_item(&meat);
    EXPECT_FALSE(u.is_food_monotonous(&meat));  // the mixed meal is still remembered

    // With no ingredient to stand for it, the meal is filed just like a mixed one.
    itemst &empty = meal({});
    u.note_consumed_item(&empty);
    EXPECT_EQ(eaten.item_types.back(), ITEM_TYPE_FOOD);
    EXPECT_EQ(eaten.mat_indices.back(), -1);
}

// With 403200 ticks to a year, the first meal is 2 x 403200 + 10 - 10 = 806400 ticks old and goes,
// while the second, one tick younger, stays. The limit itself therefore counts as too old.
TEST_F(unit_consumption, EntriesOlderThanTwoYearsArePruned)
{
    consumption_memoryst memory;
    memory.note(ITEM_TYPE_MEAT, -1, 40, 1, 100, 10);  // 806400 ticks before now
    memory.note(ITEM_TYPE_MEAT, -1, 40, 2, 100, 11);  // 806399
    memory.note(ITEM_TYPE_DRINK, -1, 50, 1, 99, 0);
    memory.note(ITEM_TYPE_DRINK, -1, 50, 2, 102, 5);
    // The clock is set after the notes because note takes its date as arguments, while prune and
    // add_entry read the global calendar.
    year = 102;
    season_count = 10;
    memory.prune();
    EXPECT_EQ(memory.eaten.mat_indices, std::vector<int32_t>{2});
    // The fields of an entry lie in parallel vectors, so pruning must remove the same index from
    // each; checking two of them would show a shift.
    EXPECT_EQ(memory.eaten.ticks, std::vector<int32_t>{11});
    EXPECT_EQ(memory.drunk.mat_indices, std::vector<int32_t>{2});

    memory.add_entry(ITEM_TYPE_MEAT, -1, 40, 3);
    EXPECT_EQ(memory.eaten.years.back(), 102);
    EXPECT_EQ(memory.eaten.ticks.back(), 10);
}

// Goes through eat_item and drink_item rather than noting by hand, which shows that both do the
// noting themselves: five entries in one list and one in the other.
TEST_F(unit_consumption, EatingRemembersTheFoodAndFeelsTheSameMealAgain)
{
    unitst &u = make_unit(1, 1, 1);
    for (int i = 0; i < 5; ++i) eat_item(u, make(ITEM_TYPE_MEAT, 40, 1));
    ASSERT_TRUE(u.consumption_memory);
    EXPECT_EQ(u.consumption_memory->eaten.item_types.size(), 5u);
    drink_item(u, make(ITEM_TYPE_DRINK, 50, 1), false);
    EXPECT_EQ(u.consumption_memory->drunk.item_types.size(), 1u);
}

// The second note of unit 7 sets its countdown back to 200 instead of adding another entry.
// Without that it would have 150 left after the first 50 ticks and be gone before the 199 that
// follow.
TEST_F(unit_consumption, AUnitNotedAgainStaysListedTwoHundredTicksAfterTheSecondNote)
{
    unitst &u = make_unit(1, 1, 1);
    u.note_unreachable_unit(7);
    for (int i = 0; i < 50; ++i) u.tick_unreachable_units();
    u.note_unreachable_unit(7);
    u.note_unreachable_unit(8);
    ASSERT_TRUE(u.unreachable_units);
    EXPECT_EQ(u.unreachable_units->unit_ids, (std::vector<int32_t>{7, 8}));
    for (int i = 0; i < 199; ++i) u.tick_unreachable_units();
    EXPECT_EQ(u.unreachable_units->countdowns, (std::vector<int16_t>{1, 1}));
    // The 200th tick brings both countdowns to zero and removes id and countdown together; the
    // record holding the two lists remains.
    u.tick_unreachable_units();
    EXPECT_TRUE(u.unreachable_units->unit_ids.empty());
    EXPECT_TRUE(u.unreachable_units->countdowns.empty());
}

// The unit stands at (1, 1), and that is where the boulder must lie once it has left the
// inventory.
TEST_F(unit_consumption, GivingUpDropsTheHauledItemWhereTheUnitStands)
{
    unitst &u = make_unit(1, 1, 1);
    itemst &load = make(ITEM_TYPE_BOULDER, 0, 0);
    u.add_inventory_item(&load, INVENTORY_HAULED, -1, -1, false);
    u.give_up_job_and_drop_hauled_item();
    EXPECT_TRUE(u.inventory.empty());
    EXPECT_EQ(load.pos.x, 1);
    EXPECT_EQ(load.pos.y, 1);

    // Adventure mode leaves the load in the hands.
    const int32_t saved = gamemode;
    gamemode = GAMEMODE_ADVENTURE;
    itemst &other = make(ITEM_TYPE_BOULDER, 0, 0);
    u.add_inventory_item(&other, INVENTORY_HAULED, -1, -1, false);
    u.give_up_job_and_drop_hauled_item();
    // Put back before the check, since the fixture restores the calendar but not the mode.
    gamemode = saved;
    EXPECT_EQ(u.inventory.size(), 1u);
}

// Of 450 units three are skipped, one for each flag, which leaves 447 = 200 + 200 + 47. Ids 3 to 5
// drop out, so slot 3 holds id 6 and the last used slot, 46 of the third batch, holds id 449.
TEST(UnitBatches, LiveUnitsFillBatchesOf200InOrderAndTheBatchesAreKept)
{
    // The vector owns the units while the world and its batches hold pointers into it. It must not
    // grow after this, and both world lists are cleared at the end, before it goes away.
    std::vector<unitst> units(450);
    for (size_t i = 0; i < units.size(); ++i) {
        units[i].id = int32_t(i);
        world.units_active.push_back(&units[i]);
    }
    units[3].flags1 |= UNIT_FLAGS1_INACTIVE;
    units[4].flags1 |= UNIT_FLAGS1_CAGED;
    units[5].flags3 |= UNIT_FLAGS3_GHOST;
    unitst::batch_active_units(world);
    ASSERT_EQ(world.unit_batches.size(), 3u);
    EXPECT_EQ(world.unit_batches[0].count, 200);
    EXPECT_EQ(world.unit_batches[1].count, 200);
    EXPECT_EQ(world.unit_batches[2].count, 47);
    EXPECT_EQ(world.unit_batches[0].units[3]->id, 6);  // the three skipped
    EXPECT_EQ(world.unit_batches[2].units[46]->id, 449);

    // Fewer units later: every batch is emptied and the first ones refilled;
    // none is given back.
    world.units_active.resize(10);
    // The first ten units include the three skipped ones, hence a count of 7.
    unitst::batch_active_units(world);
    ASSERT_EQ(world.unit_batches.size(), 3u);
    EXPECT_EQ(world.unit_batches[0].count, 7);
    EXPECT_EQ(world.unit_batches[1].count, 0);
    EXPECT_EQ(world.unit_batches[2].count, 0);
    world.units_active.clear();
    world.unit_batches.clear();
}
