// The announcement settings files: tag reading into d_init and the layering of
// the default file under the player's file.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <sstream>

#include "keepstead/announcement_settings.h"
#include "defs/d_init.h"
#include "core/support/services_fixtures.h"
#include "defs/announcement_tokens.h"
#include "test_paths.h"

namespace {

// Every test starts from an all-zero flag table, so a nonzero entry can only come from the text or
// files it read. The real table is put back afterwards, since d_init is global.
class AnnouncementSettings : public ::testing::Test {
 protected:
  void SetUp() override
  {
    std::copy(std::begin(d_init.announcement_flags), std::end(d_init.announcement_flags), saved_);
    std::fill(std::begin(d_init.announcement_flags), std::end(d_init.announcement_flags), 0u);
  }
  void TearDown() override
  {
    std::copy(std::begin(saved_), std::end(saved_), d_init.announcement_flags);
  }
  static void read(const std::string &text)
  {
    std::istringstream in(text);
    read_announcement_stream(in);
  }
  uint32_t saved_[D_INIT_ANNOUNCEMENT_TYPES];
};

TEST_F(AnnouncementSettings, TagsReplaceFlags)
{
  scratch_working_folder cwd;
  read("[ERA_CHANGE:A_D:D_D:P:R]");
  EXPECT_EQ(d_init.announcement_flags[1], 30u);
  // The unknown XYZ ends the tag: A_D before it gives 8, and the P after it, worth 2, is not
  // added. The earlier 30 is replaced, not merged.
  read("[ERA_CHANGE:A_D:XYZ:P]");
  EXPECT_EQ(d_init.announcement_flags[1], 8u);
  // Long flag names work like short ones, and text between tags is skipped. The four flags on the
  // first type add up to 195.
  read("[REACHED_PEAK:DO_MEGA:PAUSE:UNIT_COMBAT_REPORT_ALL_ACTIVE:ALERT] text [STRUCK_MINERAL:UCR_A]");
  EXPECT_EQ(d_init.announcement_flags[0], 1u + 2u + 64u + 128u);
  EXPECT_EQ(d_init.announcement_flags[4], 64u);
  read("[REACHED_PEAK]");  // a type with no flags is turned off
  EXPECT_EQ(d_init.announcement_flags[0], 0u);
  // An unknown type loses only its own tag; reading goes on with the next one.
  read("[NOT_A_TYPE:P][FEATURE_DISCOVERY:BOX]");
  EXPECT_EQ(d_init.announcement_flags[2], 1u);
}

TEST_F(AnnouncementSettings, PlayerFileOverridesDefaultTypeByType)
{
  scratch_roots roots;
  scratch_working_folder cwd;
  write_text_file(roots.install() / "data/init/announcements.txt", "[ERA_CHANGE:P]\n[REACHED_PEAK:R]\n");
  write_text_file(roots.pref() / "prefs/announcements.txt", "[REACHED_PEAK:BOX]\n");
  read_announcement_settings();
  // The player's file does not name this type, so the default P stays. The type below is in both
  // files, and BOX replaces R instead of joining it.
  EXPECT_EQ(d_init.announcement_flags[1], 2u);
  EXPECT_EQ(d_init.announcement_flags[0], 1u);
  EXPECT_EQ(d_init.announcement_flags[3], 0u);
}

TEST_F(AnnouncementSettings, AnEmptyOrGarbageFileIsNamedAndReported)
{
  scratch_roots roots;
  scratch_working_folder cwd;
  const auto file = roots.install() / "data/init/announcements.txt";
  write_text_file(file, "");
  write_text_file(roots.pref() / "prefs/announcements.txt", "zzzz\n\x01\x02\n");
  // The default file is read first and the player's second, which fixes the order of the two
  // messages. An empty default does not stop the player's file from being read.
  read_announcement_settings();
  EXPECT_EQ(read_text_file(cwd.file("errorlog.txt")),
            "In " + file.string() + ":\nThe file is empty; its settings are left as they were.\nIn " +
                (roots.pref() / "prefs/announcements.txt").string() +
                ":\nThe file holds no setting that the game knows; it may be damaged.\n");
}

TEST_F(AnnouncementSettings, ShippedFileNamesEveryTypeWithFlags)
{
  scratch_working_folder cwd;
  read(read_text_file(std::filesystem::path(DV_SOURCE_DIR) / "data/init/announcements.txt"));
  // The scratch folder starts without a log, so the absence of one means that the reader had
  // nothing to complain about.
  EXPECT_FALSE(std::filesystem::exists(cwd.file("errorlog.txt")));
  std::string token;
  for (int id = 0; id < ANNOUNCEMENT_TYPE_COUNT; ++id) {
    get_announcement_type_token(id, token);
    // Ids whose token is NONE have no name that a file could use, so they are passed over.
    if (token != "NONE") {
      EXPECT_NE(d_init.announcement_flags[id], 0u) << token;
    }
  }
}

}  // namespace
