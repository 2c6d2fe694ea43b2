#pragma once
// Activity zones on the keepstead's map: choosing the zones under the mouse
// (main mode 3) and drawing or erasing a zone's tiles (main mode 4) by
// rectangle or brush; drawing with no zone selected makes a new zone.

#include <cstdint>

struct building_civzonest;

// The zone kinds the player draws: 79 to 97 but 81.
bool is_player_zone_kind(int32_t kind);
// The zones of those kinds whose area holds the tile become the zones under
// the cursor and the last of them the selected zone.
void select_zones_at(int32_t x, int32_t y, int32_t z);

// A new zone of the kind over the rectangle with the mask (owned from here),
// listed in the world, active, numbered after the others and linked with the
// buildings on it; the shared-floor marks are left to the caller.
building_civzonest *new_player_zone(uint8_t *mask, int32_t kind, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    int32_t z);

// Adds the rectangle's unhidden tiles on level z to `selected`, or, with none
// selected, makes a new zone of kind `kind` over the rectangle (none when
// every tile is hidden). Answers the zone drawn (null when none was made).
building_civzonest *paint_zone_rectangle(building_civzonest *selected, int32_t kind, int32_t x1, int32_t y1,
                                         int32_t x2, int32_t y2, int32_t z);
// Takes the rectangle's tiles out of the zone; its extents stay.
void erase_zone_rectangle(building_civzonest &zone, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// An archery range shoots from the mean of its tiles towards the mean of the
// targets standing in it: along the longer axis, x on a tie; (1, 0) without a
// target.
void aim_archery_range(building_civzonest &zone);

// The map input of main modes 3 and 4; true when the chain of the map input
// ends here.
bool zone_map_input(bool narrow_naming);
