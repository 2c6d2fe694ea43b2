/*
 * Ends announcements by zeroing their durations and the shared timer; the list keeps its entries,
 * and null ones are skipped.
 */
#include "ui/screen_announcements.h"

#include "keepstead/report.h"
#include "world/world.h"

void end_announcements(const std::vector<reportst *> &announcements, int32_t &display_timer) {
  for (reportst *r : announcements)
    if (r) r->duration = 0;
  display_timer = 0;
}

void end_shown_announcements() { end_announcements(world.reports.announcements, world.reports.display_time); }
