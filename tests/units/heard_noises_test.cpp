// The adventurer's ring of heard noises: a hundred entries, heard by
// loudness and distance, shown blurred the farther away they are.
#include <gtest/gtest.h>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "units/unit.h"
#include "world/support/local_map.h"

namespace {

// Files noises through add_heard_noise for an adventurer at (30, 30) and reads them back from the
// ring in the adventure state. An entry keeps its true place, a flag for whether it was heard, and
// a shown place that may be off by a bound growing with distance. The world and the game mode are
// global, so the fixture sets them before a noise is filed.
class heard_noises : public local_map_test {
protected:
    unitst adventurer;
    adventurest state;
    heard_noises()
    {
        make_map(4, 4, 1, 43);
        fill_geometry_tables(world.geometry_tables);
        gamemode = GAMEMODE_ADVENTURE;
        adventurer.id = 1;
        adventurer.pos = {30, 30, 0};
        world.adventurer = &adventurer;
        world.units_active = {&adventurer};
    }
    ~heard_noises() override
    {
        // The adventurer is a member of the fixture, so the world must let go of it before it is
        // destroyed.
        world.adventurer = nullptr;
        world.units_active.clear();
    }
    const noise_recordst &noise(int16_t dx, int16_t loudness)
    {
        add_heard_noise(state, 0, int16_t(30 + dx), 30, 0, loudness);
        // next_noise is the slot to be written next, so the newest entry is the one before it.
        // Adding the ring size first keeps the index from going negative: with next_noise 0 it
        // gives (0 + 100 - 1) % 100 = 99.
        return state.noises[(state.next_noise + NOISE_RING_SIZE - 1) % NOISE_RING_SIZE];
    }
};

TEST_F(heard_noises, TheHundredAndFirstNoiseOverwritesTheFirst)
{
    for (int i = 0; i < 100; ++i) add_heard_noise(state, 0, int16_t(i % 50), 0, 0, 3);
    EXPECT_EQ(state.next_noise, 0);
    add_heard_noise(state, 2, 7, 8, 0, 3);
    EXPECT_EQ(state.noises[0].kind, 2);
    EXPECT_EQ(state.noises[0].x, 7);
    EXPECT_EQ(state.noises[0].countdown, 100);
    EXPECT_EQ(state.next_noise, 1);
}

TEST_F(heard_noises, LoudnessAndDistanceDecideWhatIsHeard)
{
    // The bounds rise by one for every five tiles and stop at three: 4 tiles give 0, 9 give 1, 10
    // give 2, 20 give 3. At 20 tiles loudness 6 is missed and 7 heard, while at 27 even 500 is
    // not.
    struct row {
        int16_t dx, loudness;
        bool heard;
        int16_t blur;
    } rows[] = {
        {4, 1, true, 0}, {5, 1, false, 1}, {9, 2, true, 1}, {10, 2, true, 2},
        {20, 6, false, 3}, {20, 7, true, 3}, {27, 500, false, 0},
    };
    for (const row &r : rows) {
        // Repeated so that a blurred place has to stay within its bound many times over, not once
        // by luck.
        for (int i = 0; i < 30; ++i) {
            const noise_recordst &n = noise(r.dx, r.loudness);
            ASSERT_EQ((n.flags & 1) != 0, r.heard) << r.dx << " " << r.loudness;
            EXPECT_EQ(n.x, 30 + r.dx) << "the true place is kept";
            // An unheard noise is still filed, but its shown place is not checked, so the blur in
            // such rows has no effect.
            if (!r.heard) continue;
            EXPECT_LE(std::abs(n.shown_x - n.x), r.blur);
            EXPECT_LE(std::abs(n.shown_y - n.y), r.blur);
            EXPECT_EQ(n.shown_z, n.z);
            if (r.blur == 0) {
                EXPECT_EQ(n.shown_x, n.x);
            }
        }
    }
}

TEST_F(heard_noises, NothingIsFiledOutsideAdventureMode)
{
    gamemode = GAMEMODE_KEEPSTEAD;
    add_heard_noise(state, 0, 30, 30, 0, 9);
    EXPECT_EQ(state.next_noise, 0);
    EXPECT_EQ(state.noises[0].countdown, 0);
}

} // namespace
