#pragma once
// What a graphics frame writes into the layer buffers after the terrain and
// the buildings: the items lying on the map with their burning phase, and the
// units with the stacking turns of a shared cell and their status icons.

#include <cstdint>

struct map_viewportst;
struct map_view_scratchst;
struct map_layer_bufferst;
struct unitst;

// The layer buffer that shows level z (buffer k for k levels below the view
// level) with its cursor on the cell of (x, y); null when no buffer shows it.
map_layer_bufferst *place_buffer_cursor(const map_viewportst &view, int16_t x, int16_t y, int16_t z);

// The burning phase of a tile in bits 28-30 of its link word: four phases of
// 125 ms, out of step from tile to tile.
int32_t map_burn_phase_bits(int16_t x, int16_t y, int16_t z, uint32_t ms);

void draw_graphics_items(map_view_scratchst &scratch, const map_viewportst &view);
// The trail pieces of units whose guts hang out, pointing at the unit, with
// its flames when it burns; in adventure mode a trail out of sight is sensed.
void draw_graphics_guts_marks(const map_viewportst &view, uint32_t ms);
void draw_graphics_units(map_view_scratchst &scratch, const map_viewportst &view);

// Records the unit's move, attack and dodge marks for the overlay while the
// adventurer is in a conflict, at most 500 a frame: each target's screen cell
// (the text cursor's, or that of `buffer` when given) with a step one past the
// newest earlier mark on the same cell.
void record_move_indicators(map_view_scratchst &scratch, const unitst &unit, const map_viewportst &view,
                            map_layer_bufferst *buffer);

// Where a unit's status icon goes: its own cell for the states drawn on the
// unit (projectile, grounded, webbed, climbing), else the cell above, which a
// unit on the top row lacks.
void place_unit_status_icon(map_layer_bufferst &buffer, int32_t status);
