// The production tally and the mandates it settles, the material a tally
// files an item under, and the kitchen exclusions that stop meal jobs.
#include <gtest/gtest.h>

#include "units/personality.h"

#include "defs/item_types.h"
#include "keepstead/mandate.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_switches.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/production_tally.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/support/actual_item.h"
#include "world/support/local_map.h"

namespace {

// Exercises record_created_item, which counts items in the global itemmade lists and settles
// mandates, along with the helper that normalises a material and the kitchen exclusion table. Both
// the tally and the exclusions are kept as parallel lists, where one index across all of them
// makes one entry. These lists are global, so the fixture empties the tally before and after each
// test and the other tables after it. The last test runs the tally's search against a simple model
// of it.
class production_tally : public local_map_test {
protected:
    production_tally() { clear_tally(); }
    ~production_tally() override
    {
        clear_tally();
        // Mandates still listed are freed here; one that was met has already left the list.
        for (mandatest *m : world.mandates) delete m;
        world.mandates.clear();
        world.job_handler.clear();
        plotinfo.kitchen_item_types.clear();
        plotinfo.kitchen_item_subtypes.clear();
        plotinfo.kitchen_mat_types.clear();
        plotinfo.kitchen_mat_indices.clear();
        plotinfo.kitchen_exc_types.clear();
    }
    // The five lists must be emptied together, or the indices of later entries would no longer
    // line up.
    static void clear_tally()
    {
        itemmade.clear();
        itemmade_subtype.clear();
        itemmade_subcat1.clear();
        itemmade_subcat2.clear();
        itemmade_number.clear();
    }
    // The world's list holds the mandate and the returned pointer is only borrowed, so do not read
    // it after the mandate is met.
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
        // Cut to 16 bits, 40000 would become -25536, and the second round would add a third entry
        // instead of raising this one to 2.
        record_created_item(ITEM_TYPE_BLOCKS, -1, 0, 40000, true);
    }
    ASSERT_EQ(itemmade.size(), 2u);
    EXPECT_EQ(itemmade_number, (std::vector<int32_t>{2, 2}));
    EXPECT_EQ(itemmade_subcat2[1], 40000) << "a material index above 32767 keeps matching";
}

TEST_F(production_tally, AMandateForAnyKindCountsPlainMaterialItemsAndIsMet)
{
    unitst noble;
    // The noble's reaction is looked up in the soul's emotions below, so the soul must exist
    // before the mandate is met.
    noble.create_soul();
    mandatest *m = add_mandate(-1, 2);
    m->unit = &noble;
    // Material and flag are the same as for the blocks below, so the kind alone makes the
    // difference.
    record_created_item(ITEM_TYPE_FOOD, -1, 0, 0, true);
    record_created_item(ITEM_TYPE_CORPSE, -1, 0, 0, true);
    EXPECT_EQ(m->amount_left, 2) << "a meal or a corpse does not count";
    record_created_item(ITEM_TYPE_BLOCKS, -1, 0, 0, true);
    EXPECT_EQ(m->amount_left, 1);
    record_created_item(ITEM_TYPE_BLOCKS, -1, 0, 0, false);
    EXPECT_EQ(m->amount_left, 1) << "the count by type alone settles nothing";
    // This takes the amount from 1 to 0. From here on the test looks at the list and no longer at
    // m.
    record_created_item(ITEM_TYPE_BLOCKS, -1, 0, 0, true);
    EXPECT_TRUE(world.mandates.empty()) << "met and removed in the same call";
    // "My deadline was met." for the noble who issued it.
    bool told = false;
    for (const emotion_entryst *e : noble.current_soul->personality.emotions) told |= e->kind == 82;
    EXPECT_TRUE(told);
}

TEST_F(production_tally, AFiguresMaterialCountsAsItsRaceS)
{
    add_figure(77, "Urist")->race = 12;
    // A figure's materials start at 219 and a race's at 19, so 222 is the figure's material 3 and
    // becomes 19 + 3 = 22, while the index changes from figure 77 to its race 12.
    int16_t type = 219 + 3;
    int32_t index = 77;
    normalise_tally_material(ITEM_TYPE_BLOCKS, type, index);
    EXPECT_EQ(type, 22);
    EXPECT_EQ(index, 12);
    // The first call overwrote both variables, so they are set anew; figure 78 was not added.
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
    // Same kind and material as the first egg, so a single exclusion matches both.
    auto *spare = new actual_item_for_test(ITEM_TYPE_EGG);
    spare->mat_type = 3;
    spare->mat_index = 4;
    spare->move_to_ground(3, 2, 0);
    unitst cook;
    cook.id = 5;
    // The cook is listed among the world's units, as well as holding the job.
    world.units_all.push_back(&cook);
    jobst *worked = new_job();
    worked->job_type = 114;
    worked->add_item(egg, 1, 0, -1);
    cook.assign_job(worked);
    // This job is given to no unit, which sets it apart from the one above.
    jobst *waiting = new_job();
    waiting->job_type = 114;
    waiting->add_item(spare, 1, 0, -1);

    kitchen_exclusion_toggle(ITEM_TYPE_EGG, -1, 3, 4, KITCHEN_EXCLUDE_COOKING);
    EXPECT_EQ(kitchen_exclusion_flags_of(ITEM_TYPE_EGG, -1, 3, 4), KITCHEN_EXCLUDE_COOKING);
    EXPECT_EQ(cook.current_job, nullptr) << "the cook carrying it stops";
    EXPECT_TRUE(waiting->flags & JOB_FLAG_ITEM_LOST) << "an unworked meal job waits as missing items";
    // The second toggle clears the one flag that was set, and an entry left without flags is
    // dropped from the table.
    kitchen_exclusion_toggle(ITEM_TYPE_EGG, -1, 3, 4, KITCHEN_EXCLUDE_COOKING);
    EXPECT_TRUE(plotinfo.kitchen_exc_types.empty()) << "toggling twice restores the table";
    // The table is empty by now, so removing an exclusion finds nothing and reports false.
    EXPECT_FALSE(kitchen_exclusion_remove(ITEM_TYPE_EGG, -1, 3, 4, KITCHEN_EXCLUDE_BREWING));
    // The cook is a local, so its pointer must leave the list before the test returns.
    world.units_all.clear();
}

}  // namespace

// The tally is searched a block of entries at a time: over a tally of an
// uneven length with shared material indices and a repeated entry (as a
// save may hold), every record must count where the plain newest-first walk
// counts.
TEST_F(production_tally, BlockSearchCountsWhereThePlainWalkCounts)
{
    struct entryst {
        int16_t type, subtype, mat_type;
        int32_t mat_index, number;
    };
    // A second copy of the tally, searched one entry at a time, gives the expected counts.
    std::vector<entryst> plain;
    // Writes to the lists directly, because record_created_item would raise an existing count and
    // could not produce a repeated entry.
    auto add = [&](int16_t type, int16_t subtype, int16_t mat_type, int32_t mat_index) {
        itemmade.push_back(type);
        itemmade_subtype.push_back(subtype);
        itemmade_subcat1.push_back(mat_type);
        itemmade_subcat2.push_back(mat_index);
        itemmade_number.push_back(1);
        plain.push_back({type, subtype, mat_type, mat_index, 1});
    };
    // The remainders 7, 3 and 5 repeat together after 105 steps, so these 53 entries are all
    // different. With the repeat below there are 54, which leaves a remainder for blocks of 4, 8
    // or 16.
    for (int32_t i = 0; i < 53; ++i) add(int16_t(i % 7), -1, int16_t(i % 3), i % 5);
    add(2, -1, 2, 2);  // the same as entry 2: the newer one counts
    record_created_item(2, -1, 2, 2, false);
    EXPECT_EQ(itemmade_number[2], 1);
    EXPECT_EQ(itemmade_number[53], 2);
    // Keeps the model in step with the record made above.
    ++plain[53].number;
    // A fixed seed gives the same sequence on every run; the unsigned arithmetic wraps without
    // harm.
    uint32_t seed = 12345;
    for (int32_t n = 0; n < 400; ++n) {
        seed = seed * 1103515245u + 12345u;
        // Each range reaches one past the values in the table: type 7, material 3 and index 5 do
        // not occur there, so some draws can miss and add an entry.
        const int16_t type = int16_t((seed >> 8) % 8), mat_type = int16_t((seed >> 12) % 4);
        const int32_t mat_index = int32_t((seed >> 16) % 6);
        record_created_item(type, -1, mat_type, mat_index, false);
        bool found = false;
        // Walks from the newest entry to the oldest and stops at the first match, so of two equal
        // entries the later one counts.
        for (size_t i = plain.size(); i-- > 0 && !found;) {
            entryst &e = plain[i];
            if (e.type == type && e.subtype == -1 && e.mat_type == mat_type && e.mat_index == mat_index)
                ++e.number, found = true;
        }
        // A miss appends an entry with a count of 1, which later draws can then match.
        if (!found) plain.push_back({type, -1, mat_type, mat_index, 1});
    }
    // The loop below uses the model's length to index the real lists, so the sizes must agree
    // first.
    ASSERT_EQ(itemmade.size(), plain.size());
    // Comparing index by index also checks that new entries were appended in the same order.
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(itemmade[i], plain[i].type) << i;
        EXPECT_EQ(itemmade_subcat1[i], plain[i].mat_type) << i;
        EXPECT_EQ(itemmade_subcat2[i], plain[i].mat_index) << i;
        EXPECT_EQ(itemmade_number[i], plain[i].number) << i;
    }
}
