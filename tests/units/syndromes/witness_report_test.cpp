/*
 * Checks what follows when a unit reports a crime it witnessed. The fixture sets up a theft as
 * three linked records, an incident, a crime and a tracked item, plus guards known through their
 * historical figures. report_witnessed_crime then follows the ids in the witness record to mark
 * the item, announce a loss, file a report through a guard and tell those tied to the item. The
 * tests read the results from the global world and plotinfo, which the fixture's destructor clears
 * of crimes, tracked items and guards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "history/crime.h"
#include "history/incident.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/syndromes/support/figures_on_map.h"
#include "units/syndromes/witness_report.h"
#include "world/calendar.h"

namespace {

constexpr int16_t CIV = 9;

class witness_report : public figures_on_map {
protected:
    witness_report()
    {
        plotinfo.civ_id = CIV;
        // Reports are stamped with the current date, so it is fixed here for the first test to
        // compare.
        year = 120;
        season_count = 777;
    }
    ~witness_report() override
    {
        plotinfo.civ_id = -1;
        plotinfo.tracked_items.clear();
        plotinfo.guard_members.clear();
        for (crimest *c : world.crimes) delete c;
        world.crimes.clear();
        // Not every test stages a theft, so the item may be null. It leaves the world's list
        // before it is deleted.
        if (artifact) {
            auto &all = world.items.all_items;
            all.erase(std::remove(all.begin(), all.end(), artifact), all.end());
            delete artifact;
        }
    }
    // A theft of a tracked artifact: incident 1, crime 2, the item watched.
    void theft(int32_t accused)
    {
        auto *incident = new incidentst();
        incident->id = 1;
        incident->type = INCIDENT_TYPE_CRIME;
        incident->crime_id = 2;
        world.incidents.push_back(incident);
        crime = new crimest();
        crime->id = 2;
        crime->kind = 8;
        crime->accused_unit_id = accused;
        world.crimes.push_back(crime);
        artifact = new_item_of_type(ITEM_TYPE_BOULDER, false);
        artifact->flags |= ITEM_FLAG_ARTIFACT;
        world.items.all_items.push_back(artifact);
        tracked_itemst tracked;
        tracked.item_id = artifact->id;
        // The item finds its crime by this id, just as the incident does through crime_id.
        tracked.crime_ids[0] = crime->id;
        plotinfo.tracked_items.push_back(tracked);
    }
    unitst &guard(int32_t id, int32_t figure)
    {
        unitst &g = make_unit(id, 2, 2, 0, "Guard");
        g.civ_id = CIV;
        figure_of(g, figure);
        // Members name a figure and not a unit, so figure_of must have tied the two together
        // first. The order of guard() calls is the order in which guards are tried.
        plotinfo.guard_members.push_back({int32_t(plotinfo.guard_members.size()), figure});
        return g;
    }
    static witness_recordst record_of(int32_t kind)
    {
        witness_recordst r;
        r.incident_id = 1;
        r.crime_id = 2;
        r.kind = kind;
        r.report_values[0] = 55;
        return r;
    }
    crimest *crime = nullptr;
    itemst *artifact = nullptr;
};

}  // namespace

TEST_F(witness_report, ASecondMissingReportStillReachesTheGuard)
{
    theft(-1);
    unitst &witness = make_unit(1, 1, 1, 0, "Witness");
    guard(2, 20);
    witness_recordst record = record_of(2);
    report_witnessed_crime(witness, &record);
    // Kind 2, a missing item, sets bit 1 of the status. Kind 0 sets bit 3 in the tests below.
    EXPECT_EQ(plotinfo.tracked_items[0].status, 1u << 1);
    ASSERT_EQ(world.reports.reports.size(), 1u);
    EXPECT_NE(world.reports.reports.back()->text.find(" is missing from its proper place!"), std::string::npos);
    ASSERT_EQ(crime->reports.size(), 1u);

    // Cleared so that the check below proves the second report sets the flag again by itself.
    crime->flags = 0;
    report_witnessed_crime(witness, &record);
    EXPECT_EQ(plotinfo.tracked_items[0].status, 1u << 1) << "the item is left as it was";
    EXPECT_EQ(world.reports.reports.size(), 1u) << "nothing announced";
    EXPECT_TRUE(crime->flags & CRIME_FLAG_REPORTED);
    EXPECT_EQ(crime->report_year, 120);
    EXPECT_EQ(crime->report_tick, 777);
    ASSERT_EQ(crime->reports.size(), 2u);
    EXPECT_EQ(crime->reports.back().reporter_unit_id, witness.id);
    EXPECT_EQ(crime->reports.back().accused_unit_id, -1);
    // The 55 put into the witness record is carried into the filed report.
    EXPECT_EQ(crime->reports.back().values[0], 55);
}

TEST_F(witness_report, NothingIsFiledWhenTheFirstFitGuardIsTheAccused)
{
    unitst &witness = make_unit(1, 1, 1, 0, "Witness");
    unitst &gone = guard(2, 20);
    gone.flags1 |= UNIT_FLAGS1_INACTIVE;  // a dead guard is passed over
    unitst &thief = guard(3, 30);
    guard(4, 40);
    // The theft is staged after the guards because the accused is one of them.
    theft(thief.id);
    witness_recordst record = record_of(0);
    report_witnessed_crime(witness, &record);
    EXPECT_TRUE(crime->flags & CRIME_FLAG_REPORTED);
    // Guard 2 is inactive, so guard 3 is the first fit one, and he is the accused. Guard 4 would
    // do, but the search has already stopped.
    EXPECT_TRUE(crime->reports.empty()) << "later guard members are not tried";
    EXPECT_EQ(plotinfo.tracked_items[0].status, 1u << 3);

    // With someone else accused, guard 3 is no longer in the way and the same record is filed.
    crime->accused_unit_id = 99;
    report_witnessed_crime(witness, &record);
    ASSERT_EQ(crime->reports.size(), 1u);
    EXPECT_EQ(crime->reports[0].accused_unit_id, 99);
}

TEST_F(witness_report, AMissingIncidentOrCrimeEndsQuietly)
{
    unitst &witness = make_unit(1, 1, 1, 0, "Witness");
    report_witnessed_crime(witness, nullptr);
    witness_recordst record = record_of(2);
    // No theft was staged, so incident 1 and crime 2 do not exist.
    report_witnessed_crime(witness, &record);
    EXPECT_TRUE(world.reports.reports.empty());
}

TEST_F(witness_report, ThoseTiedToAStolenItemLearnOfItButNotTheWitness)
{
    theft(-1);
    unitst &witness = make_unit(1, 1, 1, 0, "Witness");
    unitst &owner = make_unit(3, 3, 3, 0, "Owner");
    tracked_itemst &tracked = plotinfo.tracked_items[0];
    tracked.slots[0].unit_id = witness.id;
    tracked.slots[1] = {owner.id, {10, 11, 12, 13, 14, 15}};
    // A slot with unit -1 ends the list, so the filled slot after it is not read.
    tracked.slots[2].unit_id = -1;
    tracked.slots[3] = {owner.id, {20, 21, 22, 23, 24, 25}};  // past the end of the list
    witness_recordst record = record_of(0);
    report_witnessed_crime(witness, &record);

    EXPECT_TRUE(witness.incident_reports.empty());
    // The owner stands in two slots but learns once, from the slot before the end mark.
    ASSERT_EQ(owner.incident_reports.size(), 1u);
    const incident_reportst &learned = *owner.incident_reports[0];
    EXPECT_EQ(learned.incident_id, 1);
    EXPECT_EQ(learned.second_id, 2);
    EXPECT_EQ(learned.kind, 4);
    // The slot's values are split up: the third goes to the owner's report, while the fifth and
    // sixth, 14 and 15, go to the incident.
    EXPECT_EQ(learned.other_ids[2], 12);
    const incidentst &incident = *world.incidents.back();
    EXPECT_EQ(incident.item_slot_values[0], 14);
    EXPECT_EQ(incident.item_slot_values[1], 15);
    EXPECT_EQ(tracked.status, 1u << 3);
}
