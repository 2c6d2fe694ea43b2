// The follow box's text and when it shows, and the rectangle size label.
#include <gtest/gtest.h>

#include "defs/d_init.h"
#include "keepstead/follow_box.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "world/world.h"

namespace {

struct FollowBoxTest : testing::Test {
    FollowBoxTest()
    {
        game.main_interface.reset(0);
        game.main_interface.main_mode = MAIN_MODE_NONE;
        game.main_interface.designation_tool = -1;
    }
    ~FollowBoxTest() override
    {
        plotinfo.followed_unit = plotinfo.followed_item = -1;
        game.main_interface.reset(0);
    }
};

TEST_F(FollowBoxTest, AFollowedRecordThatIsGoneIsForgotten)
{
    plotinfo.followed_unit = 4711;
    plotinfo.followed_item = 815;
    std::string text, job;
    bool citizen = true;
    EXPECT_FALSE(follow_box_text(text, job, citizen));
    EXPECT_EQ(plotinfo.followed_unit, -1);
    EXPECT_EQ(plotinfo.followed_item, -1);
    EXPECT_TRUE(text.empty());
}

TEST_F(FollowBoxTest, OnlyOnAClearScreen)
{
    game_interfacest &gi = game.main_interface;
    EXPECT_TRUE(follow_box_allowed());
    gi.hover_help_shown = 1;
    EXPECT_FALSE(follow_box_allowed());
    gi.hover_help_shown = 0;
    gi.main_mode = MAIN_MODE_BUILDING_MENU;
    EXPECT_FALSE(follow_box_allowed());
    gi.main_mode = MAIN_MODE_NONE;
    gi.info_window.is_open = 1;
    EXPECT_FALSE(follow_box_allowed());
}

TEST_F(FollowBoxTest, AWaitingPopupBoxOrAnAlertPopupHidesIt)
{
    game_interfacest &gi = game.main_interface;
    world.reports.mega_announcements.push_back(new mega_announcementst);
    EXPECT_FALSE(follow_box_allowed());
    world.reports.clear_mega_announcements();
    EXPECT_TRUE(follow_box_allowed());
    EXPECT_FALSE(follow_box_allowed(true));
    // The report panel hides the box anyway, whatever the alert column asks.
    gi.report_panel.is_open = 1;
    EXPECT_FALSE(follow_box_allowed(true));
}

// The rectangle being dragged out by whichever tool draws one.
struct SelectionSizeTest : FollowBoxTest {
    SelectionSizeTest()
    {
        game.main_interface.clear_selection_anchor();
        cursor = map_cursorst{};
        scrollz = 10;
    }
    ~SelectionSizeTest() override
    {
        game.main_interface.clear_selection_anchor();
        cursor = map_cursorst{};
        scrollz = 0;
        d_init.play_flags.clear_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
        buildreq.building_type = -1;
        buildreq.building_subtype = -1;
        buildreq.first_corner[0] = buildreq.first_corner[1] = buildreq.first_corner[2] = -30000;
    }
};

TEST_F(SelectionSizeTest, ADesignationRectangleFromItsFirstCorner)
{
    game_interfacest &gi = game.main_interface;
    gi.designation_tool = 0;
    selection_sizest size;
    point = map_cursorst{20, 30, 12};
    // Neither a rectangle tool nor stairs or tracks: no label.
    gi.paint_rectangle_mode = 0;
    EXPECT_FALSE(measure_selection_size(true, true, 24, 28, size));
    gi.designation_tool = 3;
    ASSERT_TRUE(measure_selection_size(true, true, 24, 28, size));
    EXPECT_EQ(size.w, 5);
    EXPECT_EQ(size.h, 3);
    EXPECT_EQ(size.d, 3);
    EXPECT_EQ(size.ax, 24);
    EXPECT_EQ(size.ay, 28);
    EXPECT_TRUE(size.fx);
    EXPECT_FALSE(size.fy);
    EXPECT_EQ(selection_size_text(size.w, size.h, size.d), " 5 x 3 x 3 ");
    // The mouse off the map: nothing to measure to.
    EXPECT_FALSE(measure_selection_size(true, false, 0, 0, size));

    // With the keyboard cursor the keyboard's corner and the cursor count,
    // whatever the mouse does, once the keyboard has a corner.
    d_init.play_flags.set_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
    ASSERT_TRUE(measure_selection_size(true, true, 24, 28, size));
    EXPECT_EQ(size.w, 5);
    keyboard_selection_start = map_cursorst{5, 5, 10};
    cursor = map_cursorst{5, 5, 10};
    ASSERT_TRUE(measure_selection_size(true, true, 24, 28, size));
    EXPECT_EQ(selection_size_text(size.w, size.h, size.d), " 1 x 1 ");
}

TEST_F(SelectionSizeTest, PaintingModesWantTheirRectangleAndTheMouse)
{
    game_interfacest &gi = game.main_interface;
    point = map_cursorst{10, 10, 10};
    selection_sizest size;
    const int32_t modes[] = {MAIN_MODE_ZONE_PAINT, MAIN_MODE_STOCKPILE_PAINT, MAIN_MODE_BURROW_PAINT, 12};
    for (int32_t mode : modes) {
        gi.main_mode = mode;
        gi.zone_paint_rectangle = gi.stockpile_paint_rectangle = gi.burrow_paint_rectangle = 1;
        gi.paint_rectangle_mode = 1;
        EXPECT_TRUE(measure_selection_size(true, true, 7, 12, size)) << mode;
        EXPECT_EQ(size.w, 4) << mode;
        EXPECT_EQ(size.h, 3) << mode;
        EXPECT_FALSE(size.fx) << mode;
        EXPECT_TRUE(size.fy) << mode;
        EXPECT_FALSE(measure_selection_size(false, true, 7, 12, size)) << mode;
        gi.zone_paint_rectangle = gi.stockpile_paint_rectangle = gi.burrow_paint_rectangle = 0;
        gi.paint_rectangle_mode = 0;
        EXPECT_FALSE(measure_selection_size(true, true, 7, 12, size)) << mode;
    }
}

TEST_F(SelectionSizeTest, AConstructionBeingPlaced)
{
    game_interfacest &gi = game.main_interface;
    gi.main_mode = MAIN_MODE_BUILDING_PLACEMENT;
    buildreq.building_type = BUILDING_TYPE_CONSTRUCTION;
    buildreq.building_subtype = 0;
    buildreq.first_corner[0] = 10;
    buildreq.first_corner[1] = 10;
    buildreq.first_corner[2] = 12;
    selection_sizest size;
    ASSERT_TRUE(measure_selection_size(true, true, 14, 8, size));
    EXPECT_EQ(size.w, 5);
    EXPECT_EQ(size.h, 3);
    EXPECT_EQ(size.d, 1);  // a construction is measured on one level
    EXPECT_TRUE(size.fx);
    EXPECT_FALSE(size.fy);
    // Subtype 21 and the keyboard cursor show no label.
    buildreq.building_subtype = 21;
    EXPECT_FALSE(measure_selection_size(true, true, 14, 8, size));
    buildreq.building_subtype = 0;
    d_init.play_flags.set_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
    EXPECT_FALSE(measure_selection_size(true, true, 14, 8, size));
}

TEST_F(FollowBoxTest, TheSizeLabel)
{
    EXPECT_EQ(selection_size_text(1, 1, 1), " 1 x 1 ");
    EXPECT_EQ(selection_size_text(5, 3, 3), " 5 x 3 x 3 ");
    int32_t col = 0, row = 0;
    // Dragging down and right: right of and below the tile.
    place_selection_size(40, 20, 7, true, true, 160, 60, col, row);
    EXPECT_EQ(col, 40);
    EXPECT_EQ(row, 20);
    // Up and left: left of and above it.
    place_selection_size(40, 20, 7, false, false, 160, 60, col, row);
    EXPECT_EQ(col, 33);
    EXPECT_EQ(row, 19);
    // Near the right edge: pulled back two columns short of it, and below the
    // view controls.
    place_selection_size(158, 5, 7, true, true, 160, 60, col, row);
    EXPECT_EQ(col, 151);
    EXPECT_EQ(row, 18);
    // Near the bottom: held above the toolbars.
    place_selection_size(40, 57, 7, true, true, 160, 60, col, row);
    EXPECT_EQ(row, 53);
}

} // namespace
