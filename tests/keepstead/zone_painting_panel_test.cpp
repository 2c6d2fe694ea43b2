// The zone painting panel: the furniture mode's request and its result lines
// after a rectangle, read off the grid.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "keepstead/game.h"
#include "keepstead/zone_painting_panel.h"
#include "objects/building_civzone.h"
#include "ui/support/grid_reading.h"

namespace {

// Drives draw_zone_painting_panel and room_result_lines through the global interface state, then
// compares the text they give, mostly by reading it back off a screen grid. The fixture starts in
// the flood form for bedrooms with the panel on the left, and resets the shared state before and
// after each test. The made zones live in the fixture, and flood_zones only points to them. Where
// a test draws more than once on one grid, it clears the grid in between, so that old text cannot
// satisfy a later check.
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
        // Counting starts again at 0 on each call, so a second call gives new kinds to the same
        // zones. At most three kinds fit.
        size_t i = 0;
        for (int32_t kind : kinds) {
            zones[i].type = kind;
            gi.flood_zones.push_back(&zones[i++]);
        }
    }
};

TEST_F(ZonePaintingPanelTest, ResultLinesCountRoomsDormitoriesAndRefusals)
{
    // Kind 92 counts as a bedroom and 79 as a dormitory, so this list gives two bedrooms and one
    // dormitory.
    made({92, 79, 92});
    gi.rooms_rejected_in_use = 1;
    room_result_linesst lines = room_result_lines(gi);
    // Counts above one are written as a digit with a plural noun. A count of one drops the digit,
    // as the dormitory line shows.
    EXPECT_EQ(lines.created, "2 bedrooms created.");
    EXPECT_EQ(lines.dormitories, "Dormitory created.");
    EXPECT_EQ(lines.in_use, "Bed rejected (already in use.)");
    // A count of zero gives an empty string, so no line about zero beds is ever expected.
    EXPECT_EQ(lines.not_enclosed, "");

    // The list must be emptied first, since made() appends and would otherwise enter the same
    // zones twice.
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
    // The zones still have kinds 92, 79 and 79, yet all three are counted as offices. Outside
    // bedrooms the count goes by the painted kind and not by each zone's own.
    gi.rooms_rejected_not_enclosed = 0;
    lines = room_result_lines(gi);
    EXPECT_EQ(lines.created, "3 offices created.");
    EXPECT_EQ(lines.dormitories, "");
}

TEST_F(ZonePaintingPanelTest, TheFurnitureFormAsksAndThenReportsOnItsRows)
{
    scoped_screen grid(160, 30);
    draw_zone_painting_panel(gi, 0, 159);
    // The panel's left column when it stands on the left. Its text starts two columns further in,
    // at 6.
    const int32_t p = 4;
    // The last argument is the number of cells read, here the 18 characters of the expected text.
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
    // Once there are results to report, the explanation about multiple beds must be gone.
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
    // The wide grid is drawn first with the naming panel already open, so that the narrow width
    // alone accounts for the line vanishing below.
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
    // Turning the flood off switches the panel to its painting form.
    gi.zone_flood = 0;
    draw_zone_painting_panel(gi, 0, 159);
    EXPECT_TRUE(shows("Click in the play area"));
    EXPECT_TRUE(shows("Cancel"));
    EXPECT_TRUE(shows("Multi"));
    EXPECT_TRUE(shows("Accept"));

    // Accept is offered in another colour once the zone covers a tile; on
    // the right the panel stands 70 columns in from the map's right edge.
    auto seen_cell = [](int32_t cx, int32_t cy) {
        // A character on the top layer covers the one beneath, so the colour has to be read from
        // whichever cell is really seen.
        const screen_cellst &top = scoped_screen::top_cell(cx, cy);
        return top.ch != 0 ? top : scoped_screen::cell(cx, cy);
    };
    int32_t x = 0, y = 0;
    ASSERT_TRUE(find_seen("Accept", x, y));
    // Kept as a copy, since the grid is cleared and drawn again before the two colours are
    // compared.
    const screen_cellst without_tile = seen_cell(x, y);
    zones[0].type = CIVZONE_TYPE_BEDROOM;
    zones[0].room.width = zones[0].room.height = 2;
    // A two by two area with a single nonzero entry: one covered tile is enough to change the
    // colour of Accept.
    zones[0].room.extents = new uint8_t[4]{0, 0, 1, 0};
    gi.selected_zone = &zones[0];
    gi.zone_panel_on_left = 0;
    gps.clear();
    draw_zone_painting_panel(gi, 0, 159);
    ASSERT_TRUE(find_seen("Accept", x, y));
    // The sum is 121. The panel starts at 159 - 70 = 89, and the word stands 32 columns into it.
    EXPECT_EQ(x, 159 - 70 + 40 - 10 + 2);
    // Only the three bytes of the foreground colour are compared, as the character is the same in
    // both.
    EXPECT_NE(std::memcmp(seen_cell(x, y).fg, without_tile.fg, 3), 0);
    gi.selected_zone = nullptr;

    // While an existing zone is repainted, Accept is the one button of the three that stays.
    gi.zone_repainting = 1;
    gps.clear();
    draw_zone_painting_panel(gi, 0, 159);
    EXPECT_FALSE(shows("Cancel"));
    EXPECT_FALSE(shows("Multi"));
    EXPECT_TRUE(shows("Accept"));
}

} // namespace
