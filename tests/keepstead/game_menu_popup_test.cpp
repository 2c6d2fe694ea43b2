// What the in-game menu offers in each mode: the play menus by the game type
// and the keepstead's situation, the endings' titles, and the folders of the
// running world's timeline.
#include <gtest/gtest.h>

#include <filesystem>

#include "adventure/adventure_state.h"
#include "audio/musicsound.h"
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
#include "ui/markup_text_box.h"
#include "units/unit.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

// Holds the globals that the menu reads at known values for one test. The member initialisers run
// before the constructor body, so the saved_ fields hold what stood before the body overwrites it,
// and the destructor puts those values back.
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
        // Emptied before the fields below are filled, so that nothing from an earlier identity
        // shows through.
        world.identity = world_identityst{};
        // World id 7 is what a save header must carry to count as the running world; the folder
        // test writes one header with 8 as the counterexample.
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
        // The siege test leaves a record in this list, and a siege changes the keepstead menu, so
        // it must not last into the next test.
        plotinfo_clear_invasions(plotinfo.invasions);
    }
    // Writes just the head of a save file into a folder under the scratch root. The identity is
    // the running world's with its kind and world id replaced, so a test can vary those two alone.
    // A failed ASSERT leaves only this function, and the calling test runs on.
    void write_header(const std::string &folder, const char *file, int32_t kind, int32_t world_id)
    {
        const fs::path path = roots.pref() / "save" / folder / file;
        fs::create_directories(path.parent_path());
        compressed_filest f;
        ASSERT_TRUE(f.open(path.string(), false));
        f.write_file_int32(CURRENT_SAVE_VERSION);
        f.write_file_int32(0);
        // Cleared after the two leading numbers and before either header, so both kinds of header
        // are written in the same state.
        f.compressed = false;
        // The file name picks the layout: "world.sav" gets the save header, and any other name the
        // region header.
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
            // The region layout has a 16-bit number in front of its header that the save layout
            // lacks.
            f.write_int16(0);
            h.write_file(f);
        }
        ASSERT_TRUE(f.close());
    }
};

using items = std::vector<int32_t>;

} // namespace

// Opens the same menu object again and again while the situation changes. Each opening replaces
// the item list instead of adding to it: after the siege it has six entries, not seven plus six.
// The lists are compared in order, so moving an entry fails the test as well.
TEST_F(game_menu_modes, TheKeepsteadMenuOffersEndingsByGameTypeAndSiege)
{
    open_game_menu(menu, GAME_MENU_MODE_KEEPSTEAD);
    EXPECT_EQ(menu.title, "Delvenhall");
    EXPECT_EQ(menu.item_ids, (items{1, 2, 6, 5, 9, 3, 0}));
    // The parentheses matter: items(7, -1) is seven entries of -1, one for each id above, while
    // braces would make a list of the two numbers 7 and -1.
    EXPECT_EQ(menu.item_arguments, (items(7, -1)));

    // The list keeps this raw pointer, so the test doesn't delete it; the fixture's destructor
    // clears the invasions.
    auto *siege = new invasionst();
    siege->civ_id = 10;
    siege->flags = 3;
    plotinfo.invasions.list.push_back(siege);
    open_game_menu(menu, GAME_MENU_MODE_KEEPSTEAD);
    EXPECT_EQ(menu.item_ids, (items{1, 2, 4, 9, 3, 0})) << "succumb instead of retire and abandon";

    // The siege is still in the list here, so this also shows that the arena wins over it: ids 4,
    // 5 and 6 are all gone.
    gametype = GAMETYPE_ARENA;
    open_game_menu(menu, GAME_MENU_MODE_KEEPSTEAD);
    EXPECT_EQ(menu.item_ids, (items{1, 2, 9, 3, 0}));

    // Mode 12 still opens the menu, but the items from the arena opening must not linger in it.
    open_game_menu(menu, 12);
    EXPECT_TRUE(menu.open);
    EXPECT_TRUE(menu.item_ids.empty());
}

TEST_F(game_menu_modes, EachEndingHasItsTitle)
{
    // Kind 7 has no title of its own and reads like kind 0, which pins down the fallback.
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

// The first opening happens before any header is written, so it shows the fixed entries alone.
TEST_F(game_menu_modes, TheFolderModesListTheTimelinesFoldersOnce)
{
    open_game_menu(menu, GAME_MENU_MODE_SAVE_FOLDER);
    EXPECT_EQ(menu.item_ids, (items{12, 13, 0})) << "no folder of this world";

    // Of the five headers, four folders result and two are listed. "region1" holds both a save and
    // an export but appears once, "region2" counts by its export alone, "copy" is a manual save
    // and stays out, and "other" belongs to world 8.
    write_header("region1", "world.sav", WORLD_FILE_ACTIVE_SAVE, 7);
    write_header("region1", "world.dat", WORLD_FILE_EXPORTED_WORLD, 7);
    write_header("copy", "world.sav", WORLD_FILE_MANUAL_SAVE, 7);
    write_header("other", "world.sav", WORLD_FILE_ACTIVE_SAVE, 8);
    write_header("region2", "world.dat", WORLD_FILE_EXPORTED_WORLD, 7);
    open_game_menu(menu, GAME_MENU_MODE_SAVE_FOLDER_FINAL);
    EXPECT_EQ(menu.timeline_folders, (std::vector<std::string>{"region1", "region2"}));
    // Each folder gives an entry with id 11, whose argument is its index in timeline_folders: 0
    // for "region1" and 1 for "region2". Entries that need no folder carry -1. This mode's list
    // also ends without the 0 that closed the first one.
    EXPECT_EQ(menu.item_ids, (items{11, 11, 12, 13}));
    EXPECT_EQ(menu.item_arguments, (items{0, 1, -1, -1}));
}

namespace {

// The music player's end-of-play request, kept apart from other tests.
struct music_request_guard {
    uint32_t pending = musicsound.pending_events;
    int32_t requested = musicsound.requested_event;
    // Both values are cleared so that a request seen during the guard's life was made during it.
    // The -1 cannot be mistaken for the event 8 that asked() looks for.
    music_request_guard()
    {
        musicsound.pending_events = 0;
        musicsound.requested_event = -1;
    }
    ~music_request_guard()
    {
        musicsound.pending_events = pending;
        musicsound.requested_event = requested;
    }
    // Needs both halves: the lowest pending bit set and event 8 named. A different event, or the
    // number without the bit, doesn't count.
    static bool asked() { return (musicsound.pending_events & 1u) && musicsound.requested_event == 8; }
};

} // namespace

TEST_F(game_menu_modes, EveryEndOfPlayButARetirementAsksForItsMusic)
{
    const struct {
        uint32_t mode;
        int16_t end_kind;
        bool music;
    } cases[] = {{GAME_MENU_MODE_KEEPSTEAD_ENDED, 0, true},  {GAME_MENU_MODE_KEEPSTEAD_ENDED, 1, true},
                 {GAME_MENU_MODE_KEEPSTEAD_ENDED, 2, false}, {GAME_MENU_MODE_KEEPSTEAD_ENDED, 3, true},
                 {GAME_MENU_MODE_ADVENTURER_RETIRED, 0, false}, {GAME_MENU_MODE_ADVENTURE_ENDED, 0, true}};
    for (const auto &c : cases) {
        // Built inside the loop so each case starts with no request. With one guard for the whole
        // loop, the requests of the first two cases would still stand when the retirement in the
        // third expects none.
        music_request_guard guard;
        plotinfo.section_values.end_kind = c.end_kind;
        open_game_menu(menu, c.mode);
        EXPECT_EQ(music_request_guard::asked(), c.music) << c.mode << " " << c.end_kind;
    }
}

TEST_F(game_menu_modes, TheGuidesShowTheAdviceOnlyOverTheTutorialsPointerToThem)
{
    // help refers to the live popup, while saved is a copy of it. The assignment at the end of the
    // test therefore restores the global state.
    help_popupst &help = game.main_interface.help_popup;
    const help_popupst saved = help;
    // Joins the laid-out words with single spaces, whatever row each is on, so a phrase can be
    // found even where the box wraps it.
    auto text_of = [&] {
        std::string text;
        for (const markup_wordst &word : menu.intro_text.words) text += word.text + " ";
        return text;
    };

    help.open = 1;
    help.topic = 5;
    // The row and the held slider are given stale values, so the checks below show that opening
    // the guides clears them.
    menu.guide_first_row = 4;
    menu.tutorial_slider_held = true;
    open_game_menu(menu, GAME_MENU_MODE_KEEPSTEAD_GUIDES);
    EXPECT_TRUE(menu.intro_text.words.empty());
    EXPECT_EQ(menu.help_text_rows, 0) << "the lists start at row 8";
    EXPECT_TRUE(help.open) << "another tutorial page stays";
    EXPECT_EQ(menu.guide_first_row, 0);
    EXPECT_FALSE(menu.tutorial_slider_held);

    // Topic 11 is the page that points to the keepstead's guides; the adventure's is 52, used
    // further down.
    help.topic = 11;
    open_game_menu(menu, GAME_MENU_MODE_KEEPSTEAD_GUIDES);
    EXPECT_FALSE(help.open) << "the pointer page gives way to the advice";
    EXPECT_GT(menu.help_text_rows, 1);
    EXPECT_NE(text_of().find("try to become a barony"), std::string::npos);
    EXPECT_NE(text_of().find("Every fall makes a tale!"), std::string::npos);
    // A word's start column plus its length may reach 60 at most, so a word of six letters starts
    // at column 54 or earlier.
    for (const markup_wordst &word : menu.intro_text.words) EXPECT_LE(word.x + int32_t(word.text.size()), 60);

    // Opened again because the keepstead guides have just closed it.
    help.open = 1;
    help.topic = 11;
    open_game_menu(menu, GAME_MENU_MODE_ADVENTURE_GUIDES);
    EXPECT_TRUE(help.open) << "the adventure's pointer page is another";
    EXPECT_TRUE(menu.intro_text.words.empty());
    help.topic = 52;
    open_game_menu(menu, GAME_MENU_MODE_ADVENTURE_GUIDES);
    EXPECT_NE(text_of().find("now it's personal!"), std::string::npos);
    help = saved;
}

TEST_F(game_menu_modes, ThePlayMenusCloseWhatIsOpenOverThePlayArea)
{
    game_interfacest &gi = game.main_interface;
    const help_popupst saved_help = gi.help_popup;
    for (uint32_t mode : {GAME_MENU_MODE_KEEPSTEAD, GAME_MENU_MODE_ADVENTURE, GAME_MENU_MODE_KEEPSTEAD_GUIDES}) {
        // Set anew in each round, since the opening in the round before has closed them.
        gi.info_window.is_open = 1;
        gi.squads_panel.open = 1;
        gi.help_popup.open = 1;
        gi.help_popup.topic = 8;
        gi.help_popup.flags = 0x1;
        open_game_menu(menu, mode);
        EXPECT_FALSE(gi.info_window.is_open) << mode;
        EXPECT_FALSE(gi.squads_panel.open) << mode;
        // Only the 0x2 bit is tested, because the flags already held 0x1 before the menu opened.
        EXPECT_EQ(gi.help_popup.flags & 0x2, 0x2u) << "the sheet page counts as read";
    }
    gi.squads_panel.open = 1;
    open_game_menu(menu, GAME_MENU_MODE_KEEPSTEAD_ENDED);
    EXPECT_TRUE(gi.squads_panel.open) << "an ending leaves the panels to the screen that shows it";
    gi.squads_panel.open = 0;
    gi.help_popup = saved_help;
}

TEST_F(game_menu_modes, TheAdventureEndsByTheNightByStarvationOrWhenNobodyIsLeft)
{
    // These units live on the stack while the world lists hold pointers to them, so the lists and
    // world.adventurer must be emptied before the test returns.
    unitst adventurer, companion;
    adventurer.id = 1;
    companion.id = 2;
    companion.hist_figure_id = 77;
    const std::vector<int32_t> saved_party = adventure.party_figure_ids;
    // Puts both units in the world, with or without naming the adventurer. The companion is in
    // units_all but not in units_active, and can still count later as a party member.
    auto place = [&](bool with_adventurer) {
        world.adventurer = with_adventurer ? &adventurer : nullptr;
        world.units_all = {&adventurer, &companion};
        world.units_active = {&adventurer};
    };

    place(false);
    adventure.record.state = 0;
    open_game_menu(menu, GAME_MENU_MODE_ADVENTURE);
    EXPECT_EQ(menu.item_ids, (items{1, 2, 7, 9, 3, 0})) << "no site to retire at";
    // The label is worked out on each call from the present state, so the menu needs no reopening
    // between the checks that follow.
    EXPECT_STREQ(game_menu_entry_label(menu, 7, -1), "Finish Game");
    adventure.record.state = 25;
    EXPECT_STREQ(game_menu_entry_label(menu, 7, -1), "Give in to Starvation") << "lost on the travel map";
    adventure.record.state = 0;

    place(true);
    EXPECT_STREQ(game_menu_entry_label(menu, 7, -1), "Give in to Starvation");
    // A running timer outranks starvation and also rules out retiring here.
    adventure.cackling_timer = 3;
    EXPECT_STREQ(game_menu_entry_label(menu, 7, -1), "Give in to the Night");
    EXPECT_FALSE(adventurer_may_retire_here());

    // The timer is still 3, so this shows that having nobody left comes before the night in the
    // choice of label.
    adventurer.flags1 |= UNIT_FLAGS1_INACTIVE;
    EXPECT_STREQ(game_menu_entry_label(menu, 7, -1), "Finish Game") << "nobody left to face the night";
    // The party names its members by historical figure, so this is the companion's hist_figure_id
    // 77 and not its unit id 2.
    adventure.party_figure_ids = {77};
    EXPECT_STREQ(game_menu_entry_label(menu, 7, -1), "Give in to the Night") << "a companion still stands";
    adventure.cackling_timer = 0;
    EXPECT_STREQ(game_menu_entry_label(menu, 7, -1), "Give in to Starvation");
    companion.flags1 |= UNIT_FLAGS1_INACTIVE;
    EXPECT_STREQ(game_menu_entry_label(menu, 7, -1), "Finish Game");

    adventure.party_figure_ids = saved_party;
    world.adventurer = nullptr;
    world.units_all.clear();
    world.units_active.clear();
}
