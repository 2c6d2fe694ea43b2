// Worship at a temple: the worshipper walks into the zone, starts a prayer
// under the worship, counts its time down inside the zone and comes away
// with the feeling of its rites; a zone gone or given away ends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "core/random.h"
#include "defs/personality_vocab.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "units/actions/action_fixture.h"
#include "units/actions/unit_situation.h"
#include "units/activity_prayer_event.h"
#include "units/activity_turns.h"
#include "units/activity_visit_agenda.h"
#include "units/activity_worship_event.h"
#include "units/personality.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "history/figure_knowledge_profile.h"
#include "world/calendar.h"
#include "world/walk_groups.h"
#include "worldgen/world_data.h"

namespace {

// Builds a small world of one site, one temple with a three-tile zone, one god and one religion,
// then drives worship and prayer events in it turn by turn. A worshipper with an unmet need to
// pray is put in a worship event; the tests call process_unit() on that event or on a prayer
// beneath it and read back path goals, participants, emotions and flags. Both events share the
// unit, its figure and the activity entry, so the end of a prayer shows in the worship's free
// participants. The visitor tests also set the global year and season_count, which decide whether
// a stay has run out.
constexpr int32_t SITE = 3, TEMPLE = 0, ZONE = 70, GOD = 100, OTHER_GOD = 101, RELIGION = 40, FIGURE = 50;

// The religion, both figures and the soul are plain members, while the world and the units hold
// bare pointers to them. The destructor therefore has to take those pointers back before the
// members die.
class worship : public unit_action_map {
protected:
    worship()
    {
        world.walk_groups_dirty = false;
        // All 32 by 32 tiles of level 0 go into walk group 1, so the zone can be reached from
        // anywhere until a test regroups some tiles.
        for (int16_t x = 0; x < 32; ++x)
            for (int16_t y = 0; y < 32; ++y) set_walk_group(world, x, y, 0, 1);
        zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
        zone->id = ZONE;
        zone->z = 0;
        zone->site_id = SITE;
        zone->location_id = TEMPLE;
        // The zone covers x 10 to 12 on row 10. The extents hold one byte per room tile, so the
        // array length must stay width times height, here 3.
        zone->room.x = 10, zone->room.y = 10, zone->room.width = 3, zone->room.height = 1;
        zone->room.extents = new uint8_t[3]{1, 1, 1};
        world.building_handler.all.push_back(zone);

        world.world_data = new world_datast();
        auto *site = new world_sitest();
        site->id = SITE;
        // The unique_ptr owns the temple until release() hands it to the site's list. The temple
        // member is a borrowed pointer, used later to change the dedication.
        auto owned = std::make_unique<abstract_building_templest>();
        temple = owned.get();
        temple->id = TEMPLE;
        temple->set_dedication(DEDICATION_DEITY_FIGURE, GOD);
        site->buildings.push_back(owned.release());
        world.world_data->sites.push_back(site);

        religion.id = RELIGION;
        religion.type = ENTITY_TYPE_RELIGION;
        religion.deity_ids = {GOD};
        world.entities.push_back(&religion);
        figure.global_id = FIGURE;
        god.global_id = GOD;
        god.spheres = {};
        world.history.figures = {&figure, &god};
    }
    // Undoes what the tests hung on the world: the stack-held religion and figures leave its
    // lists, visit records are dropped, and each unit's soul pointer is cleared because it points
    // at the fixture's own soul.
    ~worship() override
    {
        std::erase(world.entities, &religion);
        world.history.figures.clear();
        for (unitst *u : world.units_all) {
            set_visit_record(*u, nullptr);
            u->current_soul = nullptr;
        }
    }
    // A worshipper of the temple's god whose need to pray is unmet.
    unitst &worshipper(int16_t x, int16_t y)
    {
        unitst &u = make_unit(1, x, y);
        u.hist_figure_id = FIGURE;
        u.current_soul = &soul;
        // The need names this god through spec_id, and its level of -500 is far below the zero
        // that the first test expects a finished prayer to reach.
        auto *need = new need_entryst();
        need->type = NEED_PRAY_TO_HF;
        need->spec_id = GOD;
        need->level = -500;
        soul.personality.need.push_back(need);
        // The link strength of 60 comes back later as the strength of the prayer's feeling.
        figure.add_hf_link(HISTFIG_HF_LINK_DEITY, GOD, 60);
        return u;
    }
    // Opens a top-level worship (parent -1) at the temple's zone with the unit as participant. It
    // needs hist_figure_id already set, so worshipper() has to run first. The entry's id also goes
    // into u.activities, which is where the tests look to see whether the unit has left.
    activity_event_worshipst &open_worship(unitst &u)
    {
        activity_entryst *entry = new_activity_entry(7);
        auto *event = static_cast<activity_event_worshipst *>(entry->add_event(int16_t(ACTIVITY_EVENT_WORSHIP), -1));
        event->site_id = SITE;
        event->location_id = TEMPLE;
        event->zone_id = ZONE;
        add_activity_participant(event->participants, u.hist_figure_id, u.id);
        u.activities.push_back(entry->id);
        return *event;
    }
    // The old tile is released while pos still names it, and the new one is taken once pos has
    // changed; swapping the steps would leave stale occupancy behind.
    static void move_to(unitst &u, int16_t x, int16_t y)
    {
        u.remove_occupancy();
        u.pos = {x, y, 0};
        u.add_occupancy();
    }

    building_civzonest *zone = nullptr;
    abstract_building_templest *temple = nullptr;
    historical_entityst religion;
    history_figurest figure, god;
    unit_soulst soul;
    unit_situationst situation;
};

TEST_F(worship, AWorshipperWalksInPraysForItsTimeAndComesAwayWithItsRites)
{
    unitst &u = worshipper(5, 5);
    activity_event_worshipst &w = open_worship(u);
    unit_behaviour_choicest choice;
    ASSERT_TRUE(propose_current_activity_turn(u, choice, situation));
    EXPECT_EQ(choice.event, &w);

    // From (5, 5) the unit is outside the zone, so this turn gives it a path goal there and starts
    // no prayer. It stays in the free list, which holds participants not busy in a child event.
    w.process_unit(situation, u);
    EXPECT_EQ(u.path_goal_kind, PATH_GOAL_WORSHIP) << "sent into the zone";
    EXPECT_TRUE(get_map_tile_byte(*zone, u.path_goal.x, u.path_goal.y, u.path_goal.z));
    EXPECT_EQ(w.participants.free_figure_ids, std::vector<int32_t>{FIGURE});

    move_to(u, 11, 10);
    // A fixed seed makes the loop repeatable. At one chance in ten per turn, 300 misses in a row
    // have odds of about 0.9 to the 300th, or 2 in 100 million million. The generator is popped
    // right after the loop so later draws do not use it.
    push_random_seed(4);
    activity_event_prayerst *prayer = nullptr;
    activity_entryst &entry = *world.activities.front();
    for (int i = 0; i < 300 && !prayer; ++i) {
        w.process_unit(situation, u);
        // The worship is the entry's first event, so a second one means that a child was appended;
        // the cast stays null, and the loop goes on, if that child is not a prayer.
        if (entry.events.size() > 1) prayer = dynamic_cast<activity_event_prayerst *>(entry.events.back());
    }
    pop_random_generator();
    ASSERT_NE(prayer, nullptr) << "one turn in ten starts a prayer";
    EXPECT_EQ(prayer->parent_event_id, w.event_id);
    EXPECT_EQ(prayer->deity_id, GOD);
    EXPECT_EQ(prayer->sphere, -1) << "the god has no sphere to meditate on";
    EXPECT_EQ(prayer->zone_id, ZONE);
    // The length is a whole number of hundreds from 1500 to 3000.
    EXPECT_GE(prayer->ticks_left, 1500);
    EXPECT_LE(prayer->ticks_left, 3000);
    EXPECT_EQ(prayer->ticks_left % 100, 0);
    EXPECT_TRUE(w.participants.free_figure_ids.empty()) << "busy praying";
    EXPECT_EQ(prayer->participants.figure_ids, std::vector<int32_t>{FIGURE});

    // Starting from a fresh choice keeps the worship picked earlier from lingering in the result.
    choice = unit_behaviour_choicest();
    ASSERT_TRUE(propose_current_activity_turn(u, choice, situation));
    EXPECT_EQ(choice.event, prayer) << "the newest event the unit is in takes its turn";

    // Outside the zone the time does not run.
    prayer->ticks_left = 2;
    move_to(u, 5, 5);
    prayer->process_unit(situation, u);
    EXPECT_EQ(prayer->ticks_left, 2);
    EXPECT_EQ(u.path_goal_kind, PATH_GOAL_PRAYER);
    // The tile (12, 10) is the last one inside the zone, so time runs again. The first turn takes
    // the count from 2 to 1 and leaves the prayer open; the second finds 1 and finishes it.
    move_to(u, 12, 10);
    prayer->process_unit(situation, u);
    EXPECT_EQ(prayer->ticks_left, 1);
    EXPECT_FALSE(prayer->flags & ACTIVITY_EVENT_FINISHED);
    prayer->process_unit(situation, u);
    EXPECT_TRUE(prayer->flags & ACTIVITY_EVENT_FINISHED);
    ASSERT_FALSE(soul.personality.emotions.empty());
    EXPECT_EQ(soul.personality.emotions.back()->kind, CIRCUMSTANCE_PRAYED_DEDICATED);
    EXPECT_EQ(soul.personality.emotions.back()->subject, GOD);
    // The prayer's last turn has already freed the figure in the worship and met the need; the
    // worship itself has not run again yet. Its next turn finds nothing left to pray for and lets
    // the unit go.
    EXPECT_EQ(w.participants.free_figure_ids, std::vector<int32_t>{FIGURE}) << "back in the worship";
    EXPECT_GE(soul.personality.need.front()->level, 0) << "the need to pray is met";
    w.process_unit(situation, u);
    EXPECT_TRUE(w.participants.figure_ids.empty()) << "and the worshipper goes";
    EXPECT_TRUE(u.activities.empty());
}

TEST_F(worship, TheFeelingOfAPrayerFollowsTheTempleAndTheWorshippersReligion)
{
    unitst &u = worshipper(5, 5);
    struct casest {
        const char *what;
        int32_t dedication_kind, dedication_id, prayed_to;
        bool member;
        int32_t kind, subject;
    };
    // Membership decides the family of feeling. A member gets one of the rites kinds with the
    // religion as subject, while the others get a prayer kind with the god as subject. The
    // religion lists GOD alone as its deity, so a temple of GOD counts as one of its gods' and a
    // temple of OTHER_GOD does not.
    const casest cases[] = {
        {"a member in its religion's temple, whatever the god", DEDICATION_RELIGION, RELIGION, OTHER_GOD, true,
         CIRCUMSTANCE_RITES_DEDICATED, RELIGION},
        {"a member in a temple of one of its gods", DEDICATION_DEITY_FIGURE, GOD, GOD, true,
         CIRCUMSTANCE_RITES_IMPROPER, RELIGION},
        {"a member in a temple of another god", DEDICATION_DEITY_FIGURE, OTHER_GOD, GOD, true,
         CIRCUMSTANCE_RITES_UNDEDICATED, RELIGION},
        {"no religion, the god's own temple", DEDICATION_DEITY_FIGURE, GOD, GOD, false, CIRCUMSTANCE_PRAYED_DEDICATED,
         GOD},
        {"no religion, a temple of no one", DEDICATION_NONE, -1, GOD, false, CIRCUMSTANCE_PRAYED, GOD},
    };
    for (const casest &c : cases) {
        temple->set_dedication(c.dedication_kind, c.dedication_id);
        // Links are wiped before each case, or the membership added for the third row would still
        // hold in the fourth, which expects none.
        figure.remove_entity_links();
        if (c.member) figure.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, RELIGION, 100);
        const thought_circumstancest t = prayer_circumstance(u, c.prayed_to, temple);
        EXPECT_EQ(t.kind, c.kind) << c.what;
        EXPECT_EQ(t.subject, c.subject) << c.what;
    }
    figure.remove_entity_links();
    EXPECT_EQ(prayer_circumstance(u, GOD, nullptr).strength, 60) << "as strong as the worship";
    // Without a figure there is no deity link to take a strength from, so it falls from 60 to a
    // flat 10.
    u.hist_figure_id = -1;
    const thought_circumstancest plain = prayer_circumstance(u, GOD, temple);
    EXPECT_EQ(plain.kind, CIRCUMSTANCE_PRAYED) << "no figure: plain prayer";
    EXPECT_EQ(plain.strength, 10);
}

TEST_F(worship, AZoneGivenAwayEndsThePrayerAndAMissingSiteEndsTheWorshipWithItsPrayers)
{
    unitst &u = worshipper(11, 10);
    activity_event_worshipst &w = open_worship(u);
    activity_entryst &entry = *world.activities.front();
    auto *prayer = static_cast<activity_event_prayerst *>(entry.add_event(int16_t(ACTIVITY_EVENT_PRAYER), w.event_id));
    prayer->deity_id = GOD;
    prayer->site_id = SITE;
    prayer->location_id = TEMPLE;
    prayer->zone_id = ZONE;
    add_activity_participant(prayer->participants, FIGURE, u.id);
    // The unit stands inside the zone, so distance plays no part: the prayer ends because the
    // zone's location 9 no longer matches its own location 0.
    zone->location_id = 9;
    prayer->process_unit(situation, u);
    EXPECT_TRUE(prayer->flags & ACTIVITY_EVENT_FINISHED);
    EXPECT_TRUE(soul.personality.emotions.empty()) << "no rites finished";

    zone->location_id = TEMPLE;
    auto *second = static_cast<activity_event_prayerst *>(entry.add_event(int16_t(ACTIVITY_EVENT_PRAYER), w.event_id));
    second->zone_id = ZONE;
    // Renumbering the site makes a search for site 3 find nothing, while the object stays in the
    // world's list. The second prayer is tied to the worship by its parent event id, and that is
    // how it is ended too.
    world.world_data->sites.front()->id = 8;
    w.process_unit(situation, u);
    EXPECT_TRUE(w.flags & ACTIVITY_EVENT_FINISHED);
    EXPECT_TRUE(second->flags & ACTIVITY_EVENT_FINISHED) << "its children end with it";
}

TEST_F(worship, AWorshipperWhoCannotReachTheZoneLeaves)
{
    unitst &u = worshipper(5, 5);
    activity_event_worshipst &w = open_worship(u);
    // The three zone tiles move to group 2 while the unit stays in group 1, so no tile of the zone
    // is within its reach.
    for (int16_t x = 10; x <= 12; ++x) set_walk_group(world, x, 10, 0, 2);
    w.process_unit(situation, u);
    EXPECT_TRUE(w.participants.figure_ids.empty());
    EXPECT_TRUE(u.activities.empty());
}

TEST_F(worship, AVisitorsPrayersAreRememberedAndCountTowardItsStay)
{
    unitst &u = worshipper(11, 10);
    activity_event_worshipst &w = open_worship(u);
    activity_entryst &entry = *world.activities.front();
    year = 30;
    season_count = 700;
    // The first two values are the year and tick at which the stay ends. The clock reads year 30,
    // tick 700, so the end in year 31 is still ahead and cannot be what makes the visitor leave.
    auto *agenda = new unit_visit_recordst{31, 0, 0, -1, -1, {{VISIT_STEP_PRAY}, {VISIT_STEP_SOCIALIZE}}};
    set_visit_record(u, agenda);
    // One complete prayer in a single turn: the unit already stands in the zone and ticks_left is
    // 1, so process_unit() finishes it at once.
    auto pray_once = [&] {
        auto *p = static_cast<activity_event_prayerst *>(entry.add_event(int16_t(ACTIVITY_EVENT_PRAYER), w.event_id));
        p->deity_id = GOD;
        p->site_id = SITE;
        p->location_id = TEMPLE;
        p->zone_id = ZONE;
        p->ticks_left = 1;
        add_activity_participant(p->participants, FIGURE, u.id);
        p->process_unit(situation, u);
        EXPECT_TRUE(p->flags & ACTIVITY_EVENT_FINISHED);
    };

    pray_once();
    ASSERT_TRUE(figure.info && figure.info->knowledge_profile);
    ASSERT_EQ(figure.info->knowledge_profile->located_facts.size(), 1u);
    const located_fact_entryst &record = figure.info->knowledge_profile->located_facts[0];
    EXPECT_EQ(record.words[0], SITE);
    EXPECT_EQ(record.words[1], TEMPLE);
    // Each finished prayer adds 10 to the tally, so the second one brings the same record to 20.
    EXPECT_EQ(record.words[LOCATION_RECORD_TALLY], 10);
    EXPECT_GE(record.words[LOCATION_RECORD_BAND], 15) << "a zone is worth at least the first tier";
    EXPECT_EQ(record.words[LOCATION_RECORD_BAND] % 15, 0);
    const unit_visit_goalst &step = agenda->goals[0];
    EXPECT_GE(step.countdown, 10) << "the first prayer sets the sittings still to go";
    EXPECT_LE(step.countdown, 20);
    EXPECT_EQ(step.begun_year, 30);
    EXPECT_EQ(step.begun_tick, 700);

    // The first prayer draws a count from 10 to 20 and stamps the step with the current year and
    // tick. Later prayers take one off, and the one that finds the count at 1 marks the step done.
    const int32_t before = step.countdown;
    pray_once();
    EXPECT_EQ(step.countdown, before - 1);
    EXPECT_EQ(figure.info->knowledge_profile->located_facts.size(), 1u) << "the same record";
    EXPECT_EQ(figure.info->knowledge_profile->located_facts[0].words[LOCATION_RECORD_TALLY], 20);

    agenda->goals[0].countdown = 1;
    pray_once();
    EXPECT_TRUE(agenda->goals[0].flags & VISIT_GOAL_DONE);
    EXPECT_FALSE(agenda->flags & VISIT_DEPARTURE_DUE) << "company is still to be had";
    w.process_unit(situation, u);
    EXPECT_TRUE(w.participants.figure_ids.empty()) << "nothing left to pray for: the visitor goes";
    EXPECT_TRUE(u.activities.empty());
}

TEST_F(worship, AVisitorWhoseStayHasRunOutLeavesWithEveryStepDone)
{
    unitst &u = worshipper(11, 10);
    activity_event_worshipst &w = open_worship(u);
    // The stay ends at year 31, tick 100. At tick 99 the unit remains; at 100 it leaves, and even
    // the social step it never began is marked done.
    year = 31;
    season_count = 99;
    auto *agenda = new unit_visit_recordst{31, 100, 0, -1, -1, {{VISIT_STEP_PRAY}, {VISIT_STEP_SOCIALIZE}}};
    set_visit_record(u, agenda);
    w.process_unit(situation, u);
    EXPECT_EQ(w.participants.figure_ids, std::vector<int32_t>{FIGURE}) << "one tick before it leaves";
    season_count = 100;
    w.process_unit(situation, u);
    EXPECT_TRUE(w.participants.figure_ids.empty());
    EXPECT_TRUE(agenda->flags & VISIT_DEPARTURE_DUE);
    EXPECT_TRUE(agenda->goals[1].flags & VISIT_GOAL_DONE);
}

}  // namespace
