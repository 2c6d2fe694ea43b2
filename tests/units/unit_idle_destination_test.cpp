// Idle destinations (zone tiles by their neighbours, the fallbacks without
// rooms or wagons) and wandering within the target's radius.
#include <gtest/gtest.h>

#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "units/actions/action_fixture.h"
#include "world/burrow_masks.h"
#include "world/map_block.h"

namespace {

class unit_idle_destination : public unit_action_map {
protected:
    unit_idle_destination() { world.walk_groups_dirty = true; }

    // A zone along row 4 from x 2 to 10 whose mask holds the given columns;
    // its tiles are underground, so the weather does not count.
    building_civzonest &zone_with(std::initializer_list<int32_t> columns)
    {
        auto *zone = static_cast<building_civzonest *>(building_handlerst_create_building(BUILDING_TYPE_CIVZONE));
        zone->zone_flags = CIVZONE_FLAG_ACTIVE;
        zone->x1 = zone->room.x = 2;
        zone->x2 = 10;
        zone->y1 = zone->y2 = zone->room.y = 4;
        zone->z = 0;
        zone->room.width = 9;
        zone->room.height = 1;
        zone->room.extents = new uint8_t[9]();
        for (int32_t x : columns) {
            zone->room.extents[x - 2] = 1;
            world.get_map_block(int16_t(x), 4, 0)->designation[x & 15][4] |= DESIG_SUBTERRANEAN;
        }
        return *zone;
    }
};

TEST_F(unit_idle_destination, AUnitHeldToABurrowMillsInsideIt)
{
    const int32_t saved_civ = plotinfo.civ_id;
    plotinfo.civ_id = 7;
    unitst &u = make_unit(1, 20, 20);
    u.civ_id = 7;
    burrowst burrow;
    burrow.id = 4;
    burrow.units = {u.id};
    plotinfo.burrows.list.push_back(&burrow);
    for (int16_t x = 0; x < 16; ++x)
        for (int16_t y = 0; y < 16; ++y) add_tile_to_burrow(world, plotinfo.burrows.list, 4, x, y, 0);
    u.seek_wander_spot();
    EXPECT_LT(u.target_pos.x, 16);
    EXPECT_LT(u.target_pos.y, 16);
    EXPECT_EQ(u.target_kind, 1);
    EXPECT_EQ(u.target_param, 29);
    EXPECT_EQ(u.get_status_counter(57), nullptr) << "no idle try is counted";
    plotinfo.burrows.list.pop_back();
    plotinfo.civ_id = saved_civ;
}

}  // namespace

TEST_F(unit_idle_destination, AnEmptyTileBetweenTwoStandingUnitsWins)
{
    building_civzonest &zone = zone_with({4, 7, 10});
    make_unit(2, 3, 4);
    make_unit(3, 5, 4);
    make_unit(4, 7, 4);  // on the middle tile of the zone
    unitst &u = make_unit(1, 12, 12);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(u.choose_zone_tile(zone));
        EXPECT_EQ(u.target_pos.x, 4);  // 120 beats 100 (x 10) and 0 (x 7)
        EXPECT_EQ(u.target_pos.y, 4);
        EXPECT_EQ(u.target_kind, 1);
        EXPECT_EQ(u.target_param, 26);
    }
}

TEST_F(unit_idle_destination, WithoutRoomsOrWagonsACitizenMillsAndAStrangerStays)
{
    unitst &stranger = make_unit(1, 6, 6);
    stranger.choose_idle_destination(2);
    EXPECT_EQ(stranger.idle_destination_kind, 0);  // beside a wagon, but there is none
    EXPECT_EQ(stranger.target_pos.x, 6);
    EXPECT_EQ(stranger.target_kind, 3);
    EXPECT_EQ(stranger.target_param, -1);
    EXPECT_EQ(stranger.get_status_counter(57), nullptr);

    // The milling flood counts its idle tries first.
    stranger.seek_wander_spot();
    ASSERT_NE(stranger.get_status_counter(57), nullptr);
    EXPECT_EQ(*stranger.get_status_counter(57), 1);
}

TEST_F(unit_idle_destination, WanderingWithRadiusZeroGoesToTheTargetItself)
{
    unitst &u = make_unit(1, 2, 2);
    u.set_target_position(9, 9, 0, 0, -1);
    u.wander_near_target();
    EXPECT_EQ(u.path_goal.x, 9);
    EXPECT_EQ(u.path_goal.y, 9);
    EXPECT_EQ(u.path_goal_kind, 136);
}

TEST_F(unit_idle_destination, WanderingGivesUpWhenNoTileAroundTheTargetCanBeTaken)
{
    // A chained unit whose target lies off the map: no drawn tile can ever
    // be walked to, and the draws end instead of running for ever.
    unitst &u = make_unit(1, 2, 2);
    u.flags1 |= UNIT_FLAGS1_CHAINED;
    u.set_target_position(200, 200, 0, 2, -1);
    u.wander_near_target();
    EXPECT_EQ(u.path_goal.x, -30000);
}
