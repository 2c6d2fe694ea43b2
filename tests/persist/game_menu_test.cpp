// The in-game menu's saving: the manual-save name, save and continue one
// stage per frame, the new-folder name and leaving the menu.
#include <gtest/gtest.h>

#include "core/enabler.h"
#include "core/init.h"
#include "core/support/services_fixtures.h"
#include "core/version.h"
#include "keepstead/game.h"
#include "input/interface_key_ids.h"
#include "persist/save/game_menu.h"
#include "render/support/screen_fixture.h"

namespace fs = std::filesystem;

namespace {

// The tests drive a menu object directly: logic() stands for one frame, and feed() takes the keys,
// the mouse cell and the first and last column of the interface. Clicks do not come in as
// arguments but as flags in the global enabler, which feed() resets once it has used them, so a
// test sets the flag again before each click. Results are read from the menu's fields, the shared
// game state and the scratch save folders. The fixture starts with the menu open and restores the
// global version at the end.
struct game_menu : testing::Test {
    scratch_roots roots;
    scratch_working_folder cwd;
    game_menust menu;
    int32_t saved_version = version;

    game_menu()
    {
        version = CURRENT_SAVE_VERSION;
        init.media_flags.clear_flag(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
        game.reset_game_state(0);
        menu.open = true;
    }
    ~game_menu() override { version = saved_version; }
    fs::path save(const std::string &rest) const { return roots.pref() / "save" / rest; }
};

} // namespace

// Each of these names is dropped without a save or a prompt, the empty one included.
TEST_F(game_menu, AReservedNameDoesNothing)
{
    for (const char *name : {"autosave 2", "current", "..", ""}) {
        menu.save_name = name;
        menu.submit_save_name();
        EXPECT_FALSE(menu.saving) << name;
        EXPECT_FALSE(menu.overwrite_prompt_open) << name;
    }
}

TEST_F(game_menu, SaveAndContinueRunsItsFirstStageOnTheSixthFrameAndCopiesInTheLast)
{
    fs::create_directories(save("Fortress"));
    menu.save_name = "fortress";
    menu.submit_save_name();
    ASSERT_TRUE(menu.overwrite_prompt_open) << "the name of an existing folder in other letter case";
    EXPECT_FALSE(menu.saving);

    // Called directly, in place of an answer to the overwrite prompt.
    menu.start_save_and_continue();
    // Five calls leave the stage at 0 and the sixth moves it to 1.
    for (int frame = 1; frame <= 5; ++frame) {
        menu.logic();
        EXPECT_EQ(menu.save_progress.stage, 0) << frame;
    }
    menu.logic();
    EXPECT_EQ(menu.save_progress.stage, 1);
    // The check runs before each call, so the file can appear only through the last one, which
    // reaches SAVE_STAGE_DONE. The guard ends the loop after 100 calls if that stage never comes.
    for (int guard = 0; menu.save_progress.stage < SAVE_STAGE_DONE && guard < 100; ++guard) {
        EXPECT_FALSE(fs::exists(save("Fortress/world.sav")));
        menu.logic();
    }
    EXPECT_TRUE(fs::exists(save("Fortress/world.sav"))) << "copied in the call that closed the file";
    // The existing folder's spelling is taken over, so no second folder differing only in letter
    // case appears.
    EXPECT_FALSE(fs::exists(save("fortress")));
    EXPECT_EQ(menu.save_name, "Fortress");
    EXPECT_FALSE(menu.open);
    // The working folder's copy is gone once the save has been copied.
    EXPECT_FALSE(fs::exists(save("current/world.sav")));
}

// A number counts as taken if either root has the folder. With region1 preferred and region3
// installed, 2 is free; once region2 exists, 3 is passed over and 4 is the answer.
TEST_F(game_menu, ANewFolderTakesTheFirstFreeRegionNumber)
{
    fs::create_directories(save("region1"));
    fs::create_directories(roots.install() / "save/region3");
    EXPECT_EQ(free_region_folder_name(), "region2");
    fs::create_directories(save("region2"));
    EXPECT_EQ(free_region_folder_name(), "region4");
}

// The item list decides whether there is a way back, and the return value tells whether the menu
// closed.
TEST_F(game_menu, LeavingClosesOnlyAMenuWithAWayBack)
{
    menu.item_ids = {7, 9};  // an end-of-game menu
    EXPECT_FALSE(menu.leave());
    EXPECT_TRUE(menu.open);
    menu.item_ids = {0, 2, 9};
    EXPECT_TRUE(menu.leave());
    EXPECT_FALSE(menu.open);
}

TEST_F(game_menu, ClicksOnItemsPromptsAndEntriesByTheirCells)
{
    scoped_screen grid(80, 40);
    enabler.mouse_in_window = true;
    menu.item_ids = {GAME_MENU_ITEM_RETURN_TO_GAME, GAME_MENU_ITEM_SAVE_AND_CONTINUE, GAME_MENU_ITEM_QUIT};
    // Three items: the popup is 15 rows from row 20 - 7; the items start 4 below.
    EXPECT_EQ(menu.item_row(0, 40), 17);
    // Items are three rows apart, so the second starts at 17 + 3 = 20 and the third at 23. The
    // clicks below on rows 21 and 23 fall on those two.
    EXPECT_EQ(menu.item_row(1, 40), 20);
    menu.text_lines = {"The keepstead has fallen."};
    EXPECT_EQ(menu.item_row(0, 40), 12 + 5 + 1) << "17 rows from 20 - 8, five and the line below";
    menu.text_lines.clear();

    ui_key_set keys;
    enabler.mouse_left_click = true;
    EXPECT_FALSE(menu.feed(keys, 40, 21, 0, 79)) << "the second item, save and continue";
    EXPECT_TRUE(menu.save_name_entry_open);
    EXPECT_FALSE(enabler.mouse_left_click) << "the click is used";
    enabler.mouse_left_click = true;
    // Buttons are placed from the middle column, (0 + 79) / 2 = 39 in whole numbers. Cancel is hit
    // 25 columns to its right here and 22 in the quit prompt.
    menu.feed(keys, 39 + 25, 21, 0, 79);
    EXPECT_FALSE(menu.save_name_entry_open) << "Cancel closes the entry";

    enabler.mouse_left_click = true;
    menu.feed(keys, 39, 23, 0, 79);
    EXPECT_EQ(menu.prompt_item, GAME_MENU_ITEM_QUIT);
    enabler.mouse_left_click = true;
    menu.feed(keys, 39 + 22, 22, 0, 79);
    EXPECT_EQ(menu.prompt_item, -1) << "Cancel closes the prompt";
    EXPECT_TRUE(menu.open);
    // The enabler outlives the test, so the mouse is put back outside the window.
    enabler.mouse_in_window = false;
}

// Without a way back the right click is still used up, though the menu stays open and feed()
// returns false. Once GAME_MENU_ITEM_CONTINUE is in the list, the LEAVESCREEN key closes the menu.
TEST_F(game_menu, ARightClickClosesOnlyAMenuWithAWayBackToTheGame)
{
    scoped_screen grid(80, 40);
    enabler.mouse_in_window = true;
    enabler.mouse_right_click = true;
    menu.item_ids = {GAME_MENU_ITEM_SAVE_AND_TITLE, GAME_MENU_ITEM_QUIT};
    ui_key_set keys;
    EXPECT_FALSE(menu.feed(keys, 0, 0, 0, 79));
    EXPECT_TRUE(menu.open) << "an end-of-game menu stays";
    EXPECT_FALSE(enabler.mouse_right_click);

    menu.item_ids.push_back(GAME_MENU_ITEM_CONTINUE);
    keys = {interface_key::LEAVESCREEN};
    EXPECT_TRUE(menu.feed(keys, 0, 0, 0, 79));
    EXPECT_FALSE(menu.open);
    enabler.mouse_in_window = false;
}

TEST_F(game_menu, TheHelpListsStandBesideEachOtherAndMoveInOnWideScreens)
{
    const help_list_layoutst tutorial = help_list_layout(false, 0, 99, 40, 0);
    EXPECT_EQ(tutorial.x1, 5);
    EXPECT_EQ(tutorial.x2, 45);
    EXPECT_EQ(tutorial.y1, 8);
    EXPECT_EQ(tutorial.y2, 36);
    // (36 - 12) / 3 = 8 whole entries.
    EXPECT_EQ(tutorial.visible, 8) << "entries from row 12, three rows each, to row 36";
    const help_list_layoutst guide = help_list_layout(true, 0, 99, 40, 3);
    EXPECT_EQ(guide.x1, 30);
    // The guide list is placed from the right edge: 99 - 29 = 70.
    EXPECT_EQ(guide.x2, 70);
    EXPECT_EQ(guide.y1, 15) << "below a text block of three rows";
    const help_list_layoutst wide = help_list_layout(false, 0, 154, 40, 0);
    // Columns 0 to 154 are 155, which is 31 more than 124. A third of that in whole numbers is 10,
    // so the left edge moves from 5 to 15 and the guide's right edge moves in by the same 10.
    EXPECT_EQ(wide.x1, 15) << "a third of the 31 columns beyond 124";
    EXPECT_EQ(help_list_layout(true, 0, 154, 40, 0).x2, 154 - 29 - 10);
}

TEST_F(game_menu, HelpEntriesOpenThePopupAndTheViewClosesOnARightClick)
{
    scoped_screen grid(100, 40);
    // The popup belongs to the global game state; this copy is put back at the end.
    help_popupst saved_popup = game.main_interface.help_popup;
    enabler.mouse_in_window = true;
    menu.help_view = true;
    menu.tutorial_topics = {3, 12, 50};
    menu.guide_topics = {7, 2, 9};
    ui_key_set keys;

    enabler.mouse_left_click = true;
    EXPECT_TRUE(menu.feed(keys, 10, 12, 0, 99));
    EXPECT_EQ(game.main_interface.help_popup.topic, 3) << "tutorial entry 3 opens topic 22, the copy of step 3";
    EXPECT_NE(game.main_interface.help_popup.flags & 0x2, 0u) << "marked as a reference copy";
    EXPECT_FALSE(menu.open);
    menu.open = true;
    enabler.mouse_left_click = true;
    // Entries are three rows high from row 12, so row 15 is the second one, topic 12.
    menu.feed(keys, 10, 15, 0, 99);
    EXPECT_EQ(game.main_interface.help_popup.topic, 12) << "other ids unchanged";
    EXPECT_FALSE(game.main_interface.help_popup.from_guide_list);

    // Column 60 lies in the guide list, and the rows pick topics 2, 7 and 2 again. The last click
    // leaves topic 2 open, and the repeat must not add a second 2 to the read list.
    for (int32_t row : {15, 12, 15}) {
        // Opening an entry closes the menu, so it is opened again before each further click.
        menu.open = true;
        enabler.mouse_left_click = true;
        menu.feed(keys, 60, row, 0, 99);
    }
    EXPECT_EQ(game.main_interface.help_popup.topic, 2);
    EXPECT_TRUE(game.main_interface.help_popup.from_guide_list);
    EXPECT_EQ(game.main_interface.help_popup.read_guide_topics, (std::vector<int32_t>{2, 7})) << "sorted, once each";

    menu.open = true;
    enabler.mouse_left_click = true;
    // Three entries fill rows 12 to 20, so row 30 is inside the list's frame but on no entry.
    EXPECT_FALSE(menu.feed(keys, 10, 30, 0, 99)) << "below the last entry";
    EXPECT_TRUE(menu.open);
    // Cleared by hand so that the next call sees the right click alone.
    enabler.mouse_left_click = false;
    enabler.mouse_right_click = true;
    menu.item_ids = {GAME_MENU_ITEM_SAVE_AND_TITLE};
    EXPECT_TRUE(menu.feed(keys, 0, 0, 0, 99)) << "the help view closes even without a way back";
    EXPECT_FALSE(menu.open);
    EXPECT_FALSE(enabler.mouse_right_click);
    enabler.mouse_in_window = false;
    game.main_interface.help_popup = saved_popup;
}

TEST_F(game_menu, ALongHelpListScrollsByItsBarAndFollowsAHeldSlider)
{
    scoped_screen grid(100, 40);
    enabler.mouse_in_window = true;
    menu.help_view = true;
    // Twenty entries with eight visible leave 20 - 8 = 12 as the furthest first row.
    for (int32_t k = 0; k < 20; ++k) menu.tutorial_topics.push_back(100 + k);
    ui_key_set keys;
    const help_list_layoutst at = help_list_layout(false, 0, 99, 40, 0);
    enabler.mouse_left_click = true;
    // The scroll bar is the list's last column, x2, and its bottom cell, y2, is the down arrow.
    menu.feed(keys, at.x2, at.y2, 0, 99);
    EXPECT_EQ(menu.tutorial_first_row, 1) << "the down arrow moves one entry";
    enabler.mouse_left_click = true;
    // Two rows above the arrow the click meets the track and moves by more than one entry, but not
    // past row 12.
    menu.feed(keys, at.x2, at.y2 - 2, 0, 99);
    EXPECT_GT(menu.tutorial_first_row, 1) << "the track pages";
    EXPECT_LE(menu.tutorial_first_row, 20 - at.visible);

    // The held state is set directly instead of by a click on the slider. logic() then follows
    // gps.mouse_row on each frame while the button is held, and lets go of the slider in the first
    // frame after its release.
    menu.tutorial_slider_held = true;
    enabler.mouse_left_held = true;
    gps.mouse_row = at.y2;
    menu.logic();
    EXPECT_EQ(menu.tutorial_first_row, 20 - at.visible) << "the slider dragged to the bottom";
    enabler.mouse_left_held = false;
    menu.logic();
    EXPECT_FALSE(menu.tutorial_slider_held);
    gps.mouse_row = -1;
    enabler.mouse_in_window = false;
}
