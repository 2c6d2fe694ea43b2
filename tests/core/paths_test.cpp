/*
 * Checks how a relative file name is mapped onto two roots, the install folder and the per-user
 * folder, and what the file operations built on that mapping do. A test plants files under one or
 * both roots, calls the function under test with the relative name, then looks at the absolute
 * paths to see which root was read, written or left alone. GoogleTest builds a new fixture for
 * each test, so roots and error log are set up per test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/errorlog.h"
#include "core/paths.h"
#include "core/support/services_fixtures.h"

namespace fs = std::filesystem;

namespace {

struct paths_test : ::testing::Test {
  scratch_roots roots;
  scratch_working_folder cwd;  // catches the error-log lines
  // Reads the file again at each call, so the text holds what the test has logged so far; the
  // tests therefore search it for one message instead of comparing it whole.
  std::string errorlog() const { return read_text_file(cwd.file("errorlog.txt")); }
};

}  // namespace

TEST_F(paths_test, InstallOnlyFileIsReadFromInstallButWrittenToThePerUserFolder) {
  write_text_file(roots.install() / "prefs/init.txt", "[SOUND:NO]\n");
  resolved_pathst found = path_resolve_existing("prefs/init.txt");
  EXPECT_TRUE(found.found);
  EXPECT_EQ(found.full_path, roots.install() / "prefs/init.txt");
  {
    std::ifstream in = open_input_file("prefs/init.txt");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "[SOUND:NO]");
  }
  {
    // prefs/ does not exist yet under the per-user root.
    std::ofstream out = open_output_file("prefs/init.txt");
    ASSERT_TRUE(out.is_open());
    // The stream closes at the end of this block, which flushes the text before the checks below
    // read the file.
    out << "[SOUND:YES]\n";
  }
  EXPECT_EQ(read_text_file(roots.pref() / "prefs/init.txt"), "[SOUND:YES]\n");
  EXPECT_EQ(read_text_file(roots.install() / "prefs/init.txt"), "[SOUND:NO]\n");
  // The write above made a per-user copy, so the name that first resolved to the install folder
  // now resolves to the per-user one.
  EXPECT_EQ(path_resolve_existing("prefs/init.txt").full_path, roots.pref() / "prefs/init.txt");
}

TEST_F(paths_test, PortableModeAndTheInstallFlagPreferTheInstallFolder) {
  write_text_file(roots.install() / "a.txt", "install");
  write_text_file(roots.pref() / "a.txt", "pref");
  write_text_file(roots.pref() / "only_pref.txt", "pref");

  // Both roots hold a.txt, so these two lines show the order alone: per-user first for a plain
  // name, install first with the flag.
  EXPECT_EQ(path_resolve("a.txt"), roots.pref() / "a.txt");
  EXPECT_EQ(path_resolve(relative_pathst("a.txt", true)), roots.install() / "a.txt");
  // With the install flag, a file missing there still falls back to the per-user folder...
  EXPECT_EQ(path_resolve(relative_pathst("only_pref.txt", true)), roots.pref() / "only_pref.txt");
  // ...but writing goes to the install folder only.
  EXPECT_EQ(path_preferred(relative_pathst("only_pref.txt", true)), roots.install() / "only_pref.txt");

  // Portable mode gives plain names, without the flag, the install-first order.
  set_portable_mode(true);
  EXPECT_EQ(path_resolve("a.txt"), roots.install() / "a.txt");
  std::array<root_pathst, 2> order = path_roots_in_order("a.txt");
  EXPECT_TRUE(order[0].is_install_folder);
  EXPECT_EQ(order[1].full_path, roots.pref() / "a.txt");
  // A name found under neither root still yields a path, the one under the first root in the
  // order.
  EXPECT_EQ(path_resolve("missing.txt"), roots.install() / "missing.txt");
  EXPECT_FALSE(open_input_file("missing.txt").is_open());
}

TEST_F(paths_test, PathsAreNormalisedAndStayUnderTheirRoot) {
  // The "." drops out and "macros/.." cancels itself, leaving prefs/init.txt; no macros folder has
  // been created here, so the result can't depend on one existing.
  EXPECT_EQ(path_in_pref_folder("prefs/./macros/../init.txt"), roots.pref() / "prefs/init.txt");
  EXPECT_EQ(path_in_install_folder("data//init/colors.txt"), roots.install() / "data/init/colors.txt");
  // The leading slash has to go before joining: std::filesystem's / operator drops the left side
  // when the right side is absolute, which would leave the root.
  EXPECT_EQ(path_in_install_folder("/etc/passwd"), roots.install() / "etc/passwd");
}

TEST_F(paths_test, CopyFileReportsEveryFailureAsFailure) {
  EXPECT_FALSE(copy_file("nowhere.txt", "copy.txt"));
  EXPECT_NE(errorlog().find("File not found: nowhere.txt\n"), std::string::npos);

  write_text_file(roots.install() / "src.txt", "new");
  EXPECT_TRUE(copy_file("src.txt", "copy.txt"));
  EXPECT_EQ(read_text_file(roots.pref() / "copy.txt"), "new");

  write_text_file(roots.pref() / "existing.txt", "old");
  // An existing destination makes the copy fail and keeps its old text; it is not overwritten.
  EXPECT_FALSE(copy_file("src.txt", "existing.txt"));
  EXPECT_EQ(read_text_file(roots.pref() / "existing.txt"), "old");
  // The message names the resolved source path, not the relative name passed in. Matching stops
  // after the colon, so the reason that follows is left unchecked.
  EXPECT_NE(errorlog().find("Could not copy file " + (roots.install() / "src.txt").string() + ": "),
            std::string::npos);
}

TEST_F(paths_test, ReplaceFileMovesTheNewFileOverTheOldOne) {
  write_text_file(roots.pref() / "prefs/init.txt", "old");
  write_text_file(roots.pref() / "prefs/init.txt.partial", "new");
  EXPECT_TRUE(replace_file("prefs/init.txt.partial", "prefs/init.txt"));
  EXPECT_EQ(read_text_file(roots.pref() / "prefs/init.txt"), "new");
  EXPECT_FALSE(fs::exists(roots.pref() / "prefs/init.txt.partial"));

  // The first call used up the .partial file, so this one has no source. It must fail without
  // touching the target, which still reads "new".
  EXPECT_FALSE(replace_file("prefs/init.txt.partial", "prefs/init.txt"));
  EXPECT_EQ(read_text_file(roots.pref() / "prefs/init.txt"), "new");
  EXPECT_NE(errorlog().find("File not found: prefs/init.txt.partial\n"), std::string::npos);
}

TEST_F(paths_test, ReplaceFileAcrossVolumesKeepsTheOldFileUntilTheNewOneIsComplete) {
  fs::path other_volume = "/dev/shm";
  struct stat a {}, b {};
  // A rename can't cross file systems, so the test needs two folders with different device
  // numbers. If either stat fails or the numbers match, that case can't be set up here.
  if (stat(other_volume.c_str(), &a) != 0 || stat(roots.pref().c_str(), &b) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system to move across";
  // The process id keeps test runs going on at the same time out of each other's folder.
  fs::path install = other_volume / ("dv_paths_test_" + std::to_string(::getpid()));
  fs::create_directories(install);
  // With the install root moved to the other volume, incoming.txt is found there while moved.txt
  // is written under the per-user root, so the replacement has to cross volumes.
  set_path_roots(install, roots.pref());

  write_text_file(install / "incoming.txt", "new");
  write_text_file(roots.pref() / "moved.txt", "old");
  EXPECT_TRUE(replace_file("incoming.txt", "moved.txt"));
  EXPECT_EQ(read_text_file(roots.pref() / "moved.txt"), "new");
  EXPECT_FALSE(fs::exists(install / "incoming.txt"));
  EXPECT_FALSE(fs::exists(roots.pref() / "moved.txt.replacing"));
  // This folder was made by hand outside the fixture's roots. The checks above are EXPECTs, which
  // don't end the test, so a failed one still reaches this removal.
  fs::remove_all(install);
}

TEST_F(paths_test, RemoveEverywhereRemovesFilesAndTreesUnderBothRoots) {
  // With nothing to remove under either root the result is false, so true means something was
  // deleted.
  EXPECT_FALSE(remove_everywhere("prefs/portable.txt"));

  write_text_file(roots.install() / "prefs/portable.txt", "x");
  write_text_file(roots.pref() / "prefs/portable.txt", "x");
  EXPECT_TRUE(remove_everywhere("prefs/portable.txt"));
  EXPECT_FALSE(fs::exists(roots.install() / "prefs/portable.txt"));
  EXPECT_FALSE(fs::exists(roots.pref() / "prefs/portable.txt"));

  write_text_file(roots.pref() / "save/region1/world.sav", "x");
  // A folder name removes the whole tree below it, but the parent save/ stays.
  EXPECT_TRUE(remove_everywhere("save/region1"));
  EXPECT_FALSE(fs::exists(roots.pref() / "save/region1"));
  EXPECT_TRUE(fs::exists(roots.pref() / "save"));
}

TEST_F(paths_test, CreateFolderMakesParentsUnderThePreferredRoot) {
  create_folder("save/current/deep");
  EXPECT_TRUE(fs::is_directory(roots.pref() / "save/current/deep"));
  create_folder("save/current/deep");  // already there: no error
  create_folder(relative_pathst("data/installed_mods", true));
  EXPECT_TRUE(fs::is_directory(roots.install() / "data/installed_mods"));
  // A default std::error_code means success, so the helper returns false for it.
  EXPECT_FALSE(report_fs_error(std::error_code(), "never shown: ", false));
}
