// The clean-up before a save: structures' old dated records fold into
// averages, week-old incidents go stale and rumours about them are dropped.
#include <gtest/gtest.h>

#include "core/compressed_file.h"
#include "core/dated_reference.h"
#include "history/abstract_building.h"
#include "history/incident.h"
#include "history/stale_rumours.h"
#include "persist/records/stale_incidents.h"

TEST(StaleIncidents, AgeDecidesStaleness)
{
    struct casest {
        int32_t incident_year, incident_tick, year, tick;
        bool stale;
    };
    const casest cases[] = {
        {100, 0, 100, 8399, false},        // a tick short of a week
        {100, 0, 100, 8400, true},         // a week
        {99, 400000, 100, 5000, false},    // across the new year: 8200 ticks
        {99, 400000, 100, 5200, true},     // 8400 across the new year
        {98, 403199, 100, 0, true},        // two years apart always
        {101, 0, 100, 403199, false},      // dated in the future
    };
    for (const casest &c : cases)
        EXPECT_EQ(incident_is_stale(c.incident_year, c.incident_tick, c.year, c.tick), c.stale)
            << c.incident_year << "/" << c.incident_tick << " at " << c.year << "/" << c.tick;
}

TEST(StaleIncidents, MarksOnceAndListsAscending)
{
    incidentst a, b, c, future;
    a.id = 3;
    b.id = 5;
    c.id = 8;
    future.id = 9;
    a.year = b.year = 90;
    c.year = 100;
    c.tick = 10;
    b.flags = INCIDENT_FLAG_STALE;  // marked by an earlier save
    future.year = 101;
    std::vector<incidentst *> incidents{&a, &b, &c, &future};
    EXPECT_EQ(mark_stale_incidents(incidents, 100, 20), std::vector<int32_t>({3}));
    EXPECT_TRUE(a.flags & INCIDENT_FLAG_STALE);
    EXPECT_TRUE(b.flags & INCIDENT_FLAG_STALE);
    EXPECT_FALSE(c.flags & INCIDENT_FLAG_STALE);
    EXPECT_FALSE(future.flags & INCIDENT_FLAG_STALE);
    EXPECT_TRUE(mark_stale_incidents(incidents, 100, 20).empty());
}

TEST(StaleIncidents, FoldingAveragesRoundingUp)
{
    EXPECT_EQ(fold_activity_count(4, 7), 6);
    EXPECT_EQ(fold_activity_count(0, 7), 7);
    EXPECT_EQ(fold_activity_count(4, 0), 4);
    EXPECT_EQ(fold_activity_count(4, -3), 4);
}

TEST(StaleIncidents, OnlyRecordsFiveYearsOldFold)
{
    abstract_buildingst hall(ABSTRACT_BUILDING_MEAD_HALL);
    // Dated at year 95 tick 100: at year 100 tick 100 exactly 2016000 old.
    for (int32_t tick : {101, 100}) {
        auto *r = new int14_recordst();
        r->field[4] = 95;
        r->field[5] = tick;
        for (int k = 6; k < 14; ++k) r->field[k] = 0;
        r->field[6] = 7;
        hall.activity_records.push_back(r);
    }
    fold_old_activity_records(hall, 100, 100);
    ASSERT_EQ(hall.activity_records.size(), 1u);
    EXPECT_EQ(hall.activity_records[0]->field[5], 101);
    ASSERT_EQ(hall.activity_summary.size(), 8u);
    EXPECT_EQ(hall.activity_summary[0], 7);
    EXPECT_EQ(hall.activity_summary[1], 0);
}

TEST(StaleIncidents, RumoursAboutStaleIncidentsAndMarkedOnesGo)
{
    auto rumour = [](int32_t kind, int32_t incident, int32_t flags) {
        auto *r = new dated_referencest();
        r->kind = kind;
        r->id[1] = incident;
        r->flags = flags;
        return r;
    };
    std::vector<dated_referencest *> rumours{
        rumour(2, 3, 0),   // about a stale incident
        rumour(2, 4, 0),   // about a recent one: stays
        rumour(2, 99, 0),  // about an incident gone from the list but stale: goes uncredited
        rumour(5, 3, 0),   // another kind naming the same id: stays
        rumour(11, -1, 1), // marked for discarding
    };
    prune_stale_rumours(rumours, {3, 99});
    ASSERT_EQ(rumours.size(), 2u);
    EXPECT_EQ(rumours[0]->id[1], 4);
    EXPECT_EQ(rumours[1]->kind, 5);
    for (dated_referencest *r : rumours) delete r;
    // A marked rumour goes even when nothing is stale.
    std::vector<dated_referencest *> marked{rumour(0, -1, 1)};
    prune_stale_rumours(marked, {});
    EXPECT_TRUE(marked.empty());
}
