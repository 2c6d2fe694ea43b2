// The painting form's useful-tile counts: the painted zone's tiles and the
// selection under the mouse, by the tile test of the zone's kind.
#include <gtest/gtest.h>

#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/zone_painting_panel.h"
#include "objects/building_civzone.h"
#include "objects/zone_tile_tests.h"
#include "ui/support/grid_reading.h"
#include "world/map_block.h"
#include "world/support/local_map.h"

namespace {

struct ZonePaintingCountsTest : local_map_test {
    building_civzonest zone;
    game_interfacest &gi = game.main_interface;
    map_cursorst saved_point = point;
    int32_t saved_scrollz = scrollz;

    ZonePaintingCountsTest()
    {
        make_map(2, 2, 2, TILETYPE_LAYER_FLOOR_1);
        gi.reset(0);
        point = map_cursorst{};
        scrollz = 0;
        // A zone over (2, 2) and (3, 2) on level 0.
        zone.type = CIVZONE_TYPE_BEDROOM;
        zone.z = 0;
        zone.room.x = 2;
        zone.room.y = 2;
        zone.room.width = 2;
        zone.room.height = 1;
        zone.room.extents = new uint8_t[2]{1, 1};
    }
    ~ZonePaintingCountsTest() override
    {
        gi.reset(0);
        point = saved_point;
        scrollz = saved_scrollz;
    }
};

TEST_F(ZonePaintingCountsTest, TheSelectionLeavesOutTheZonesTilesAndHiddenOnes)
{
    gi.selected_zone = &zone;
    gi.zone_paint_rectangle = 1;
    // The zone's own tiles count even when hidden.
    designation(2, 2, 0) |= DESIG_HIDDEN;
    designation(4, 3, 0) |= DESIG_HIDDEN;
    // Without a first corner only the mouse tile is counted.
    zone_tile_countsst counts = count_zone_tiles(gi, CIVZONE_TYPE_BEDROOM, true, 4, 2, 0);
    EXPECT_EQ(counts.zone, 2);
    EXPECT_EQ(counts.selection, 1);

    // From (2, 2) to (4, 3): six tiles, two of them the zone's, one hidden.
    point.x = 2;
    point.y = 2;
    point.z = 0;
    counts = count_zone_tiles(gi, CIVZONE_TYPE_BEDROOM, true, 4, 3, 0);
    EXPECT_EQ(counts.zone, 2);
    EXPECT_EQ(counts.selection, 3);

    // The brush ignores the first corner; off the map nothing is selected.
    gi.zone_paint_rectangle = 0;
    EXPECT_EQ(count_zone_tiles(gi, CIVZONE_TYPE_BEDROOM, true, 4, 3, 0).selection, 0);
    counts = count_zone_tiles(gi, CIVZONE_TYPE_MEETING_HALL, false, 5, 5, 0);
    EXPECT_EQ(counts.selection, 0);
    EXPECT_FALSE(counts.hot || counts.cold);
    // A plain zone counts nothing.
    EXPECT_EQ(count_zone_tiles(gi, 81, true, 5, 5, 0).zone, 0);
}

TEST_F(ZonePaintingCountsTest, PitsAndFishingSpotsByTheirOwnTests)
{
    set_tile(10, 10, 0, TILETYPE_OPEN_SPACE);
    EXPECT_TRUE(is_pit_tile(10, 10, 0));
    EXPECT_FALSE(is_pit_tile(11, 10, 0));
    EXPECT_EQ(count_zone_tiles(gi, 86, true, 10, 10, 0).selection, 1);
    // A pit tile need not be standable, but a hidden one counts nowhere.
    EXPECT_EQ(count_zone_tiles(gi, CIVZONE_TYPE_BEDROOM, true, 10, 10, 0).selection, 0);
    designation(10, 10, 0) |= DESIG_HIDDEN;
    EXPECT_EQ(count_zone_tiles(gi, 86, true, 10, 10, 0).selection, 0);

    set_liquid_at(20, 20, 0, 7, 0);
    EXPECT_EQ(count_zone_tiles(gi, 85, true, 21, 20, 0).selection, 1);
    EXPECT_EQ(count_zone_tiles(gi, 85, true, 23, 20, 0).selection, 0);
    // Sand needs sandy soil near; bare floor offers none.
    EXPECT_EQ(count_zone_tiles(gi, 84, true, 21, 20, 0).selection, 0);
}

TEST_F(ZonePaintingCountsTest, ThePanelPrintsTheKindAndItsCounts)
{
    scoped_screen grid(160, 30);
    gi.zone_panel_on_left = 1;
    gi.zone_paint_kind = CIVZONE_TYPE_BEDROOM;
    draw_zone_painting_panel(gi, 0, 159);
    // The selection's count depends on where the mouse is; the zone's does not.
    EXPECT_EQ(seen_row(9, 4 + 6, 9), "Bedroom: ");
    EXPECT_FALSE(shows(" + "));

    gi.selected_zone = &zone;
    blank_grids();
    draw_zone_painting_panel(gi, 0, 159);
    EXPECT_EQ(seen_row(9, 4 + 6, 13), "Bedroom: 2 + ");

    // A plain zone prints only the colon.
    zone.type = 81;
    blank_grids();
    draw_zone_painting_panel(gi, 0, 159);
    EXPECT_EQ(seen_row(9, 4 + 6, 1), ":");
    EXPECT_FALSE(shows(": 2"));
}

} // namespace
