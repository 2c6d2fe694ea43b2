#pragma once
// The mega announcement box: the framed popup in the middle of the screen
// that shows the front of the report store's popup queue until the player
// closes it, with the portrait of the figure it tells of in graphics display
// (a deity's portrait is composed on demand before it is drawn).

#include <cstdint>

#include "ui/abstract_interface.h"

struct report_listsst;

// Where the box lies for the queue's front entry between the caller's
// columns `left` and `right` (inclusive cells).
struct mega_announcement_layoutst {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // the frame
  int32_t text_x = 0, text_y = 0;          // the first word's origin
  int32_t button_x1 = 0, button_y1 = 0, button_x2 = 0, button_y2 = 0;
  bool with_portrait = false;              // graphics display and a figure named
};

mega_announcement_layoutst mega_announcement_layout(const report_listsst &reports, int32_t left, int32_t right);

// Draws the box of the queue's front entry; nothing when the queue is empty.
void draw_mega_announcement(report_listsst &reports, int32_t left, int32_t right);

// Closes the front box on a click inside its button or the
// CLOSE_MEGA_ANNOUNCEMENT key: the clicks and keys of the frame are used up,
// sound 9001 plays and the next box, if any, is shown. Nothing when the queue
// is empty. True when this closed the last box, for the screen behind to take
// up its view again.
bool feed_mega_announcement(report_listsst &reports, ui_key_set &keys, int32_t left, int32_t right);
