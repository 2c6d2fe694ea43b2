// Announcements whose type asks for a popup box queue it; the box shows the
// oldest waiting one.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/game_mode.h"
#include "defs/d_init.h"
#include "keepstead/announcement.h"
#include "keepstead/report.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// The fixture gives each test its own report store but works on the global flag table, game mode
// and adventurer, so it saves or resets these around every test. One type is set to queue a box
// and one only to display, which lets a test compare the two through announce().
class AnnouncementPopups : public ::testing::Test {
protected:
  report_listsst store;
  uint32_t saved_flags_[D_INIT_ANNOUNCEMENT_TYPES];
  // Member initializers run before the constructor body, so this keeps the mode as it was before
  // the body changes it.
  int32_t saved_mode_ = gamemode;
  AnnouncementPopups()
  {
    std::memcpy(saved_flags_, d_init.announcement_flags, sizeof saved_flags_);
    gamemode = GAMEMODE_KEEPSTEAD;
    d_init.announcement_flags[ANNOUNCEMENT_VERMIN_BITE] = ANNOUNCEMENT_FLAG_BOX | ANNOUNCEMENT_FLAG_D_DISPLAY;
    d_init.announcement_flags[ANNOUNCEMENT_ENGRAVING_MELTS] = ANNOUNCEMENT_FLAG_D_DISPLAY;
  }
  ~AnnouncementPopups() override
  {
    std::memcpy(d_init.announcement_flags, saved_flags_, sizeof saved_flags_);
    gamemode = saved_mode_;
    // A test may have pointed this at a unit on its own stack, which is gone once the body ends.
    world.adventurer = nullptr;
  }
  void announce(int16_t type, const std::string &text, int32_t figure = -1)
  {
    announcement_requestst request;
    request.type = type;
    request.figure_id = figure;
    add_announcement(store, text, request);
  }
};

TEST_F(AnnouncementPopups, OnlyBoxTypesQueueAndTheOldestIsShown)
{
  announce(ANNOUNCEMENT_ENGRAVING_MELTS, "No box.");
  EXPECT_TRUE(store.mega_announcements.empty());
  announce(ANNOUNCEMENT_VERMIN_BITE, "First bite.", 8);
  announce(ANNOUNCEMENT_VERMIN_BITE, "Second bite.");
  ASSERT_EQ(store.mega_announcements.size(), 2u);
  EXPECT_EQ(store.mega_announcements.front()->text, "First bite.");
  // The second bite carries figure -1 yet 8 stays, because the figure belongs to the oldest
  // waiting box.
  EXPECT_EQ(store.mega_figure_id, 8);
  EXPECT_EQ(store.reports.size(), 3u) << "boxes are filed as reports too";

  store.clear_mega_announcements();
  EXPECT_TRUE(store.mega_announcements.empty());
  EXPECT_EQ(store.mega_figure_id, -1);
}

TEST_F(AnnouncementPopups, NothingIsFiledWhileTheSwitchIsOff)
{
  // A log left by an earlier run would make the check below fail even if nothing was written now.
  std::remove("gamelog.txt");
  world.announcements_allowed = 0;
  announce(ANNOUNCEMENT_VERMIN_BITE, "Unseen bite.");
  EXPECT_TRUE(store.mega_announcements.empty());
  EXPECT_TRUE(store.reports.empty());
  EXPECT_TRUE(store.announcements.empty());
  EXPECT_FALSE(std::ifstream("gamelog.txt").good());
  // The fixture does not save this switch, so setting it back serves later tests as well as the
  // second half of this one.
  world.announcements_allowed = 1;
  announce(ANNOUNCEMENT_VERMIN_BITE, "Seen bite.");
  EXPECT_EQ(store.mega_announcements.size(), 1u);
  EXPECT_EQ(store.reports.size(), 1u);
}

TEST_F(AnnouncementPopups, AnUnconsciousAdventurerGetsNoBox)
{
  gamemode = GAMEMODE_ADVENTURE;
  // The fixture gave this type only the D_DISPLAY flag, so the adventure mode flag is added to it
  // here.
  d_init.announcement_flags[ANNOUNCEMENT_VERMIN_BITE] |= ANNOUNCEMENT_FLAG_A_DISPLAY;
  unitst adventurer;
  adventurer.unconscious = 10;
  world.adventurer = &adventurer;
  announce(ANNOUNCEMENT_VERMIN_BITE, "Bitten in a faint.");
  EXPECT_TRUE(store.mega_announcements.empty());
  // Fainting holds back the box alone; the report is still filed.
  EXPECT_EQ(store.reports.size(), 1u);
  adventurer.unconscious = 0;
  announce(ANNOUNCEMENT_VERMIN_BITE, "Bitten awake.");
  EXPECT_EQ(store.mega_announcements.size(), 1u);
}

}  // namespace
