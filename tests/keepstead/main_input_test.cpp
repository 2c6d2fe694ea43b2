// The keepstead's main-mode input chain: which links are offered the frame's
// keys and clicks, in which order, and what ends the frame.
#include <gtest/gtest.h>

#include <vector>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "input/interface_key_ids.h"
#include "keepstead/corner_buttons.h"
#include "keepstead/drag_scroll.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/squads_screen.h"
#include "keepstead/view_keys.h"
#include "defs/d_init.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "keepstead/callbacks.h"
#include "render/screen.h"
#include "ui/viewscreen.h"
#include "world/world.h"
#include "ui/support/grid_reading.h"

namespace {

// The view tests read the raw scroll; with no map loaded the registered
// clamp would pull it back to the origin.
struct no_view_clamp {
    // This initialiser runs before the constructor body, so it copies the hook while it is still
    // set.
    std::function<void()> saved = keepstead_hooks.scroll_view_to_cursor;
    no_view_clamp() { keepstead_hooks.scroll_view_to_cursor = nullptr; }
    ~no_view_clamp() { keepstead_hooks.scroll_view_to_cursor = saved; }
};

// Every link records that it was offered the input; `acting` links end the frame.
struct main_input_chain : testing::Test {
    // Columns matter to the chain: at 160 the zone tools still get input while a location is being
    // named, and at 140 they do not.
    scoped_screen grid{160, 50};
    // Copied during member initialisation, before the constructor body replaces the global links
    // with recorders.
    main_input_linksst saved = main_input_links;
    int32_t saved_gametype = gametype;
    std::vector<int32_t> offered;
    std::vector<int32_t> sounds;
    std::vector<int32_t> acting;
    viewscreen_stoutlingmodest screen{true};

    main_input_chain()
    {
        // Game type 4 is the arena, which offers far fewer links, so the tests start from 0 and
        // choose the arena explicitly.
        gametype = 0;
        main_input_links = main_input_linksst{};
        // Counting starts at 1, so slot 0 keeps its default value and is never recorded. Each
        // closure holds its own copy of the link number but shares the fixture through its
        // pointer.
        for (int32_t link = 1; link < MAIN_INPUT_LINK_COUNT; ++link)
            main_input_links.body[size_t(link)] = [this, link](main_input_framest &, ui_key_set &keys) {
                // Recorded before the acting check, so the link that ends the frame also appears
                // in the list, as its last entry.
                offered.push_back(link);
                for (int32_t a : acting)
                    if (a == link) {
                        // An acting link does both things a real one may do: it uses up the keys
                        // and reports the frame as done.
                        keys.clear();
                        return MAIN_INPUT_DONE;
                    }
                return MAIN_INPUT_GO_ON;
            };
        set_sound_event_player([this](int32_t sound) { sounds.push_back(sound); });
        game.main_interface.reset(0);
        // Mode none together with tool -1 is the state with no tool active; tests that need a tool
        // set one of the two.
        game.main_interface.main_mode = MAIN_MODE_NONE;
        game.main_interface.designation_tool = -1;
    }
    ~main_input_chain() override
    {
        // The player and the recording links hold a pointer to this fixture, so both must be
        // replaced before it is destroyed.
        set_sound_event_player({});
        main_input_links = saved;
        gametype = saved_gametype;
        // Mouse state is global and some tests leave a click set, which the next test would
        // otherwise see as its own.
        enabler.mouse_right_click = false;
        enabler.mouse_in_grid = false;
        game.main_interface.reset(0);
    }

    // Tells whether a link was reached, not when or how often. A test that cares about order
    // compares the whole vector, and one that runs several frames clears it in between.
    bool was_offered(int32_t link) const
    {
        for (int32_t o : offered)
            if (o == link) return true;
        return false;
    }
};

} // namespace

TEST_F(main_input_chain, AnEmptyFrameRunsTheWholeChainAndChangesNothing)
{
    ui_key_set keys;
    // With no key, click or open panel, no link acts and the call returns false.
    EXPECT_FALSE(stoutlingmode_normal(screen, keys));
    EXPECT_TRUE(was_offered(LINK_CORNER_BUTTONS));
    EXPECT_TRUE(was_offered(LINK_MAP_AREA));
    EXPECT_TRUE(was_offered(LINK_GLOBAL_VIEW_KEYS));
    EXPECT_FALSE(was_offered(LINK_TRADE_PANEL)) << "closed panels are not offered";
    EXPECT_EQ(game.main_interface.main_mode, MAIN_MODE_NONE);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(main_input_chain, ARightClickWithNoToolSoundsTwiceAndClosesNothing)
{
    enabler.mouse_in_grid = true;
    enabler.mouse_right_click = true;
    ui_key_set keys;
    stoutlingmode_normal(screen, keys);
    // With no tool to close, the sound plays twice and the click stays set. With a tool open it
    // plays once, the tool closes and the click is used up.
    EXPECT_EQ(sounds, (std::vector<int32_t>{9002, 9002}));
    EXPECT_TRUE(enabler.mouse_right_click) << "later links may still use it";
    EXPECT_TRUE(was_offered(LINK_MAP_AREA));

    sounds.clear();
    game.main_interface.main_mode = MAIN_MODE_STOCKPILES;
    // The click is not set again: the first frame left it standing, and this frame relies on that.
    stoutlingmode_normal(screen, keys);
    EXPECT_EQ(sounds, std::vector<int32_t>{9002});
    EXPECT_EQ(game.main_interface.main_mode, MAIN_MODE_NONE) << "the tool is closed";
    EXPECT_FALSE(enabler.mouse_right_click);
}

TEST_F(main_input_chain, TheEarlierOfTwoOpenPanelsTakesTheInput)
{
    game.main_interface.stocks_panel.open = 1;
    game.main_interface.display_items_panel.open = 1;
    // Both panels are open, but only the display items link ends the frame. Had the stocks panel
    // come earlier in the chain, it would show up among the offered links.
    acting = {LINK_DISPLAY_ITEMS_PANEL};
    ui_key_set keys{interface_key::SELECT};
    stoutlingmode_normal(screen, keys);
    // Comparing the full list proves the order too: the corner buttons come before the panels, and
    // nothing runs after the link that acted.
    EXPECT_EQ(offered, (std::vector<int32_t>{LINK_CORNER_BUTTONS, LINK_DISPLAY_ITEMS_PANEL}));
}

TEST_F(main_input_chain, NamingALocationKeepsTheLocationPanelsAndOnANarrowGridTheZoneTools)
{
    game_interfacest &gi = game.main_interface;
    gi.naming_panel.open = 1;
    // Kind 3 is the naming of a location. The details panel stays open under it but gets no input
    // until the naming ends.
    gi.naming_panel.kind = 3;
    gi.location_details_panel.open = 1;
    gi.main_mode = MAIN_MODE_ZONES;
    ui_key_set keys;
    stoutlingmode_normal(screen, keys);
    EXPECT_FALSE(was_offered(LINK_LOCATION_DETAILS));
    EXPECT_TRUE(was_offered(LINK_MAIN_MODE_PANEL)) << "160 columns: the zone tools still get the input";

    // The list grows across frames, so without this the links offered on the wide grid would make
    // the checks below fail.
    offered.clear();
    // Replaces the fixture's 160-column grid until the end of the test. Here the naming panel
    // blocks the zone tools and the map as well.
    scoped_screen narrow(140, 50);
    stoutlingmode_normal(screen, keys);
    EXPECT_FALSE(was_offered(LINK_MAIN_MODE_PANEL));
    EXPECT_FALSE(was_offered(LINK_MAP_AREA));
}

TEST_F(main_input_chain, TheArenaOffersItsToolsAndTheViewKeysOnly)
{
    gametype = 4;
    ui_key_set keys;
    stoutlingmode_normal(screen, keys);
    for (int32_t link : {LINK_MAIN_MODE_TOOLBAR, LINK_INFO_TOOLBAR, LINK_DESIGNATION_TOOLBAR, LINK_DESIGNATE_ON_MAP,
                         LINK_MAIN_MODE_PANEL, LINK_MAP_AREA, LINK_STOCKS_AND_ANNOUNCE})
        EXPECT_FALSE(was_offered(link)) << link;
    EXPECT_TRUE(was_offered(LINK_ARENA_TOOLS));
    EXPECT_TRUE(was_offered(LINK_GLOBAL_VIEW_KEYS));
}

TEST_F(main_input_chain, TheHotKeysKeyOpensTheRecenterPanelUnlessAToolOwnsTheKeys)
{
    ui_key_set keys{interface_key::D_HOT_KEYS};
    stoutlingmode_normal(screen, keys);
    EXPECT_EQ(game.main_interface.recenter_panel_open, 1);
    game.main_interface.recenter_panel_open = 0;
    // The building menu reads keys itself, so the hot key must not open the panel while that mode
    // is active.
    game.main_interface.main_mode = MAIN_MODE_BUILDING_MENU;
    // The set is refilled before each frame because the previous one may have taken the key out.
    keys = {interface_key::D_HOT_KEYS};
    stoutlingmode_normal(screen, keys);
    EXPECT_EQ(game.main_interface.recenter_panel_open, 0);
    // A tutorial page that must be read refuses the panel but takes the key.
    game.main_interface.main_mode = MAIN_MODE_NONE;
    game.main_interface.help_popup.open = 1;
    game.main_interface.help_popup.topic = 12;
    keys = {interface_key::D_HOT_KEYS};
    offered.clear();
    stoutlingmode_normal(screen, keys);
    EXPECT_EQ(game.main_interface.recenter_panel_open, 0);
    // This link comes later in the chain, so its absence shows that the key ended the frame
    // although no panel opened.
    EXPECT_FALSE(was_offered(LINK_HAULING_STOP_CONDITIONS));
}

TEST(corner_buttons, TheArenaMovesAndDropsButtonsAndTextModeHasOnlyTheFluidToggle)
{
    main_input_framest frame;
    frame.corner_col = 136;
    int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    // The two flags select the arena and graphics mode. The pause button starts 9 columns left of
    // the corner column (136 - 9 = 127), and in the arena 7 columns left of it (136 - 7 = 129).
    ASSERT_TRUE(corner_button_cells(CORNER_PAUSE, frame, false, true, x1, x2, y1, y2));
    EXPECT_EQ(x1, 127);
    ASSERT_TRUE(corner_button_cells(CORNER_PAUSE, frame, true, true, x1, x2, y1, y2));
    EXPECT_EQ(x1, 129) << "two columns further right in the arena";
    for (corner_button gone : {CORNER_HELP, CORNER_SURFACE, CORNER_DEEPEST})
        EXPECT_FALSE(corner_button_cells(gone, frame, true, true, x1, x2, y1, y2)) << gone;
    ASSERT_TRUE(corner_button_cells(CORNER_ZOOM_OUT, frame, true, true, x1, x2, y1, y2));
    EXPECT_EQ(y1, 7);
    EXPECT_EQ(y2, 8);
    // The fluid toggle is the one button asked for with graphics off that still reports cells;
    // ramps and both zoom buttons report none in that mode.
    ASSERT_TRUE(corner_button_cells(CORNER_FLUID_NUMBERS, frame, true, false, x1, x2, y1, y2));
    EXPECT_EQ(y1, 5);
    for (corner_button graphic : {CORNER_RAMPS, CORNER_ZOOM_IN, CORNER_ZOOM_OUT})
        EXPECT_FALSE(corner_button_cells(graphic, frame, false, false, x1, x2, y1, y2)) << graphic;
}

TEST(corner_buttons, PauseAndPlayByClickAndATutorialThatHoldsThePause)
{
    scoped_screen grid(160, 50);
    main_input_framest frame;
    frame.corner_col = 136;
    frame.mouse_row = 0;
    enabler.mouse_in_grid = true;
    ui_key_set keys{interface_key::SELECT};

    // Matches the first column of the pause button for a corner column of 136.
    frame.mouse_col = 127;
    enabler.mouse_left_click = true;
    paused = 0;
    EXPECT_EQ(corner_buttons_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(paused, 1);
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_TRUE(keys.empty());

    help_popupst &help = game.main_interface.help_popup;
    help.open = 1;
    help.topic = 3;
    // Two columns to the right is the play side. The game is paused now, so without the tutorial
    // this click would resume it.
    frame.mouse_col = 129;
    enabler.mouse_left_click = true;
    EXPECT_EQ(corner_buttons_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(paused, 1) << "the tutorial keeps the game paused";
    EXPECT_FALSE(enabler.mouse_left_click) << "the click is consumed all the same";

    help = help_popupst{};
    // The refused click was consumed, so it has to be set again. The mouse has not moved, which
    // leaves the closed popup as the only reason that play now works.
    enabler.mouse_left_click = true;
    corner_buttons_link(frame, keys);
    EXPECT_EQ(paused, 0);
    // This test has no fixture to reset the mouse, so it clears the flag itself.
    enabler.mouse_in_grid = false;
}

TEST(view_keys, ViewKeysMoveTheViewAndDropTheFollowWhileTheTutorialHoldsTheLevel)
{
    no_view_clamp unclamped;
    scoped_screen grid(80, 25);
    main_input_framest frame;
    scrollx = 50;
    scrolly = 50;
    scrollz = 10;
    plotinfo.followed_unit = 12;
    ui_key_set keys{interface_key::CURSOR_RIGHT};
    global_view_keys_link(frame, keys);
    // One key press moves the view by the configured horizontal speed, so the expected value is
    // computed from the setting and not written as a number.
    EXPECT_EQ(scrollx, 50 + d_init.scroll_speed[D_INIT_SCROLL_HORIZONTAL]);
    EXPECT_EQ(plotinfo.followed_unit, -1) << "a view move ends the follow";

    help_popupst &help = game.main_interface.help_popup;
    help.open = 1;
    // Topic 3 is the camera tutorial. With no flags set yet, it refuses level changes.
    help.topic = 3;
    keys = {interface_key::CURSOR_UP_Z};
    global_view_keys_link(frame, keys);
    EXPECT_EQ(scrollz, 10) << "the camera step of the tutorial holds the level";
    help = help_popupst{};
    // The same key is offered once more with the popup gone, and now it raises the level by one.
    keys = {interface_key::CURSOR_UP_Z};
    global_view_keys_link(frame, keys);
    EXPECT_EQ(scrollz, 11);
    scrollx = scrolly = scrollz = 0;
}

TEST(view_keys, TheCameraTutorialCountsEachKindOfMoveOnce)
{
    no_view_clamp unclamped;
    scoped_screen grid(80, 25);
    main_input_framest frame;
    help_popupst &help = game.main_interface.help_popup;
    help = help_popupst{};
    help.open = 1;
    help.topic = 3;
    ui_key_set keys{interface_key::CURSOR_UP_Z};
    global_view_keys_link(frame, keys);
    EXPECT_EQ(help.flags, 0u) << "the level is held until the move across is done";
    keys = {interface_key::CURSOR_RIGHT};
    global_view_keys_link(frame, keys);
    // Bit 0x1 marks the move across the map, and setting it is what unlocks the level keys.
    EXPECT_EQ(help.flags, 0x1u);
    keys = {interface_key::CURSOR_UP_Z};
    global_view_keys_link(frame, keys);
    keys = {interface_key::CURSOR_DOWN_Z};
    global_view_keys_link(frame, keys);
    // Going up and going down each add a bit of their own: 0x1 with 0x2 and 0x4 makes 0x7.
    EXPECT_EQ(help.flags, 0x7u);
    help = help_popupst{};
    scrollx = scrolly = scrollz = 0;
}

TEST(view_keys, TheKeyboardCursorMovesOnlyForAToolAndFollowsTheView)
{
    no_view_clamp unclamped;
    scoped_screen grid(80, 25);
    main_input_framest frame;
    game_interfacest &gi = game.main_interface;
    gi.main_mode = MAIN_MODE_NONE;
    gi.designation_tool = -1;
    // The cursor is a global that later tests share, so its old position is kept and put back at
    // the end.
    const map_cursorst saved_cursor = cursor;
    scrollx = 20;
    scrolly = 30;
    scrollz = 5;
    cursor = map_cursorst{25, 35, 5};
    d_init.play_flags.set_flag(D_INIT_PLAY_KEYBOARD_CURSOR);

    ui_key_set keys{interface_key::KEYBOARD_CURSOR_RIGHT};
    global_view_keys_link(frame, keys);
    EXPECT_EQ(cursor.x, 25) << "no tool, no cursor move";
    gi.designation_tool = 0;
    plotinfo.followed_unit = 7;
    // The key set is not refilled: the first call left the key in place because no tool was active
    // to use it.
    global_view_keys_link(frame, keys);
    EXPECT_EQ(cursor.x, 26);
    EXPECT_EQ(scrollx, 20) << "the cursor keys leave the view where it is";
    EXPECT_EQ(plotinfo.followed_unit, -1);

    // With the keyboard cursor on, a view move takes the cursor along.
    keys = {interface_key::CURSOR_DOWN};
    global_view_keys_link(frame, keys);
    EXPECT_EQ(scrolly, 30 + d_init.scroll_speed[D_INIT_SCROLL_VERTICAL]);
    // View and cursor move by the same amount, so the cursor keeps its place on the screen.
    EXPECT_EQ(cursor.y, 35 + d_init.scroll_speed[D_INIT_SCROLL_VERTICAL]);

    // A cursor not yet placed starts from the view's centre.
    cursor = map_cursorst{};
    keys = {interface_key::KEYBOARD_CURSOR_RIGHT};
    global_view_keys_link(frame, keys);
    int32_t w = 0, h = 0;
    get_display_grid_size(w, h);
    // Two steps happen in one press. The unplaced cursor first lands on the centre, scrollx + w /
    // 2 and the current level, and then the key moves it one tile right.
    EXPECT_EQ(cursor.x, scrollx + w / 2 + 1);
    EXPECT_EQ(cursor.z, scrollz);

    // The setting is global too; left on, it would make the view keys of later tests drag the
    // cursor along.
    d_init.play_flags.clear_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
    gi.designation_tool = -1;
    cursor = saved_cursor;
    scrollx = scrolly = scrollz = 0;
}

TEST(view_keys, TheReportsButtonOpensTheAnnouncementsOrHidesThemWhenShown)
{
    scoped_screen grid(80, 25);
    // The closures below refer to locals of this test, so hooks and links must both be restored
    // before it returns.
    const keepstead_hooksst saved_hooks = keepstead_hooks;
    const main_input_linksst saved_links = main_input_links;
    std::vector<bool> calls;
    bool shown = false;
    keepstead_hooks.show_announcements_window = [&calls](bool show) { calls.push_back(show); };
    main_input_links.announcements_shown = [&shown] { return shown; };
    game_interfacest &gi = game.main_interface;
    gi.designation_tool = 3;
    main_input_framest frame;
    // Left column 10 puts column 12 on the button and column 13 just outside it.
    frame.left_col = 10;
    frame.mouse_col = 12;
    frame.mouse_row = 2;
    enabler.mouse_in_grid = enabler.mouse_left_click = true;
    ui_key_set keys;
    EXPECT_EQ(global_view_keys_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_EQ(gi.designation_tool, -1) << "opening the window ends the tool";
    shown = true;
    gi.designation_tool = 3;
    // The first press consumed the click, so each further press has to set it again.
    enabler.mouse_left_click = true;
    global_view_keys_link(frame, keys);
    // One button serves both ways: it asks to show the window when it is hidden (true) and to hide
    // it when it is shown (false).
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    EXPECT_EQ(gi.designation_tool, 3) << "hiding it leaves the tool";
    frame.mouse_col = 13;
    enabler.mouse_left_click = true;
    global_view_keys_link(frame, keys);
    EXPECT_EQ(calls.size(), 2u) << "beside the button";
    enabler.mouse_in_grid = enabler.mouse_left_click = false;
    gi.designation_tool = -1;
    keepstead_hooks = saved_hooks;
    main_input_links = saved_links;
}

TEST(drag_scroll, TheMapFollowsTheGrabbedMouseButNeverFromTheTopStrip)
{
    no_view_clamp unclamped;
    scoped_screen grid(160, 50);
    game_interfacest &gi = game.main_interface;
    gi.middle_drag = 0;
    main_input_framest frame;
    frame.left_col = 0;
    frame.right_col = 159;
    ui_key_set keys;
    scrollx = 100;
    scrolly = 100;
    // Held for the whole drag; the chain sees one press that lasts over several frames, not
    // repeated clicks.
    enabler.mouse_middle_held = true;

    frame.mouse_col = 40;
    frame.mouse_row = 2;  // over the top strip
    drag_scroll_link(frame, keys);
    EXPECT_EQ(gi.middle_drag, 0);
    frame.mouse_row = 20;
    // The first held frame below the strip starts the drag from column 40, row 20, and later
    // movement is measured from there.
    drag_scroll_link(frame, keys);
    EXPECT_EQ(gi.middle_drag, 1) << "only a press seen outside the strip starts a drag";

    frame.mouse_col = 37;
    frame.mouse_row = 18;
    EXPECT_EQ(drag_scroll_link(frame, keys), MAIN_INPUT_DONE);
    // The view moves against the mouse so that the grabbed tile stays under it: 40 - 37 adds 3
    // columns and 20 - 18 adds 2 rows.
    EXPECT_EQ(scrollx, 103);
    EXPECT_EQ(scrolly, 102);

    enabler.mouse_middle_held = false;
    drag_scroll_link(frame, keys);
    EXPECT_EQ(gi.middle_drag, 0);
    scrollx = scrolly = 0;
}

TEST(drag_scroll, ThirtyAlertsWithRoomForTenShowTheNewest)
{
    // With room for ten icons the first 30 - 10 = 20 alerts are skipped. The result is a
    // zero-based index, so 20 is the twenty-first alert.
    EXPECT_EQ(alert_column_first_shown(30, 50), 20) << "alerts 21 to 30";
    EXPECT_EQ(alert_icon_row(0), 9);
    EXPECT_EQ(alert_column_first_shown(3, 50), 0);
    // An index equal to the count leaves nothing to draw, so no separate value is needed for an
    // empty column.
    EXPECT_EQ(alert_column_first_shown(3, 10), 3) << "a grid too small shows none";
}

namespace {

// The icons stack up from rows 6..8; a click opens (or closes) their screen.
TEST(view_keys, TheNotificationIconsStackUpAndToggleTheirScreens)
{
    no_view_clamp unclamped;
    scoped_screen grid(160, 50);
    keepstead_hooksst saved = keepstead_hooks;
    game_interfacest &gi = game.main_interface;
    gi.reset(0);
    int32_t reports = 0, cleared = 0, diplomacy = 0;
    // The count is read through a reference, so changing the local between clicks makes the report
    // icon appear or vanish.
    keepstead_hooks.alert_report_count = [&] { return reports; };
    keepstead_hooks.clear_new_reports = [&] { ++cleared; };
    keepstead_hooks.open_diplomacy_panel = [&] { ++diplomacy; };
    // This hook really sets the panel flag, because the second click must find the panel open. No
    // hook is set for closing; the link does that itself.
    keepstead_hooks.open_petitions_panel = [&] { gi.petitions_open = 1; };
    plotinfo.petitions = {4};
    main_input_framest frame;
    frame.left_col = 10;
    ui_key_set keys;
    // Plays one click: places the mouse, presses one button, runs the link once and releases both
    // buttons. The release keeps an unused click from leaking into the next call.
    const auto click = [&](int32_t col, int32_t row, bool right = false) {
        frame.mouse_col = col;
        frame.mouse_row = row;
        enabler.mouse_in_grid = true;
        (right ? enabler.mouse_right_click : enabler.mouse_left_click) = true;
        const main_input_result r = global_view_keys_link(frame, keys);
        enabler.mouse_left_click = enabler.mouse_right_click = false;
        return r;
    };

    // Petitions alone take the bottom slot.
    EXPECT_EQ(click(16, 7), MAIN_INPUT_DONE);
    EXPECT_TRUE(gi.petitions_open);
    EXPECT_EQ(click(16, 7), MAIN_INPUT_DONE);
    EXPECT_FALSE(gi.petitions_open) << "pressed again: closed";

    // New reports keep the bottom slot: petitions move to rows 3..5.
    reports = 2;
    EXPECT_EQ(click(16, 4), MAIN_INPUT_DONE);
    EXPECT_TRUE(gi.petitions_open);
    EXPECT_EQ(click(12, 7), MAIN_INPUT_DONE);
    EXPECT_TRUE(gi.report_panel.is_open);
    EXPECT_TRUE(gi.report_panel.show_all) << "every report, no particular alert";
    // A right click on the same icon clears the new reports where a left click opens the report
    // panel.
    EXPECT_EQ(click(12, 7, true), MAIN_INPUT_DONE);
    EXPECT_EQ(cleared, 1);

    // The diplomacy icon sits above the petitions.
    gi.petitions_open = 0;
    // A null entry is enough, since showing the icon and calling the hook depend only on the list
    // not being empty.
    plotinfo.diplomat_meetings.push_back(nullptr);
    // Reports and petitions hold the two lower slots, each three rows high, so the third icon
    // covers rows 0 to 2.
    EXPECT_EQ(click(16, 1), MAIN_INPUT_DONE);
    EXPECT_EQ(diplomacy, 1);

    // A tutorial page that keeps the panels takes the click and does nothing.
    gi.help_popup.open = 1;
    gi.help_popup.topic = 0;
    // The same click opened the petitions before. It still counts as handled here, so it does not
    // fall through to the map.
    EXPECT_EQ(click(16, 4), MAIN_INPUT_DONE);
    EXPECT_FALSE(gi.petitions_open);

    plotinfo.diplomat_meetings.clear();
    plotinfo.petitions.clear();
    reports = 0;
    gi.help_popup = help_popupst{};
    // Closed by hand, so that the last check can tell a click on an empty slot from a panel left
    // open earlier.
    gi.report_panel.is_open = 0;
    click(12, 7);
    EXPECT_FALSE(gi.report_panel.is_open) << "no icon shown there";
    enabler.mouse_in_grid = false;
    keepstead_hooks = saved;
    gi.reset(0);
}

} // namespace

namespace {

TEST(view_keys, InTextModeTheZoomKeysAskTheEngineAndKeepTheKeys)
{
    no_view_clamp unclamped;
    // The third argument switches graphics off, which is what puts the zoom keys on the text mode
    // path.
    scoped_screen grid(80, 25, false);
    game_interfacest &gi = game.main_interface;
    gi.reset(0);
    // The command queue is shared, so leftovers are drained first; otherwise the checks below
    // could take a command sent by an earlier test.
    while (enabler.zoom_commands.try_take()) {}
    main_input_framest frame;
    gi.help_popup.open = 1;
    gi.help_popup.topic = 3;
    gi.help_popup.flags = 0x6;  // the level steps done
    ui_key_set keys{interface_key::ZOOM_IN, interface_key::ZOOM_OUT};
    global_view_keys_link(frame, keys);
    EXPECT_EQ(keys.count(interface_key::ZOOM_IN), 1u) << "the keys stay";
    EXPECT_EQ(enabler.zoom_commands.try_take(), std::optional<int32_t>(ZOOM_COMMAND_IN));
    EXPECT_EQ(enabler.zoom_commands.try_take(), std::optional<int32_t>(ZOOM_COMMAND_OUT)) << "both act";
    // Zooming in adds 0x10 to the 0x6 already there, giving 0x16. Zooming out sends its command
    // but sets no bit.
    EXPECT_EQ(gi.help_popup.flags, 0x16u) << "only zooming in counts for the tutorial in text mode";
    gi.reset(0);
}

} // namespace

TEST_F(main_input_chain, TheSquadsScreenTakesItsClicksInTheChainAndItsPatrolButtonOpensTheRoutePanel)
{
    // Puts the real links in place of the recorders, so this test judges by game state and not by
    // the offered list. The fixture's destructor still restores the links it saved.
    main_input_links = default_main_input_links();
    game_interfacest &gi = game.main_interface;
    std::vector<squadst *> saved_squads;
    std::swap(world.squads, saved_squads);
    auto *squad = new squadst();
    squad->id = 1;
    // The same id 7 is passed when the screen is opened, so the squad belongs to the entity whose
    // squads are shown.
    squad->entity_id = 7;
    world.squads = {squad};
    open_squads_screen(gi, world.squads, 7);
    gi.squads_panel.squad_selected = {true};
    int32_t left = 0, right = 0;
    get_interface_columns(0, left, right);
    // The click position comes from the screen's own layout, so the test stays valid if the panel
    // moves with the grid or the number of squads.
    const squads_screen_layoutst l = squads_screen_layoutst::at(gi.squads_panel, gi, right, gps.rows);
    // The whole chain runs here, so the mouse is placed in the global grid state and not in a
    // frame built by the test.
    gps.mouse_column = l.x0 + 9;  // the patrol button
    gps.mouse_row = l.B + 1;
    enabler.mouse_in_grid = true;
    enabler.mouse_left_click = true;
    ui_key_set keys;
    stoutlingmode_normal(screen, keys);
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_TRUE(gi.patrol_route_panel.open);
    EXPECT_EQ(gi.squads_panel.squads_choosing_route, 1);

    // The first press was consumed, so it is set again; the mouse still rests on the button, which
    // now closes the panel.
    enabler.mouse_left_click = true;
    stoutlingmode_normal(screen, keys);  // pressed again: closed
    EXPECT_FALSE(gi.patrol_route_panel.open);

    enabler.mouse_left_click = false;
    gps.mouse_column = gps.mouse_row = -1;
    // The list holds the deleted squad only until the next statement puts the saved squads back,
    // so nothing may read it in between.
    delete squad;
    world.squads = std::move(saved_squads);
}
