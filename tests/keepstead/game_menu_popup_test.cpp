// What the in-game menu offers in each mode: the play menus by the game type
// and the keepstead's situation, the endings' titles, and the folders of the
// running world's timeline.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/compressed_file.h"
#include "core/game_mode.h"
#include "core/support/services_fixtures.h"
#include "core/version.h"
#include "keepstead/game.h"
#include "keepstead/game_menu_popup.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "persist/save/game_menu.h"
#include "persist/save_headers.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

struct game_menu_modes : testing::Test {
    scratch_roots roots;
    scratch_working_folder cwd;
    game_menust menu;
    int32_t saved_gametype = gametype;
    world_identityst saved_identity = world.identity;
    int32_t saved_version = version;

    game_menu_modes()
    {
        version = CURRENT_SAVE_VERSION;
        gametype = 0;
        world.identity = world_identityst{};
        world.identity.world_id = 7;
        world.identity.world_title = "Urist, \"The Realm\"";
        world.identity.timeline_name = "main";
        plotinfo.section_values.end_kind = 0;
    }
    ~game_menu_modes() override
    {
        gametype = saved_gametype;
        version = saved_version;
        world.identity = saved_identity;
        plotinfo_clear_invasions(plotinfo.invasions);
    }
    void write_header(const std::string &folder, const char *file, int32_t kind, int32_t world_id)
    {
        const fs::path path = roots.pref() / "save" / folder / file;
        fs::create_directories(path.parent_path());
        compressed_filest f;
        ASSERT_TRUE(f.open(path.string(), false));
        f.write_file_int32(CURRENT_SAVE_VERSION);
        f.write_file_int32(0);
        f.compressed = false;
        if (std::string(file) == "world.sav") {
            save_game_headerst h;
            h.identity = world.identity;
            h.identity.world_id = world_id;
            h.identity.kind = kind;
            h.write_file(f);
        } else {
            region_headerst h;
            h.identity = world.identity;
            h.identity.world_id = world_id;
            h.identity.kind = kind;
            f.write_int16(0);
            h.write_file(f);
        }
        ASSERT_TRUE(f.close());
    }
};

using items = std::vector<int32_t>;

} // namespace

TEST_F(game_menu_modes, TheKeepsteadMenuOffersEndingsByGameTypeAndSiege)
{
    open_game_menu(menu, GAME_MENU_MODE_KEEPSTEAD);
    EXPECT_EQ(menu.title, "Delvenhall");
    EXPECT_EQ(menu.item_ids, (items{1, 2, 6, 5, 9, 3, 0}));
    EXPECT_EQ(menu.item_arguments, (items(7, -1)));

    auto *siege = new invasionst();
    siege->civ_id = 10;
    siege->flags = 3;
    plotinfo.invasions.list.push_back(siege);
    open_game_menu(menu, GAME_MENU_MODE_KEEPSTEAD);
    EXPECT_EQ(menu.item_ids, (items{1, 2, 4, 9, 3, 0})) << "succumb instead of retire and abandon";

    gametype = GAMETYPE_ARENA;
    open_game_menu(menu, GAME_MENU_MODE_KEEPSTEAD);
    EXPECT_EQ(menu.item_ids, (items{1, 2, 9, 3, 0}));

    open_game_menu(menu, 12);
    EXPECT_TRUE(menu.open);
    EXPECT_TRUE(menu.item_ids.empty());
}

TEST_F(game_menu_modes, EachEndingHasItsTitle)
{
    const struct {
        int16_t end_kind;
        const char *title;
    } cases[] = {{0, "Withered"}, {1, "Conquered"}, {2, "Retired"}, {3, "Abandoned"}, {7, "Withered"}};
    for (const auto &c : cases) {
        plotinfo.section_values.end_kind = c.end_kind;
        open_game_menu(menu, GAME_MENU_MODE_KEEPSTEAD_ENDED);
        EXPECT_EQ(menu.title, c.title) << c.end_kind;
        EXPECT_FALSE(menu.text_lines.empty());
        EXPECT_EQ(menu.item_ids, (items{GAME_MENU_ITEM_SAVE_WORLD_AND_TITLE}));
    }
    open_game_menu(menu, GAME_MENU_MODE_ADVENTURE_ENDED);
    EXPECT_EQ(menu.title, "Dead");
    EXPECT_EQ(menu.text_lines, (std::vector<std::string>{"Your adventure has come to an end."}));
}

TEST_F(game_menu_modes, TheFolderModesListTheTimelinesFoldersOnce)
{
    open_game_menu(menu, GAME_MENU_MODE_SAVE_FOLDER);
    EXPECT_EQ(menu.item_ids, (items{12, 13, 0})) << "no folder of this world";

    write_header("region1", "world.sav", WORLD_FILE_ACTIVE_SAVE, 7);
    write_header("region1", "world.dat", WORLD_FILE_EXPORTED_WORLD, 7);
    write_header("copy", "world.sav", WORLD_FILE_MANUAL_SAVE, 7);
    write_header("other", "world.sav", WORLD_FILE_ACTIVE_SAVE, 8);
    write_header("region2", "world.dat", WORLD_FILE_EXPORTED_WORLD, 7);
    open_game_menu(menu, GAME_MENU_MODE_SAVE_FOLDER_FINAL);
    EXPECT_EQ(menu.timeline_folders, (std::vector<std::string>{"region1", "region2"}));
    EXPECT_EQ(menu.item_ids, (items{11, 11, 12, 13}));
    EXPECT_EQ(menu.item_arguments, (items{0, 1, -1, -1}));
}
