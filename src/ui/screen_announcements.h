#pragma once
// What opening a screen in keepstead mode does to the announcements shown on
// the main screen: every one of them ends at once.

#include <cstdint>
#include <vector>

struct reportst;

// Sets the remaining display time of every listed report and the display
// timer to 0.
void end_announcements(const std::vector<reportst *> &announcements, int32_t &display_timer);

// The same over the world's announcement list and timer.
void end_shown_announcements();
