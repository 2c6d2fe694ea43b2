// The start-up preparation: game log, working folders, the gen request on the
// command line, and the self test.

#include <gtest/gtest.h>

#include <sstream>

#include <fstream>

#include <string>

#include "app/engine_main.h"
#include "core/enabler.h"
#include "app/initial_prep.h"
#include "keepstead/plotinfo.h"
#include "app/support/prep_state_guard.h"
#include "core/support/services_fixtures.h"
#include "keepstead/game.h"
#include "keepstead/meeting_script.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "screens/viewscreen_initial_prep.h"
#include "ui/viewscreen.h"
#include "world/next_ids.h"
#include "worldgen/viewscreen_new_region.h"

namespace fs = std::filesystem;

namespace {

// Runs the preparation against scratch roots and a scratch working folder, and
// takes back what it adds to the globals: screens, layer buffers, meeting
// scripts, the command line and the engine flags.
class InitialPreparation : public ::testing::Test {
 protected:
  // The program name goes in front of the arguments, as a real argv has it, so {"-gen", "3",
  // "RANDOM", "NONE"} is joined as five entries.
  static void set_command_line(std::initializer_list<const char *> args)
  {
    std::vector<const char *> argv{"delvenhall"};
    argv.insert(argv.end(), args.begin(), args.end());
    enabler.command_line = join_command_line((int)argv.size(), argv.data());
  }

  // Members are destroyed in reverse order, so the state guard goes first, while the scratch roots
  // and the scratch working folder are still in place.
  scratch_roots roots_;
  scratch_working_folder cwd_;
  // Built before the test body runs, so scripts(), map_buffers() and top() give the state from
  // before the preparation.
  prep_state_guard saved_;
};

TEST_F(InitialPreparation, PreparesFoldersLogAndFirstScreen)
{
  // Leftovers of an earlier game, one at the top of save/current and one in a subfolder: both
  // files must go, while the subfolder itself stays.
  write_text_file(roots_.pref() / "save/current/world.sav", "old");
  write_text_file(roots_.pref() / "save/current/sub/unit-1.dat", "old");
  // A nonzero start value, so the 0 expected below shows that the counter was reset.
  next_unit_global_id = 12;
  enabler.command_line.clear();

  ASSERT_TRUE(initial_preparation());

  // Compared as a whole, so any extra line in the log fails the test. The log belongs in the
  // working folder, the save folders under the per-user root.
  EXPECT_EQ(read_text_file(cwd_.file("gamelog.txt")), "*** STARTING NEW GAME ***\n");
  for (const char *folder : {"save/current", "data/installed_mods", "mods", "save/current/sub"})
    EXPECT_TRUE(fs::is_directory(roots_.pref() / folder)) << folder;
  EXPECT_FALSE(fs::exists(roots_.pref() / "save/current/world.sav"));
  EXPECT_FALSE(fs::exists(roots_.pref() / "save/current/sub/unit-1.dat"));
  EXPECT_EQ(next_unit_global_id, 0);
  EXPECT_NE(dynamic_cast<viewscreen_initial_prepst *>(get_top_screen()), nullptr);
  // The globals are shared by the whole test process, so growth is measured from the counts taken
  // beforehand.
  EXPECT_EQ(plotinfo.meeting_scripts.size(), saved_.scripts() + 5);
  EXPECT_EQ(gps.map_layer_buffers.size(), saved_.map_buffers() + MAP_LAYER_BUFFER_SLOTS);
  // Entry 41 (6 * 6 + 5) must hold 449 (50 * 7 + 99).
  EXPECT_EQ(game.light_sweep_narrow[6 * 6 + 5], 50 * 7 + 99);
  EXPECT_FALSE(fs::exists(cwd_.file("errorlog.txt")));
}

TEST_F(InitialPreparation, GenRequestForAnExistingRegionIsAborted)
{
  // The region lies under the install root here, which is enough to abort the generation. The
  // preparation still succeeds.
  fs::create_directories(roots_.install() / "save/region3");
  set_command_line({"-gen", "3", "RANDOM", "NONE"});

  ASSERT_TRUE(initial_preparation());

  EXPECT_EQ(read_text_file(cwd_.file("gamelog.txt")),
            "*** STARTING NEW GAME ***\n"
            "Command Line: -gen \"3\" \"RANDOM\" \"NONE\" \n"
            "Command Line: World generation aborted because folder exists.\n");
  EXPECT_EQ(get_top_screen(), saved_.top());  // no screen at all: the first frame ends the program
}

TEST_F(InitialPreparation, GenRequestStartsWorldCreation)
{
  // A near miss: region30 begins with the requested region3, so a check that matched on the prefix
  // would wrongly abort.
  fs::create_directories(roots_.pref() / "save/region30");
  // The last argument of the request is looked up by this title, so the two spellings must agree.
  write_text_file(roots_.pref() / "prefs/world_gen.txt", "[WORLD_GEN]\n\t[TITLE:Hill-Top]\n");
  set_command_line({"-gen", "3", "RANDOM", "Hill-Top"});

  ASSERT_TRUE(initial_preparation());

  EXPECT_NE(read_text_file(cwd_.file("gamelog.txt")).find("Command Line: World generation initiated.\n"),
            std::string::npos);
  EXPECT_NE(dynamic_cast<viewscreen_new_regionst *>(get_top_screen()), nullptr);
  EXPECT_EQ(game.command_line.world_param, "Hill-Top");
}

// A gen request that cannot be carried out stops the start with one error
// line, before any screen is made.
void expect_gen_refused(const std::string &error)
{
  // Reads errorlog.txt relative to the current folder, so it has to be called while the fixture's
  // scratch working folder is in force. If the file is missing the text stays empty and the search
  // fails, which prints the empty log.
  EXPECT_FALSE(initial_preparation());
  std::ifstream in("errorlog.txt");
  std::stringstream log;
  log << in.rdbuf();
  EXPECT_NE(log.str().find(error), std::string::npos) << log.str();
}

TEST_F(InitialPreparation, GenRequestWithALetteredSeedIsRefused)
{
  // The seed starts with digits, so a parser that stopped at the first letter would accept it as
  // 12.
  set_command_line({"-gen", "3", "12ab", "NONE"});
  expect_gen_refused("Command Line: the gen seed must be RANDOM or a number up to 4294967295, not 12ab");
  EXPECT_EQ(get_top_screen(), saved_.top());
}

TEST_F(InitialPreparation, GenRequestWithASeedPastUint32IsRefused)
{
  // One more than the largest 32-bit value, 4294967295; cut to 32 bits it would turn into 0.
  set_command_line({"-gen", "3", "4294967296", "NONE"});
  expect_gen_refused("not 4294967296");
}

TEST_F(InitialPreparation, GenRequestForAnUnknownSetIsRefused)
{
  // Region 3 and the seed RANDOM are accepted in the tests above, which leaves the set name as the
  // reason for the refusal.
  set_command_line({"-gen", "3", "RANDOM", "NO_SUCH_SET"});
  expect_gen_refused("Command Line: World generation parameter set NO_SUCH_SET not found.");
}

// Unlike a bad seed, a bad region does not stop the start: the request is dropped with gen_id at
// -1, the reason goes to the game log, and the usual first screen comes up.
TEST_F(InitialPreparation, NonNumericRegionGeneratesNothing)
{
  set_command_line({"-gen", "x3", "RANDOM", "NONE"});

  ASSERT_TRUE(initial_preparation());

  EXPECT_EQ(game.command_line.gen_id, -1);
  EXPECT_NE(read_text_file(cwd_.file("gamelog.txt"))
                .find("Command Line: World generation aborted because the region is not a number: x3\n"),
            std::string::npos);
  EXPECT_NE(dynamic_cast<viewscreen_initial_prepst *>(get_top_screen()), nullptr);
}

TEST_F(InitialPreparation, FolderThatCannotBeMadeUnderEitherRootStopsTheStart)
{
  // A file where the save folder should be blocks the folder under both roots.
  write_text_file(roots_.pref() / "save", "not a folder");
  // A folder cannot be created below a regular file, so save/current fails here as well as under
  // the per-user root.
  write_text_file(roots_.install() / "save", "not a folder");
  enabler.command_line.clear();

  EXPECT_FALSE(initial_preparation());
  EXPECT_EQ(get_top_screen(), saved_.top());
}

TEST_F(InitialPreparation, SelfTestPasses)
{
  EXPECT_TRUE(run_id_vector_self_test());
  // The result alone is not enough: a passing self test must also leave no error log behind.
  EXPECT_FALSE(fs::exists(cwd_.file("errorlog.txt")));
}

}  // namespace
