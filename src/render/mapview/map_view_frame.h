#pragma once
// The frame every drawing pass of the local map view stands in: the one view
// state of the program, the per-frame scratch record the passes and the
// overlays share, the scroll that keeps the map cursor in view, and the coin
// flip the passes use for their little irregularities.

#include <cstdint>

struct map_viewportst;
struct buildingst;

// Screen cells the cell flags reach: the widest grid by the tallest.
inline constexpr int32_t MAP_CELL_FLAG_COLUMNS = 768;
inline constexpr int32_t MAP_CELL_FLAG_ROWS = 256;

// Bits of a cell flag byte.
inline constexpr uint8_t MAP_CELL_BLINKING = 2;     // the cell blinks this frame
inline constexpr uint8_t MAP_CELL_MARKED = 4;       // a marker was drawn in it
inline constexpr uint8_t MAP_CELL_DIG_MARKED = 8;   // a dig designation marker was drawn

// Occupancy bits that choose the look of a designation mark: the designation
// is a blueprint, or it carries the second mark.
inline constexpr uint32_t OCC_DESIGNATION_BLUEPRINT = 1u << 24;
inline constexpr uint32_t OCC_DESIGNATION_SECOND_MARK = 1u << 25;

inline constexpr int32_t MAP_MOVE_INDICATOR_MAX = 500;

// One animated move or attack mark, recorded by the unit passes and drawn by
// the overlays.
struct move_indicatorst {
  int32_t kind = 0;       // the unit action kind
  uint8_t dir = 0;        // north 1, south 2, east 4, west 8: the target from the unit
  int32_t cell_x = 0;     // screen cell of the target
  int32_t cell_y = 0;
  int32_t pos_x = 0;      // target tile
  int32_t pos_y = 0;
  int32_t step = 0;       // delay step
};

// What one drawing pass writes for its overlay to read in the same frame.
struct map_view_scratchst {
  // Three planes of flag bytes per screen cell, indexed column * 256 + row;
  // only the first plane is used, and only through cell_flag. Sized for the widest grid so that a wide
  // window never writes past them.
  uint8_t cell_flags[3][MAP_CELL_FLAG_COLUMNS * MAP_CELL_FLAG_ROWS] = {};
  uint32_t frame_ms = 0;
  uint16_t animation_tick = 0;  // 0-10079
  bool adventurer_in_conflict = false;
  uint8_t daylight_shade = 0;   // 0 full light .. 4 darkest
  // The keepstead main menu mode of this frame, which decides the item marks
  // (forbidden, dump, melt, hidden); set by the screen that draws the map.
  int32_t menu_mode = 0;
  move_indicatorst move_indicators[MAP_MOVE_INDICATOR_MAX];
  int32_t move_indicator_count = 0;
  int32_t move_indicator_max_step = 0;

  // Columns 0 to this (exclusive) of the first plane may hold flags since the
  // last clear, which then wipes only those: the whole plane is far wider
  // than a usual grid, and wiping all of it each frame pushes the map out of
  // the cache. Transient.
  int32_t cell_flag_columns_used = 0;

  // The flag byte of a screen cell, or null outside the planes.
  uint8_t *cell_flag(int32_t column, int32_t row) {
    if (column < 0 || column >= MAP_CELL_FLAG_COLUMNS || row < 0 || row >= MAP_CELL_FLAG_ROWS)
      return nullptr;
    if (column >= cell_flag_columns_used) cell_flag_columns_used = column + 1;
    return &cell_flags[0][column * MAP_CELL_FLAG_ROWS + row];
  }
};

extern map_viewportst map_view;
extern map_view_scratchst mainview;

// Draws the local map for this frame (ms: the millisecond clock) into the
// screen object; nothing while the screen has no first layer buffer.
void render_map_view(uint32_t ms);

// Resets the scratch record at the start of each drawing pass.
void clear_map_cell_flags(map_view_scratchst &scratch);

// Keeps the map cursor in view. mode 0 only clamps the scroll position to the
// map, 1 first scrolls in steps of 10 tiles so the cursor lies 5 tiles or more
// inside the view, 2 first centres the view on the cursor. A change of level
// asks the main screen to refresh its view.
void scroll_view_to_cursor(uint8_t mode);

// The building the interface is editing in the zone modes, drawn over the
// others; null in every other mode.
const buildingst *map_view_edited_building();

// 0 or 1 from the program's random stream.
int32_t random_coin_flip();
