#pragma once
// Start-up wiring: every area that the ground floor must reach registers its
// callbacks (warning window, crash report lines, the engine object's texture
// and input tables, the screen's part of the settings). Call once, on the main
// thread, before the settings are read.
#include <cstdint>

void register_area_callbacks();

struct keepstead_hooksst;
// The job passes of the keepstead tick: the assignment of idle workers (its
// own pass) and, after whatever the unit pass already does, one job step for
// every active unit that holds a job.
void register_job_passes(keepstead_hooksst &hooks);

// When the local map's origin moves: the keepstead's waypoints and hauling
// stops, the adventure's heard noises (in adventure mode) and the view move
// with the map, and the view asks for a full refresh.
void shift_play_state_positions(int16_t dx, int16_t dy, int16_t dz);
