// Where the title leads: the world creation screen and back to a new title
// (also by aborting a generation), the game cleaner, the mods page,
// and the title drawn in classic glyphs.
#include <gtest/gtest.h>

#include "persist/save_screens.h"
#include "screens/support/front_end_fixture.h"
#include "screens/viewscreen_title.h"
#include "worldgen/viewscreen_new_region.h"

// Each test puts a title on the screen stack, drives it with grid clicks or a direct logic() call,
// then checks what is on top and what the grid shows. A closing screen is only marked at first. It
// stays in the stack until remove_closed_screens() runs, which is why the tests call that before
// looking at what remains.
class TitleFlow : public front_end_fixture {
protected:
    viewscreen_titlest *open_title()
    {
        auto *title = new viewscreen_titlest();
        add_viewscreen(title, VIEWSCREEN_ON_TOP, nullptr);
        return title;
    }
};

TEST_F(TitleFlow, WorldCreationOpensOnTopAndLeavingItComesBackToANewTitle)
{
    viewscreen_titlest *title = open_title();
    const viewscreen_titlest::layoutst g = title->layout();
    // Menu entries stand three rows apart, so entry i is clicked at Y0 + 3 * i + 1. The scratch
    // roots hold no saves, so there is no continue entry and world creation is entry 0.
    click_top(g.Xc, g.Y0 + 1);  // Create new world
    EXPECT_EQ(title->state, VIEWSCREEN_REMOVE);
    ASSERT_NE(dynamic_cast<viewscreen_new_regionst *>(get_top_screen()), nullptr);
    render_top();
    EXPECT_TRUE(shows("World map size"));

    press_top(interface_key::OPTIONS);
    viewscreenst *top = remove_closed_screens();
    auto *fresh = dynamic_cast<viewscreen_titlest *>(top);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, title);
    // Sitting directly on the base view shows that the old title is not left underneath.
    EXPECT_EQ(top->parent, &gview.view);
}

TEST_F(TitleFlow, AbortingAGenerationRunsTheCleanerAndLeavesANewTitle)
{
    viewscreen_titlest *title = open_title();
    const viewscreen_titlest::layoutst g = title->layout();
    click_top(g.Xc, g.Y0 + 1);  // Create new world
    auto *creation = dynamic_cast<viewscreen_new_regionst *>(get_top_screen());
    ASSERT_NE(creation, nullptr);
    // Written only after the title was made, so its scan for saves cannot have added a menu entry
    // and shifted the click above.
    write_text_file(roots_.pref() / "save/current/world.sav", "half made");
    creation->abort_world_generation();
    EXPECT_FALSE(std::filesystem::exists(roots_.pref() / "save/current/world.sav"));
    auto *cleaner = dynamic_cast<viewscreen_game_cleanerst *>(get_top_screen());
    ASSERT_NE(cleaner, nullptr);
    // No main loop runs here, so the cleaner's step is called by hand.
    cleaner->logic();
    viewscreenst *top = nullptr;
    // Only the last pass's result is checked, so passes made after the stack has settled must
    // leave the title in place.
    for (int i = 0; i < 4; ++i)
        top = remove_closed_screens();
    auto *fresh = dynamic_cast<viewscreen_titlest *>(top);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(top->parent, &gview.view);
    EXPECT_EQ(top->child, nullptr);
}

TEST_F(TitleFlow, TheGameCleanerRunsFirstAndRemovesItself)
{
    viewscreen_titlest *title = open_title();
    title->clean_pending = true;
    title->logic();
    EXPECT_FALSE(title->clean_pending);
    auto *cleaner = dynamic_cast<viewscreen_game_cleanerst *>(get_top_screen());
    ASSERT_NE(cleaner, nullptr);
    EXPECT_EQ(cleaner->mode, GAME_CLEANER_WHOLE_GAME);
    cleaner->logic();
    // The same title comes back here, whereas leaving world creation makes a new one.
    EXPECT_EQ(remove_closed_screens(), title);
}

TEST_F(TitleFlow, ModsPageListsTheModsAndCloses)
{
    mod_headerst base;
    base.name = "Base";
    base.flags = MOD_FLAG_BASE_CONTENT;
    mod_headerst mod;
    mod.name = "A Very Long Mod Name That Will Not Fit In The Room Given";
    mod.displayed_version = "1.0";
    mod.author = "Someone";
    mod.description = "Adds beasts.";
    viewscreen_titlest *title = open_title();
    // The title rescans the mods when it is made; these stand in for a scan.
    game.main_interface.mods = {base, mod};
    // The menu was built from the title's own scan, so it must be rebuilt before entry 1 can be
    // the mods page.
    title->build_menu_entries();
    ASSERT_EQ(title->menu_entries[1], TITLE_MENU_MODS);
    const viewscreen_titlest::layoutst g = title->layout();
    click_top(g.Xc, g.Y0 + 3 + 1);
    ASSERT_TRUE(title->mods_open);
    // Two mods are listed but one row is made: the one flagged as base content is left out.
    ASSERT_EQ(title->mod_rows.size(), 1u);

    set_mouse(g.L + 4, 7);  // over the mod, which shows its details
    render_top();
    EXPECT_TRUE(shows("Mods install automatically when chosen during world creation."));
    // The 56-character name is cut to 34 characters plus three dots, 37 in all.
    EXPECT_TRUE(shows("A Very Long Mod Name That Will Not..."));
    EXPECT_TRUE(shows("Author: Someone"));
    EXPECT_TRUE(shows("Adds beasts."));

    click_top(g.S - 8, 3);  // Done
    EXPECT_FALSE(title->mods_open);
}

TEST_F(TitleFlow, ClassicGlyphsDrawTheNameInBlockLetters)
{
    scoped_screen::set_graphics(false);
    viewscreen_titlest *title = open_title();
    render_top();
    // With these values the cells read below are column 57, rows 16 and 22.
    const int32_t B = 29, W = 160;
    // Row 0 of the letters is white, row 6 light red.
    const screen_cellst &white = scoped_screen::cell(W / 2 - 23, B - 13);
    const screen_cellst &red = scoped_screen::cell(W / 2 - 23, B - 13 + 6);
    EXPECT_EQ(white.ch, 219);
    EXPECT_EQ(white.fg[0], gps.palette[15][0]);
    EXPECT_EQ(red.ch, 219);
    EXPECT_EQ(red.fg[0], gps.palette[12][0]);
    EXPECT_TRUE(shows("Delvenhall uses FMOD by Firelight Technologies"));
    EXPECT_TRUE(shows("v" + title->version_text));
    EXPECT_EQ(gps.background_image, -1);
}
