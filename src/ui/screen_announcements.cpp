#include "ui/screen_announcements.h"

#include "core/report.h"

void end_announcements(const std::vector<reportst *> &announcements, int32_t &display_timer) {
  for (reportst *r : announcements)
    if (r) r->duration = 0;
  display_timer = 0;
}

// The world object that will hold the announcement list and its display
// timer is not built yet; until it is there is nothing shown to end. Once it
// is, this calls end_announcements with them.
void end_shown_announcements() {}
