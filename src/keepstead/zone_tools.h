#pragma once
// The zone tools' panels: main mode 3 (the grid of zone kinds, and the panel
// of the selected zone: stepping through the zones under the cursor, its
// area, active switch and removal) and main mode 4 (drawing a zone's area:
// rectangle, brush, erase, flood fill of rooms, finish, cancel, remove).

#include <cstdint>

// The zone kind of each button of the kind grid (row 0 to 8, column 0 left or
// 1 right).
int32_t zone_grid_kind(int32_t row, int32_t column);
// Dining hall, bedroom, office and tomb may be drawn by flood fill.
bool is_flood_fill_zone_kind(int32_t kind);

struct building_civzonest;

// Selects a zone (null for none), remembering its id.
void select_zone(building_civzonest *zone);
// Drops the selection, and the zones under the last click, that left the
// world's zone list while the game ran; called every frame.
void check_zone_selection();

// The zone tool as the toolbar opens it; the player's flood choice stays.
void reset_zone_tool();
// Selects the zone before (-1) or after (+1) the selected one among those
// under the cursor; nothing when it is not among them.
void step_zone_selection(int32_t step);

// The input of main modes 3 and 4; true when it used the click.
bool zone_tools_input(int32_t mouse_col, int32_t mouse_row, int32_t left, int32_t right);
