// The in-game menu's saving: the manual-save name, save and continue one
// stage per frame, the new-folder name and leaving the menu.
#include <gtest/gtest.h>

#include "core/init.h"
#include "core/support/services_fixtures.h"
#include "core/version.h"
#include "keepstead/game.h"
#include "persist/save/game_menu.h"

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
