#pragma once
// The body of clear_screen_with_border (declared in render/screen.h) with
// the game mode and the keepstead panel layout passed in, so that the frame
// can be drawn for any layout without the play state.

#include <cstdint>

struct panel_dividerst {
  int32_t first;   // d1: end of the map area
  int32_t second;  // d2
};

void clear_screen_with_border_as(const char *title, int8_t mode, bool keepstead_mode,
                                 panel_dividerst dividers);
