// How far a unit sees, its health care state, whether it fights, whether it is
// free for an office, its meeting requests and its dated entries.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "defs/professions.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/calendar.h"
#include "world/world.h"
#include "units/support/one_caste_creature.h"

namespace {

// Gives each test a citizen of civilisation 7 in keepstead mode, with a caste that learns. Game
// mode and player civilisation are globals, so they are saved before being changed and put back
// afterwards.
class unit_state_queries : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_mode_ = gamemode;
        saved_civ_ = plotinfo.civ_id;
        gamemode = GAMEMODE_KEEPSTEAD;
        plotinfo.civ_id = 7;
        u.id = 9;
        u.civ_id = 7;
        u.race = creature.race;
        u.caste = 0;
        u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
        u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    }
    void TearDown() override
    {
        gamemode = saved_mode_;
        plotinfo.civ_id = saved_civ_;
        plotinfo.excluded_citizen_ids.clear();
        // A test may leave the unit pointing at a job local to its body, which is gone by now.
        // Clearing the pointer here comes before the unit itself is destroyed.
        u.current_job = nullptr;
    }
    one_caste_creature creature;
    unitst u;

private:
    int32_t saved_mode_ = 0, saved_civ_ = 0;
};

} // namespace

// Walks one unit through the cases in turn, so the state adds up. The trained hunter sees 15 where
// the caste gives 10. An ambush predator with bits 18 and 22 of flags1 sees only 1, until bit 19
// is set as well and 15 returns. Without a race there is no caste to ask and the range is 0.
TEST_F(unit_state_queries, ViewRange)
{
    creature.caste().viewrange = 10;
    EXPECT_EQ(u.get_view_range(), 10);
    u.profession = PROFESSION_TRAINED_HUNTER;
    EXPECT_EQ(u.get_view_range(), 15);
    creature.caste().caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    creature.caste().caste_flags.set_flag(CASTE_RAW_FLAG_AMBUSHPREDATOR);
    u.flags1 = (1u << 18) | (1u << 22);
    EXPECT_EQ(u.get_view_range(), 1);
    u.flags1 |= 1u << 19;
    EXPECT_EQ(u.get_view_range(), 15);
    u.race = -1;
    EXPECT_EQ(u.get_view_range(), 0);
}

TEST_F(unit_state_queries, HealthCareState)
{
    EXPECT_EQ(u.get_health_care_state(), -1);
    u.health_record = new unit_health_recordst();
    // Several needs can be set at once and the state reports one of them. Diagnosis with crutch
    // gives 2, and adding recovery turns that into 0, so recovery is ranked ahead of them. Having
    // no record gives -1, the same as a record without needs.
    u.health_record->flags = HEALTH_NEEDS_DIAGNOSIS | HEALTH_NEEDS_CRUTCH;
    EXPECT_EQ(u.get_health_care_state(), 2);
    u.health_record->flags |= HEALTH_NEEDS_RECOVERY;
    EXPECT_EQ(u.get_health_care_state(), 0);
    u.health_record->flags = HEALTH_NEEDS_IMMOBILIZATION;
    EXPECT_EQ(u.get_health_care_state(), 1);

    // No need left, resting in a bed that lists the unit as its patient.
    u.health_record->flags = 0;
    EXPECT_EQ(u.get_health_care_state(), -1);
    auto *bed = new building_traction_benchst();
    bed->id = 31;
    // The two use lists run in parallel: ids[0] names the user and values[0] says how it uses the
    // building. Changing only the value further down makes the unit stop counting as a patient,
    // although its id is still listed.
    bed->use_lists.ids.push_back(u.id);
    bed->use_lists.values.push_back(BUILDING_USER_PATIENT);
    world.building_handler.add(bed, BUILDING_LIST_IN_PLAY);
    jobst rest;
    rest.job_type = JOB_REST;
    // The rest job reaches the bench through this reference, whose id 31 must match the id of the
    // building added to the handler.
    general_refst *target = make_general_ref(GENERAL_REF_BUILDING_USE_TARGET_1);
    target->set_id(31);
    rest.general_refs.push_back(target);
    u.current_job = &rest;
    EXPECT_EQ(u.get_health_care_state(), 2);
    bed->use_lists.values[0] = 1;
    EXPECT_EQ(u.get_health_care_state(), -1);
    world.building_handler.clear();
}

// A request is a duplicate only if both the id and the second argument match, so (4, true) twice
// leaves one entry and (4, false) adds another. Inactive units and units of another civilisation
// get no new request, and the count stays at 2.
TEST_F(unit_state_queries, MeetingRequests)
{
    u.add_meeting_request(4, true);
    u.add_meeting_request(4, true);
    EXPECT_EQ(u.meeting_requests.size(), 1u);
    u.add_meeting_request(4, false);
    EXPECT_EQ(u.meeting_requests.size(), 2u);
    EXPECT_EQ(u.meeting_requests[1]->state, 0);
    u.flags1 |= UNIT_FLAGS1_INACTIVE;
    u.add_meeting_request(5, false);
    EXPECT_EQ(u.meeting_requests.size(), 2u);
    u.flags1 = 0;
    u.civ_id = 8;  // not ours
    u.add_meeting_request(5, false);
    EXPECT_EQ(u.meeting_requests.size(), 2u);
}

TEST_F(unit_state_queries, WhoCountsAsAFighter)
{
    struct casest {
        const char *name;
        int32_t mode;
        int16_t profession;
        int16_t soldier_mood;
        int32_t group;
        bool expected;
    };
    // Profession alone does not settle the answer: the miner needs a group, the carpenter needs a
    // soldier mood, and the plain peasant counts only in keepstead mode.
    const casest cases[] = {
        {"keepstead peasant", GAMEMODE_KEEPSTEAD, PROFESSION_STANDARD, -1, -1, true},
        {"keepstead carpenter", GAMEMODE_KEEPSTEAD, PROFESSION_CARPENTER, -1, -1, false},
        {"miner without a group", GAMEMODE_KEEPSTEAD, PROFESSION_MINER, -1, -1, false},
        {"miner in a group", GAMEMODE_KEEPSTEAD, PROFESSION_MINER, -1, 3, true},
        {"enraged carpenter", GAMEMODE_KEEPSTEAD, PROFESSION_CARPENTER, 1, -1, true},
        {"adventure peasant", GAMEMODE_ADVENTURE, PROFESSION_STANDARD, -1, -1, false},
        {"adventure hunter", GAMEMODE_ADVENTURE, PROFESSION_TRAINED_HUNTER, -1, -1, true},
    };
    for (const casest &c : cases) {
        SCOPED_TRACE(c.name);
        gamemode = c.mode;
        u.profession = c.profession;
        u.soldier_mood = c.soldier_mood;
        u.keepstead_group_id = c.group;
        EXPECT_EQ(u.counts_as_fighter(-1), c.expected);
    }
    // Back to the first row's state, which counted as a fighter, so the refusal below can come
    // only from being hidden with a mischievous caste.
    gamemode = GAMEMODE_KEEPSTEAD;
    u.profession = PROFESSION_STANDARD;
    u.soldier_mood = -1;
    u.flags1 |= UNIT_FLAGS1_HIDDEN;
    u.caste_flags.set_flag(CASTE_RAW_FLAG_MISCHIEVOUS);
    EXPECT_FALSE(u.counts_as_fighter(-1));
}

// The argument decides whether the exclusion list is consulted: unit 9 is on it and is refused
// with true but accepted with false. A child or a unit in a mood is refused even with false.
TEST_F(unit_state_queries, AvailableCitizens)
{
    EXPECT_TRUE(u.is_available_citizen(true));
    plotinfo.excluded_citizen_ids = {9};
    EXPECT_FALSE(u.is_available_citizen(true));
    EXPECT_TRUE(u.is_available_citizen(false));
    u.profession = PROFESSION_CHILD;
    EXPECT_FALSE(u.is_available_citizen(false));
    u.profession = PROFESSION_STANDARD;
    u.mood = 1;
    EXPECT_FALSE(u.is_available_citizen(false));
}

TEST_F(unit_state_queries, DatedEntriesLastTwoYears)
{
    // The calendar is global, so the date is saved here and restored at the end; the expectations
    // do not stop the test on failure, so the restore is still reached.
    const int32_t saved_year = year, saved_tick = season_count;
    u.dated_record = new unit_dated_recordst();
    year = 10;
    season_count = 100;
    // Two years and one tick is too old; two years less one tick is not.
    const int32_t stamps[][2] = {{8, 100}, {8, 101}, {9, 100}};
    // Ids, years and ticks are parallel lists, so each entry must be pushed to all three. At year
    // 10, tick 100, the entry {8, 100} is exactly two years old and goes, while {8, 101} is one
    // tick younger and stays, leaving ids 1 and 2.
    for (int i = 0; i < 3; ++i) {
        u.dated_record->ids[1].push_back(i);
        u.dated_record->years[1].push_back(stamps[i][0]);
        u.dated_record->ticks[1].push_back(stamps[i][1]);
    }
    u.expire_dated_entries();
    EXPECT_EQ(u.dated_record->ids[1], (std::vector<int32_t>{1, 2}));
    year = saved_year;
    season_count = saved_tick;
}
