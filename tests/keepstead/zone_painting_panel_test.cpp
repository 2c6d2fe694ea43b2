// The zone painting panel: the furniture mode's request and its result lines
// after a rectangle, read off the grid.
#include <gtest/gtest.h>

#include <initializer_list>

#include "keepstead/game.h"
#include "keepstead/zone_painting_panel.h"
#include "objects/building_civzone.h"
#include "ui/support/grid_reading.h"

namespace {

struct ZonePaintingPanelTest : ::testing::Test {
    building_civzonest zones[3];
    game_interfacest &gi = game.main_interface;

    ZonePaintingPanelTest()
    {
        gi.reset(0);
        gi.zone_flood = 1;
        gi.zone_paint_kind = CIVZONE_TYPE_BEDROOM;
        gi.zone_panel_on_left = 1;
    }
    ~ZonePaintingPanelTest() override { gi.reset(0); }

    // The made zones, of these kinds.
    void made(std::initializer_list<int32_t> kinds)
    {
        size_t i = 0;
        for (int32_t kind : kinds) {
            zones[i].type = kind;
            gi.flood_zones.push_back(&zones[i++]);
        }
    }
};

TEST_F(ZonePaintingPanelTest, ResultLinesCountRoomsDormitoriesAndRefusals)
{
    made({92, 79, 92});
    gi.rooms_rejected_in_use = 1;
    room_result_linesst lines = room_result_lines(gi);
    EXPECT_EQ(lines.created, "2 bedrooms created.");
    EXPECT_EQ(lines.dormitories, "Dormitory created.");
    EXPECT_EQ(lines.in_use, "Bed rejected (already in use.)");
    EXPECT_EQ(lines.not_enclosed, "");

    gi.flood_zones.clear();
    made({92, 79, 79});
    gi.rooms_rejected_in_use = 0;
    gi.rooms_rejected_not_enclosed = 3;
    lines = room_result_lines(gi);
    EXPECT_EQ(lines.created, "Bedroom created.");
    EXPECT_EQ(lines.dormitories, "2 dormitories created.");
    EXPECT_EQ(lines.in_use, "");
    EXPECT_EQ(lines.not_enclosed, "3 beds rejected (not enclosed.)");

    // Dormitories are told apart only for bedrooms.
    gi.zone_paint_kind = CIVZONE_TYPE_OFFICE;
    gi.rooms_rejected_not_enclosed = 0;
    lines = room_result_lines(gi);
    EXPECT_EQ(lines.created, "3 offices created.");
    EXPECT_EQ(lines.dormitories, "");
}

TEST_F(ZonePaintingPanelTest, TheFurnitureFormAsksAndThenReportsOnItsRows)
{
    scoped_screen grid(160, 30);
    draw_zone_painting_panel(gi, 0, 159);
    const int32_t p = 4;
    EXPECT_EQ(seen_row(5, p + 2, 18), "Select a rectangle");
    EXPECT_EQ(seen_row(6, p + 2, 19), "which contains beds");
    EXPECT_EQ(seen_row(8, p + 2, 9), "bedrooms.");
    EXPECT_EQ(seen_row(12, p + 2, 12), "dormitories.");

    made({92, 79, 92});
    gi.rooms_rejected_not_enclosed = 3;
    gps.clear();
    draw_zone_painting_panel(gi, 0, 159);
    EXPECT_EQ(seen_row(5, p + 2, 24), "Select another rectangle");
    EXPECT_EQ(seen_row(9, p + 2, 19), "2 bedrooms created.");
    EXPECT_EQ(seen_row(10, p + 2, 18), "Dormitory created.");
    // No bed in use: the not-enclosed line takes row 12.
    EXPECT_EQ(seen_row(12, p + 2, 31), "3 beds rejected (not enclosed.)");
    EXPECT_FALSE(shows("Rooms with multiple beds"));

    // Only dormitories: their line moves up to row 9.
    gi.flood_zones.clear();
    made({79});
    gps.clear();
    draw_zone_painting_panel(gi, 0, 159);
    EXPECT_EQ(seen_row(9, p + 2, 18), "Dormitory created.");

    // Naming a zone on a narrow grid hides the panel.
    gi.naming_panel.open = true;
    gi.naming_panel.kind = 3;
    gps.clear();
    draw_zone_painting_panel(gi, 0, 159);
    EXPECT_TRUE(shows("Dormitory created."));
    scoped_screen narrow(120, 30);
    draw_zone_painting_panel(gi, 0, 119);
    EXPECT_FALSE(shows("Dormitory created."));
}

TEST_F(ZonePaintingPanelTest, ThePaintingFormOffersRoomsOnlyWhenNotRepainting)
{
    scoped_screen grid(160, 30);
    gi.zone_flood = 0;
    draw_zone_painting_panel(gi, 0, 159);
    EXPECT_TRUE(shows("Click in the play area"));
    EXPECT_TRUE(shows("Cancel"));
    EXPECT_TRUE(shows("Multi"));
    EXPECT_TRUE(shows("Accept"));

    gi.zone_repainting = 1;
    gps.clear();
    draw_zone_painting_panel(gi, 0, 159);
    EXPECT_FALSE(shows("Cancel"));
    EXPECT_FALSE(shows("Multi"));
    EXPECT_TRUE(shows("Accept"));
}

} // namespace
