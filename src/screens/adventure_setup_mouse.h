#pragma once
// The grid geometry and mouse tests the adventurer creation input shares:
// the content columns, their middle, the grid rows and the mouse cell, clicks
// in a box, and the sound of an action.

#include <cstdint>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/init.h"
#include "input/interface_key_ids.h"
#include "render/screen.h"
#include "ui/abstract_interface.h"

namespace adventure_setup {

struct layoutst {
  int32_t L = 0, R = 0, M = 0, H = 0;
  int32_t x = -1, y = -1;
  bool over = false;
};

inline layoutst layout()
{
  layoutst g;
  get_content_column_range(g.L, g.R);
  g.M = (g.L + g.R) / 2;
  g.H = gps.rows;
  g.over = enabler.mouse_in_grid;
  g.x = gps.mouse_column;
  g.y = gps.mouse_row;
  return g;
}

// A pending left click in columns x1..x2 and rows y1..y2, ends included.
inline bool left_click_in(const layoutst &g, int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
  return g.over && enabler.mouse_left_click && g.x >= x1 && g.x <= x2 && g.y >= y1 && g.y <= y2;
}

inline void take_click() { enabler.mouse_left_click = false; }

inline bool right_click() { return enabler.mouse_in_grid && enabler.mouse_right_click; }

inline bool leave_asked(const ui_key_set &keys)
{
  return keys.count(interface_key::LEAVESCREEN) || right_click();
}

// The right click is dropped and the keys consumed.
inline void take_leave(ui_key_set &keys)
{
  enabler.mouse_right_click = false;
  keys.clear();
}

inline void sound(int32_t event) { dispatchSoundEvent(event); }

}  // namespace adventure_setup
