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

    menu.start_save_and_continue();
    for (int frame = 1; frame <= 5; ++frame) {
        menu.logic();
        EXPECT_EQ(menu.save_progress.stage, 0) << frame;
    }
    menu.logic();
    EXPECT_EQ(menu.save_progress.stage, 1);
    for (int guard = 0; menu.save_progress.stage < SAVE_STAGE_DONE && guard < 100; ++guard) {
        EXPECT_FALSE(fs::exists(save("Fortress/world.sav")));
        menu.logic();
    }
    EXPECT_TRUE(fs::exists(save("Fortress/world.sav"))) << "copied in the call that closed the file";
    EXPECT_FALSE(fs::exists(save("fortress")));
    EXPECT_EQ(menu.save_name, "Fortress");
    EXPECT_FALSE(menu.open);
    EXPECT_FALSE(fs::exists(save("current/world.sav")));
}

TEST_F(game_menu, ANewFolderTakesTheFirstFreeRegionNumber)
{
    fs::create_directories(save("region1"));
    fs::create_directories(roots.install() / "save/region3");
    EXPECT_EQ(free_region_folder_name(), "region2");
    fs::create_directories(save("region2"));
    EXPECT_EQ(free_region_folder_name(), "region4");
}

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
    menu.feed(keys, 39 + 25, 21, 0, 79);
    EXPECT_FALSE(menu.save_name_entry_open) << "Cancel closes the entry";

    enabler.mouse_left_click = true;
    menu.feed(keys, 39, 23, 0, 79);
    EXPECT_EQ(menu.prompt_item, GAME_MENU_ITEM_QUIT);
    enabler.mouse_left_click = true;
    menu.feed(keys, 39 + 22, 22, 0, 79);
    EXPECT_EQ(menu.prompt_item, -1) << "Cancel closes the prompt";
    EXPECT_TRUE(menu.open);
    enabler.mouse_in_window = false;
}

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
