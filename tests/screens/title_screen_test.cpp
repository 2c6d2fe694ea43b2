// The title screen: its menu as the player reads it off the grid, the dates of
// the save lists, deleting saves (and the checks on what is removed), the
// about page and quitting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "core/compressed_file.h"
#include "persist/save_folders.h"
#include "persist/save_headers.h"
#include "screens/support/front_end_fixture.h"
#include "screens/viewscreen_title.h"
#include "ui/modals.h"

namespace fs = std::filesystem;

namespace {

// The row as text, empty cells as blanks, trimmed.
std::string row_text(int32_t y)
{
    std::string s = seen_row(y, 0, gps.columns);
    std::replace(s.begin(), s.end(), '\0', ' ');
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

void write_save(const fs::path &folder, const std::string &world, int32_t world_id, int32_t year, int32_t tick)
{
    fs::create_directories(folder);
    save_game_headerst h;
    h.game_title = "Keep of " + folder.filename().string();
    h.world_name = world;
    h.identity.world_id = world_id;
    h.identity.world_title = world;
    h.identity.kind = WORLD_FILE_MANUAL_SAVE;
    h.identity.year = year;
    h.identity.year_tick = tick;
    compressed_filest f;
    ASSERT_TRUE(f.open((folder / "world.sav").string(), false));
    f.write_file_int32(CURRENT_SAVE_VERSION);
    f.write_file_int32(1);
    h.write_file(f);
    ASSERT_TRUE(f.close());
}

bool warning_shown()
{
    auto box = get_top_screen()->widget_container.get_child("Warning Modal");
    return box && (box->flags & widgets::WIDGET_FLAG_ACTIVE);
}

} // namespace

class TitleScreen : public front_end_fixture {
protected:
    viewscreen_titlest *open_title()
    {
        auto *title = new viewscreen_titlest();
        add_viewscreen(title, VIEWSCREEN_ON_TOP, nullptr);
        return title;
    }
    fs::path save_folder(const std::string &name) const { return roots_.pref() / "save" / name; }
};

TEST_F(TitleScreen, MenuWithoutSavesOrModsAtHeight60And56)
{
    scoped_screen::set_graphics(true);
    viewscreen_titlest *title = open_title();
    render_top();
    EXPECT_EQ(row_text(33), "Create new world");
    EXPECT_EQ(row_text(36), "Settings");
    EXPECT_EQ(row_text(39), "About DV");
    EXPECT_EQ(row_text(42), "Quit");
    for (int32_t y : {34, 35, 37, 38, 40, 41, 43, 44})
        EXPECT_EQ(row_text(y), "") << y;
    EXPECT_TRUE(shows(title->subtitle));
    EXPECT_FALSE(warning_shown());

    set_grid_rows(56);
    scoped_screen::set_graphics(true);
    render_top();
    EXPECT_EQ(row_text(25), "Create new world");
    EXPECT_EQ(row_text(28), "Settings");
    EXPECT_EQ(row_text(31), "About DV");
    EXPECT_EQ(row_text(34), "Quit");
    EXPECT_FALSE(shows(title->subtitle));
}

// The top layer is drawn over every widget: under a message box the subtitle
// must go to the screen's own layer, where the box hides it.
TEST_F(TitleScreen, AMessageBoxHidesTheSubtitle)
{
    scoped_screen::set_graphics(true);
    viewscreen_titlest *title = open_title();
    const auto on_top_layer = [](int32_t row) {
        std::string s;
        for (int32_t x = 0; x < gps.columns; ++x)
            s += char(scoped_screen::top_cell(x, row).ch);
        return s;
    };
    render_top();
    ASSERT_NE(on_top_layer(29).find(title->subtitle), std::string::npos);

    warning_modal_ok("Something needs your attention", {});
    render_top();
    EXPECT_EQ(on_top_layer(29).find(title->subtitle), std::string::npos);
    EXPECT_TRUE(warning_shown());
}

TEST_F(TitleScreen, MoreEntriesMoveTheMenuUp)
{
    d_init.play_flags.set_flag(D_INIT_PLAY_TESTING_ARENA);
    write_save(save_folder("keep"), "W", 1, 1, 0);
    viewscreen_titlest *title = open_title();
    ASSERT_EQ(title->menu_entries.size(), 6u);
    EXPECT_EQ(title->layout().Y0, 32);
    mod_headerst mod;
    mod.name = "Extra Beasts";
    game.main_interface.mods.push_back(mod);
    title->build_menu_entries();
    EXPECT_EQ(title->menu_entries.size(), 7u);
    EXPECT_EQ(title->layout().Y0, 31);
    const std::vector<int32_t> codes = title->menu_entries;
    EXPECT_EQ(codes.front(), TITLE_MENU_CONTINUE);
    EXPECT_EQ(codes[1], TITLE_MENU_CREATE_WORLD);
    EXPECT_EQ(codes[2], TITLE_MENU_ARENA);
    EXPECT_EQ(codes[3], TITLE_MENU_MODS);
}

TEST_F(TitleScreen, DatesOfTheSaveLists)
{
    EXPECT_EQ(title_date_text(168000, 125), "1st Galena, midsummer, 125");
    EXPECT_EQ(title_date_text(0, 125), "1st Granite, early spring, 125");
    EXPECT_EQ(title_date_text(24000, 3), "21st Granite, early spring, 3");
    EXPECT_EQ(title_date_text(403199, 3), "28th Obsidian, late winter, 3");
    // A damaged tick wraps into the year: never past the season words.
    for (int32_t tick : {-1, 403200, INT32_MAX, INT32_MIN, 403200 * 4 + 100800})
        EXPECT_NE(title_date_text(tick, 1).find(", 1"), std::string::npos) << tick;
    EXPECT_EQ(title_date_text(-1, 1), "28th Obsidian, late winter, 1");
}

TEST_F(TitleScreen, DeletingAWorldsLastSaveLeavesTheListWithoutIt)
{
    write_save(save_folder("a1"), "Amber", 1, 10, 0);
    write_save(save_folder("a2"), "Amber", 1, 12, 0);
    write_save(save_folder("b1"), "Basalt", 2, 3, 0);
    viewscreen_titlest *title = open_title();
    const viewscreen_titlest::layoutst g = title->layout();
    // Continue, then the first world (Amber, in world-name order).
    click_top(g.Xc, g.Y0 + 1);
    ASSERT_EQ(title->page, TITLE_PAGE_ACTIVE_WORLDS);
    click_top(g.Xc, g.Y0 + 1);
    ASSERT_EQ(title->page, TITLE_PAGE_WORLD_SAVES);
    ASSERT_EQ(title->world_saves.size(), 2u);
    EXPECT_EQ(title->world_saves[0]->folder_name, "a2");  // newest first

    for (const char *folder : {"a2", "a1"}) {
        click_top(g.Xc - 50, g.Y0 + 1);  // Files of the first entry
        ASSERT_TRUE(title->confirm_save_delete);
        click_top(g.Xg - 25, g.Y0 + 9);  // Delete
        EXPECT_FALSE(title->confirm_save_delete);
        EXPECT_FALSE(fs::exists(save_folder(folder))) << folder;
    }
    EXPECT_EQ(title->page, TITLE_PAGE_ACTIVE_WORLDS);
    ASSERT_EQ(title->active_worlds.size(), 1u);
    EXPECT_EQ(title->active_worlds[0]->world_name, "Basalt");
    EXPECT_TRUE(fs::exists(save_folder("b1")));

    // The very last save: back to the menu without "Continue active game".
    click_top(g.Xc - 50, g.Y0 + 1);
    ASSERT_TRUE(title->confirm_active_world_delete);
    click_top(g.Xg - 25, g.Y0 + 9);
    EXPECT_EQ(title->page, TITLE_PAGE_MENU);
    EXPECT_TRUE(title->saves.empty());
    EXPECT_EQ(title->menu_entries.front(), TITLE_MENU_CREATE_WORLD);
    EXPECT_FALSE(fs::exists(save_folder("b1")));
}

TEST_F(TitleScreen, OnlyADirectChildOfSaveIsEverRemoved)
{
    fs::create_directories(save_folder("keep"));
    fs::create_directories(roots_.pref() / "elsewhere");
    std::ofstream(roots_.pref() / "elsewhere" / "precious.txt") << "x";
    std::string error;
    const fs::path save_root = roots_.pref() / "save";
    for (const fs::path &bad : {save_root, save_root / "", save_root / ".", save_root / "..",
                                roots_.pref() / "elsewhere", save_root / "keep" / ".." / ".." / "elsewhere"})
        EXPECT_FALSE(remove_save_folder(bad, error)) << bad;
    EXPECT_TRUE(fs::exists(roots_.pref() / "elsewhere" / "precious.txt"));
    EXPECT_TRUE(fs::exists(save_root));

    // A save folder that is a link goes as a link; what it points at stays.
    fs::create_directory_symlink(roots_.pref() / "elsewhere", save_root / "linked");
    EXPECT_TRUE(remove_save_folder(save_root / "linked", error));
    EXPECT_FALSE(fs::exists(fs::symlink_status(save_root / "linked")));
    EXPECT_TRUE(fs::exists(roots_.pref() / "elsewhere" / "precious.txt"));
}

TEST_F(TitleScreen, AFailedRemovalKeepsTheEntryAndSaysSo)
{
    write_save(save_folder("gone"), "Amber", 1, 10, 0);
    viewscreen_titlest *title = open_title();
    // The folder went away behind the title's back, so it cannot be removed.
    fs::remove_all(save_folder("gone"));
    const viewscreen_titlest::layoutst g = title->layout();
    click_top(g.Xc, g.Y0 + 1);
    click_top(g.Xc, g.Y0 + 1);
    ASSERT_EQ(title->page, TITLE_PAGE_WORLD_SAVES);
    click_top(g.Xc - 50, g.Y0 + 1);
    click_top(g.Xg - 25, g.Y0 + 9);
    EXPECT_EQ(title->saves.size(), 1u);
    EXPECT_EQ(title->world_saves.size(), 1u);
    EXPECT_TRUE(warning_shown());

    // A name that came out empty still names its own folder, never save/ itself.
    title->saves[0]->folder_name = "";
    title->saves[0]->folder_path = roots_.pref() / "save";
    click_top(g.Xc - 50, g.Y0 + 1);
    click_top(g.Xg - 25, g.Y0 + 9);
    EXPECT_TRUE(fs::exists(roots_.pref() / "save"));
    EXPECT_EQ(title->saves.size(), 1u);
}

TEST_F(TitleScreen, AboutPageCreditsAndQuit)
{
    fs::create_directories(roots_.install() / "data");
    std::ofstream(roots_.install() / "data" / "credits.txt") << "*Makers\nAlice\n&Sound\nBob\n-\nCarol\n";
    viewscreen_titlest *title = open_title();
    const viewscreen_titlest::layoutst g = title->layout();
    click_top(g.Xc, g.Y0 + 2 * 3 + 1);  // About DV
    ASSERT_EQ(title->page, TITLE_PAGE_ABOUT);
    ASSERT_EQ(title->credit_lines.size(), 6u);
    EXPECT_EQ(title->credit_kinds, (std::vector<int32_t>{CREDIT_MAJOR_HEADING, CREDIT_PLAIN, CREDIT_HEADING,
                                                          CREDIT_PLAIN, CREDIT_SPACER, CREDIT_PLAIN}));
    render_top();
    const int32_t first = g.YA + 15;
    // A blank row before a major heading and one after it; one before a heading;
    // two rows for a spacer.
    EXPECT_EQ(row_text(first + 1).find("Makers") != std::string::npos, true);
    EXPECT_NE(row_text(first + 3).find("Alice"), std::string::npos);
    EXPECT_NE(row_text(first + 5).find("Sound"), std::string::npos);
    EXPECT_NE(row_text(first + 6).find("Bob"), std::string::npos);
    EXPECT_NE(row_text(first + 9).find("Carol"), std::string::npos);

    // The libraries this program is built on, each line inside the box (its
    // right border stands at Xg + 30) and clear of the Done button.
    for (const char *library : {"SDL2", "SDL2_image", "zlib", "minizip", "Lua", "DejaVu"})
        EXPECT_TRUE(shows(library)) << library;
    const auto letter_at = [](int32_t x, int32_t y) { return std::isalnum(seen_char(x, y)) != 0; };
    for (int32_t row = g.YA + 7; row <= g.YA + 13; ++row) {
        EXPECT_FALSE(letter_at(g.Xg + 29, row)) << row_text(row);
        if (row <= g.YA + 9) {
            EXPECT_FALSE(letter_at(g.Xg + 22, row)) << row_text(row);
        }
    }

    press_top(interface_key::LEAVESCREEN);
    EXPECT_EQ(title->page, TITLE_PAGE_MENU);
    click_top(g.Xc, g.Y0 + 3 * 3 + 1);  // Quit
    EXPECT_EQ(title->state, VIEWSCREEN_QUIT);
}
