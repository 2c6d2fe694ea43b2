// The follow box's text and when it shows, and the rectangle size label.
#include <gtest/gtest.h>

#include "keepstead/follow_box.h"
#include "keepstead/game.h"
#include "keepstead/plotinfo.h"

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
