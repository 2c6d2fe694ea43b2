#pragma once
// The top-right corner of the keepstead screen around the minimap: the
// minimap's frame, the view buttons left of it (recentre hot keys, surface
// and deepest level, liquid numbers, ramp arrows, zoom), the pause, play,
// settings and help buttons above them, the elevation bar down the right
// edge with the level's number, and in the arena the conflict level and
// morale boxes. Each control over the mouse registers its help box in the
// corner. The pause and play pictures follow the tick's halt test
// (`keepstead_game_held`).

#include <cstdint>

// Whether the control is drawn (and hovered): graphics display, the arena.
enum view_control : int32_t {
    VIEW_CONTROL_HOTKEYS,
    VIEW_CONTROL_SURFACE,
    VIEW_CONTROL_DEEPEST,
    VIEW_CONTROL_FLUID_NUMBERS,
    VIEW_CONTROL_RAMP_ARROWS,
    VIEW_CONTROL_ZOOM_IN,
    VIEW_CONTROL_ZOOM_OUT,
    VIEW_CONTROL_HELP
};
bool view_control_shown(view_control control, bool graphics, bool arena);

// The elevation bar's piece for a row: 0 sky, 1 ground, 2 underground. The
// row rb - (rb - 19) / 2 stands for the view's level.
int32_t elevation_bar_piece(int32_t row, int32_t rb, int32_t level, int32_t surface);

// The arena's conflict level word ("" outside 0..6) with its colour.
const char *arena_conflict_word(int32_t level, int8_t &fg, bool &bright);

// `now` in milliseconds times the tutorial highlights.
void draw_view_controls(int32_t area_right, uint32_t now);
void draw_elevation_bar(int32_t area_right);
void draw_arena_status();
