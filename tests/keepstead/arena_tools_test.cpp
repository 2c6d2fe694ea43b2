// The arena's controls: the conflict level and morale switch, the tool bar's
// buttons, the fluid sub-bar and the units button; and the information
// toolbar's tabs.
#include <gtest/gtest.h>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/arena_tools.h"
#include "keepstead/game.h"
#include "keepstead/toolbars.h"
#include "units/activity.h"
#include "world/world.h"
#include "ui/support/grid_reading.h"

namespace {

// These tests drive the arena's link and drawing functions directly, passing a hand-filled frame,
// a key set and the global mouse flags, then read the outcome from the return value, the world and
// the main interface. The fixture lays out a 160 by 60 grid and remembers the conflict level and
// morale, because both live in the global world and would leak into later tests. A link answers
// MAIN_INPUT_GO_ON when nothing in the input concerned it. The toolbar drawing test at the end
// runs without the fixture and so resets the interface itself.
struct ArenaToolsTest : testing::Test {
    int32_t saved_level = world.arena_conflict_level;
    int32_t saved_morale = world.arena_morale;
    main_input_framest frame;

    ArenaToolsTest()
    {
        game.main_interface.reset(0);
        game.main_interface.main_mode = MAIN_MODE_NONE;
        frame.left_col = 0;
        frame.right_col = 159;
        frame.grid_cols = 160;
        frame.grid_rows = 60;
        enabler.mouse_in_grid = true;
        // An empty player swallows the sounds that a press may raise; the destructor takes it out
        // again.
        set_sound_event_player([](int32_t) {});
    }
    ~ArenaToolsTest() override
    {
        set_sound_event_player({});
        world.arena_conflict_level = saved_level;
        world.arena_morale = saved_morale;
        // The world's list holds raw pointers and a test adds its own fight to it, so the entries
        // are deleted before the list is cleared.
        for (activity_entryst *a : world.activities)
            delete a;
        world.activities.clear();
        enabler.mouse_left_click = enabler.mouse_right_click = enabler.mouse_in_grid = false;
        game.main_interface.reset(0);
    }
    // Taking the keys by value lets a test pass a braced list straight in and leaves nothing of it
    // for the next call.
    main_input_result conflict(ui_key_set keys) { return arena_conflict_link(frame, keys); }
};

// Levels run from 0 to 6: one key steps down from 0 to 6, the other up from 6 to 0. A new level
// must also be written into the opponents of fights that are still running.
TEST_F(ArenaToolsTest, TheConflictLevelWrapsAndReachesEveryFight)
{
    world.arena_conflict_level = 0;
    EXPECT_EQ(conflict({interface_key::ARENA_CONFLICT_STATE_1}), MAIN_INPUT_DONE_STEP);
    EXPECT_EQ(world.arena_conflict_level, 6);
    EXPECT_EQ(conflict({interface_key::ARENA_CONFLICT_STATE_2}), MAIN_INPUT_DONE_STEP);
    EXPECT_EQ(world.arena_conflict_level, 0);

    // A fight in progress and a finished one.
    auto *fight = new activity_entryst;
    fight->type = ACTIVITY_KIND_CONFLICT;
    for (int32_t finished = 0; finished < 2; ++finished) {
        auto *event = new activity_event_conflictst;
        // The first event gets flags 0 and is still running; the second gets 1 and counts as
        // finished. Both opponents start at level 2, so a changed value shows which event was
        // reached.
        event->flags = finished;
        conflict_sidest *side = event->add_side();
        side->opponents.push_back(new conflict_opponentst{1, 2});
        fight->events.push_back(event);
    }
    world.activities.push_back(fight);
    world.arena_conflict_level = 3;
    // A left and a right click in one frame leave the level but re-apply it.
    frame.mouse_col = 140;
    frame.mouse_row = 19;
    // One step each way brings the level back to 3, yet the running fight goes from 2 to 3, so the
    // level is applied even when its net change is zero. Both clicks are used up.
    enabler.mouse_left_click = enabler.mouse_right_click = true;
    EXPECT_EQ(conflict({}), MAIN_INPUT_DONE_STEP);
    EXPECT_EQ(world.arena_conflict_level, 3);
    EXPECT_FALSE(enabler.mouse_left_click || enabler.mouse_right_click);
    auto level_of = [&](size_t e) {
        return static_cast<activity_event_conflictst *>(fight->events[e])->sides[0]->opponents[0]->level;
    };
    EXPECT_EQ(level_of(0), 3);
    EXPECT_EQ(level_of(1), 2);

    // Three rows below the level control lies the morale switch. One click flips the lowest bit,
    // and the next call, with the click gone and no key, has nothing to do.
    frame.mouse_row = 22;
    enabler.mouse_left_click = true;
    EXPECT_EQ(conflict({}), MAIN_INPUT_DONE_STEP);
    EXPECT_EQ(world.arena_morale, saved_morale ^ 1);
    EXPECT_EQ(conflict({}), MAIN_INPUT_GO_ON);
}

// The fluids key enters mode 12 from no mode and leaves from any fluid tool, here snow's 14.
// Reopening starts at 12 again, not at the fluid picked last.
TEST_F(ArenaToolsTest, TheFluidsButtonTogglesAndTheSubBarPicks)
{
    EXPECT_EQ(arena_toolbar_start(0, 159), 55);
    EXPECT_EQ(arena_toolbar_start(0, 60), 12);
    game_interfacest &gi = game.main_interface;
    ui_key_set keys{interface_key::ARENA_FLUIDS};
    EXPECT_EQ(arena_tools_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi.main_mode, 12);
    keys = {interface_key::ARENA_FLUIDS_SNOW};
    EXPECT_EQ(arena_tools_link(frame, keys), MAIN_INPUT_DONE_STEP);
    EXPECT_EQ(gi.main_mode, 14);
    // The rectangle button of the sub-bar.
    frame.mouse_col = 55 + 5 + 22;
    frame.mouse_row = 55;
    enabler.mouse_left_click = true;
    EXPECT_EQ(arena_tools_link(frame, keys), MAIN_INPUT_DONE_STEP);
    EXPECT_EQ(gi.paint_rectangle_mode, 1);
    keys = {interface_key::ARENA_FLUIDS};
    EXPECT_EQ(arena_tools_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi.main_mode, MAIN_MODE_NONE);
    keys = {interface_key::ARENA_FLUIDS};
    EXPECT_EQ(arena_tools_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi.main_mode, 12);

    // The units key is the tool's while it owns the keys; the button is not.
    frame.tool_keys_active = true;
    keys = {interface_key::D_UNITLIST};
    // Moving the mouse off the grid makes sure that only the key could open the window in this
    // call.
    frame.mouse_col = frame.mouse_row = -1;
    EXPECT_EQ(arena_tools_link(frame, keys), MAIN_INPUT_GO_ON);
    EXPECT_FALSE(gi.info_window.is_open);
    frame.mouse_col = 1;
    frame.mouse_row = 58;
    enabler.mouse_left_click = true;
    EXPECT_EQ(arena_tools_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_TRUE(gi.info_window.is_open);
    EXPECT_EQ(gi.info_window.current_tab, 0u);
}

// A key opens the window on its tab, or switches the tab if the window is already open. Pressing
// the key of the tab in view leaves it open, unlike the fluids key, which toggles.
TEST_F(ArenaToolsTest, TheInformationToolbarSwitchesTabs)
{
    game_interfacest &gi = game.main_interface;
    ui_key_set keys{interface_key::D_LABOR};
    EXPECT_EQ(info_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_TRUE(gi.info_window.is_open);
    EXPECT_EQ(gi.info_window.current_tab, 3u);
    keys = {interface_key::D_UNITLIST};
    EXPECT_EQ(info_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi.info_window.current_tab, 0u);
    keys = {interface_key::D_UNITLIST};
    EXPECT_EQ(info_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_TRUE(gi.info_window.is_open);
    keys = {interface_key::SELECT};
    EXPECT_EQ(info_toolbar_link(frame, keys), MAIN_INPUT_GO_ON);
}

} // namespace

namespace {

TEST(ArenaToolbar, TheToolBoxAndTheFluidButtonsHelp)
{
    scoped_screen grid{160, 60};
    game_interfacest &gi = game.main_interface;
    gi.reset(0);
    gi.main_mode = 11;
    blank_grids();
    draw_arena_toolbar(0, 159, -1, -1);
    EXPECT_EQ(seen_row(9, 10, 13), "Placing trees");
    EXPECT_EQ(seen_row(11, 10, 21), "Right click when done");
    gi.main_mode = 13;
    // The grids must be blanked between modes: text of the tree tool left on row 11 would make the
    // last check below fail.
    blank_grids();
    // The fluids button shows no help in a fluid tool; the bar's buttons do.
    draw_arena_toolbar(0, 159, 55 + 5, 58);
    EXPECT_EQ(gi.hover_help_index, -1);
    draw_arena_toolbar(0, 159, 55 + 9, 55);
    EXPECT_EQ(gi.hover_help_index, 495);
    EXPECT_EQ(seen_row(9, 10, 12), "Adding magma");
    EXPECT_NE(seen_row(11, 10, 21), "Right click when done");
    gi.reset(0);
}

} // namespace
