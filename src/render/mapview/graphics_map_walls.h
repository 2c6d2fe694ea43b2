#pragma once
// The graphics map's pictures of the tiles whose look depends on what lies
// around them: walls show their faces toward open, revealed neighbours, ramps
// the walls they lean against, fortifications the sides one can pass, built
// tracks their directions. Each is packed into a key that the composed map
// sprite caches turn into a picture once; carved tracks need no composition.

#include <cstdint>

struct graphics_map_tilest;
struct worldst;

// Fills the tile's fields when its type is a wall, ramp, fortification or
// track (`occupancy` is the tile's occupancy word); false for any other type,
// which is then left untouched.
bool select_wall_family_tile(worldst &world, int16_t x, int16_t y, int16_t z, int32_t tiletype, uint32_t occupancy,
                             graphics_map_tilest &out);
