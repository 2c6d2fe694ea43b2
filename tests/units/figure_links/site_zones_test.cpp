// A figure's unit brought into a site: the zones its links name, the zone
// chosen for it and the daily schedule it keeps outside keepstead mode.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "history/entity.h"
#include "defs/entity_vocab.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "keepstead/military_records.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// One site with its owner, a few zones and one figure with its unit.
class site_zones : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_mode_ = gamemode;
        // Schedules are made outside keepstead mode, so the fixture starts in adventure mode and
        // the test that expects none switches over.
        gamemode = GAMEMODE_ADVENTURE;
        saved_entities_ = world.entities;
        owner_.id = 30;
        world.entities = {&owner_};
        site_.id = 7;
        site_.pos_x = 12;
        auto *link = new entity_site_linkst();
        link->entity_id = owner_.id;
        link->flags = 1;
        site_.entity_links.push_back(link);
        figure_.global_id = 100;
        record_.id = 1;
        record_.figure = &figure_;
        record_.unit = &unit_;
        unit_.id = 55;
    }
    void TearDown() override
    {
        std::vector<buildingst *> &list = world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE];
        // The zone list belongs to the world and is not saved, so each zone is taken out of it
        // before zones_ frees the zone.
        for (auto &zone : zones_) std::erase(list, zone.get());
        // assign_site_zones() leaves the schedules it makes in the world's list as bare pointers,
        // so they are freed here.
        for (schedulest *s : world.schedules) delete s;
        world.schedules.clear();
        for (general_refst *ref : unit_.general_refs) delete ref;
        unit_.general_refs.clear();
        for (entity_site_linkst *link : site_.entity_links) delete link;
        site_.entity_links.clear();
        world.entities = saved_entities_;
        gamemode = saved_mode_;
    }
    // Ids run from 1000 in order of creation. The returned pointer stays good when zones_ grows,
    // since the vector moves its owning pointers and not the zones.
    building_civzonest *zone(int32_t type, int32_t structure)
    {
        auto z = std::make_unique<building_civzonest>();
        z->id = 1000 + (int32_t)zones_.size();
        z->type = type;
        z->site_id = site_.id;
        z->location_id = structure;
        world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].push_back(z.get());
        zones_.push_back(std::move(z));
        return zones_.back().get();
    }
    // The structure number lands in sub_id, which the tests pair with a zone's number: an
    // occupation at 5 goes with zone(0, 5). The optional second number goes into entity_id.
    void site_link(histfig_site_link_type kind, int32_t structure, int32_t second = -1)
    {
        histfig_site_linkst *link = make_histfig_site_link(kind);
        link->site_id = site_.id;
        link->sub_id = structure;
        link->entity_id = second;
        figure_.site_links.push_back(link);
    }
    const schedulest *schedule_of(const unitst &u) const
    {
        for (const schedulest *s : world.schedules)
            if (s->id == u.schedule_id) return s;
        return nullptr;
    }
    int32_t saved_mode_ = 0;
    std::vector<historical_entityst *> saved_entities_;
    historical_entityst owner_;
    world_sitest site_;
    history_figurest figure_;
    nemesis_recordst record_;
    unitst unit_;
    std::vector<std::unique_ptr<building_civzonest>> zones_;
};

} // namespace

TEST_F(site_zones, ACaptiveGoesToTheFirstCaptiveRoomAndKeepsNoHours)
{
    zone(0, 5);
    building_civzonest *first = zone(12, 8);
    zone(12, 9);
    site_link(HISTFIG_SITE_LINK_OCCUPATION, 5);
    // This link makes the figure a captive. Without it the occupation at structure 5 would lead to
    // the zone made first.
    figure_.add_hf_link(HISTFIG_HF_LINK_IMPRISONER, 3, 1);
    building_civzonest *chosen = nullptr;
    // The second argument receives the chosen zone and the third carries the alternation of night
    // and day work; a caller passes null for what it does not need.
    record_.assign_site_zones(&site_, &chosen, nullptr);
    EXPECT_EQ(first->assigned_units, std::vector<int32_t>{55});
    EXPECT_EQ(zones_[0]->assigned_units.size(), 0u);
    EXPECT_EQ(chosen, nullptr);
    EXPECT_EQ(unit_.schedule_id, -1);
    // The assignment is recorded on both sides: the zone lists unit 55 and the unit holds a ref
    // with the zone's id.
    ASSERT_EQ(unit_.general_refs.size(), 1u);
    EXPECT_EQ(unit_.general_refs[0]->get_type(), GENERAL_REF_BUILDING_CIVZONE_ASSIGNED);
    EXPECT_EQ(unit_.general_refs[0]->get_id(), first->id);
}

TEST_F(site_zones, AnUndergroundHomeOverridesTheFiguresOtherLinksThere)
{
    building_civzonest *home = zone(0, 5);
    site_link(HISTFIG_SITE_LINK_OCCUPATION, 5);
    site_link(HISTFIG_SITE_LINK_HOME_SITE_REALIZATION_SUL, -1, 77);
    building_civzonest *chosen = nullptr;
    record_.assign_site_zones(&site_, &chosen, nullptr);
    EXPECT_TRUE(home->assigned_units.empty());
    EXPECT_EQ(chosen, nullptr);

    // Without it the occupation's home is taken and chosen.
    delete figure_.site_links.back();
    figure_.site_links.pop_back();
    record_.assign_site_zones(&site_, &chosen, nullptr);
    EXPECT_EQ(home->assigned_units, std::vector<int32_t>{55});
    EXPECT_EQ(chosen, home);
}

TEST_F(site_zones, KeepsteadModeMakesNoSchedule)
{
    zone(0, 5);
    site_link(HISTFIG_SITE_LINK_OCCUPATION, 5);
    gamemode = GAMEMODE_KEEPSTEAD;
    // Only the schedule is left out in this mode; the zone is still assigned.
    record_.assign_site_zones(&site_, nullptr, nullptr);
    EXPECT_EQ(unit_.schedule_id, -1);
    EXPECT_EQ(zones_[0]->assigned_units.size(), 1u);
}

TEST_F(site_zones, MembersOfTheOwnerAlternateNightAndDayWork)
{
    figure_.add_entity_link(HISTFIG_ENTITY_LINK_MEMBER, owner_.id, 100);
    bool alternation = false;
    // The flag lives with the caller and changes with each call, so one flag passed along for
    // several units spreads them over two shifts. Starting from false, the first call gives night
    // work and the next gives day work.
    record_.assign_site_zones(&site_, nullptr, &alternation);
    const schedulest *night = schedule_of(unit_);
    ASSERT_NE(night, nullptr);
    // Another unit stands in under the same figure, so it is the flag and not the figure that
    // accounts for the different hours.
    unitst second;
    second.id = 56;
    record_.unit = &second;
    record_.assign_site_zones(&site_, nullptr, &alternation);
    const schedulest *day = schedule_of(second);
    ASSERT_NE(day, nullptr);
    record_.unit = &unit_;
    EXPECT_EQ(night->world_x, 12);

    // A day runs from 0 to 2400. Night work lasts from 1900 to 2400 after a meal at 1800, and day
    // work from 700 to 2000 after a meal at 600.
    const struct {
        const schedulest *schedule;
        int16_t first_meal, work_start, work_end;
    } cases[] = {{night, 1800, 1900, 2400}, {day, 600, 700, 2000}};
    for (const auto &c : cases) {
        ASSERT_EQ(c.schedule->entries.size(), 8u);
        EXPECT_EQ(c.schedule->entries[0]->activity, 0);
        EXPECT_EQ(c.schedule->entries[0]->start, c.first_meal);
        bool works = false;
        for (const schedule_entryst *e : c.schedule->entries)
            works = works || (e->activity == 4 && e->start == c.work_start && e->end == c.work_end && e->priority == 1);
        EXPECT_TRUE(works) << c.first_meal;
    }
}

TEST_F(site_zones, AGhostRestsAwake)
{
    site_link(HISTFIG_SITE_LINK_HANGOUT, 5);
    zone(7, 5);
    unit_.flags3 |= UNIT_FLAGS3_GHOST;
    record_.assign_site_zones(&site_, nullptr, nullptr);
    const schedulest *s = schedule_of(unit_);
    ASSERT_NE(s, nullptr);
    int32_t free_rest = 0;
    // Rest crosses midnight, so it is stored as two entries, 2200 to 2400 and 0 to 600. Each one
    // found with activity 2 adds 1, which makes the expected 2, and activity 1 must not appear at
    // all.
    for (const schedule_entryst *e : s->entries) {
        EXPECT_NE(e->activity, 1);
        free_rest += e->activity == 2 && ((e->start == 0 && e->end == 600) || (e->start == 2200 && e->end == 2400));
        // A post's work.
        if (e->start == 700 && e->end == 2000) {
            EXPECT_EQ(e->activity, 6);
        }
    }
    EXPECT_EQ(free_rest, 2);
}

TEST_F(site_zones, ALairKeepsFreeTimeAllDay)
{
    // The link names no structure (-1), yet the kitchen in structure 3 is still assigned, so the
    // lair does not need a matching number.
    site_link(HISTFIG_SITE_LINK_LAIR, -1);
    building_civzonest *kitchen = zone(11, 3);
    record_.assign_site_zones(&site_, nullptr, nullptr);
    EXPECT_EQ(kitchen->assigned_units, std::vector<int32_t>{55});
    const schedulest *s = schedule_of(unit_);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->entries.size(), 1u);
    EXPECT_EQ(s->entries[0]->activity, 2);
    EXPECT_EQ(s->entries[0]->start, 0);
    EXPECT_EQ(s->entries[0]->end, 2400);
}

TEST_F(site_zones, AFigureWithNoTiesThereIdlesAllDayOnlyWhenItSpeaks)
{
    record_.assign_site_zones(&site_, nullptr, nullptr);
    EXPECT_EQ(unit_.schedule_id, -1);

    // The flags are sized before one is set. Until now the unit had no speaking flag, which is why
    // the first call made no schedule.
    unit_.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    unit_.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_SPEAKS);
    record_.assign_site_zones(&site_, nullptr, nullptr);
    const schedulest *s = schedule_of(unit_);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(s->entries.size(), 1u);
    EXPECT_EQ(s->entries[0]->activity, 2);
    EXPECT_TRUE(unit_.flags2 & UNIT_FLAGS2_VISITOR);

    // Not while a curse holds its figure undead.
    unitst other;
    other.caste_flags = unit_.caste_flags;
    record_.unit = &other;
    figure_.ensure_curse_info().undead_state = true;
    record_.assign_site_zones(&site_, nullptr, nullptr);
    EXPECT_EQ(other.schedule_id, -1);
    record_.unit = &unit_;
}

TEST_F(site_zones, APriestServesAtTheTemplesOfItsSeatAndALandHolderInItsThroneRoom)
{
    auto *priest = new entity_positionst();
    priest->id = 1;
    priest->responsibilities[POSITION_RESPONSIBILITY_RELIGION] = 1;
    auto *baron = new entity_positionst();
    baron->id = 2;
    baron->land_holder = 1;
    owner_.positions.own = {priest, baron};
    auto *seat = new entity_position_assignmentst();
    seat->id = 1;
    seat->histfig = figure_.global_id;
    seat->position_id = 1;
    seat->values[ASSIGNMENT_SITE_VALUE] = site_.id;
    seat->values[ASSIGNMENT_BUILDING_VALUE] = 4;
    owner_.positions.assignments = {seat};
    histfig_entity_linkst *holds = figure_.add_entity_link(HISTFIG_ENTITY_LINK_POSITION, owner_.id, 100);
    // The figure's link leads to the assignment by this id, and the assignment leads to the
    // position by position_id. Changing position_id further down therefore turns the priest into a
    // land holder without touching the link.
    holds->added[0] = seat->id;

    building_civzonest *served = zone(10, 4);
    building_civzonest *elsewhere = zone(10, 5);
    building_civzonest *throne = zone(8, 6);
    // The throne room now carries two numbers: location 6, which the seat of power link names, and
    // site structure 9, which the home link names.
    throne->site_structure_id = 9;
    record_.assign_site_zones(&site_, nullptr, nullptr);
    EXPECT_EQ(served->assigned_units, std::vector<int32_t>{55});
    EXPECT_TRUE(elsewhere->assigned_units.empty());
    EXPECT_TRUE(throne->assigned_units.empty());
    ASSERT_NE(schedule_of(unit_), nullptr);  // a post's working day

    // Holding land instead of the priest's seat, the figure rules from the
    // throne room of the building its home link names.
    served->assigned_units.clear();
    seat->position_id = 2;
    site_link(HISTFIG_SITE_LINK_HOME_SITE_REALIZATION_BUILDING, 9);
    site_link(HISTFIG_SITE_LINK_SEAT_OF_POWER, 6);
    record_.assign_site_zones(&site_, nullptr, nullptr);
    EXPECT_EQ(throne->assigned_units.size(), 2u);  // as seat of power and as land holder
    EXPECT_TRUE(served->assigned_units.empty());
}
