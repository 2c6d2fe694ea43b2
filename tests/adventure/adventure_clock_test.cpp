// The adventure's clock: a command runs the world on in sub-ticks over
// several frames until the adventurer can act again, the calendar ticking
// every 144 and the world's history stepping every ninth.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "adventure/adventure_clock.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

class adventure_clock_run : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = {year, season_count, adventure_sub_tick, precise_phase};
        saved_light_ = updatelightstate;
        saved_adventurer_ = world.adventurer;
        saved_state_ = {adventure_clock.tick_state, adventure_clock.sub_ticks_run, adventure_clock.extra_wait,
                        adventure_clock.action_start_year};
        year = 250;
        season_count = 700;
        adventure_sub_tick = 0;
        precise_phase = 700 * 144;
        updatelightstate = 0;
        adventure_clock.tick_state = ADVENTURE_TICK_WAITING;
        adventure_clock.sub_ticks_run = 0;
        adventure_clock.extra_wait = 0;
        adventure_clock.action_start_year = -1;
        world.adventurer = &adventurer_;
    }
    void TearDown() override
    {
        year = saved_[0];
        season_count = saved_[1];
        adventure_sub_tick = saved_[2];
        precise_phase = saved_[3];
        updatelightstate = saved_light_;
        world.adventurer = saved_adventurer_;
        adventure_clock.tick_state = saved_state_[0];
        adventure_clock.sub_ticks_run = saved_state_[1];
        adventure_clock.extra_wait = saved_state_[2];
        adventure_clock.action_start_year = saved_state_[3];
    }
    // Frames until the run stops or pauses; how many ran.
    int32_t run_until_it_stops(int32_t most = 100000)
    {
        int32_t frames = 0;
        do {
            run_adventure_clock_frame(adventure_clock);
            ++frames;
        } while (adventure_clock.tick_state != ADVENTURE_TICK_WAITING && adventure_clock.tick_state != ADVENTURE_TICK_LONG_WAIT &&
                 frames < most);
        return frames;
    }

    unitst adventurer_;
    std::array<int32_t, 4> saved_{};
    std::array<int32_t, 4> saved_state_{};
    uint8_t saved_light_ = 0;
    unitst *saved_adventurer_ = nullptr;
};

TEST_F(adventure_clock_run, AClockStepMovesTheSubTickAndRunsWhatFallsOnIt)
{
    struct caset {
        int32_t sub_tick, season_count, precise_phase;
        int32_t sub_tick_after, season_count_after, precise_phase_after;
        bool world_event_step, calendar_tick, light;
    } const cases[] = {
        {0, 700, 100800, 1, 700, 100801, false, false, false},
        {8, 700, 100808, 9, 700, 100809, true, false, false},
        {142, 700, 100942, 143, 700, 100943, false, false, false},
        {143, 700, 100943, 0, 701, 100944, true, true, false},
        {143, 709, 102239, 0, 710, 102240, true, true, true},  // every tenth tick the light is recounted
        {143, 403199, 14515199, 0, 0, 0, true, true, true},      // the year's last tick wraps both clocks
    };
    for (const caset &c : cases) {
        adventure_sub_tick = c.sub_tick;
        season_count = c.season_count;
        precise_phase = c.precise_phase;
        updatelightstate = 0;
        const adventure_clock_stepst ran = advance_adventure_clock_step();
        EXPECT_EQ(adventure_sub_tick, c.sub_tick_after) << c.sub_tick << " " << c.season_count;
        EXPECT_EQ(season_count, c.season_count_after) << c.sub_tick << " " << c.season_count;
        EXPECT_EQ(precise_phase, c.precise_phase_after) << c.sub_tick << " " << c.season_count;
        EXPECT_EQ(ran.world_event_step, c.world_event_step) << c.sub_tick << " " << c.season_count;
        EXPECT_EQ(ran.calendar_tick, c.calendar_tick) << c.sub_tick << " " << c.season_count;
        EXPECT_EQ(updatelightstate != 0, c.light) << c.sub_tick << " " << c.season_count;
    }
}

// The claims on buildings are looked over when the fine clock reaches 2880
// of its 7200: a claim on a building that is gone is dropped then, not before.
TEST_F(adventure_clock_run, ClaimsOnBuildingsArePrunedTwiceADay)
{
    world.buildings_in_use = {4321};
    precise_phase = 7200 * 3 + 2878;
    adventure_sub_tick = 10;
    advance_adventure_clock_step();
    EXPECT_EQ(world.buildings_in_use, std::vector<int32_t>{4321});
    advance_adventure_clock_step();
    EXPECT_TRUE(world.buildings_in_use.empty());
}

TEST_F(adventure_clock_run, BetweenCommandsTheWorldStands)
{
    for (int32_t i = 0; i < 20; ++i) run_adventure_clock_frame(adventure_clock);
    EXPECT_EQ(adventure_sub_tick, 0);
    EXPECT_EQ(season_count, 700);
    EXPECT_EQ(adventure_clock.sub_ticks_run, 0);
}

// A wait of a whole calendar tick runs 144 sub-ticks, three frames each
// after the first, and leaves the date of its end as the new start.
TEST_F(adventure_clock_run, ACommandRunsTheWorldOnUntilTheAdventurerCanActAgain)
{
    adventure_clock.extra_wait = 144;
    adventure_clock.tick_state = ADVENTURE_TICK_COMMAND_GIVEN;
    run_until_it_stops();
    EXPECT_EQ(adventure_clock.tick_state, ADVENTURE_TICK_WAITING);
    EXPECT_EQ(adventure_clock.sub_ticks_run, 144);
    EXPECT_EQ(adventure_clock.extra_wait, 0);
    EXPECT_EQ(adventure_sub_tick, 0);
    EXPECT_EQ(season_count, 701);
    EXPECT_EQ(precise_phase, 701 * 144);
    EXPECT_EQ(adventure_clock.action_start_year, 250);
    EXPECT_EQ(adventure_clock.action_start_year_tick, 701);
    EXPECT_EQ(adventure_clock.action_start_fine_tick, 701 * 144);

    // With no adventurer there is nothing to wait for: the run ends at once.
    world.adventurer = nullptr;
    adventure_clock.extra_wait = 10;
    adventure_clock.tick_state = ADVENTURE_TICK_COMMAND_GIVEN;
    EXPECT_EQ(run_until_it_stops(), 1);
    EXPECT_EQ(adventure_clock.sub_ticks_run, 144);
    EXPECT_EQ(precise_phase, 701 * 144);
}

TEST_F(adventure_clock_run, ALongWaitPausesAfterThreeTicksAndResumesEvenForTheDead)
{
    note_adventure_action_start(adventure_clock);
    adventure_clock.extra_wait = 1000;
    adventure_clock.tick_state = ADVENTURE_TICK_COMMAND_GIVEN;
    run_until_it_stops();
    EXPECT_EQ(adventure_clock.tick_state, ADVENTURE_TICK_LONG_WAIT);
    EXPECT_EQ(adventure_clock.sub_ticks_run, 432);
    EXPECT_EQ(season_count, 703);
    EXPECT_EQ(adventure_clock.action_start_fine_tick, precise_phase) << "the date is taken afresh";
    for (int32_t i = 0; i < 10; ++i) run_adventure_clock_frame(adventure_clock);
    EXPECT_EQ(adventure_clock.sub_ticks_run, 432) << "a pause holds until the player resumes";

    // Resumed with a dead adventurer: one more sub-tick, then the run stops.
    adventurer_.flags1 |= UNIT_FLAGS1_INACTIVE;
    adventure_clock.tick_state = ADVENTURE_TICK_FIRST_SUB_TICK;
    run_until_it_stops();
    EXPECT_EQ(adventure_clock.tick_state, ADVENTURE_TICK_WAITING);
    EXPECT_EQ(adventure_clock.sub_ticks_run, 433);
    EXPECT_EQ(adventure_sub_tick, 1);
}

}  // namespace
