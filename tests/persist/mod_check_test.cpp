// A save's content sets checked against the installed ones before the
// definitions load: kept, silently moved, asked about, installed or refused;
// the prompt's lines and buttons and the player's answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "core/enabler.h"
#include "core/support/services_fixtures.h"
#include "defs/loading/object_loader.h"
#include "persist/content_sets.h"
#include "persist/mod_check.h"
#include "persist/mod_install.h"
#include "persist/mod_manager.h"
#include "ui/support/grid_reading.h"
#include "world/world.h"

namespace {

// Checks how a save's remembered content sets are matched, one entry per call, against a list of
// mod headers built here. A test fills headers, calls remember to set the save's list and restart
// the check, then calls check. A settled entry moves mod_check.index on; otherwise the state is
// left waiting for an answer or failed. Both are shown by the same prompt, and click plays the
// player's answer, returning true when the player goes back to the title. The check state, the
// loader's lists and the mouse are globals, so the fixture resets them around each test.
mod_headerst header(const std::string &id, int32_t version, int32_t earliest, uint32_t flags = MOD_FLAG_INSTALLED)
{
    mod_headerst mod;
    mod.id = id;
    mod.name = id == "more_trees" ? "More Trees" : id;
    mod.numeric_version = version;
    mod.earliest_compatible_numeric_version = earliest;
    mod.displayed_version = std::to_string(version) + ".0";
    mod.flags = flags;
    return mod;
}

struct mod_check_test : testing::Test {
    scratch_roots roots;
    scratch_working_folder cwd;
    // Members are initialised before the constructor body runs, so this copies the global state
    // before it is reset below.
    mod_check_statest saved = mod_check;
    object_loadst &load = world.object_load;
    std::vector<mod_headerst> headers;

    // A full reset is needed because start() keeps the player's choices: a standing "Update all"
    // would answer the prompts these tests wait for.
    mod_check_test() { mod_check = mod_check_statest(); }
    ~mod_check_test() override
    {
        mod_check = saved;
        set_active_content_sets({});
        enabler.mouse_left_click = false;
    }

    // The save remembers version v of more_trees.
    void remember(int32_t v)
    {
        set_active_content_sets(
            {content_setst{"more_trees", v, 1, "data/installed_mods/more_trees (" + std::to_string(v) + ")",
                           "More Trees", std::to_string(v) + ".0"}});
        mod_check.start();
    }
    void check() { check_next_save_mod(load, headers); }

    // A left click on the prompt's button row at column mid + dx.
    bool click(int32_t dx)
    {
        enabler.mouse_in_grid = true;
        enabler.mouse_left_click = true;
        // The prompt is 80 columns wide, so its middle is 40, and its buttons are on row 11. A dx
        // of -10 gives column 30, within "Don't update" (28 to 39), and -35 gives column 5, within
        // "Update" (2 to 7).
        gps.mouse_column = 40 + dx;
        gps.mouse_row = 20 - 9;
        const bool back = mod_prompt_click(load, 0, 80, 20);
        enabler.mouse_in_grid = false;
        gps.mouse_column = gps.mouse_row = -1;
        return back;
    }
};

TEST_F(mod_check_test, TheRememberedNewestVersionIsKeptSilently)
{
    // Each header gives its version and the oldest save version it accepts. Version 3 accepts
    // nothing below 3, so for a save at 2 only the exact match is left and no question arises.
    headers = {header("more_trees", 2, 1), header("more_trees", 3, 3)};
    remember(2);
    check();
    EXPECT_EQ(mod_check.index, 1) << "version 3 accepts no save older than itself";
    EXPECT_FALSE(mod_check.blocked());

    headers = {header("more_trees", 3, 3)};
    remember(2);
    check();
    EXPECT_TRUE(mod_check.failed);
    EXPECT_EQ(mod_check.failure_kind, MOD_CHECK_NO_COMPATIBLE);

    // Version 3 accepts saves back to 1, but the save is at 5, so the header is too old and the
    // index stays at 0.
    headers = {header("more_trees", 3, 1)};
    remember(5);
    check();
    EXPECT_TRUE(mod_check.failed) << "an older version is never a candidate";
    EXPECT_EQ(mod_check.index, 0);
}

TEST_F(mod_check_test, ANewerCompatibleVersionAsksAndTheAnswersDecide)
{
    // Version 3 now accepts saves from 2 on, so both headers fit and the player has to choose.
    headers = {header("more_trees", 2, 1), header("more_trees", 3, 2)};
    remember(2);
    check();
    ASSERT_TRUE(mod_check.waiting);
    // Both pointers lead into the headers vector, so it must not be refilled or resized while a
    // prompt is waiting.
    EXPECT_EQ(mod_check.exact, &headers[0]);
    EXPECT_EQ(mod_check.best, &headers[1]);

    {
        scoped_screen screen(80, 30);
        draw_mod_prompt(load, 0, 80, 20);
        EXPECT_EQ(seen_row(7, 0, 41), "Newer compatible version of mod detected:");
        EXPECT_EQ(seen_row(8, 0, 30), "More Trees 3.0 (save uses 2.0)");
        EXPECT_EQ(seen_row(11, 2, 6), "Update");
        EXPECT_EQ(seen_row(11, 28, 12), "Don't update");
        EXPECT_EQ(seen_row(11, 66, 13), "Back to title");
    }

    EXPECT_FALSE(click(-10));  // "Don't update"
    EXPECT_EQ(mod_check.index, 1);
    EXPECT_EQ(load.content_set_numeric_versions[0], 2);

    remember(2);
    check();
    EXPECT_FALSE(click(-35));  // "Update"
    EXPECT_EQ(mod_check.index, 1);
    EXPECT_EQ(load.content_set_numeric_versions[0], 3);
    // The folder is built from the id and the new version number, replacing the remembered
    // "more_trees (2)".
    EXPECT_EQ(load.content_set_folders[0], std::filesystem::path("data/installed_mods") / "more_trees (3)");
    EXPECT_EQ(load.content_set_displayed_versions[0], "3.0");
    // A plain "Update" answers for this entry alone and leaves no standing choice, so the next
    // check asks again.
    EXPECT_EQ(mod_check.choices, 0u);

    remember(2);
    check();
    EXPECT_TRUE(click(30));  // "Back to title"
    EXPECT_FALSE(mod_check.waiting);
}

TEST_F(mod_check_test, WithoutTheExactVersionThePromptOffersNoWayToKeepIt)
{
    headers = {header("more_trees", 3, 2)};
    remember(2);
    check();
    ASSERT_TRUE(mod_check.waiting);
    scoped_screen screen(80, 30);
    draw_mod_prompt(load, 0, 80, 20);
    EXPECT_EQ(seen_row(8, 0, 41), "More Trees 3.0 (save uses 2.0, not found)");
    EXPECT_EQ(seen_row(11, 0, 80).find("Don't update"), std::string::npos);
    enabler.mouse_left_click = true;
    // Column 30 held "Don't update" in the previous test; without an exact match that place is
    // empty, and the prompt keeps waiting.
    EXPECT_FALSE(click(-10));
    EXPECT_TRUE(mod_check.waiting) << "no button there: nothing happens";
}

TEST_F(mod_check_test, BaseContentFollowsSilentlyAndUpdateAllHoldsForLaterMods)
{
    // Base content goes from 5 to 7 without a prompt, although version 7 is not marked as
    // installed. Only the numeric version changes; folder and displayed version stay as
    // remembered.
    headers = {header("vanilla_text", 7, 1, MOD_FLAG_BASE_CONTENT), header("more_trees", 2, 1),
               header("more_trees", 3, 2)};
    // more_trees is listed twice so that the answer given for the second entry can be seen to
    // settle the third.
    set_active_content_sets({content_setst{"vanilla_text", 5, 1, "data/vanilla/vanilla_text", "Text", "5"},
                             content_setst{"more_trees", 2, 1, "x", "More Trees", "2.0"},
                             content_setst{"more_trees", 2, 1, "y", "More Trees", "2.0"}});
    mod_check.start();
    check();
    EXPECT_EQ(mod_check.index, 1);
    EXPECT_EQ(load.content_set_numeric_versions[0], 7);
    EXPECT_EQ(load.content_set_folders[0], std::filesystem::path("data/vanilla/vanilla_text")) << "base keeps its folder";
    EXPECT_EQ(load.content_set_displayed_versions[0], "5");
    check();
    ASSERT_TRUE(mod_check.waiting);
    EXPECT_FALSE(click(-20));  // "Update all"
    EXPECT_EQ(mod_check.choices, uint32_t(MOD_CHECK_UPDATE_ALL));
    check();
    EXPECT_EQ(mod_check.index, 3) << "the later entry is updated without asking";
    EXPECT_EQ(load.content_set_numeric_versions[2], 3);
    mod_check.start();
    EXPECT_EQ(mod_check.choices, uint32_t(MOD_CHECK_UPDATE_ALL)) << "a choice holds across loads";
}

TEST_F(mod_check_test, AVersionOnlyInTheModsFolderIsInstalledOrRefused)
{
    std::filesystem::create_directories(roots.pref() / "mods" / "trees_folder");
    std::ofstream(roots.pref() / "mods" / "trees_folder" / "info.txt") << "[ID:more_trees]\n";
    mod_headerst waiting = header("more_trees", 2, 1, 0);
    // With flags 0 the header is not yet installed, and folder_name tells where under mods its
    // files are. The check copies them to "more_trees (2)" and marks the header itself as
    // installed.
    waiting.folder_name = "trees_folder";
    headers = {waiting};
    remember(2);
    check();
    EXPECT_EQ(mod_check.index, 1);
    EXPECT_TRUE(headers[0].installed());
    EXPECT_TRUE(std::filesystem::exists(roots.pref() / "data/installed_mods/more_trees (2)/info.txt"));

    mod_headerst archive = header("more_trees", 2, 1, 0);
    // No such archive exists, so the install fails. The folder installed in the first half does
    // not help, although it has the same id and version.
    archive.archive_name = (roots.base() / "missing.zip").string();
    headers = {archive};
    remember(2);
    check();
    EXPECT_TRUE(mod_check.failed);
    EXPECT_EQ(mod_check.failure_kind, MOD_CHECK_INSTALL_FAILED);
    EXPECT_FALSE(headers[0].installed());
    scoped_screen screen(80, 30);
    draw_mod_prompt(load, 0, 80, 20);
    EXPECT_EQ(seen_row(7, 7, 22), "Failed to install mod:");
    EXPECT_EQ(seen_row(8, 7, 14), "More Trees 2.0");
    // A failure offers a single button in the middle, so column 20, "Update all" in the other
    // prompt, does nothing, while column 40 goes back and clears the failure.
    EXPECT_FALSE(click(-20)) << "only the one button";
    EXPECT_TRUE(click(0));
    EXPECT_FALSE(mod_check.failed);
}

} // namespace
