// The info window: its tab strip in one or two rows, switching tabs (the
// new tab's opener runs), what a leave closes first, the tabs' input and the
// clicks kept off the map.
#include <gtest/gtest.h>

#include <memory>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/info_window.h"
#include "keepstead/toolbars.h"
#include "ui/support/grid_reading.h"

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

struct InfoWindowInput : testing::Test {
    game_interfacest &gi = game.main_interface;
    main_input_framest frame;
    ui_key_set keys;

    InfoWindowInput()
    {
        gi.reset(0);
        set_sound_event_player([](int32_t) {});
        frame.left_col = 0;
        frame.right_col = 159;
        frame.grid_rows = 60;
        frame.mouse_col = 60;
        frame.mouse_row = 30;
        enabler.mouse_in_grid = true;
    }
    ~InfoWindowInput() override
    {
        set_sound_event_player({});
        enabler.mouse_in_grid = enabler.mouse_left_click = enabler.mouse_right_click = false;
        gi.view_sheet.open = false;
        gi.reset(0);
        gi.info_window.current_tab = 0;
    }
    main_input_result leave()
    {
        keys = {interface_key::LEAVESCREEN};
        return info_window_link(frame, keys);
    }
};

TEST_F(InfoWindowInput, ALeaveClosesWhatLiesOnTopOfTheTabFirst)
{
    info_interfacest &window = gi.info_window;
    open_info_window(4);
    window.work_orders.conditions.open = true;
    EXPECT_EQ(leave(), MAIN_INPUT_DONE);
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(window.work_orders.conditions.open);
    EXPECT_TRUE(window.is_open);
    // With the sheet shown the whole window goes too.
    window.work_orders.conditions.open = true;
    gi.view_sheet.open = true;
    leave();
    EXPECT_FALSE(window.is_open);
    gi.view_sheet.open = false;

    open_info_window(5);
    window.nobles.symbol_choice_open = window.nobles.holder_choice_open = true;
    leave();
    EXPECT_FALSE(window.nobles.symbol_choice_open);
    EXPECT_TRUE(window.nobles.holder_choice_open);
    leave();
    EXPECT_FALSE(window.nobles.holder_choice_open);
    EXPECT_TRUE(window.is_open);
    leave();
    EXPECT_FALSE(window.is_open);

    static const crimest *const some_case = reinterpret_cast<const crimest *>(&window);
    open_info_window(7);
    window.justice.view = 5;
    window.justice.chosen_case = some_case;
    leave();
    EXPECT_EQ(window.justice.chosen_case, nullptr);
    EXPECT_TRUE(window.is_open);
    leave();
    EXPECT_FALSE(window.is_open);

    // A left click pending keeps the window whatever the key.
    open_info_window(1);
    enabler.mouse_left_click = true;
    leave();
    EXPECT_TRUE(window.is_open);
}

TEST_F(InfoWindowInput, ASwitchRunsTheNewTabsOpenerAndClosingResetsTheTab)
{
    info_interfacest &window = gi.info_window;
    open_info_window(5);
    window.nobles.symbol_choice_open = true;
    window.work_orders.conditions.open = true;
    window.work_orders.amount_text = "12";
    window.work_orders.editing_amount = true;
    // Work orders lie at 42..56 of the strip.
    frame.mouse_col = 4 + 50;
    frame.mouse_row = 5;
    enabler.mouse_left_click = true;
    EXPECT_EQ(info_window_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(window.current_tab, 4u);
    EXPECT_FALSE(window.nobles.symbol_choice_open);  // told it was left
    EXPECT_FALSE(window.work_orders.conditions.open);
    EXPECT_TRUE(window.work_orders.amount_text.empty());
    EXPECT_FALSE(window.work_orders.editing_amount);

    // The current tab's click goes through the strip to the page and is
    // then kept off the map.
    enabler.mouse_left_click = true;
    EXPECT_EQ(info_window_link(frame, keys), MAIN_INPUT_GO_ON);
    EXPECT_FALSE(enabler.mouse_left_click);
    // Off the window the click stays for the map.
    frame.mouse_col = 150;
    enabler.mouse_left_click = true;
    EXPECT_EQ(info_window_link(frame, keys), MAIN_INPUT_GO_ON);
    EXPECT_TRUE(enabler.mouse_left_click);
    enabler.mouse_left_click = false;

    window.current_tab = 1;
    window.tasks.rows.push_back(std::make_unique<task_rowst>());
    close_info_window();
    EXPECT_FALSE(window.is_open);
    EXPECT_TRUE(window.tasks.rows.empty());
}

TEST_F(InfoWindowInput, TheLaborTabTakesEveryFramesInputAndTheArenaHasNoStrip)
{
    info_interfacest &window = gi.info_window;
    open_info_window(3);
    EXPECT_EQ(info_window_link(frame, keys), MAIN_INPUT_DONE);

    const int32_t saved = gametype;
    gametype = 4;
    open_info_window(1);
    frame.mouse_col = 4 + 50;
    frame.mouse_row = 5;
    enabler.mouse_left_click = true;
    EXPECT_EQ(info_window_link(frame, keys), MAIN_INPUT_GO_ON);
    EXPECT_EQ(window.current_tab, 1u);
    gametype = saved;
}

TEST_F(InfoWindowInput, TheStripShowsEveryTabNextToTheChosenOnesPage)
{
    {
        scoped_screen grid{160, 60};
        open_info_window(2);
        render_info_window(0, 0, 159);
        // One row: every label on the lower row of the strip.
        EXPECT_EQ(seen_row(6, 4 + 3, 9), "Creatures");
        EXPECT_EQ(seen_row(6, 4 + 99, 7), "Justice");
    }
    {
        // Narrow: the nobles' group moves next to the page when chosen.
        scoped_screen grid{120, 60};
        open_info_window(5);
        render_info_window(0, 0, 119);
        EXPECT_EQ(seen_row(8, 4 + 3, 25), "Nobles and administrators");
        EXPECT_EQ(seen_row(6, 4 + 3, 9), "Creatures");
    }
    {
        scoped_screen grid{160, 60};
        const int32_t saved = gametype;
        gametype = 4;
        render_info_window(0, 0, 159);
        EXPECT_FALSE(shows("Creatures"));
        gametype = saved;
    }
}

} // namespace
