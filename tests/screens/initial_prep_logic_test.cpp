// The loading screen's logic: the music table it loads and in which order,
// the title track, a player that cannot start, and the hand-over to the title.
#include <gtest/gtest.h>

#include "screens/support/front_end_fixture.h"
#include "screens/support/recording_music_backend.h"
#include "screens/viewscreen_initial_prep.h"
#include "screens/viewscreen_title.h"
#include "ui/modals.h"

// Runs the loading screen against a player that records what it is asked to load and start, then
// checks the traces left behind. Tests that need sound set the flags, the title music and any
// files first, because logic() reads them during its single call. The player must also be in
// musicsound by then. Afterwards the tests read the player's records, the screen's own fields, the
// top screen and the error log.
class LoadingScreen : public front_end_fixture {
protected:
    recording_music_backend &install_player(bool starts = true)
    {
        // The reference is taken before the move, which leaves backend null. The object itself
        // stays where it is on the heap, so the reference is good for as long as musicsound keeps
        // this player.
        auto backend = std::make_unique<recording_music_backend>(starts);
        recording_music_backend &ref = *backend;
        musicsound.set_backend(std::move(backend));
        return ref;
    }
    viewscreen_initial_prepst *open_loading_screen()
    {
        // The pointer is still used after logic(), which works because the screen is only marked
        // VIEWSCREEN_REMOVE there and not deleted.
        auto *prep = new viewscreen_initial_prepst();
        add_viewscreen(prep, VIEWSCREEN_ON_TOP, nullptr);
        return prep;
    }
};

TEST_F(LoadingScreen, WithSoundOffTheFirstStepOpensTheTitle)
{
    // The sound-off flag is not touched here: the fixture leaves it set, and tests that want sound
    // clear it.
    recording_music_backend &player = install_player();
    viewscreen_initial_prepst *prep = open_loading_screen();
    prep->logic();
    EXPECT_EQ(prep->state, VIEWSCREEN_REMOVE);
    EXPECT_NE(dynamic_cast<viewscreen_titlest *>(get_top_screen()), nullptr);
    EXPECT_TRUE(prep->pending_loads.empty());
    EXPECT_TRUE(player.loads.empty());
    EXPECT_FALSE(musicsound.on);
    EXPECT_TRUE(musicsound.event_flags & MUSIC_EVENT_AMBIENCE_FADING_IN);
}

TEST_F(LoadingScreen, TheTableAsTheTracksAndSoundsAreNumbered)
{
    const std::vector<track_loadst> table = music_load_table("");
    ASSERT_EQ(table.size(), 139u);
    EXPECT_EQ(table.front().path, "data/sound/tracks/koganusan/KG_Full.ogg");
    EXPECT_EQ(table.front().id, 1);
    // Looks up by path and returns a copy; id -1 means the path is not in the table, which the
    // Delvenhall check below relies on.
    auto find = [&table](const std::string &path) {
        for (const track_loadst &t : table)
            if (t.path == path)
                return t;
        return track_loadst{"", -1, false, false};
    };
    EXPECT_EQ(find("data/sound/tracks/break_the_ground!/STE_4.ogg").id, 42);
    EXPECT_EQ(find("data/sound/ambience/Outside.ogg").id, 99);
    EXPECT_TRUE(find("data/sound/ambience/Outside.ogg").loops);
    EXPECT_TRUE(find("data/sound/sounds/alert.ogg").is_sound);
    EXPECT_EQ(find("data/sound/sounds/alert.ogg").id, 10);
    EXPECT_EQ(find("data/sound/cards/Card_16.ogg").id, 76);
    EXPECT_EQ(find("data/sound/ambience/Neutral_Cavern.ogg").id, 105);
    EXPECT_EQ(find("data/sound/sounds/Giant_Step_3.ogg").id, 18);
    // Ids do not follow position: the last entry has id 18, while an ambience track has 105.
    EXPECT_EQ(table.back().path, "data/sound/sounds/Giant_Step_3.ogg");
    // Song 0 is loaded only as the title track.
    EXPECT_EQ(find("data/sound/tracks/delvenhall/Delvenhall.ogg").id, -1);
    // Delvenhall has no entry to leave out, so the count stays at 139; FORGOTTEN_BEAST has one,
    // giving 138.
    EXPECT_EQ(music_load_table("DELVENHALL").size(), 139u);
    const std::vector<track_loadst> without = music_load_table("FORGOTTEN_BEAST");
    EXPECT_EQ(without.size(), 138u);
    for (const track_loadst &t : without)
        EXPECT_NE(t.path, "data/sound/tracks/forgotten_beast/FB_Full.ogg");
    // The setting is matched whole and exactly.
    EXPECT_EQ(music_load_table("forgotten_beast").size(), 139u);
}

TEST_F(LoadingScreen, TitleTrackStartsAtOnceAndTheTableLoadsFromTheBack)
{
    init.media_flags.clear_flag(INIT_MEDIA_FLAG_SOUND_OFF);
    init.title_music = "FORGOTTEN_BEAST";
    // Every file of the table is there.
    for (const track_loadst &t : music_load_table(init.title_music))
        write_text_file(t.path, "");
    recording_music_backend &player = install_player();
    viewscreen_initial_prepst *prep = open_loading_screen();
    prep->logic();
    ASSERT_TRUE(musicsound.on);
    ASSERT_FALSE(player.loads.empty());
    // The table leaves the title track out, so the loop above wrote no such file. It is loaded all
    // the same, ahead of the table.
    EXPECT_EQ(player.loads[0].path, "data/sound/tracks/forgotten_beast/FB_Full.ogg");
    EXPECT_EQ(player.loads[0].slot, 14);
    EXPECT_EQ(player.started, std::vector<int32_t>{14});
    // Still the full count after loading: 139 entries less the title track. With the title track's
    // own load added, the player sees 1 + 138 = 139 loads.
    EXPECT_EQ(prep->table_size, 138);
    // Each step loads for at most its slice; the recording player is quick, so
    // the whole table goes at once, last entry first.
    ASSERT_EQ(player.loads.size(), 139u);
    EXPECT_EQ(player.loads[1].path, "data/sound/sounds/Giant_Step_3.ogg");
    EXPECT_EQ(player.loads.back().path, "data/sound/tracks/koganusan/KG_Full.ogg");
    EXPECT_EQ(prep->state, VIEWSCREEN_REMOVE);
    EXPECT_NE(dynamic_cast<viewscreen_titlest *>(get_top_screen()), nullptr);
}

TEST_F(LoadingScreen, TracksThatAreNotShippedAreToldInOneLine)
{
    init.media_flags.clear_flag(INIT_MEDIA_FLAG_SOUND_OFF);
    init.title_music = "FORGOTTEN_BEAST";
    const std::vector<track_loadst> table = music_load_table(init.title_music);
    // One file of 138 exists, so 137 are reported missing.
    write_text_file(table[5].path, "");
    recording_music_backend &player = install_player();
    viewscreen_initial_prepst *prep = open_loading_screen();
    prep->logic();
    // The title track and the one file that is there.
    ASSERT_EQ(player.loads.size(), 2u);
    EXPECT_EQ(player.loads[1].path, table[5].path);
    // Loading runs from the back, so the first missing file is the table's last entry.
    EXPECT_EQ(read_text_file("errorlog.txt"),
              "137 music and sound files are not in this copy of the game (the first: " + table.back().path +
                  "); it plays without them.\n");
}

TEST_F(LoadingScreen, APlayerThatCannotStartLoadsNothing)
{
    init.media_flags.clear_flag(INIT_MEDIA_FLAG_SOUND_OFF);
    init.title_music = "KOGANUSAN";
    recording_music_backend &player = install_player(false);
    viewscreen_initial_prepst *prep = open_loading_screen();
    // Capture has to begin before logic(), which prints the message.
    testing::internal::CaptureStdout();
    prep->logic();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "init_sound returned false!\n");
    EXPECT_TRUE(player.loads.empty());
    EXPECT_TRUE(player.started.empty());
    // The table is counted even when the player fails to start; only the loading is skipped.
    EXPECT_EQ(prep->table_size, 138);
    EXPECT_NE(dynamic_cast<viewscreen_titlest *>(get_top_screen()), nullptr);
}

TEST_F(LoadingScreen, WarningsOpenedDuringStartUpStayOnTheTitle)
{
    viewscreen_initial_prepst *prep = open_loading_screen();
    // The loading screen must already be on top, since the warning goes into the container of the
    // screen showing at that moment.
    warning_modal_ok("Something went wrong at start-up", {});
    ASSERT_NE(prep->widget_container.get_child("Warning Modal"), nullptr);
    prep->logic();
    auto *title = dynamic_cast<viewscreen_titlest *>(get_top_screen());
    ASSERT_NE(title, nullptr);
    auto box = title->widget_container.get_child("Warning Modal");
    ASSERT_NE(box, nullptr);
    // Moving the box must also update its parent, or it would still point into the loading screen,
    // which is about to be removed.
    EXPECT_EQ(box->parent, &title->widget_container);
}

TEST_F(LoadingScreen, KeysDoNothing)
{
    viewscreen_initial_prepst *prep = open_loading_screen();
    ui_key_set keys{interface_key::LEAVESCREEN, interface_key::SELECT};
    prep->feed(keys);
    EXPECT_EQ(prep->state, VIEWSCREEN_RUNNING);
    // The set keeps both keys, so feed() does not consume them either.
    EXPECT_EQ(keys.size(), 2u);
}
