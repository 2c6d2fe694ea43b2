// Synchronising save/current into a save folder through save/<name>_tmp, and
// emptying the working folder, on two scratch roots.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/support/services_fixtures.h"
#include "core/warning_window.h"
#include "persist/current_save.h"
#include "persist/save/folder_sync.h"
#include "persist/save_folders.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

// Each test lays out files under scratch roots, runs one synchronisation or clearing, and then
// checks which files stand where and with what text. The source folder of a sync comes from the
// global world.current_save, which the fixture empties first and restores afterwards. Warnings
// arrive through capture_warning in this list; it stands outside the fixture because the callback
// is a plain function with no fixture object to reach, and it is emptied before each test.
std::vector<std::string> shown;
void capture_warning(const std::string &text) { shown.push_back(text); }

struct folder_sync : testing::Test {
    scratch_roots roots;
    scratch_working_folder cwd;
    // Copied while the members are initialised, so before the constructor body clears the names.
    current_savest saved_current = world.current_save;

    folder_sync()
    {
        shown.clear();
        register_warning_window(capture_warning);
        // An empty name and path stand for a world that was never saved; a test that needs a
        // source folder sets the path itself.
        world.current_save.save_folder_name.clear();
        world.current_save.save_folder_path.clear();
    }
    ~folder_sync() override
    {
        // Taken out before the fixture goes away, so later warnings no longer land in the list.
        register_warning_window(nullptr);
        world.current_save = saved_current;
    }
    fs::path save(const std::string &rest) const { return roots.pref() / "save" / rest; }
};

// Sets or clears the immutable attribute, which keeps even root from deleting
// the file; false where the file system does not offer it.
bool set_immutable(const fs::path &path, bool on)
{
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    // The present flags are read first so that only the immutable bit changes and the file's other
    // attributes survive.
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        // Linux lets only a privileged process change this bit, so the call can fail on a file
        // system that supports it; the caller then skips its test.
        ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    close(fd);
    return ok;
}

} // namespace

// With true the result is a game folder, which takes world.sav and leaves world.dat behind; the
// export test below passes false and gets the opposite.
TEST_F(folder_sync, ANeverSavedWorldIsBuiltFromTheWorkingFolderAlone)
{
    write_text_file(save("current/world.sav"), "game");
    write_text_file(save("current/unit-1.dat"), "unit");
    write_text_file(save("current/world.dat"), "world");
    write_text_file(save("current/notes.txt"), "not a save file");
    sync_save_folder("region1", true);

    EXPECT_EQ(read_text_file(save("region1/world.sav")), "game");
    EXPECT_EQ(read_text_file(save("region1/unit-1.dat")), "unit");
    EXPECT_FALSE(fs::exists(save("region1/world.dat"))) << "a game folder never holds world.dat";
    EXPECT_FALSE(fs::exists(save("region1/notes.txt")));
    EXPECT_FALSE(fs::exists(save("region1_tmp")));
    EXPECT_EQ(world.current_save.save_folder_name, "region1");
    EXPECT_EQ(world.current_save.save_folder_path, save("region1"));
    EXPECT_TRUE(shown.empty());
}

TEST_F(folder_sync, AnExportNeverCarriesWorldSav)
{
    write_text_file(save("current/world.sav"), "game");
    write_text_file(save("current/world.dat"), "world");
    sync_save_folder("region2", false);
    EXPECT_EQ(read_text_file(save("region2/world.dat")), "world");
    EXPECT_FALSE(fs::exists(save("region2/world.sav")));
}

// unit-2.dat lies in both folders and the working copy wins, while site-3.dat exists only in the
// old folder and is carried over.
TEST_F(folder_sync, SideFilesOfTheSourceFolderComeAlongAndTheWorkingCopyWins)
{
    write_text_file(save("old/site-3.dat"), "old site");
    write_text_file(save("old/unit-2.dat"), "old unit");
    write_text_file(save("old/world.dat"), "old world");
    write_text_file(save("old/world.sav"), "old game");
    world.current_save.save_folder_path = save("old");
    write_text_file(save("current/unit-2.dat"), "new unit");
    write_text_file(save("current/world.sav"), "new game");
    // Shows that the destination is replaced as a whole and not merged into.
    write_text_file(save("region1/stale.dat"), "gone after the rename");
    sync_save_folder("region1", true);

    EXPECT_EQ(read_text_file(save("region1/site-3.dat")), "old site");
    EXPECT_EQ(read_text_file(save("region1/unit-2.dat")), "new unit");
    EXPECT_EQ(read_text_file(save("region1/world.sav")), "new game");
    EXPECT_FALSE(fs::exists(save("region1/world.dat")));
    EXPECT_FALSE(fs::exists(save("region1/stale.dat")));
    // The source folder is copied from, not moved.
    EXPECT_EQ(read_text_file(save("old/world.sav")), "old game");
}

// region1 lies under the install root too. Its art_image-1.dat has no counterpart and is added,
// but its unit-5.dat must not replace the one from the working folder.
TEST_F(folder_sync, FilesOnlyTheOtherRootHoldsJoinThePreferredCopy)
{
    write_text_file(roots.install() / "save/region1/art_image-1.dat", "install only");
    write_text_file(roots.install() / "save/region1/unit-5.dat", "install copy");
    write_text_file(save("current/unit-5.dat"), "preferred copy");
    write_text_file(save("current/world.sav"), "game");
    sync_save_folder("region1", true);
    EXPECT_EQ(read_text_file(save("region1/art_image-1.dat")), "install only");
    EXPECT_EQ(read_text_file(save("region1/unit-5.dat")), "preferred copy");
}

// One immutable file keeps region1 from being removed, so the rename onto it fails as well and two
// warnings follow. The new save is then still whole in region1_tmp.
TEST_F(folder_sync, ADestinationThatCannotBeRemovedIsReportedAndTheTemporaryFolderStays)
{
    write_text_file(save("region1/held.dat"), "held open");
    if (!set_immutable(save("region1/held.dat"), true)) GTEST_SKIP() << "no immutable files here";
    write_text_file(save("current/world.sav"), "game");
    sync_save_folder("region1", true);
    // Cleared before the assertions, because a failing ASSERT leaves the test at once and the
    // scratch folder could not delete an immutable file.
    set_immutable(save("region1/held.dat"), false);

    ASSERT_EQ(shown.size(), 2u);
    // rfind with position 0 looks only at the start, so the text after the message is left open.
    EXPECT_EQ(shown[0].rfind("Could not remove destination directory when synchronizing save!", 0), 0u);
    EXPECT_EQ(shown[1].rfind("Could not rename temp folder when synchronizing save!", 0), 0u);
    EXPECT_EQ(read_text_file(save("region1_tmp/world.sav")), "game");
    EXPECT_EQ(read_text_file(save("region1/held.dat")), "held open");
}

// No save/current is made here. The error reaches the caller as an exception, and no destination
// folder is left behind.
TEST_F(folder_sync, AMissingWorkingFolderIsRaisedToTheCaller)
{
    EXPECT_THROW(sync_save_folder("region1", true), fs::filesystem_error);
    EXPECT_FALSE(fs::exists(save("region1")));
}

TEST_F(folder_sync, ClearingTheWorkingFolderKeepsItsEmptySubfolders)
{
    write_text_file(save("current/world.sav"), "game");
    write_text_file(save("current/deep/er/unit-1.dat"), "unit");
    clear_working_folder("save/current");
    EXPECT_TRUE(fs::is_directory(save("current/deep/er")));
    EXPECT_FALSE(fs::exists(save("current/world.sav")));
    EXPECT_FALSE(fs::exists(save("current/deep/er/unit-1.dat")));

    // Clearing a folder that does not exist must neither throw nor create it.
    fs::remove_all(save("current"));
    clear_working_folder("save/current");
    EXPECT_FALSE(fs::exists(save("current")));
}
