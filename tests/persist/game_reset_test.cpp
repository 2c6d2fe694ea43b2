// The world reset between games: what each mode clears and what it keeps.
#include <gtest/gtest.h>

#include "adventure/adventure_state.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "world/standing_orders.h"
#include "keepstead/work_switches.h"
#include "world/calendar.h"
#include "world/world.h"

// Sets global game state to unusual values, calls game.reset_game_state with mode 0, 1 or 2, and
// checks what survives. Mode 0 puts the defaults back, mode 1 leaves the orders, season count and
// pause alone, and mode 2 empties the watched item list but keeps combat settings and the season
// count. The globals outlive a test, so the later two start and end with a mode 0 reset.
TEST(GameReset, ModeZeroOnANeverLoadedProgramLeavesTheDefaults)
{
    paused = 1;
    cursor = {5, 6, 7};
    season_count = 1000;
    buildjob_sizerad = 9;
    standingorder_gatherstone = 0;
    standingorder_loom = 0;
    standingorder_dyed_clothes = 1;
    standingorder_mixfoods = 7;
    dung_attackmode = 1;
    adventure.menu = 12;
    world.tile_stamp_generation = 40;

    game.reset_game_state(0);

    EXPECT_EQ(paused, 0);
    EXPECT_EQ(cursor.x, -30000);
    EXPECT_EQ(cursor.y, -30000);
    EXPECT_EQ(cursor.z, -30000);
    EXPECT_EQ(season_count, 0);
    EXPECT_EQ(buildjob_sizerad, 3);
    EXPECT_EQ(standingorder_gatherstone, 1);
    EXPECT_EQ(standingorder_petition_citizenship, 1);
    EXPECT_EQ(standingorder_loom, 2);
    EXPECT_EQ(standingorder_dyed_clothes, 0);
    EXPECT_EQ(standingorder_mixfoods, 7) << "the reset never touches mixfoods";
    EXPECT_EQ(dung_attackmode, 3);
    EXPECT_EQ(dung_chargedefendmode, 2);
    EXPECT_EQ(adventure.menu, 0);
    EXPECT_EQ(world.tile_stamp_generation, 1);
    EXPECT_TRUE(world.tile_stamp_reset_pending);
    // Mode 0 left this at 7, so it is put back by hand or later tests would inherit it.
    standingorder_mixfoods = 0;
}

TEST(GameReset, ModeOneStopsRightAfterTheWorldCleanUp)
{
    game.reset_game_state(0);
    // Set after the mode 0 reset and away from its defaults, so a mode 1 that went further would
    // show.
    standingorder_gatherwood = 0;
    season_count = 777;
    paused = 1;
    game.reset_game_state(1);
    EXPECT_EQ(standingorder_gatherwood, 0);
    EXPECT_EQ(season_count, 777);
    EXPECT_EQ(paused, 1);
    game.reset_game_state(0);
}

TEST(GameReset, ModeTwoKeepsCombatPreferencesAndEmptiesIndexListsWithoutFreeing)
{
    game.reset_game_state(0);
    dung_attackmode = 1;
    dung_swimmode = 1;
    season_count = 500;
    int32_t not_an_item = 0;  // freeing it would crash the test
    world.items.job_watched_items.push_back(reinterpret_cast<itemst *>(&not_an_item));
    game.reset_game_state(2);
    EXPECT_EQ(dung_attackmode, 1);
    EXPECT_EQ(dung_swimmode, 1);
    EXPECT_EQ(season_count, 500);
    EXPECT_TRUE(world.items.job_watched_items.empty());
    game.reset_game_state(0);
}
