// The delay of a unit's step: the gait in use, what slows it, the blend of
// strength, agility and weight, the clamp, the rolled whole ticks and the
// velocity it gives.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/creature/caste_gait.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Checks the delay of a unit's step and what is derived from it: whole ticks of cooldown and a
// velocity. The fixture gives the unit a body without gaits, and give_walk adds one whose flags
// choose which attributes take part in the blend. A gait with flags 0 skips the blend, so the
// condition tests see plain numbers. Delays are in hundredths of a tick, which roll_move_delay
// turns into whole ticks. The last two tests follow the link from a rider to its carrier,
// including a missing carrier and a loop.
class unit_gait : public ::testing::Test {
protected:
    unit_gait()
    {
        saved_mode_ = gamemode;
        gamemode = GAMEMODE_KEEPSTEAD;
        // The capability cache is current, so the stance counts set here hold.
        u.flags2 |= UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
        u.body = &body;
    }
    ~unit_gait() override
    {
        // The body is a member of the fixture, so the unit lets go of it before either is
        // destroyed.
        u.body = nullptr;
        gamemode = saved_mode_;
    }
    // The unit walks with one gait of this speed and these flags.
    void give_walk(int32_t speed, uint32_t flags)
    {
        auto *gait = new caste_gaitst();
        gait->speed = speed;
        gait->flags = flags;
        body.gaits[CASTE_GAIT_WALK].push_back(gait);
        // The gait just added becomes the default; after the first call that is index 0.
        body.gait_default[CASTE_GAIT_WALK] = (int32_t)body.gaits[CASTE_GAIT_WALK].size() - 1;
    }
    caste_body_infost body;
    unitst u;
    int32_t saved_mode_ = 0;
};

TEST_F(unit_gait, WithoutAGaitTheStepStartsAt900AndBlendsAllThree)
{
    // The pointer starts out non-null, so a null afterwards proves that the call wrote it.
    caste_gaitst sentinel;
    const caste_gaitst *gait = &sentinel;
    u.flags3 |= UNIT_FLAGS3_GHOST;
    u.webbed = 5;
    u.exhaustion = 7000;
    EXPECT_EQ(u.get_move_delay(false, true, &gait), 900);  // a ghost takes the raw delay
    EXPECT_EQ(gait, nullptr);
    u.flags3 = 0;
    u.webbed = 0;
    u.exhaustion = 0;
    // Strength, agility and weight all at their middle give 11/12.
    EXPECT_EQ(u.get_move_delay(false, true, nullptr), 825);
}

TEST_F(unit_gait, StrengthAndAgilityBlendTheDelay)
{
    // Weight is left out of the flags, so the two attributes alone move the delay. The factor runs
    // from 4/3 at 100 down to 1/2 at 1900 and stays there beyond either end; halfway, at 1000, it
    // is (4/3 + 1/2) / 2 = 11/12, which makes 1200 into 1100.
    give_walk(1200, CASTE_GAIT_FLAG_STRENGTH | CASTE_GAIT_FLAG_AGILITY);
    struct casest {
        int32_t strength, agility, delay;
    } cases[] = {
        {1000, 1000, 1100},  // 11/12
        {1900, 1900, 600},   // one half
        {2500, 3000, 600},
        {100, 100, 1600},    // 4/3
        {0, 0, 1600},
    };
    for (const casest &c : cases) {
        u.physical_attrs[0].value = c.strength;
        u.physical_attrs[1].value = c.agility;
        const caste_gaitst *gait = nullptr;
        EXPECT_EQ(u.get_move_delay(false, true, &gait), c.delay) << c.strength << "/" << c.agility;
        EXPECT_EQ(gait, body.gaits[CASTE_GAIT_WALK][0]);
    }
}

TEST_F(unit_gait, ConditionsNeedsLegsAndTheClamp)
{
    // With no blend flags the base stays 1000, so a row's difference from 1000 is the effect of
    // its condition. Exhaustion of 6000 adds 600 and webbing of 4 adds 400, while an effect of 200
    // percent speed halves the delay. Results are held between 0 and 9999.
    give_walk(1000, 0);
    struct casest {
        const char *what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(unitst &);
        int32_t delay;
    } cases[] = {
        {"nothing", [](unitst &) {}, 1000},
        {"winded", [](unitst &x) { x.winded = 3; }, 2000},
        {"winded in a martial trance", [](unitst &x) { x.winded = 3; x.soldier_mood = 0; }, 1000},
        {"pain in a martial trance", [](unitst &x) { x.pain = 150; x.soldier_mood = 0; }, 1000},
        {"pain when enraged", [](unitst &x) { x.pain = 150; x.soldier_mood = 1; }, 2000},
        {"exhausted", [](unitst &x) { x.exhaustion = 6000; }, 1600},
        {"two of four legs", [](unitst &x) { x.stance_part_count = 4; x.usable_stance_count = 2; }, 2000},
        {"thirsty", [](unitst &x) { x.thirst_timer = 50000; }, 1100},
        {"webbed", [](unitst &x) { x.webbed = 4; }, 1400},
        {"effects halve", [](unitst &x) { x.effect_speed_percent = 200; }, 500},
        {"effect of 0 percent", [](unitst &x) { x.effect_speed_percent = 0; }, 9999},
        {"melancholy and paralysed", [](unitst &x) { x.mood = UNIT_MOOD_MELANCHOLY; x.paralysis = 99; x.exhaustion = 6000; }, 9999},
        {"knee-deep water", [](unitst &x) { x.tile_liquid_depth = 2; }, 1300},
        {"magma", [](unitst &x) { x.tile_liquid_depth = 2; x.tile_liquid_kind = 0x200000; }, 1600},
        {"negative effect", [](unitst &x) { x.effect_speed_add = -5000; }, 0},
    };
    for (const casest &c : cases) {
        // A new unit for each row keeps one condition from adding to the next.
        unitst fresh;
        // Carries over the flag that marks the capability cache as current, without which the
        // stance counts of the legs row need not hold.
        fresh.flags2 = u.flags2;
        fresh.body = &body;
        c.set(fresh);
        EXPECT_EQ(fresh.get_move_delay(false, true, nullptr), c.delay) << c.what;
        fresh.body = nullptr;
    }
}

TEST_F(unit_gait, BuildUpStartsAtTheStartSpeed)
{
    give_walk(400, 0);
    caste_gaitst &gait = *body.gaits[CASTE_GAIT_WALK][0];
    gait.build_up = 10;
    gait.build_up_extra_2 = 1400;  // the start speed
    EXPECT_EQ(u.get_move_delay(false, false, nullptr), 400);
    // The second argument turns the build-up on. With none gathered the step takes the start
    // speed, 1400; with 5 of 10 gathered it is halfway to 400, so 1400 - 1000 * 5 / 10 = 900.
    EXPECT_EQ(u.get_move_delay(false, true, nullptr), 1400);
    u.gait_buildup = 5;
    EXPECT_EQ(u.get_move_delay(false, true, nullptr), 900);
}

TEST_F(unit_gait, RollingTurnsHundredthsIntoWholeTicks)
{
    give_walk(250, 0);
    // A fixed seed makes the 200 rolls repeatable; the generator is popped at the end of the test.
    push_random_seed(12345);
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        // Without this reset a 3 from an earlier roll would stay in place when a 2 follows, and
        // the comparison below would fail.
        u.move_cooldown = 0;
        const int32_t ticks = u.roll_move_delay();
        seen.insert(ticks);
        EXPECT_EQ(u.move_cooldown, ticks);
    }
    // 250 hundredths are two and a half ticks, so both neighbours must turn up. The 300 further
    // down divides evenly and leaves nothing to chance.
    EXPECT_EQ(seen, (std::set<int32_t>{2, 3}));
    u.move_cooldown = 40;
    u.roll_move_delay();
    EXPECT_EQ(u.move_cooldown, 40);  // a longer cooldown is never lowered
    body.gaits[CASTE_GAIT_WALK][0]->speed = 300;
    u.move_cooldown = 0;
    EXPECT_EQ(u.roll_move_delay(), 3);
    EXPECT_EQ(u.move_cooldown, 3);
    pop_random_generator();
}

TEST_F(unit_gait, VelocityFollowsTheStepOrTheCarrier)
{
    give_walk(900, 0);
    struct casest {
        uint8_t direction;
        int32_t x, y, z;
    } cases[] = {
        {0, 0, 0, 0},
        {4, 1000, 0, 0},
        {1 | 4, 707, -707, 0},
        {2 | 8, -707, 707, 0},
        {16, 0, 0, 1000},
        {4 | 32, 1000, 0, -707},
    };
    u.gait_buildup = 1;
    for (const casest &c : cases) {
        u.step_direction = c.direction;
        // Starting from 9 shows that the zeros were written by the call.
        int32_t x = 9, y = 9, z = 9;
        // A delay of 900 gives 1000 along one axis. Two directions in the plane share it as 707
        // each, about 1000 divided by the root of 2. A vertical part beside a level one is 707 but
        // leaves the level part at 1000, as the last row shows.
        u.get_velocity(x, y, z);
        EXPECT_EQ(x, c.x) << int(c.direction);
        EXPECT_EQ(y, c.y) << int(c.direction);
        EXPECT_EQ(z, c.z) << int(c.direction);
    }
    // Standing still, or carried by a unit that no longer exists.
    u.step_direction = 4;
    u.gait_buildup = 0;
    int32_t x = 9, y = 9, z = 9;
    u.get_velocity(x, y, z);
    EXPECT_EQ(x, 0);
    u.gait_buildup = 1;
    u.flags1 |= UNIT_FLAGS1_RIDING;
    // Slot 8 holds the carrier's id. The rider's own step would give 1000 here, so the zero shows
    // that it is not used as a fallback.
    u.relationship_ids[8] = 987654;
    u.get_velocity(x, y, z);
    EXPECT_EQ(x, 0);
}

TEST_F(unit_gait, CarrierLinksThatLoopEndAtADepthCap)
{
    unitst a, b;
    a.id = 1;
    b.id = 2;
    a.flags1 = b.flags1 = UNIT_FLAGS1_RIDING;
    a.relationship_ids[8] = 2;
    b.relationship_ids[8] = 1;
    const std::vector<unitst *> saved = world.units_all;
    // Both units are locals, so the saved list has to be put back before they go out of scope.
    world.units_all = {&a, &b};
    int32_t x = 9, y = 9, z = 9;
    // The links run from a to b and back to a; without a cap the search for a carrier would not
    // end.
    a.get_velocity(x, y, z);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(z, 0);
    // The station still passes to the carrier, one step only.
    a.set_target_position(3, 3, 3, 2, -1);
    EXPECT_EQ(b.target_pos.x, 3);
    world.units_all = saved;
}

} // namespace
