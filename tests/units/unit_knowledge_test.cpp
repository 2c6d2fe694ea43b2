// Knowledge lists: a topic filed once, an earlier learned date kept, newer
// knowledge replacing what it makes obsolete; and incident reports filed
// with the unit, forgetting its pair judgements.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/dated_reference.h"
#include "core/id_vector.h"
#include "history/incident.h"
#include "units/unit.h"
#include "units/unit_knowledge.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

namespace {

// Builds a topic from its kind, three ids and its own year, held in qualifier1. That year is
// separate from the date on which the topic is learned, which callers pass to the list function
// themselves.
dated_referencest topic(int32_t kind, int32_t a, int32_t b, int32_t c, int32_t topic_year)
{
    dated_referencest r;
    r.kind = kind;
    r.id[0] = a;
    r.id[1] = b;
    r.id[2] = c;
    r.qualifier1 = topic_year;
    r.qualifier2 = 0;
    return r;
}

// Owns the entries that knowledge_list_add_or_update puts in the list. Freeing them in the
// destructor also covers a test that leaves early on a failed ASSERT.
struct knowledge_list {
    std::vector<dated_referencest *> entries;
    ~knowledge_list() { clear_owned_pointer_list(entries); }
};

} // namespace

TEST(unit_knowledge, TheSameTopicIsFiledOnceWithItsEarliestLearnedDate)
{
    knowledge_list list;
    const dated_referencest fact = topic(1, 5, -1, -1, 100);
    // The result tells what happened: 0 for a topic newly filed, 1 for a known topic given an
    // earlier learned date, 2 for no change.
    EXPECT_EQ(knowledge_list_add_or_update(list.entries, fact, 110, 0), 0);
    EXPECT_EQ(knowledge_list_add_or_update(list.entries, fact, 110, 0), 2);
    // Year 105, tick 7 comes before year 110, tick 0, so the entry's date moves back. A later date
    // would leave it alone.
    EXPECT_EQ(knowledge_list_add_or_update(list.entries, fact, 105, 7), 1);
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0]->year, 105);
    EXPECT_EQ(list.entries[0]->tick, 7);
    // A topic of kind -1 is not filed, and the result is the same 2 as for a topic already known.
    EXPECT_EQ(knowledge_list_add_or_update(list.entries, topic(-1, 0, 0, 0, 0), 1, 1), 2);
}

TEST(unit_knowledge, NewerKnowledgeTakesTheSlotOfWhatItMakesObsolete)
{
    knowledge_list list;
    // A relationship between 9 and 7, then news of the pair the other way round.
    ASSERT_EQ(knowledge_list_add_or_update(list.entries, topic(18, 9, -1, 7, 100), 100, 0), 0);
    // The first and third ids are swapped against the entry held, yet it is the same pair. The
    // result is 0 as for a new topic, although the list does not grow.
    EXPECT_EQ(knowledge_list_add_or_update(list.entries, topic(20, 7, -1, 9, 101), 101, 0), 0);
    ASSERT_EQ(list.entries.size(), 1u) << "the slot is reused";
    EXPECT_EQ(list.entries[0]->kind, 20);
    EXPECT_EQ(list.entries[0]->flags & DATED_REF_FLAG_SUPERSEDED, 0);

    // Older news never replaces newer.
    EXPECT_EQ(knowledge_list_add_or_update(list.entries, topic(18, 9, -1, 7, 90), 102, 0), 2);
    EXPECT_EQ(list.entries.size(), 1u);

    // In each row the second topic has the later year, so the answer turns on kinds and ids alone.
    // In the row for kinds 9 and 17 the first and third ids change places: (0, 4, 6) matches (6,
    // 4, 0).
    struct casest {
        const char *what;
        dated_referencest older, newer;
        bool superseded;
    } cases[] = {
        {"kind 6 never", topic(6, 1, 2, 3, 1), topic(6, 1, 2, 3, 5), false},
        {"kind 12 by any later 12", topic(12, 1, 2, 3, 1), topic(12, 4, 5, 6, 5), true},
        {"same subject", topic(0, -1, 8, -1, 1), topic(13, -1, 8, -1, 2), true},
        {"another subject", topic(0, -1, 8, -1, 1), topic(13, -1, 9, -1, 2), false},
        {"kind 9 by 17", topic(9, 0, 4, 6, 1), topic(17, 6, 4, 0, 2), true},
        {"rumours of one key", topic(25, 3, -1, -1, 1), topic(33, 3, -1, -1, 2), true},
    };
    for (const casest &c : cases) EXPECT_EQ(topic_is_superseded_by(c.older, c.newer), c.superseded) << c.what;
}

TEST(unit_knowledge, AnIncidentReportWithoutAFigureStaysWithTheUnit)
{
    unitst u;
    u.pair_cache_slot = 2;
    // Puts a judgement into the row of the unit's slot. Filing the report must set it back to -1,
    // which stands for nothing remembered.
    world.unit_pair_cache.cells[2][4] = 7;
    auto *report = new incident_reportst();
    report->incident_id = 3;
    u.add_event_to_knowledge(report);
    ASSERT_EQ(u.incident_reports.size(), 1u);
    EXPECT_EQ(u.incident_reports[0], report);
    EXPECT_EQ(world.unit_pair_cache.cells[2][4], -1);
    // The slot was written in by hand, so it is given up before the unit goes out of scope.
    u.pair_cache_slot = -1;
}

TEST(unit_knowledge, AUnitFilesTopicsItHears)
{
    unitst u;
    u.pair_cache_slot = 6;
    world.unit_pair_cache.cells[6][1] = 3;
    EXPECT_EQ(u.add_known_topic(topic(1, 4, -1, -1, 10), 12, 0), 0);
    EXPECT_EQ(world.unit_pair_cache.cells[6][1], -1);
    // Filled again, so that the second call can show the row left alone when the topic is already
    // known.
    world.unit_pair_cache.cells[6][1] = 3;
    EXPECT_EQ(u.add_known_topic(topic(1, 4, -1, -1, 10), 12, 0), 2);
    EXPECT_EQ(world.unit_pair_cache.cells[6][1], 3) << "nothing learned, nothing forgotten";
    EXPECT_EQ(u.known_topics.size(), 1u);
    u.pair_cache_slot = -1;
    // The 3 is still in the world's cache, which outlives this test, so it is wiped for the tests
    // that follow.
    world.unit_pair_cache.cells[6][1] = -1;
}
