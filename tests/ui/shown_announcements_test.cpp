// Opening a screen in keepstead mode ends the announcements the world shows.

#include <gtest/gtest.h>

#include <vector>

#include "keepstead/report.h"
#include "ui/screen_announcements.h"
#include "world/world.h"

namespace {

TEST(ShownAnnouncements, EndTheWorldsAnnouncementsAndTheirTimer)
{
  // There is no fixture here, so the test saves the world's list and timer itself. The list is
  // about to hold the address of a local report.
  const std::vector<reportst *> saved_list = world.reports.announcements;
  const int32_t saved_time = world.reports.display_time;

  reportst shown, other;
  shown.duration = 100;
  other.duration = 100;
  world.reports.announcements = {&shown};
  world.reports.display_time = 2000;
  end_shown_announcements();
  EXPECT_EQ(shown.duration, 0);
  EXPECT_EQ(other.duration, 100) << "a report off the announcement list keeps its time";
  EXPECT_EQ(world.reports.display_time, 0);

  // Put back before the local reports go out of scope. The checks above are non-fatal, so a failed
  // one still reaches these lines.
  world.reports.announcements = saved_list;
  world.reports.display_time = saved_time;
}

}  // namespace
