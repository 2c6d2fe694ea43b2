// A ghost put on a freshly built or loaded map forgets what it was doing and
// starts its rest according to the mode.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "core/random.h"
#include "units/syndromes/ghost_placement.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit.h"

namespace {

// Fixture that saves the global game mode and pushes a seeded random generator, then undoes both
// when a test ends. A mode set in one test does not reach the next, and the drawn rests repeat
// from run to run.
class ghost_placement : public ::testing::Test {
protected:
    ghost_placement() : saved_mode_(gamemode) { push_random_seed(11); }
    ~ghost_placement() override
    {
        pop_random_generator();
        gamemode = saved_mode_;
    }
    // A ghost in the middle of misplacing an item.
    static void busy_ghost(unitst &u, int16_t kind)
    {
        // The fields that placement resets start at values unlike their reset ones, so a field
        // left alone would show. death_place[0] is the opposite case: its 70 has to survive.
        u.ghost_info = new unit_ghost_infost();
        unit_ghost_infost &r = *u.ghost_info;
        r.kind = kind;
        r.action = GHOST_ACTION_MISPLACE_ITEM;
        r.target_id = 12;
        r.item_origin[0] = 3, r.item_origin[1] = 4, r.item_origin[2] = 5;
        r.rest_timer = 5000;
        r.countdown = 40;
        r.flags = GHOST_FLAG_MADE_KNOWN | GHOST_FLAG_RETURNED;
        r.death_place[0] = 70;
    }
    int32_t saved_mode_;
};

// Holds the checks both modes share; rest_timer is left to the tests, because its value depends on
// the mode.
void expect_forgotten(const unit_ghost_infost &r)
{
    EXPECT_EQ(r.action, GHOST_ACTION_NONE);
    EXPECT_EQ(r.target_id, -1);
    for (int16_t v : r.item_origin) EXPECT_EQ(v, -30000);
    EXPECT_EQ(r.countdown, 0);
    EXPECT_EQ(r.flags, 0u);
    EXPECT_EQ(r.death_place[0], 70) << "where it died is kept";
}

}  // namespace

TEST_F(ghost_placement, InAdventureTheDeadSleepUntilDisturbed)
{
    gamemode = GAMEMODE_ADVENTURE;
    unitst u;
    busy_ghost(u, GHOST_KIND_TROUBLESOME_POLTERGEIST);
    place_ghosts_on_new_map(u);
    expect_forgotten(*u.ghost_info);
    EXPECT_EQ(u.ghost_info->rest_timer, 0);
    EXPECT_TRUE(u.flags1 & UNIT_FLAGS1_SLEEPING_DEAD);

    // A unit without a ghost record gets neither a new record nor the sleeping flag.
    unitst living;
    place_ghosts_on_new_map(living);
    EXPECT_EQ(living.ghost_info, nullptr);
    EXPECT_FALSE(living.flags1 & UNIT_FLAGS1_SLEEPING_DEAD);
}

TEST_F(ghost_placement, InTheKeepsteadKindsUpToTheHowlingSpiritStartAChoosingWaitEarly)
{
    gamemode = GAMEMODE_KEEPSTEAD;
    // The draw spreads the rest over 0 .. 100797; kinds 0 to 7 start that
    // much below the rest needed to choose.
    const struct {
        int16_t kind;
        // Inclusive bounds of the rest. Both ranges have the same width and differ by a shift of
        // GHOST_REST_TO_CHOOSE: a draw of 0 gives low, and for the first two kinds the largest
        // draw ends 3 below zero.
        int32_t low, high;
    } cases[] = {
        {GHOST_KIND_MURDEROUS, -GHOST_REST_TO_CHOOSE, -3},
        {GHOST_KIND_HOWLING_SPIRIT, -GHOST_REST_TO_CHOOSE, -3},
        {GHOST_KIND_TROUBLESOME_POLTERGEIST, 0, GHOST_REST_TO_CHOOSE - 3},
        {GHOST_KIND_FORLORN_HAUNT, 0, GHOST_REST_TO_CHOOSE - 3},
    };
    for (const auto &c : cases)
        for (int n = 0; n < 20; ++n) {
            // A fresh unit for each draw, since placing it wipes what busy_ghost set up.
            unitst u;
            busy_ghost(u, c.kind);
            place_ghosts_on_new_map(u);
            expect_forgotten(*u.ghost_info);
            EXPECT_GE(u.ghost_info->rest_timer, c.low) << c.kind;
            EXPECT_LE(u.ghost_info->rest_timer, c.high) << c.kind;
            EXPECT_FALSE(u.flags1 & UNIT_FLAGS1_SLEEPING_DEAD) << c.kind;
        }
}
