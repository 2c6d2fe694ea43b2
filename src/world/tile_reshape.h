#pragma once
// Giving a map tile a new natural shape in the material family of the tile it
// replaces: the floors, stairs, ramps and open space that digging carves.
// Constructions, fills and fortifications come with the building side.

#include <cstdint>

struct worldst;

enum tile_reshape_code : int16_t {
  RESHAPE_FLOOR = 0,
  RESHAPE_DOWN_STAIR = 1,
  RESHAPE_UP_STAIR = 2,
  RESHAPE_UP_DOWN_STAIR = 3,
  RESHAPE_RAMP = 4,
  RESHAPE_DIG_OUT = 5,
};

// The material family of a tile type for reshaping: 0 stone, 1 soil, 2 region
// stone, 3 feature stone, 4 vein, 5 ice. The soil test reads the geological
// layer of the tile.
int32_t reshape_family(const worldst &world, int16_t x, int16_t y, int16_t z, uint16_t tiletype);
// The tile type of the shape (a reshape code 0-4) in the family; floors draw
// one of four variants from r (0..3).
uint16_t reshape_shape_tiletype(int32_t family, int16_t code, uint32_t r);

// Carries out one code at the tile; an unknown code or a tile off the map
// changes nothing. A stair carved under an up stair turns that one into an
// up/down stair; a ramp opens the tile above (type 1); digging out leaves the
// open tile above a ramp (1), 260 above semi-molten rock, else open space.
// Digging out asks the building tick to check the bridges and machines near.
void reshape_tile(worldst &world, int16_t x, int16_t y, int16_t z, int16_t code);
