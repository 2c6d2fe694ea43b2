#pragma once
// The view controls of the keepstead screen that act on the map view: the
// zoom steps of graphics display and the pictures of the zoom buttons.

#include <cstdint>

inline constexpr int32_t MAP_ZOOM_MIN = 64;
inline constexpr int32_t MAP_ZOOM_MAX = 256;
inline constexpr int32_t MAP_ZOOM_STEP = 32;

// One zoom step in or out (none past 64 or 256), keeping the tile at the
// view's centre in the middle; the zoom change is flagged for the main
// thread and a full redraw asked for even when the zoom is at its limit.
void zoom_map_view(bool zoom_in);

// "ZOOM_IN_OFF" at the largest zoom, else "ZOOM_IN_ON"; likewise
// "ZOOM_OUT_OFF" at the smallest.
const char *zoom_in_picture(int32_t zoom);
const char *zoom_out_picture(int32_t zoom);
