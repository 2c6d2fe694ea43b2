#pragma once
// Standing and liquids: whether something can stand on a tile, plainly or as a
// mover with its movement capability flags, and what liquid a tile holds.

#include <cstdint>

struct worldst;

// Bits of `get_liquid_state`.
enum : uint32_t {
  LIQUID_STATE_WATER = 0x2,
  LIQUID_STATE_DEEP_WATER = 0x4,
  LIQUID_STATE_COVERED_WATER = 0x8,
  LIQUID_STATE_MAGMA = 0x10,
  LIQUID_STATE_DEEP_MAGMA = 0x20,
  LIQUID_STATE_COVERED_MAGMA = 0x40,
};

// Movement capability flags that can_stand_at reads.
enum : uint32_t {
  MOVE_SKIP_LIQUID_TESTS = 0x2,
  MOVE_THROUGH_DOORS = 0x4,
  MOVE_THROUGH_QUIET_DOORS = 0x8,  // not through a door whose state bit 5 is set
  MOVE_IGNORE_BLOCKING = 0x10,
  MOVE_ON_HIDDEN = 0x20,
  MOVE_NOT_ON_DOORS = 0x80,
  MOVE_ON_OPEN_SPACE_A = 0x400,
  MOVE_ON_OPEN_SPACE_B = 0x800,
  MOVE_IN_WATER = 0x1000,
  MOVE_IN_DEEP_WATER = 0x2000,
  MOVE_IN_COVERED_WATER = 0x4000,
  MOVE_IN_MAGMA = 0x8000,  // also exempt from the heat test
  MOVE_IN_DEEP_MAGMA = 0x10000,
  MOVE_IN_COVERED_MAGMA = 0x20000,
  MOVE_FLOOR_SKIPS_DEEP_WATER = 0x40000,
  MOVE_FLOOR_SKIPS_DEEP_MAGMA = 0x80000,
  MOVE_OUT_OF_DEEP_LIQUID_A = 0x100000,
  MOVE_OUT_OF_DEEP_LIQUID_B = 0x200000,
  MOVE_FLOOR_SKIPS_WALK_GROUP = 0x400000,
  MOVE_SKIP_WALK_GROUP = 0x800000,
  MOVE_ANYWHERE = 0x1000000,
  MOVE_ON_BUILT_WALLS = 0x2000000,  // tile types 490-510
  MOVE_ON_NATURAL_SOLID_A = 0x4000000,
  MOVE_ON_OPEN_SPACE_C = 0x8000000,
  MOVE_ON_NATURAL_SOLID_B = 0x10000000,
  MOVE_ON_OPEN_SPACE_D = 0x20000000,
};

// Whether the tile is a standable floor, dry enough and free of magma; with
// `for_mover`, the mover's capability flags widen or narrow that.
bool can_stand_at(worldst &world, int16_t x, int16_t y, int16_t z, bool for_mover, uint32_t flags);
// The LIQUID_STATE bits of the tile; 0 without liquid.
uint32_t get_liquid_state(worldst &world, int16_t x, int16_t y, int16_t z);
// can_stand_at on the world with no mover.
bool tile_is_standable(int16_t x, int16_t y, int16_t z);
// Open space with a standable tile among the eight around it.
bool open_space_next_to_floor(worldst &world, int16_t x, int16_t y, int16_t z);
// A fishing spot beside (x, y, z): the first of the eight tiles around it on
// its level (rows north to south, each west to east) that buildings leave
// open and that holds water 2 or more deep, not magma; out_x -30000 when none.
void find_open_tile_near(worldst &world, int16_t &out_x, int16_t &out_y, int16_t &out_z, int16_t x, int16_t y,
                         int16_t z);
