#pragma once
// Whether bridges are held up: the collapse check that the building tick runs
// on request, and the recheck of bridges that liquid reaches. A bridge is
// anchored while any tile of its footprint, or beside one of its sides, is
// not open space; a bridge touching an anchored bridge on its level is held
// up through it.

#include <cstdint>

// Marks every bridge that is neither anchored nor joined through touching
// bridges to an anchored one; a marked bridge is removed on its next update.
void collapse_unanchored_bridges();

// Liquid has reached (x, y, z): asks for the collapse check when liquid lies
// within two tiles, and rechecks the anchoring of every bridge on the level
// that covers a tile with liquid within one tile of the position.
void check_bridges_near_liquid(int16_t x, int16_t y, int16_t z);
