// The periodic upkeep of the status tick: timed counters and stale requests.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "defs/creature_flags.h"
#include "units/actions/action_fixture.h"
#include "units/status/status_steps.h"
#include "units/unit_records.h"
#include "world/calendar.h"

namespace {

class periodic_upkeep : public unit_action_map {
protected:
    periodic_upkeep()
    {
        saved_mode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
    }
    ~periodic_upkeep() override { gamemode = saved_mode_; }

private:
    int32_t saved_mode_ = 0;
};

}  // namespace

TEST_F(periodic_upkeep, TimedCountersRunOutButSomeAreKeptElsewhere)
{
    unitst &u = make_unit(1, 2, 2);
    u.set_status_counter(82, 2);   // passed out: counts down
    u.set_status_counter(60, 1);   // a recent breakdown: runs out now
    u.set_status_counter(13, 10);  // since the last drink: counts up
    u.set_status_counter(9, 5);    // kept by its own code
    u.set_status_counter(3, 5);    // outside the kinds kept here
    advance_periodic_upkeep(u);
    ASSERT_NE(u.get_status_counter(82), nullptr);
    EXPECT_EQ(*u.get_status_counter(82), 1);
    EXPECT_EQ(u.get_status_counter(60), nullptr);
    EXPECT_EQ(*u.get_status_counter(13), 11);
    EXPECT_EQ(*u.get_status_counter(9), 5);
    EXPECT_EQ(*u.get_status_counter(3), 5);
}

TEST_F(periodic_upkeep, AMeetingRequestUnheardForAQuarterYearGoes)
{
    unitst &u = make_unit(1, 2, 2);
    u.flags1 |= UNIT_FLAGS1_TAME;  // one of the keepstead's own
    u.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
    u.add_meeting_request(28, true);
    u.add_meeting_request(29, true);
    ASSERT_EQ(u.meeting_requests.size(), 2u);
    u.meeting_requests[0]->state = 100799;
    u.meeting_requests[1]->state = 100797;
    advance_periodic_upkeep(u);
    ASSERT_EQ(u.meeting_requests.size(), 1u);
    EXPECT_EQ(u.meeting_requests[0]->code, 29);
    EXPECT_EQ(u.meeting_requests[0]->state, 100798);
}

TEST_F(periodic_upkeep, AnInjuryIsThoughtOfOnce)
{
    const int32_t saved_phase = precise_phase;
    precise_phase = 2880;
    unitst &u = make_unit(1, 2, 2);
    u.blood_max = 1000;
    u.blood = 100;  // a grave loss of blood
    give_injury_thought(u);
    EXPECT_TRUE(u.flags3 & (1u << 30));
    unitst &whole = make_unit(2, 3, 3);
    give_injury_thought(whole);
    EXPECT_FALSE(whole.flags3 & (1u << 30));
    precise_phase = saved_phase;
}
