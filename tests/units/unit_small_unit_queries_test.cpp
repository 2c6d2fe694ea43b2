// Whether a unit can be gelded, whether it is unowned and loose, the mean
// temperature of its body and the figure's keyed memory entries.
#include <gtest/gtest.h>

#include <memory>

#include "defs/creature_flags.h"
#include "history/figure_knowledge_profile.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"

TEST(UnitSmallUnitQueries, OnlyAGeldableLivingUngeldedAnimalCanBeGelded)
{
    one_caste_creature creature;
    unitst u;
    u.race = creature.race;
    u.caste = 0;
    // The array is sized but holds no flag yet, so the first refusal comes from the missing
    // GELDABLE flag alone.
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    EXPECT_FALSE(u.can_be_gelded());
    u.caste_flags.set_flag(CASTE_RAW_FLAG_GELDABLE);
    EXPECT_TRUE(u.can_be_gelded());
    u.flags3 |= 1u << 28;  // gelded already
    EXPECT_FALSE(u.can_be_gelded());
    // Plain assignment replaces the whole word and so drops bit 28; the refusal now rests on the
    // ghost flag, not on the earlier gelding.
    u.flags3 = UNIT_FLAGS3_GHOST;
    EXPECT_FALSE(u.can_be_gelded());
}

TEST(UnitSmallUnitQueries, TheMeanTemperatureSkipsMissingPartsAndPartsWithout)
{
    unitst u;
    // 60001 is the answer when no part counts, here because the body has no parts at all.
    EXPECT_EQ(u.get_average_part_temperature(), 60001);
    u.body_part_temperatures.resize(4);
    u.body_part_status.assign(4, 0);
    u.body_part_temperatures[0].temperature = 10000;
    u.body_part_temperatures[1].temperature = 10003;
    u.body_part_temperatures[2].temperature = 20000;
    u.body_part_status[2] = BODY_PART_STATUS_MISSING;
    // Part 2 is missing and part 3 was never given a temperature, so two parts count: 20003 / 2 =
    // 10001, rounded down. Counting part 2 as well would give 13334.
    EXPECT_EQ(u.get_average_part_temperature(), 10001);
    u.body_part_status.assign(4, BODY_PART_STATUS_MISSING);
    EXPECT_EQ(u.get_average_part_temperature(), 60001);
}

TEST(UnitSmallUnitQueries, AnAnimalShutInABuildingsPartOrOnItsWayToTheDepotIsNotLoose)
{
    item_boxst cage{true}, crate{true}, box{true};
    cage.id = 70, crate.id = 71, box.id = 72;
    // The references below name their containers by id, so the items are registered in the world
    // under 70, 71 and 72. The lists hold pointers to locals and must be emptied before the test
    // ends.
    world.items.all_items = {&cage, &crate, &box};
    unitst pet;
    pet.id = 4;
    world.units_all = {&pet};
    EXPECT_TRUE(pet.is_unowned_and_loose());
    pet.relationship_ids[0] = 9;  // owned
    EXPECT_FALSE(pet.is_unowned_and_loose());
    pet.relationship_ids[0] = -1;

    // In a cage inside a box: loose until a building holds the box as its
    // own part, or a depot job carries it; a forbidden or merchant's part does
    // not count.
    general_refst *in_cage = make_general_ref(GENERAL_REF_CONTAINED_IN_ITEM);
    in_cage->set_id(cage.id);
    pet.general_refs.push_back(in_cage);
    cage.add_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, box.id);
    EXPECT_TRUE(pet.is_unowned_and_loose());

    buildingst *b = building_handlerst_create_building(BUILDING_TYPE_CAGE);
    world.building_handler.all.push_back(b);
    b->contained_items.push_back(new building_itemst{&box, 0});
    struct casest {
        uint32_t flags;
        int16_t use;
        bool loose;
    };
    // Only the first case ties the pet down: flag set and use 0. Each other case differs from it
    // in one point, the use mode, the missing flag, or an added forbid or trader flag.
    for (const casest c : {casest{ITEM_FLAG_IN_BUILDING, 0, false}, casest{ITEM_FLAG_IN_BUILDING, 2, true},
                           casest{0, 0, true}, casest{ITEM_FLAG_IN_BUILDING | ITEM_FLAG_FORBID, 0, true},
                           casest{ITEM_FLAG_IN_BUILDING | ITEM_FLAG_TRADER, 0, true}}) {
        box.flags = c.flags;
        b->contained_items[0]->use_mode = c.use;
        EXPECT_EQ(pet.is_unowned_and_loose(), c.loose) << c.flags << " use " << c.use;
    }
    // Without the in-building flag the box no longer counts as a part, as the third case showed,
    // so the checks below depend on the job alone.
    box.flags = 0;
    auto job = std::make_unique<jobst>();
    job->job_type = 15;  // "Bring item to depot"
    job->items.push_back(new job_item_linkst{&crate, 0, 0, -1});
    // The building only borrows the job, which the unique_ptr owns; the list is therefore cleared
    // before the building is deleted.
    b->jobs.push_back(job.get());
    EXPECT_TRUE(pet.is_unowned_and_loose());  // the job carries the crate, not the box
    job->items[0]->item = &box;
    EXPECT_FALSE(pet.is_unowned_and_loose());
    // The job still carries the box, so the changed type alone makes the pet loose again.
    job->job_type = 16;
    EXPECT_TRUE(pet.is_unowned_and_loose());

    b->jobs.clear();
    world.building_handler.all.clear();
    delete b;
    world.items.all_items.clear();
    world.units_all.clear();
}

TEST(UnitSmallUnitQueries, AKeyedFigureEntryIsMadeOnceAndFoundAgain)
{
    history_figurest figure;
    figure.global_id = 31;
    world.history.figures = {&figure};
    unitst u;
    EXPECT_EQ(u.get_figure_knowledge_entry(1, 2), nullptr);  // no figure
    u.hist_figure_id = 31;
    // A key of -1 is refused even though the figure now exists.
    EXPECT_EQ(u.get_figure_knowledge_entry(-1, 2), nullptr);
    // This first valid call creates the entry, and the checks below pin the starting values of a
    // fresh one.
    fourteen_int_entryst *entry = u.get_figure_knowledge_entry(1, 2);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->words[2], -1);
    EXPECT_EQ(entry->words[5], -1);
    EXPECT_EQ(entry->words[6], 0);
    entry->words[13] = 7;
    // Reading back the 7 shows that the second call returns the stored entry, not a new one or a
    // copy.
    EXPECT_EQ(u.get_figure_knowledge_entry(1, 2)->words[13], 7);
    // The order of the keys counts: (2, 1) is a different entry from (1, 2). The size of 2 also
    // shows that the refused key and the repeated lookup added nothing.
    u.get_figure_knowledge_entry(2, 1);
    EXPECT_EQ(figure.info->knowledge_profile->entries->size(), 2u);
    world.history.figures.clear();
}
