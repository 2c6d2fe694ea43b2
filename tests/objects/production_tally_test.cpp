// The production tally and the mandates it settles, the material a tally
// files an item under, and the kitchen exclusions that stop meal jobs.
#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "keepstead/mandate.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_switches.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/production_tally.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/support/actual_item.h"
#include "world/support/local_map.h"

namespace {

class production_tally : public local_map_test {
protected:
    production_tally() { clear_tally(); }
    ~production_tally() override
    {
        clear_tally();
        for (mandatest *m : world.mandates) delete m;
        world.mandates.clear();
        world.job_handler.clear();
        plotinfo.kitchen_item_types.clear();
        plotinfo.kitchen_item_subtypes.clear();
        plotinfo.kitchen_mat_types.clear();
        plotinfo.kitchen_mat_indices.clear();
        plotinfo.kitchen_exc_types.clear();
    }
    static void clear_tally()
    {
        itemmade.clear();
        itemmade_subtype.clear();
        itemmade_subcat1.clear();
        itemmade_subcat2.clear();
        itemmade_number.clear();
    }
    mandatest *add_mandate(int16_t type, int16_t amount)
    {
        auto *m = new mandatest();
        m->mode = MANDATE_MODE_MAKE;
        m->item_type = type;
        m->amount_left = amount;
        world.mandates.push_back(m);
        return m;
    }
};

TEST_F(production_tally, MadeItemsAreCountedByKindAndMaterial)
{
    for (int i = 0; i < 2; ++i) {
        record_created_item(ITEM_TYPE_BLOCKS, -1, -1, -1, false);
        record_created_item(ITEM_TYPE_BLOCKS, -1, 0, 40000, true);
    }
    ASSERT_EQ(itemmade.size(), 2u);
    EXPECT_EQ(itemmade_number, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(itemmade_subcat2[1], 40000) << "a material index above 32767 keeps matching";
}

TEST_F(production_tally, AMandateForAnyKindCountsPlainMaterialItemsAndIsMet)
{
    unitst noble;
    noble.create_soul();
    mandatest *m = add_mandate(-1, 2);
    m->unit = &noble;
    record_created_item(ITEM_TYPE_FOOD, -1, 0, 0, true);
    record_created_item(ITEM_TYPE_CORPSE, -1, 0, 0, true);
    EXPECT_EQ(m->amount_left, 2) << "a meal or a corpse does not count";
    record_created_item(ITEM_TYPE_BLOCKS, -1, 0, 0, true);
    EXPECT_EQ(m->amount_left, 1);
    record_created_item(ITEM_TYPE_BLOCKS, -1, 0, 0, false);
    EXPECT_EQ(m->amount_left, 1) << "the count by type alone settles nothing";
    record_created_item(ITEM_TYPE_BLOCKS, -1, 0, 0, true);
    EXPECT_TRUE(world.mandates.empty()) << "met and removed in the same call";
}

TEST_F(production_tally, AFiguresMaterialCountsAsItsRaceS)
{
    add_figure(77, "Urist")->race = 12;
    int16_t type = 219 + 3;
    int32_t index = 77;
    normalise_tally_material(ITEM_TYPE_BLOCKS, type, index);
    EXPECT_EQ(type, 22);
    EXPECT_EQ(index, 12);
    type = 222, index = 78;
    normalise_tally_material(ITEM_TYPE_BLOCKS, type, index);
    EXPECT_EQ(type, -1) << "a figure that is gone";
}

TEST_F(production_tally, ACookingExclusionStopsTheMealJobsHoldingTheItem)
{
    auto *egg = new actual_item_for_test(ITEM_TYPE_EGG);
    egg->mat_type = 3;
    egg->mat_index = 4;
    egg->move_to_ground(2, 2, 0);
    auto *spare = new actual_item_for_test(ITEM_TYPE_EGG);
    spare->mat_type = 3;
    spare->mat_index = 4;
    spare->move_to_ground(3, 2, 0);
    unitst cook;
    cook.id = 5;
    world.units_all.push_back(&cook);
    jobst *worked = new_job();
    worked->job_type = 114;
    worked->add_item(egg, 1, 0, -1);
    cook.assign_job(worked);
    jobst *waiting = new_job();
    waiting->job_type = 114;
    waiting->add_item(spare, 1, 0, -1);

    kitchen_exclusion_toggle(ITEM_TYPE_EGG, -1, 3, 4, KITCHEN_EXCLUDE_COOKING);
    EXPECT_EQ(kitchen_exclusion_flags_of(ITEM_TYPE_EGG, -1, 3, 4), KITCHEN_EXCLUDE_COOKING);
    EXPECT_EQ(cook.current_job, nullptr) << "the cook carrying it stops";
    EXPECT_TRUE(waiting->flags & JOB_FLAG_ITEM_LOST) << "an unworked meal job waits as missing items";
    kitchen_exclusion_toggle(ITEM_TYPE_EGG, -1, 3, 4, KITCHEN_EXCLUDE_COOKING);
    EXPECT_TRUE(plotinfo.kitchen_exc_types.empty()) << "toggling twice restores the table";
    EXPECT_FALSE(kitchen_exclusion_remove(ITEM_TYPE_EGG, -1, 3, 4, KITCHEN_EXCLUDE_BREWING));
    world.units_all.clear();
}

}  // namespace
