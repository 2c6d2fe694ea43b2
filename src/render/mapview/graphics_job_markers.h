#pragma once
// The markers of pending tile work on the graphics map in keepstead mode:
// every digging, smoothing, engraving, fortification carving, felling,
// gathering and track carving job shows its designation marker on its tile,
// flashing while someone works it.

#include <cstdint>

struct map_viewportst;
struct map_view_scratchst;

// Whether designation markers show their priority this frame: in keepstead
// mode while a designation tool or one of the designating menu modes is on.
bool map_priority_display(int32_t menu_mode);

// The marker texture slot a job of `job_type` shows on a tile, or -1 for a
// kind without one. `directions` (bits 18-21: N, S, E, W) names the tracks of
// a track carving job; `row` is the priority row 0-7, `column` the dig
// column (0, or 2 for a tile marked by occupancy bit 25).
int32_t job_marker_slot(int16_t job_type, uint32_t directions, int32_t row, int32_t column);

void draw_graphics_job_markers(map_view_scratchst &scratch, const map_viewportst &view, bool priority_display);
