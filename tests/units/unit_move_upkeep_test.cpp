// What a move brings about beyond the position: the climbing hold let go,
// riders carried along, hidden ground revealed.
#include <gtest/gtest.h>

#include "core/game_mode.h"
#include "keepstead/plotinfo.h"
#include "units/actions/action_fixture.h"
#include "units/unit_action.h"
#include "world/map_block.h"

namespace {

constexpr uint32_t CARRIES_RIDERS = 1u << 24;

using unit_move_upkeep = unit_action_map;

}  // namespace

TEST_F(unit_move_upkeep, EveryMoveLetsGoOfTheClimbingHold)
{
    unitst &u = make_unit(1, 3, 3);
    u.climb_hold.item_id = 44;  // no such item: the hold is dropped all the same
    u.climb_hold.pos = {3, 4, 0};
    u.move_to_tile(4, 3, 0, true);
    EXPECT_EQ(u.climb_hold.item_id, -1);
    EXPECT_EQ(u.climb_hold.pos.x, -30000);
}

TEST_F(unit_move_upkeep, ARiderIsCarriedToTheMountsNewTileAndItsStepIsInterrupted)
{
    unitst &mount = make_unit(1, 3, 3);
    unitst &rider = make_unit(2, 3, 3);
    mount.flags1 |= CARRIES_RIDERS;
    rider.flags1 |= UNIT_FLAGS1_RIDING;
    rider.mount_link_id = mount.id;
    world.units_led.push_back(&rider);
    queue(rider, UNIT_ACTION_MOVE);
    rider.move_cooldown = 7;
    mount.move_to_tile(4, 4, 0, true);
    EXPECT_EQ(rider.pos.x, 4);
    EXPECT_EQ(rider.pos.y, 4);
    EXPECT_EQ(rider.actions[0]->kind, UNIT_ACTION_NONE);
    EXPECT_EQ(rider.move_cooldown, 0);
    EXPECT_TRUE(rider.flags1 & UNIT_FLAGS1_RIDING) << "it stays on its mount";
    world.units_led.clear();
}

TEST_F(unit_move_upkeep, ACitizenSteppingIntoHiddenGroundRevealsIt)
{
    const int32_t saved_civ = plotinfo.civ_id;
    const int32_t saved_mode = gamemode;
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.civ_id = 3;
    unitst &stranger = make_unit(1, 3, 3);
    unitst &citizen = make_unit(2, 5, 5);
    citizen.civ_id = 3;
    block_at(6, 5, 0)->occupancy[6][5] |= OCC_BORDERS_HIDDEN;
    block_at(4, 3, 0)->occupancy[4][3] |= OCC_BORDERS_HIDDEN;
    stranger.move_to_tile(4, 3, 0, true);
    EXPECT_TRUE(block_at(4, 3, 0)->occupancy[4][3] & OCC_BORDERS_HIDDEN);
    citizen.move_to_tile(6, 5, 0, true);
    EXPECT_FALSE(block_at(6, 5, 0)->occupancy[6][5] & OCC_BORDERS_HIDDEN);
    plotinfo.civ_id = saved_civ;
    gamemode = saved_mode;
}

// A unit whose guts hang out leaves a trail of its last two tiles: a step
// shifts it, a jump, a placement or a carry to a far tile starts it again
// where the unit lands; a whole unit keeps none.
TEST_F(unit_move_upkeep, AUnitWithSpilledGutsKeepsItsLastTwoTiles)
{
    struct stept {
        const char *how;
        int16_t x, y, z;
        int16_t newer_x, older_x;
    };
    unitst &u = make_unit(1, 3, 3);
    // The body's marks are taken as current, so the spilled mark stands.
    u.flags2 |= UNIT_FLAGS2_GUTS_SPILLED | UNIT_FLAGS2_BODY_STATUS_CURRENT | UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    u.place_at(3, 3, 0);
    EXPECT_EQ(u.remembered_pos[0].x, 3) << "placed: both entries where it stands";
    EXPECT_EQ(u.remembered_pos[1].x, 3);
    for (const stept &s : {stept{"step", 4, 3, 0, 3, 3}, stept{"step", 5, 4, 0, 4, 3}, stept{"jump", 7, 4, 0, 7, 7},
                           stept{"step", 8, 4, 0, 7, 7}, stept{"step", 9, 4, 0, 8, 7}}) {
        u.move_to_tile(s.x, s.y, s.z, true);
        EXPECT_EQ(u.remembered_pos[0].x, s.newer_x) << s.how << " to " << s.x;
        EXPECT_EQ(u.remembered_pos[1].x, s.older_x) << s.how << " to " << s.x;
    }
    u.prepare_displacement(10, 4, 0);
    u.pos.x = 10;
    EXPECT_EQ(u.remembered_pos[0].x, 9) << "carried a tile along: the trail shifts";
    u.prepare_displacement(10, 4, 1);
    EXPECT_EQ(u.remembered_pos[0].z, 1) << "carried to another level: the trail starts there";
    EXPECT_EQ(u.remembered_pos[1].z, 1);

    unitst &whole = make_unit(2, 5, 5);
    whole.move_to_tile(6, 5, 0, true);
    EXPECT_EQ(whole.remembered_pos[0].x, -30000);
    whole.place_at(6, 6, 0);
    EXPECT_EQ(whole.remembered_pos[1].x, -30000);
}
