#pragma once
// Reading the screen object back as the player would see it, and driving the
// frame and render steps with queued interface keys.

#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/enabler.h"
#include "input/enabler_input.h"
#include "render/screen.h"
#include "render/support/screen_fixture.h"

// The character a cell shows: the interface (top) grid's over the main grid's.
inline uint8_t seen_char(int32_t x, int32_t y) {
  const uint8_t top = scoped_screen::top_cell(x, y).ch;
  return top != 0 ? top : scoped_screen::cell(x, y).ch;
}

inline std::string seen_row(int32_t y, int32_t from, int32_t count) {
  std::string s;
  for (int32_t x = from; x < from + count; ++x) s += char(seen_char(x, y));
  return s;
}

// Where the text first shows on the grid, row by row; false when nowhere.
inline bool find_seen(const std::string &text, int32_t &x, int32_t &y) {
  for (y = 0; y < gps.rows; ++y) {
    const std::string row = seen_row(y, 0, gps.columns);
    const size_t at = row.find(text);
    if (at != std::string::npos) {
      x = int32_t(at);
      return true;
    }
  }
  return false;
}

inline bool shows(const std::string &text) {
  int32_t x = 0, y = 0;
  return find_seen(text, x, y);
}

// Queues one batch of keys, due at once, for the next frame step.
inline void queue_keys(std::initializer_list<int32_t> keys) {
  static int32_t serial = 50000;
  ++serial;
  for (int32_t key : keys) {
    pending_key_eventst event;
    event.key = key;
    event.serial = serial;
    event.due = 0;
    enabler.input->pending_key_events.insert(event);
  }
}

// Blanks both grids, so a render shows only what it draws.
inline void blank_grids() {
  for (int32_t x = 0; x < gps.columns; ++x) {
    for (int32_t y = 0; y < gps.rows; ++y) {
      scoped_screen::cell(x, y) = screen_cellst{};
      scoped_screen::top_cell(x, y) = screen_cellst{};
    }
  }
}
