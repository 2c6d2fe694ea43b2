// Food and drink seeking: refusal by diet, the scores of foods and stored
// drinks, and the eat proposal's urgency rules.
#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "units/actions/action_fixture.h"
#include "units/actions/unit_situation.h"
#include "units/unit_food_seeking.h"
#include "units/unit_soul.h"

namespace {

// Checks how a unit ranks what it could eat or drink, and when hunger makes it act. Scores work as
// costs: the lower one wins, and distance, likes, recent repeats and vermin shift them. The tests
// place a unit on the fixture's map, create items through the factory and call the scoring or
// proposal functions directly.
class unit_food_seeking : public unit_action_map {
protected:
    unit_food_seeking() { world.walk_groups_dirty = true; }
    static itemst &make(int16_t type, int16_t mat_type, int32_t mat_index = -1)
    {
        return *item_handlerst_create_item(type, -1, mat_type, mat_index, -1, false);
    }
};

}  // namespace

TEST_F(unit_food_seeking, ALikedDrinkTwentyAwayScoresMinusTwentyAndBeatsADislikedOneNextToIt)
{
    unitst &u = make_unit(1, 1, 1);
    unit_soulst soul;
    auto *like = new unit_preference();
    like->type = 2;
    like->ids[0] = ITEM_TYPE_DRINK;
    like->ids[2] = 50;
    like->ids[3] = 1;
    soul.preferences.push_back(like);
    u.current_soul = &soul;
    itemst &liked = make(ITEM_TYPE_DRINK, 50, 1), &other = make(ITEM_TYPE_DRINK, 50, 2);
    // From x 1 to x 21 is 20 tiles, and the like brings the score 40 below that, under the 1 of
    // the other drink.
    EXPECT_EQ(stored_drink_score(u, liked, 21, 1, 0), -20);
    EXPECT_EQ(stored_drink_score(u, other, 2, 1, 0), 1);
    // Had too often lately, the other one counts four times plus 100.
    for (int i = 0; i < 4; ++i) u.note_consumed_item(&other);
    EXPECT_EQ(stored_drink_score(u, other, 2, 1, 0), 104);
    // The soul lives on this test's stack, so the unit must let go of it before the test returns.
    u.current_soul = nullptr;
}

TEST_F(unit_food_seeking, AVerminScoresFarWorseThanOrdinaryFoodAtTheSameDistance)
{
    unitst &u = make_unit(1, 1, 1);
    itemst &meat = make(ITEM_TYPE_MEAT, 40, 1), &vermin = make(ITEM_TYPE_VERMIN, 40, 1);
    const int32_t plain = food_item_score(u, u, meat, 4, 1, 0, true);
    const int32_t live = food_item_score(u, u, vermin, 4, 1, 0, true);
    // Four times p plus 100 beats 3p + 100 for a positive p: a plain score of 3 would give 112
    // against 109.
    EXPECT_GT(live, plain * 3 + 100);  // four times its score, plus 100
    EXPECT_GT(food_item_score(u, u, meat, 9, 1, 0, true), plain);  // nearer is better
}

TEST_F(unit_food_seeking, ACarnivoreRefusesPlantFood)
{
    unitst &u = make_unit(1, 1, 1);
    itemst &plant = make(ITEM_TYPE_PLANT, 419, 0);
    creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    // Set after the unit was made, so the refusal has to read the caste at the time of the call.
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_CARNIVORE);
    EXPECT_EQ(u.food_refusal(plant), 1);
}

TEST_F(unit_food_seeking, AHungryMinerKeepsItsJobAStarvingIdleUnitHuntsVermin)
{
    unitst &u = make_unit(1, 1, 1);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    auto *job = new jobst();
    job->job_type = 0;  // dig
    u.current_job = job;
    u.hunger_timer = 70000;
    unit_behaviour_choicest choice;
    bool handled = false;
    u.propose_eat(choice, handled, false, 85);
    EXPECT_EQ(u.current_job, job);
    EXPECT_EQ(choice.kind, -1);
    ASSERT_NE(u.get_status_counter(5), nullptr);
    EXPECT_EQ(*u.get_status_counter(5), 200);
    // The next call must see an idle unit, and the pointer must not outlive the job.
    u.current_job = nullptr;
    delete job;

    u.hunger_timer = 75000;
    // The choice is still at kind -1 from the first call; the last argument, 85, comes back as its
    // priority.
    u.propose_eat(choice, handled, false, 85);
    EXPECT_EQ(choice.kind, 21);
    EXPECT_EQ(choice.priority, 85);
    EXPECT_TRUE(handled);
}

TEST_F(unit_food_seeking, AnEmptyContainerHoldsNothingEdible)
{
    unitst &u = make_unit(1, 1, 1);
    EXPECT_EQ(count_edible_contents(u, make(ITEM_TYPE_BARREL, 419, 0)), 0);
}
