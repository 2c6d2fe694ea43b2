// The adventure-mode unit pass: decisions, random facing and the step of each
// unit's actions.
#include <gtest/gtest.h>

#include <cmath>

#include "core/random.h"
#include "defs/d_init.h"
#include "objects/job.h"
#include "units/actions/action_fixture.h"
#include "units/actions/adventure_pass.h"
#include "units/actions/unit_situation.h"

namespace {

// Runs the adventure-mode pass over every unit in a small world and checks what each unit queues,
// which way it faces and which units are passed over. The constructor switches the mode, fills the
// geometry tables and turns multithreading off, so that units decide in a fixed order and random
// draws can be predicted; one test turns it back on. The flag lives in the global d_init, so its
// earlier value is saved and put back by the destructor.
class adventure_pass : public unit_action_map {
protected:
    adventure_pass()
    {
        gamemode = GAMEMODE_ADVENTURE;
        fill_geometry_tables(world.geometry_tables);
        saved_multithreading_ = d_init.play_flag(D_INIT_PLAY_MULTITHREADING);
        set_multithreading(false);
    }
    ~adventure_pass() override { set_multithreading(saved_multithreading_); }
    static void set_multithreading(bool on)
    {
        if (on)
            d_init.play_flags.set_flag(D_INIT_PLAY_MULTITHREADING);
        else
            d_init.play_flags.clear_flag(D_INIT_PLAY_MULTITHREADING);
    }
    // Maps a raw draw to a facing angle. The remainder is at most 2147483646, and dividing that by
    // 341956 gives 6279, so results run from 0 to 6279, the same bounds the random facing test
    // checks.
    static int32_t expected_angle(uint32_t draw) { return int32_t((draw % 2147483647u) / 341956); }

private:
    bool saved_multithreading_ = false;
};

}  // namespace

TEST_F(adventure_pass, UnitsDecideFromTheEndOfTheListWithoutMultithreading)
{
    // Far apart, so that no scan draws between the facings; the group step
    // of each draws once for its journey remarks after its facing.
    unitst &a = make_unit(1, 0, 0);
    unitst &b = make_unit(2, 31, 31);
    // The sequence is read ahead under seed 5 and the generator popped, then the pass runs under
    // the same seed and meets the same draws.
    push_random_seed(5);
    const uint32_t first = mt_genrand();
    mt_genrand();
    const uint32_t third = mt_genrand();
    pop_random_generator();
    push_random_seed(5);
    advance_adventure_units(world);
    pop_random_generator();
    // The second unit in the list decides first and takes draw one, its group step uses draw two,
    // and the first unit is left with draw three. Walking the list from the front would swap the
    // two angles.
    EXPECT_EQ(b.facing_angle, expected_angle(first));
    EXPECT_EQ(a.facing_angle, expected_angle(third));
}

TEST_F(adventure_pass, RandomFacingIsNeverEmpty)
{
    unitst &u = make_unit(1, 3, 3);
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        // Facing and flags are wiped in each round, so a value left by the previous seed cannot
        // satisfy the checks.
        u.facing_x = u.facing_y = 0;
        u.flags3 = 0;
        push_random_seed(seed);
        give_random_facing(u);
        pop_random_generator();
        EXPECT_TRUE(u.facing_x != 0 || u.facing_y != 0);
        EXPECT_LE(std::abs(u.facing_x), 10);
        EXPECT_LE(std::abs(u.facing_y), 10);
        EXPECT_GE(u.facing_angle, 0);
        EXPECT_LE(u.facing_angle, 6279);
        EXPECT_TRUE(u.flags3 & (1u << 23));
    }
}

TEST_F(adventure_pass, TalkingUnitStillWalksTowardItsGoal)
{
    unitst &u = make_unit(1, 3, 3);
    u.facing_x = 10;
    queue(u, UNIT_ACTION_TALK);
    u.path_goal = {5, 3, 0};
    u.path_x = {4, 5};
    u.path_y = {3, 3};
    u.path_z = {0, 0};
    advance_adventure_units(world);
    int moves = 0;
    // The comparison adds 1 for a move and 0 for anything else, so the talk record is not counted.
    // The path has two steps, yet a single move is queued.
    for (const unit_actionst *a : u.actions) moves += a->kind == UNIT_ACTION_MOVE;
    EXPECT_EQ(moves, 1);
}

TEST_F(adventure_pass, UnitAtItsGoalWithAJobStartsWork)
{
    unitst &u = make_unit(1, 3, 3);
    u.facing_x = 10;
    jobst job;
    u.current_job = &job;
    advance_adventure_units(world);
    // The job is a local object, so the unit lets go of it before the ASSERT below can return
    // early and before the fixture is torn down.
    u.current_job = nullptr;
    ASSERT_EQ(busy_count(u), 1);
    EXPECT_EQ(u.actions[0]->kind, UNIT_ACTION_JOB);
    EXPECT_EQ(u.actions[0]->data.job.timer, 10);
    EXPECT_EQ(u.actions[0]->data.job.pos.x, 3);
}

TEST_F(adventure_pass, IncapacitatedUnitLosesPathAndActions)
{
    unitst &u = make_unit(1, 3, 3);
    u.facing_x = 10;
    u.webbed = 10;
    // The move has time left and the talk is not tied to a tile, so both can vanish only because
    // the webbed unit is stripped of every action.
    queue(u, UNIT_ACTION_MOVE).data.move = {{3, 3, 0}, 5, 100, 0, 0};
    queue(u, UNIT_ACTION_TALK);
    u.path_goal = {5, 3, 0};
    u.path_x = {4};
    u.path_y = {3};
    u.path_z = {0};
    advance_adventure_units(world);
    EXPECT_EQ(busy_count(u), 0);
    EXPECT_TRUE(u.path_x.empty());
    // A goal of -30000 means no goal; the path vectors and the goal have to be cleared together.
    EXPECT_EQ(u.path_goal.x, -30000);
}

TEST_F(adventure_pass, EachUnitAdvancesOncePerStepAndNeverTheAdventurer)
{
    unitst &you = make_unit(1, 3, 3);
    unitst &u = make_unit(2, 6, 6);
    world.adventurer = &you;
    unit_actionst &mine = queue(you, UNIT_ACTION_WORK_PAUSE);
    mine.data.work_pause.timer = 5;
    unit_actionst &theirs = queue(u, UNIT_ACTION_WORK_PAUSE);
    theirs.data.work_pause.timer = 5;
    // Index 0 is the adventurer and is skipped, 1 advances the other unit from 5 to 4, and the
    // repeated 1 does nothing. With two units, 2, -1 and 99 lie outside the list and must be
    // ignored.
    for (int32_t index : {0, 1, 1, 2, -1, 99}) advance_queued_unit_moves(world, index);
    EXPECT_EQ(mine.data.work_pause.timer, 5);
    EXPECT_EQ(theirs.data.work_pause.timer, 4);
    // This bit is what holds a unit back from a second advance, so clearing it lets the timer go
    // from 4 to 3.
    u.flags4 &= ~(1u << 17);  // the next world step
    advance_queued_unit_moves(world, 1);
    EXPECT_EQ(theirs.data.work_pause.timer, 3);

    // The adventurer takes no decision: its facing stays unset.
    advance_adventure_units(world);
    EXPECT_EQ(you.facing_x, 0);
    EXPECT_EQ(you.facing_y, 0);
}

TEST_F(adventure_pass, ParallelScansDecideLikeTheSerialPass)
{
    set_multithreading(true);
    std::vector<unitst *> made;
    int32_t id = 1;
    // Even columns and rows give 16 by 16, or 256 units. Half of them have x + y divisible by 4
    // and become walkers, and their goals lie in odd rows, where no unit stands.
    for (int16_t x = 0; x < 32; x += 2)
        for (int16_t y = 0; y < 32; y += 2) {
            unitst &u = make_unit(id++, x, y);
            u.facing_x = 10;
            u.caste_flags.set_flag(CASTE_RAW_FLAG_EXTRAVISION);  // sees all around
            u.stealth = 300;  // in plain sight of its neighbours
            if ((x + y) % 4 == 0) {
                u.path_goal = {x, int16_t(y + 1), 0};
                u.path_x = {x};
                u.path_y = {int16_t(y + 1)};
                u.path_z = {0};
            }
            made.push_back(&u);
        }
    advance_adventure_units(world);
    for (unitst *u : made) {
        // Walkers are recognised again by their position, which works only because the pass queues
        // moves without carrying them out. A walker that had already stepped would have an odd sum
        // and be taken for an idle unit.
        const bool walker = (u->pos.x + u->pos.y) % 4 == 0;
        EXPECT_EQ(busy_count(*u), walker ? 1 : 0) << u->id;
        EXPECT_GT(u->seen_unit_count, 0) << u->id;
    }
}
