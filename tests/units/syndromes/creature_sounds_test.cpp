/*
 * Tests how a creature's call reaches the adventurer as a noise record and a report, and how the
 * countdowns to its next calls are set. The fixture prepares one vocal call with a range of five
 * tiles and marks the map as seen. Each test then changes a single condition, such as mode,
 * distance, sight or breath, and reads the newest report. Noises and reports live in global state,
 * so the fixture resets the noises and a test clears the reports before it checks for silence.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "adventure/adventure_state.h"
#include "core/game_mode.h"
#include "core/random.h"
#include "defs/creature/caste_records.h"
#include "defs/d_init.h"
#include "keepstead/report.h"
#include "units/syndromes/support/figures_on_map.h"
#include "units/syndromes/creature_sounds.h"
#include "world/map_block.h"

namespace {

class creature_sounds : public figures_on_map {
protected:
    creature_sounds()
    {
        // Calls are heard in adventure mode; the keepstead test switches the mode after this.
        gamemode = GAMEMODE_ADVENTURE;
        adventure.next_noise = 0;
        for (noise_recordst &n : adventure.noises) n = noise_recordst{};
        call.kind = 1;
        call.range = 5;
        call.interval = 10;
        call.method = 0;
        call.text_1 = "howl";
        call.text_2 = "howls";
        call.text_3 = "a distant howl";
        set_seen(true);
    }
    // Sets or clears the seen bit on all tiles of the loaded blocks and leaves the other
    // designation bits alone.
    static void set_seen(bool seen)
    {
        for (map_blockst *b : world.map_blocks)
            for (auto &column : b->designation)
                for (uint32_t &d : column) d = seen ? (d | DESIG_SEEN) : (d & ~uint32_t(DESIG_SEEN));
    }
    // Relies on the constructor having put the index back to 0; it tells that some noise was made
    // since, not which call made it.
    bool noise_made() const { return adventure.next_noise != 0; }
    std::string said() const { return world.reports.reports.empty() ? "" : world.reports.reports.back()->text; }

    caste_soundst call;
};

}  // namespace

TEST_F(creature_sounds, InTheKeepsteadACallChangesNothing)
{
    unitst &adventurer = make_unit(1, 1, 1, 0, "Ada");
    world.adventurer = &adventurer;
    unitst &wolf = make_unit(2, 2, 1, 0, "Wolf");
    gamemode = GAMEMODE_KEEPSTEAD;
    emit_creature_sound(wolf, call, 2, 1, 0);
    EXPECT_FALSE(noise_made());
    EXPECT_TRUE(world.reports.reports.empty());
}

TEST_F(creature_sounds, TheRangeIsInclusiveAndAnUnseenCallerIsHeard)
{
    unitst &adventurer = make_unit(1, 1, 1, 0, "Ada");
    world.adventurer = &adventurer;
    unitst &wolf = make_unit(2, 6, 1, 0, "Wolf");
    emit_creature_sound(wolf, call, 6, 1, 0);  // exactly five tiles
    EXPECT_TRUE(noise_made());
    EXPECT_EQ(said(), "Wolf howls.");
    // Cleared so that the emptiness checked next belongs to the call from one tile too far.
    world.reports.reports.clear();
    emit_creature_sound(wolf, call, 7, 1, 0);  // one beyond
    EXPECT_TRUE(world.reports.reports.empty());

    set_seen(false);
    // The caller is in range, 5 - 1 = 4 tiles away, but its tile is unseen, so the report uses the
    // third text and does not name the wolf.
    emit_creature_sound(wolf, call, 5, 1, 0);
    EXPECT_EQ(said(), "You hear a distant howl.");
    emit_creature_sound(adventurer, call, 1, 1, 0);
    EXPECT_EQ(said(), "You howl.") << "the adventurer's own call, whatever the tile";
}

TEST_F(creature_sounds, AVocalCallNeedsFreeBreath)
{
    unitst &adventurer = make_unit(1, 1, 1, 0, "Ada");
    world.adventurer = &adventurer;
    unitst &wolf = make_unit(2, 2, 1, 0, "Wolf");
    wolf.flags1 |= 1u << 5;  // cannot breathe
    emit_creature_sound(wolf, call, 2, 1, 0);
    EXPECT_FALSE(noise_made());
    EXPECT_TRUE(world.reports.reports.empty());
    // Method -1 lifts the need for breath: the same wolf is now heard though its flag is still
    // set.
    call.method = -1;
    emit_creature_sound(wolf, call, 2, 1, 0);
    EXPECT_TRUE(noise_made());
    EXPECT_EQ(said(), "Wolf howls.");
}

TEST_F(creature_sounds, CountdownsStartAtZeroForAlertsAndWithinOneAndAHalfIntervalsOtherwise)
{
    unitst &wolf = make_unit(2, 2, 1);
    auto add = [&](int32_t kind, int32_t interval) {
        auto *s = new caste_soundst();
        s->kind = kind;
        s->interval = interval;
        creature.caste().sounds.push_back(s);
    };
    // Kind 0 starts at zero despite its interval of 1000. The kind 1 sounds start at no more than
    // one and a half intervals: 1 for 1, 0 for 0 and 15 for 10.
    add(0, 1000);
    add(1, 1);
    add(1, 0);
    add(1, 10);
    seed_random_from_tick(3);
    // The starts are random, so limits are checked over many rounds. A size of 4 in each round
    // also shows that the list is rebuilt and not appended to.
    for (int i = 0; i < 50; ++i) {
        init_sound_countdowns(wolf);
        ASSERT_EQ(wolf.sound_countdowns.size(), 4u);
        EXPECT_EQ(wolf.sound_countdowns[0], 0);
        EXPECT_LE(wolf.sound_countdowns[1], 1);
        EXPECT_EQ(wolf.sound_countdowns[2], 0);
        EXPECT_LE(wolf.sound_countdowns[3], 15);
    }
    // For a race that is not in the creature list the old countdowns stay as they are.
    wolf.race = 99999;
    wolf.sound_countdowns = {7};
    init_sound_countdowns(wolf);
    EXPECT_EQ(wolf.sound_countdowns, std::vector<int32_t>{7});
}
