// Eating and drinking: the size of a serving, the stomach and the needs it
// changes, and the job that sips for 500 ticks before the full serving.
#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/job.h"
#include "units/actions/action_fixture.h"
#include "units/unit_eating.h"

namespace {

constexpr int16_t WATER = 6;

class unit_eating : public unit_action_map {
protected:
    static itemst &liquid(int16_t type, int32_t quantity, int16_t mat_type = 0)
    {
        itemst *item = item_handlerst_create_item(type, -1, mat_type, -1, -1, false);
        item->set_dimension(quantity);
        return *item;
    }
};

}  // namespace

TEST_F(unit_eating, AServingFollowsTheQuantityOfMeasuredThings)
{
    struct row {
        int32_t quantity, amount;
    } rows[] = {{1, 1}, {2, 666}, {75, 25000}, {149, 49666}, {150, 50000}, {600, 50000}};
    for (const row &r : rows) EXPECT_EQ(serving_amount(liquid(ITEM_TYPE_DRINK, r.quantity)), r.amount) << r.quantity;
    EXPECT_EQ(serving_amount(*item_handlerst_create_item(ITEM_TYPE_MEAT, -1, 0, -1, -1, false)), 50000);
}

TEST_F(unit_eating, DrinkingLowersThirstAndFillsTheStomach)
{
    unitst &u = make_unit(1, 1, 1);
    u.thirst_timer = 30000;
    drink_item(u, liquid(ITEM_TYPE_DRINK, 75), false);
    EXPECT_EQ(u.thirst_timer, 5000);
    EXPECT_EQ(u.stomach_content, 25000);
    EXPECT_EQ(u.stomach_food, 25000);

    // Water never counts as food; the need stops at 0 and the stomach at its cap.
    u.stomach_content = STOMACH_CAPACITY - 10000;
    drink_item(u, liquid(ITEM_TYPE_LIQUID_MISC, 150, WATER), false);
    EXPECT_EQ(u.thirst_timer, 0);
    EXPECT_EQ(u.stomach_content, STOMACH_CAPACITY);
    EXPECT_EQ(u.stomach_food, 25000);
}

TEST_F(unit_eating, TheDrinkJobSipsTenTimesThenTakesTheServing)
{
    unitst &u = make_unit(1, 1, 1);
    u.thirst_timer = 60000;
    itemst &drink = liquid(ITEM_TYPE_DRINK, 150);
    auto *job = new jobst();
    u.current_job = job;
    drink_step(u, drink);
    EXPECT_EQ(job->completion_timer, CONSUME_STEP_TICKS);
    for (int i = 0; i < CONSUME_STEP_TICKS; ++i) drink_step(u, drink);
    EXPECT_EQ(u.thirst_timer, 59000);
    EXPECT_EQ(job->completion_timer, 0);
    drink_step(u, drink);
    EXPECT_EQ(u.thirst_timer, 9000);
    EXPECT_EQ(u.current_job, nullptr);
}
