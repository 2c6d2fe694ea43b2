// The mode panels' shared help registration and label shortening.
#include <gtest/gtest.h>

#include "keepstead/game.h"
#include "keepstead/mode_panel_kit.h"

namespace {

// Checks two helpers of the mode panels. register_button_help takes a mouse cell and a button's
// column and row range, and on a hit writes the help index, position and hotkey into the global
// interface, so a later overlapping button replaces an earlier one. shorten_with_ellipsis works on
// the text and length it is given.
TEST(ModePanelKit, TheLastButtonDrawnWinsAndNothingWithTheMouseOutside)
{
    game_interfacest &gi = game.main_interface;
    gi.reset(0);
    EXPECT_TRUE(register_button_help(gi, 10, 5, 8, 11, 4, 6, 100, 1, 2, PANEL_GUARD_NONE));
    EXPECT_TRUE(register_button_help(gi, 10, 5, 10, 13, 4, 6, 200, 3, 4, PANEL_GUARD_NONE, 77));
    EXPECT_EQ(gi.hover_help_index, 200);
    EXPECT_EQ(gi.hover_help_pos[0], 3);
    EXPECT_EQ(gi.hover_help_hotkey, 77);
    // Cleared first, so that a value written by the refused call would show.
    gi.hover_help_index = -1;
    EXPECT_FALSE(register_button_help(gi, -1, -1, 0, 200, 0, 80, 100, 0, 0, PANEL_GUARD_NONE));
    EXPECT_EQ(gi.hover_help_index, -1);
    // The full guard waits for the location details panel to close.
    gi.location_details_panel.open = 1;
    EXPECT_FALSE(register_button_help(gi, 10, 5, 8, 11, 4, 6, 100, 1, 2, PANEL_GUARD_FULL));
    EXPECT_TRUE(register_button_help(gi, 10, 5, 8, 11, 4, 6, 100, 1, 2, PANEL_GUARD_WIDGET));
    gi.reset(0);
}

TEST(ModePanelKit, ShorteningWithAnEllipsis)
{
    EXPECT_EQ(shorten_with_ellipsis(std::string(22, 'a'), 22), std::string(22, 'a'));
    // The three dots count towards the limit: 23 characters against 22 keep 22 - 3 = 19.
    EXPECT_EQ(shorten_with_ellipsis(std::string(23, 'a'), 22), std::string(19, 'a') + "...");
    EXPECT_EQ(shorten_with_ellipsis(std::string(30, 'b'), 25), std::string(22, 'b') + "...");
}

} // namespace
