// The sound definition files of a content folder and the custom songs and
// sounds they register: which files are read, how their tags are taken, the
// slots the entries spend, and the merge of the finished loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/musicsound.h"
#include "core/paths.h"
#include "core/support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// Loads whatever it is given and remembers it; the loads run on tasks.
struct recording_backend : musicsound_backendst {
    struct loadst {
        std::string path;
        int32_t slot;
        bool loops;
        bool song;
    };
    // The lock and the list are shared pointers so that a test can keep its copy of the list after
    // the backend has moved into the player. Tasks may load at the same time, so each push_back
    // holds the lock.
    std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<loadst>> loads = std::make_shared<std::vector<loadst>>();

    bool init() override { return true; }
    bool load_song(const std::string &path, int32_t slot, bool loops) override
    {
        std::lock_guard<std::mutex> hold(*lock);
        loads->push_back({path, slot, loops, true});
        return true;
    }
    bool load_sound(const std::string &path, int32_t slot) override
    {
        std::lock_guard<std::mutex> hold(*lock);
        loads->push_back({path, slot, false, false});
        return true;
    }
};

// Each test gets a player of its own instead of the global one, with empty scratch folders as path
// roots. The folders are declared before the player and so outlive it.
class SoundDefinitionFiles : public ::testing::Test {
protected:
    scratch_folder install, pref;
    musicsoundst player;
    std::shared_ptr<std::vector<recording_backend::loadst>> loads;

    SoundDefinitionFiles()
    {
        set_path_roots(install.path(), pref.path());
        auto backend = std::make_unique<recording_backend>();
        // The list has to be taken before the move, which leaves backend null.
        loads = backend->loads;
        player.set_backend(std::move(backend));
        // A player that was not started fails its loads, as the last test shows, so starting
        // belongs to the setup.
        player.start();
    }
    ~SoundDefinitionFiles() override { set_path_roots({}, {}); }

    void write(const std::string &relative, const std::string &text) const
    {
        const fs::path path = pref.path() / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::string file_path(const std::string &relative) const { return (pref.path() / relative).string(); }
};

}  // namespace

TEST_F(SoundDefinitionFiles, AFolderWithoutSoundsRegistersNothing)
{
    fs::create_directories(pref.path() / "mods/silent");
    player.read_sound_definitions("mods/silent");
    // 121 and 19 are the first slots for custom songs and sounds; an unchanged counter shows that
    // no entry was registered.
    EXPECT_EQ(player.next_custom_song, 121);
    EXPECT_EQ(player.next_custom_sound, 19);
    EXPECT_TRUE(player.pending_loads.empty());
}

TEST_F(SoundDefinitionFiles, OnlyTheFilesNamedExactlySoAreReadAnywhereBelowTheSoundFolder)
{
    write("mods/m/sound/deep/er/music_file_a.txt", "music_file_a\n[MUSIC_FILE:DEEP][FILE:deep.ogg]\n");
    write("mods/m/sound/Music_File_b.txt", "x\n[MUSIC_FILE:CAPITAL][FILE:deep.ogg]\n");
    write("mods/m/sound/music_file_c.TXT", "x\n[MUSIC_FILE:UPPER][FILE:deep.ogg]\n");
    write("mods/m/sound/deep.ogg", "");
    player.read_sound_definitions("mods/m");
    // The lookup finds the merged entry without a call to finish_pending_loads first.
    EXPECT_EQ(player.find_custom_song("DEEP").slot, 121);
    EXPECT_EQ(player.find_custom_song("CAPITAL").slot, -1);
    EXPECT_EQ(player.find_custom_song("UPPER").slot, -1);
    // One slot was spent, so the two files with other capitals were not even parsed: an entry that
    // is parsed spends its slot whether or not it loads.
    EXPECT_EQ(player.next_custom_song, 122);
}

TEST_F(SoundDefinitionFiles, TagsGoToTheEntryStartedLast)
{
    // Slots follow the order of the entries: A takes 121, B 122 and C 123. The title ahead of A
    // has no entry to go to and is dropped, and the author on the last line still belongs to C.
    write("mods/m/sound/music_file_tags.txt",
          "[MUSIC_FILE:SKIPPED][FILE:a.ogg]\n"
          "[TITLE:before any entry][MUSIC_FILE:A][FILE:a.ogg][MUSIC_FILE:B][TITLE:T]\n"
          "[MUSIC_FILE:C][FILE:c:d.ogg][LOOPS]\n"
          "[AUTHOR:Someone]\n");
    write("mods/m/sound/a.ogg", "");
    // A tag's value ends at the next colon, so the file that C needs is called c, without an
    // extension.
    write("mods/m/sound/c", "");
    player.read_sound_definitions("mods/m");
    player.finish_pending_loads();
    EXPECT_EQ(player.custom_songs.count("SKIPPED"), 0u) << "the first line names the file";
    const custom_songst a = player.find_custom_song("A");
    EXPECT_EQ(a.slot, 121);
    EXPECT_EQ(a.title, "");
    EXPECT_EQ(player.find_custom_song("B").slot, -1) << "B has a title but no file";
    const custom_songst c = player.find_custom_song("C");
    EXPECT_EQ(c.slot, 123) << "B spent its slot all the same";
    EXPECT_EQ(c.author, "Someone") << "an entry may spread over lines";
    ASSERT_EQ(loads->size(), 2u);
    // The loads run on tasks and may be recorded in either order, so the slot, not the position,
    // tells the two apart.
    for (const recording_backend::loadst &load : *loads) {
        EXPECT_TRUE(load.song);
        if (load.slot == 123) {
            EXPECT_EQ(load.path, file_path("mods/m/sound/c")) << "[FILE:c:d.ogg] names c";
            EXPECT_TRUE(load.loops);
        } else {
            EXPECT_EQ(load.path, file_path("mods/m/sound/a.ogg"));
            EXPECT_FALSE(load.loops);
        }
    }
}

TEST_F(SoundDefinitionFiles, SoundsNeverLoopAndTakeTheSlotsAfterTheDefaultOnes)
{
    write("mods/m/sound/sound_file_x.txt", "sound_file_x\n[SOUND_FILE:BOOM][FILE:boom.wav][LOOPS][TITLE:no]\n");
    write("mods/m/sound/boom.wav", "");
    player.read_sound_definitions("mods/m");
    player.finish_pending_loads();
    // The count is asserted before the operator[] below, which would itself insert a missing token
    // with the value 0.
    ASSERT_EQ(player.custom_sounds.count("BOOM"), 1u);
    EXPECT_EQ(player.custom_sounds["BOOM"], 19);
    ASSERT_EQ(loads->size(), 1u);
    EXPECT_FALSE((*loads)[0].song);
}

TEST_F(SoundDefinitionFiles, ALaterEntryOfATokenReplacesAnEarlierOneUntilItIsMerged)
{
    write("mods/m/sound/a.ogg", "");
    const relative_pathst file("mods/m/sound/a.ogg");
    // Both calls come before any merge, so each spends a slot, 121 and then 122. The token ends up
    // with the later one, while the table by slot keeps both songs.
    player.set_custom_song("SAME", file, "first", "", false);
    player.set_custom_song("SAME", file, "second", "", false);
    player.finish_pending_loads();
    EXPECT_EQ(player.custom_songs["SAME"].slot, 122);
    EXPECT_EQ(player.custom_songs["SAME"].title, "second");
    EXPECT_EQ(player.custom_songs_by_slot.size(), 2u);
    // Once merged, the token is not registered again: not even a slot.
    player.set_custom_song("SAME", file, "third", "", false);
    EXPECT_EQ(player.next_custom_song, 123);
    EXPECT_TRUE(player.pending_loads.empty());
}

TEST_F(SoundDefinitionFiles, AMissingFileSpendsItsSlotAndLoadsNothing)
{
    player.set_custom_sound("GONE", relative_pathst("mods/m/sound/gone.wav"));
    // The counter moves from 19 to 20 although the file does not exist, so a missing file does not
    // shift the slots of the entries after it.
    EXPECT_EQ(player.next_custom_sound, 20);
    EXPECT_TRUE(player.pending_loads.empty());
    player.finish_pending_loads();
    EXPECT_EQ(player.custom_sounds.count("GONE"), 0u);
}

TEST_F(SoundDefinitionFiles, WithThePlayerOffTheLoadsFailAndLeaveNoEntry)
{
    // This player has no backend and was never started. The file exists, so the failure comes from
    // the player's state and not from the path.
    musicsoundst off;
    write("mods/m/sound/a.ogg", "");
    off.set_custom_song("QUIET", relative_pathst("mods/m/sound/a.ogg"), "", "", false);
    EXPECT_EQ(off.find_custom_song("QUIET").slot, -1);
    EXPECT_TRUE(off.pending_loads.empty());
}
