// Zones on the map: choosing the zones under a click, drawing and erasing by
// rectangle and brush, a new archery range's direction and a selection whose
// zone left the world.
#include <gtest/gtest.h>

#include "core/enabler.h"
#include "core/init.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/zone_map.h"
#include "keepstead/zone_tools.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "render/screen.h"
#include "world/map_block.h"
#include "world/support/local_map.h"

namespace {

// Paints, selects and erases zones on a small floor map and checks the building records and
// interface state that result. The tests work through the global game, world and enabler, so the
// fixture resets the interface before and after each one and releases the mouse buttons. Most
// zones come from the zone helper, which paints on level 0, while the brush test goes through
// zone_map_input with a simulated mouse. The set_bytes helper tells how many tiles a zone really
// covers.
struct ZoneMapTest : local_map_test {
    ZoneMapTest()
    {
        make_map(2, 2, 2, TILETYPE_LAYER_FLOOR_1);
        game.main_interface.reset(0);
    }
    ~ZoneMapTest() override
    {
        enabler.mouse_left_click = false;
        enabler.mouse_left_held = false;
        game.main_interface.reset(0);
    }
    // Extents hold one byte for each tile of the room's bounding box, and a nonzero byte means the
    // tile belongs to the zone. The count can therefore be smaller than width times height.
    static int32_t set_bytes(const building_civzonest &zone)
    {
        int32_t n = 0;
        for (int32_t i = 0; i < zone.room.width * zone.room.height; ++i)
            n += zone.room.extents[i] != 0;
        return n;
    }
    // Passing no zone asks for a new one. The result is null when the rectangle holds no tile that
    // can be used.
    static building_civzonest *zone(int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    {
        return paint_zone_rectangle(nullptr, kind, x1, y1, x2, y2, 0);
    }
};

TEST_F(ZoneMapTest, AClickListsThePlayersZonesAndSelectsTheLast)
{
    building_civzonest *first = zone(CIVZONE_TYPE_MEETING_HALL, 2, 2, 6, 6);
    building_civzonest *second = zone(CIVZONE_TYPE_MEETING_HALL, 4, 4, 8, 8);
    // These two also cover the clicked tile, but their kinds must keep them out of the list, and
    // being made last must not get them selected.
    zone(81, 4, 4, 5, 5);
    zone(70, 4, 4, 5, 5);
    ASSERT_TRUE(first && second);
    select_zones_at(5, 5, 0);
    const game_interfacest &gi = game.main_interface;
    EXPECT_EQ(gi.zones_at_click, (std::vector<building_civzonest *>{first, second}));
    EXPECT_EQ(gi.selected_zone, second);
    EXPECT_EQ(first->zone_num, 1);
    EXPECT_EQ(second->zone_num, 2);
    EXPECT_EQ(first->zone_flags, CIVZONE_FLAG_ACTIVE);

    // A zone removed while the game ran leaves the selection and the list.
    second->remove_from_world(false, false, false);
    check_zone_selection();
    // The remaining zone stays in the list but is not promoted to the selection.
    EXPECT_EQ(gi.selected_zone, nullptr);
    EXPECT_EQ(gi.zones_at_click, std::vector<building_civzonest *>{first});
}

TEST_F(ZoneMapTest, HiddenTilesStayOutAndErasingKeepsTheExtents)
{
    // Hides the four corners of the rectangle painted below. The map coordinates serve directly as
    // indices within the block because these tiles lie in the one at the map's origin.
    for (int32_t x : {2, 6})
        for (int32_t y : {2, 6})
            world.get_map_block(int16_t(x), int16_t(y), 0)->designation[x][y] |= DESIG_HIDDEN;
    building_civzonest *z = zone(CIVZONE_TYPE_PEN, 2, 2, 6, 6);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z->x1, 2);
    EXPECT_EQ(z->x2, 6);
    EXPECT_EQ(z->y2, 6);
    // The rectangle has 5 by 5 tiles, and 25 less the four hidden corners leaves 21. The bounds
    // above still run from 2 to 6, corners included.
    EXPECT_EQ(set_bytes(*z), 21);
    EXPECT_EQ(z->kind_data & 1, 1);
    EXPECT_EQ(zone(CIVZONE_TYPE_PEN, 2, 2, 2, 2), nullptr);

    // Growing past the extents keeps the old tiles.
    EXPECT_EQ(paint_zone_rectangle(z, 0, 7, 6, 8, 6, 0), z);
    EXPECT_EQ(z->x2, 8);
    // The two tiles at (7, 6) and (8, 6) join the 21. Widening the box must move the old bytes to
    // their new places, and the hidden corner (6, 6) stays out.
    EXPECT_EQ(set_bytes(*z), 23);
    // The rectangle covers far more than the zone, so every byte is cleared, yet the bounds stay
    // and the building can still be found by its id.
    erase_zone_rectangle(*z, 0, 0, 20, 20);
    EXPECT_EQ(set_bytes(*z), 0);
    EXPECT_EQ(z->x1, 2);
    EXPECT_EQ(z->x2, 8);
    EXPECT_NE(find_building(z->id), nullptr);
}

TEST_F(ZoneMapTest, ANewArcheryRangeShootsTowardsItsTargets)
{
    struct casest {
        int32_t target_x, target_y;  // -1: no target
        int32_t dx, dy;
    };
    // The range's tiles average (10, 10).
    const casest cases[] = {{11, 5, 0, -1}, {-1, -1, 1, 0}, {10, 10, -1, 0}, {14, 11, 1, 0}, {9, 13, 0, 1}};
    for (const casest &c : cases) {
        SCOPED_TRACE(c.target_x);
        // Removes the previous round's target and range, so that each case sees at most its own
        // target.
        world.building_handler.clear();
        if (c.target_x >= 0) {
            buildingst *target = building_handlerst_create_building(BUILDING_TYPE_ARCHERYTARGET);
            target->centerx = target->x1 = target->x2 = c.target_x;
            target->centery = target->y1 = target->y2 = c.target_y;
            target->z = 0;
            // The target is entered by hand in the list of archery targets, so a case without one
            // leaves that list empty.
            world.building_handler.lists[BUILDING_LIST_ARCHERY_TARGET].push_back(target);
        }
        building_civzonest *range = zone(CIVZONE_TYPE_ARCHERY_RANGE, 5, 5, 15, 15);
        ASSERT_NE(range, nullptr);
        // The direction is a single step along the axis with the larger offset from the middle. A
        // target at (11, 5) is off by (1, -5) and gives (0, -1), while (14, 11) is off by (4, 1)
        // and gives (1, 0). With no target the range faces (1, 0), and with one exactly in the
        // middle (-1, 0).
        EXPECT_EQ(range->kind_data, c.dx);
        EXPECT_EQ(range->kind_data2, c.dy);
    }
}

TEST_F(ZoneMapTest, TheBrushMakesOneZoneAndExtendsItOnlyOnItsLevel)
{
    game_interfacest &gi = game.main_interface;
    gi.main_mode = MAIN_MODE_ZONE_PAINT;
    gi.zone_paint_kind = CIVZONE_TYPE_MEETING_HALL;
    gi.zone_paint_rectangle = 0;
    // The fixture does not put these back, so the test saves them here and restores them at its
    // end.
    const int32_t saved[5] = {scrollx, scrolly, scrollz, init.grid_columns, init.grid_rows};
    init.grid_columns = 80;
    const auto saved_zoom = gps.map_zoom;
    gps.map_zoom = 128;  // 32 pixels a tile, should the display be graphical
    init.grid_rows = 25;
    scrollx = scrolly = 0;
    scrollz = 0;
    enabler.mouse_left_held = true;
    // Sets the mouse both as a grid cell and in pixels, so the same tile is meant whichever one
    // the display uses. With no scrolling, tile 3 is column 3 and pixel 96.
    auto stroke = [](int32_t x, int32_t y) {
        gps.mouse_column = x;
        gps.mouse_row = y;
        gps.mouse_pixel_x = x * 32;
        gps.mouse_pixel_y = y * 32;
        return zone_map_input(false);
    };
    // The brush returns false even when it has painted, so the effect has to be read from the
    // selected zone.
    EXPECT_FALSE(stroke(3, 3));
    building_civzonest *z = gi.selected_zone;
    ASSERT_NE(z, nullptr);
    EXPECT_FALSE(stroke(4, 3));
    EXPECT_EQ(gi.selected_zone, z);
    EXPECT_EQ(set_bytes(*z), 2);
    // The second stroke extended the first zone; a separate zone for each tile would make this 2.
    EXPECT_EQ(world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE].size(), 1u);

    // On another level neither the brush nor a rectangle touches it.
    scrollz = 1;
    EXPECT_FALSE(stroke(5, 3));
    gi.zone_paint_rectangle = 1;
    enabler.mouse_left_click = true;
    EXPECT_FALSE(stroke(5, 3));
    EXPECT_TRUE(enabler.mouse_left_click);  // left for the rest of the chain
    EXPECT_EQ(set_bytes(*z), 2);
    // Two clicks on its level draw a rectangle.
    scrollz = 0;
    // The click refused on the other level is still pending and now sets the first corner. Nothing
    // is painted until the next click.
    EXPECT_TRUE(stroke(3, 5));
    enabler.mouse_left_click = true;
    EXPECT_TRUE(stroke(5, 6));
    // The corners (3, 5) and (5, 6) enclose 3 by 2 tiles, and these 6 join the brush's 2.
    EXPECT_EQ(set_bytes(*z), 8);
    scrollx = saved[0];
    scrolly = saved[1];
    scrollz = saved[2];
    init.grid_columns = saved[3];
    init.grid_rows = saved[4];
    gps.map_zoom = saved_zoom;
}

} // namespace
