// The status picture over a unit: role pictures, then for two seconds in
// seven the most urgent condition, first match wins.
#include <gtest/gtest.h>

#include <functional>

#include "keepstead/plotinfo.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "units/local_area_mask.h"
#include "objects/job.h"
#include "ui/interface.h"
#include "units/activity.h"
#include "units/unit.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace {

// The boundary between the two parts of the cycle lies between these values: for unit id 0 the
// time 5000 still shows roles and 5001 already shows conditions. Another id shifts the cycle, so
// the values hold only for that unit.
constexpr uint32_t CONDITION_PHASE = 5001;  // for unit id 0
constexpr uint32_t ROLE_PHASE = 5000;

// The member initialisers save the globals before the constructor body overwrites them. The sleep
// job and the bed record live in the fixture and are only lent to units.
struct status_fixture : ::testing::Test {
    int32_t saved_mode = gamemode;
    int32_t saved_civ = plotinfo.civ_id;
    jobst sleep_job;
    unit_linked_recordst bed;
    status_fixture()
    {
        gamemode = GAMEMODE_KEEPSTEAD;
        plotinfo.civ_id = 5;
        sleep_job.job_type = JOB_SLEEP;
        bed.kind = 4;
    }
    ~status_fixture() override
    {
        gamemode = saved_mode;
        plotinfo.civ_id = saved_civ;
        // Activities put into the world list by a test are owned by that list here, so they are
        // deleted and the list is emptied before the next test runs.
        for (activity_entryst *a : world.activities)
            delete a;
        world.activities.clear();
    }
    // A player-civilisation unit with nothing to show.
    static std::unique_ptr<unitst> citizen()
    {
        // Id 0 matches the phase constants and civilisation 5 matches the fixture's player. Blood
        // is at its maximum because any lower value could show one of the hurt pictures.
        auto u = std::make_unique<unitst>();
        u->id = 0;
        u->civ_id = 5;
        u->blood = u->blood_max = 100;
        u->souls.push_back(new unit_soulst());
        // The current soul is a second pointer to the entry in the soul list, not a soul of its
        // own.
        u->current_soul = u->souls[0];
        return u;
    }
};

TEST_F(status_fixture, ConditionsInTheirOrder)
{
    // Each row changes a fresh citizen just enough to call up one picture; -1 means no picture.
    // Rows that set two states check the order, such as thirst 25000 with hunger 50000 giving 4
    // and not 3. Rows just under a limit check the threshold, such as thirst 24999 giving nothing.
    struct tcase {
        const char *what;
        std::function<void(unitst &)> set;
        int32_t icon;
    };
    const tcase cases[] = {
        {"nothing", [](unitst &) {}, -1},
        {"asleep in a sleep job", [&](unitst &u) { u.unconscious = 1; u.current_job = &sleep_job; }, 8},
        {"asleep in a bed", [&](unitst &u) { u.unconscious = 1; u.linked_record = &bed; }, 8},
        {"yielding beats unconscious", [](unitst &u) { u.flags2 |= 1u << 22; u.unconscious = 1; }, 32},
        {"unconscious", [](unitst &u) { u.unconscious = 1; }, 30},
        {"paralysed", [](unitst &u) { u.paralysis = 100; }, 26},
        {"wrestling", [](unitst &u) { u.holds.push_back({}); }, 23},
        {"nausea", [](unitst &u) { u.nausea = 1; }, 28},
        {"dizzy shows stunned", [](unitst &u) { u.dizziness = 1; }, 27},
        {"winded", [](unitst &u) { u.winded = 1; }, 29},
        {"winded while bit 5", [](unitst &u) { u.winded = 1; u.flags1 |= 1u << 5; }, -1},
        {"badly hurt", [](unitst &u) { u.blood = 40; }, 25},
        {"hurt", [](unitst &u) { u.blood = 90; }, 24},
        {"fevered", [](unitst &u) { u.fever = 1; }, 31},
        {"thirst before hunger", [](unitst &u) { u.thirst_timer = 25000; u.hunger_timer = 50000; }, 4},
        {"thirst 24999", [](unitst &u) { u.thirst_timer = 24999; }, -1},
        {"hungry", [](unitst &u) { u.hunger_timer = 50000; }, 3},
        {"drowsy", [](unitst &u) { u.sleepiness_timer = 57600; }, 5},
        {"stressed", [](unitst &u) { u.current_soul->personality.stress = 10000; }, 6},
        {"distracted by an unmet need", [](unitst &u) {
             // This row adds only a need and leaves the focus fraction and its flag alone; the two
             // focus rows below do the reverse.
             u.current_soul->personality.need.push_back(new need_entryst{0, -1, -100000, 1});
         }, 7},
        {"focus at 81 percent", [](unitst &u) {
             // With the flag set, the stored fraction is what counts. 81 of 100 is the lowest
             // whole percentage that still shows nothing, since 80 of 100 in the next row shows
             // picture 7.
             personalityst &p = u.current_soul->personality;
             p.focus_numerator = 81;
             p.focus_denominator = 100;
             p.flags |= PERSONALITY_FLAG_FOCUS_CURRENT;
         }, -1},
        {"focus at 80 percent", [](unitst &u) {
             personalityst &p = u.current_soul->personality;
             p.focus_numerator = 80;
             p.focus_denominator = 100;
             p.flags |= PERSONALITY_FLAG_FOCUS_CURRENT;
         }, 7},
        {"stress ignored in a mood", [](unitst &u) { u.current_soul->personality.stress = 10000; u.mood = 0; }, 9},
        {"tantrum", [](unitst &u) { u.soldier_mood = 2; }, 14},
        {"martial trance", [](unitst &u) { u.soldier_mood = 0; }, 21},
        {"macabre", [](unitst &u) { u.mood = 3; }, 13},
        {"melancholy", [](unitst &u) { u.mood = 9; }, 18},
        {"mood 8 alone", [](unitst &u) { u.mood = 8; }, -1},
        {"mood 8 with bit 25", [](unitst &u) { u.mood = 8; u.flags2 |= 1u << 25; }, 22},
        {"migrant", [](unitst &u) { u.status_counters.push_back(new unit_status_counterst{7, 1}); }, 0},
        {"heading far without a job", [](unitst &u) {
             // The unit stands 40 tiles from its stored position on both axes and has 10 more to
             // go to its goal, with no current job.
             u.flags3 |= 1u << 25;
             u.pos.x = 50;
             u.pos.y = 50;
             u.stored_pos.x = 10;
             u.stored_pos.y = 10;
             u.path_goal.x = 60;
             u.path_goal.y = 50;
         }, 1},
        {"a stranger's needs", [](unitst &u) { u.civ_id = 6; u.thirst_timer = 30000; }, -1},
    };
    // Every case gets its own unit, so no state carries over from one row to the next.
    for (const tcase &c : cases) {
        std::unique_ptr<unitst> u = citizen();
        c.set(*u);
        EXPECT_EQ(u->get_status_icon(CONDITION_PHASE), c.icon) << c.what;
        // The job and the bed record belong to the fixture, so the unit lets go of both before it
        // is destroyed at the end of the pass.
        u->current_job = nullptr;
        u->linked_record = nullptr;
    }

    // Outside the keepstead mode the needs are not shown.
    gamemode = GAMEMODE_ADVENTURE;
    // Thirst 30000 is over the limit of 25000 used above, so only the game mode can hold the
    // picture back.
    std::unique_ptr<unitst> u = citizen();
    u->thirst_timer = 30000;
    EXPECT_EQ(u->get_status_icon(CONDITION_PHASE), -1);
}

// The nausea set at the start stays on throughout. It must not show in the role phase, and it
// proves that the dead unit's -1 really overrides a condition. Bit 16 of flags1 gives 37 even
// while the unit is webbed, so it is ranked before the web's 39.
TEST_F(status_fixture, RolesAndThePhase)
{
    std::unique_ptr<unitst> u = citizen();
    u->nausea = 1;
    EXPECT_EQ(u->get_status_icon(ROLE_PHASE), -1);  // tick 5000: the role phase
    u->webbed = 10;
    EXPECT_EQ(u->get_status_icon(ROLE_PHASE), 39);
    u->flags1 |= 1u << 16;
    EXPECT_EQ(u->get_status_icon(ROLE_PHASE), 37);
    u->flags1 = 1u << 15;
    u->webbed = 0;
    EXPECT_EQ(u->get_status_icon(ROLE_PHASE), 38);
    u->flags1 = 0;
    u->watch_target_id = 4;
    EXPECT_EQ(u->get_status_icon(ROLE_PHASE), 40);
    u->flags1 = 1u << 1;  // dead
    EXPECT_EQ(u->get_status_icon(CONDITION_PHASE), -1);
    // Each unit's cycle is offset by its id.
    u->flags1 = 0;
    // For id 0 this same time fell in the condition phase and would show nausea, 28. With id 1 it
    // falls in the role phase, so the watch target's 40 appears.
    u->id = 1;
    EXPECT_EQ(u->get_status_icon(CONDITION_PHASE), 40);
}

TEST_F(status_fixture, ActivitiesTheUnitTakesPartIn)
{
    auto *a = new activity_entryst();
    a->id = 3;
    auto *perf = new activity_event_performancest();
    perf->performance_type = 1;
    perf->roles.push_back(new performance_participantst{1, 0, 0, -1});
    a->events.push_back(perf);
    world.activities.push_back(a);
    std::unique_ptr<unitst> u = citizen();
    // The -1 stands for no activity and has to be passed over for the lookup to reach activity 3.
    u->activities = {-1, 3};
    u->nausea = 1;  // the activity comes first
    EXPECT_EQ(u->get_status_icon(CONDITION_PHASE), 35);
    // A finished event no longer counts, so the nausea underneath shows again as 28.
    perf->flags |= ACTIVITY_EVENT_FINISHED;
    EXPECT_EQ(u->get_status_icon(CONDITION_PHASE), 28);

    auto *play = new activity_event_make_believest();
    play->participants.unit_ids = {0};
    // The finished performance is still first in the list, so finding 33 means the search goes on
    // past it to the event that is running.
    a->events.push_back(play);
    EXPECT_EQ(u->get_status_icon(CONDITION_PHASE), 33);
}

} // namespace

namespace {

// Hardening is kept between 0 and 100: 60 + 60 would be 120 and stops at 100, then 100 - 250 would
// be -150 and stops at 0. For a caste that cannot learn the call changes nothing, so the last 5
// leaves it at 0.
TEST(UnitHardening, KeptWithinRangeAndOnlyForLearners)
{
    unitst u;
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u.souls.push_back(new unit_soulst());
    u.current_soul = u.souls[0];
    u.add_hardening(60);
    u.add_hardening(60);
    EXPECT_EQ(u.current_soul->hardening, 100);
    u.add_hardening(-250);
    EXPECT_EQ(u.current_soul->hardening, 0);
    u.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);  // cannot learn
    u.add_hardening(5);
    EXPECT_EQ(u.current_soul->hardening, 0);
}

TEST(LocalAreaMask, TilesAroundTheCentre)
{
    local_area_maskst m;
    EXPECT_FALSE(m.contains(0, 0, 0));  // no centre
    m.x = 10;
    m.y = 10;
    m.z = 2;
    // The mask is a 7 by 7 square stored row by row, with dx and dy each shifted by 3. Here that
    // is 6 + 7 * 0 = 6, which stands for the world tile (10 + 3, 10 - 3) = (13, 7). The index is
    // unique only for offsets from -3 to 3: dx 4 would give 7, the cell of dx -3, dy -2, so the
    // range has to be checked first.
    m.mask[(3 + 3) + 7 * (-3 + 3)] = 1;  // dx 3, dy -3
    EXPECT_TRUE(m.contains(13, 7, 2));
    EXPECT_FALSE(m.contains(13, 7, 3));
    EXPECT_FALSE(m.contains(14, 7, 2));  // 4 away in x
    EXPECT_FALSE(m.contains(10, 10, 2));
}

} // namespace
