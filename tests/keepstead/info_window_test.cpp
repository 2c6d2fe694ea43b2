// The info window: its tab strip in one or two rows, switching tabs, and
// leaving it.
#include <gtest/gtest.h>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/info_window.h"
#include "keepstead/toolbars.h"

namespace {

TEST(InfoWindow, TheTabStripWrapsBelow121Columns)
{
    EXPECT_STREQ(info_window_tab_label(0), "Creatures");
    EXPECT_FALSE(info_tabs_two_rows(4, 126));
    EXPECT_TRUE(info_tabs_two_rows(4, 125));
    // One row: justice at 97..107 on rows 5 and 6.
    EXPECT_EQ(info_tab_at(4 + 100, 5, 4, 200, 0), 7);
    // Two rows: the current group is the lower one.
    EXPECT_EQ(info_tab_at(4 + 45, 8, 4, 100, 7), 7);
    EXPECT_EQ(info_tab_at(4 + 5, 5, 4, 100, 7), 0);
    EXPECT_EQ(info_tab_at(4 + 5, 7, 4, 100, 2), 0);
    EXPECT_EQ(info_tab_at(4 + 5, 5, 4, 100, 2), 5);
}

TEST(InfoWindow, OpensOnCreaturesSwitchesTabsAndARightClickWithALeftOneStays)
{
    game_interfacest &gi = game.main_interface;
    gi.reset(0);
    open_info_window_tab(gi.info_window.current_tab);
    EXPECT_TRUE(gi.info_window.is_open);
    EXPECT_STREQ(info_window_tab_label(gi.info_window.current_tab), "Creatures");
    set_sound_event_player([](int32_t) {});
    main_input_framest frame;
    frame.left_col = 0;
    frame.right_col = 159;
    frame.grid_rows = 60;
    enabler.mouse_in_grid = true;
    enabler.mouse_left_click = enabler.mouse_right_click = true;
    frame.mouse_col = 4 + 35;
    frame.mouse_row = 5;
    ui_key_set keys;
    EXPECT_EQ(info_window_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_TRUE(gi.info_window.is_open);
    EXPECT_EQ(gi.info_window.current_tab, 3u);
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_EQ(info_window_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_FALSE(gi.info_window.is_open);
    set_sound_event_player({});
    enabler.mouse_in_grid = enabler.mouse_right_click = false;
    gi.reset(0);
    gi.info_window.current_tab = 0;  // a reset keeps the window's tab
}

} // namespace
