/*
 * Turns a map tile into a floor, stair, ramp or open space while keeping the kind of ground it was
 * made of. The old tile type, and where needed its material, picks a family; family and shape code
 * together pick the new type from a table. Stairs take account of what stands there already, and
 * some codes also change the tile above. Digging out ignores the family and goes by the tile below
 * instead.
 */
#include "world/tile_reshape.h"

#include "core/random.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/tile_material.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

// The values index SHAPES, so the order here and the order of its rows must change together.
enum : int32_t { FAMILY_STONE, FAMILY_SOIL, FAMILY_REGION, FAMILY_FEATURE, FAMILY_VEIN, FAMILY_ICE, FAMILY_COUNT };

// Per family: the first floor (four variants follow, none for ice), the ramp
// and the three stairs.
struct shape_rowst {
  uint16_t floor, ramp, up_down, down, up;
};
// The stairs stand as up/down, down, up, which is not the order of the reshape codes;
// reshape_shape_tiletype maps them by name.
constexpr shape_rowst SHAPES[FAMILY_COUNT] = {
    {332, 233, 55, 56, 57},  // stone
    {348, 237, 39, 40, 41},  // soil
    {336, 234, 36, 37, 38},  // region stone
    {340, 235, 61, 62, 63},  // feature stone
    {437, 236, 58, 59, 60},  // vein
    {255, 241, 25, 26, 27},  // ice
};

void set_above_if(worldst &world, int16_t x, int16_t y, int16_t z, uint16_t from, uint16_t to)
{
  // Only an exact match is replaced, so a floor or wall above stays. The bound keeps z + 1 within
  // 16 bits.
  if (z + 1 < 32767 && world.get_map_block(x, y, (int16_t)(z + 1)) && world.get_tiletype(x, y, (int16_t)(z + 1)) == from)
    map_set_tiletype(world, x, y, (int16_t)(z + 1), to);
}

}  // namespace

int32_t reshape_family(const worldst &world, int16_t x, int16_t y, int16_t z, uint16_t t)
{
  // Types that reveal their family by themselves are settled first; only the rest need the
  // material lookup, which tells soil from stone.
  if (is_tiletype_family_b(t)) return FAMILY_REGION;
  if (is_tiletype_family_c(t)) return FAMILY_FEATURE;
  if (is_tiletype_family_d(t)) return FAMILY_VEIN;
  if (tiletype_is_ice(t)) return FAMILY_ICE;
  if (t == 79) return FAMILY_STONE;
  // If the lookup leaves these at -1, the tile counts as stone.
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  get_tile_material(const_cast<worldst &>(world), x, y, z, mat_type, mat_index);
  return mat_type == 0 && inorganic_is_soil(world, mat_index) ? FAMILY_SOIL : FAMILY_STONE;
}

uint16_t reshape_shape_tiletype(int32_t family, int16_t code, uint32_t r)
{
  // An unknown family falls back to stone, so the table is not read out of range.
  if (family < 0 || family >= FAMILY_COUNT) family = FAMILY_STONE;
  const shape_rowst &row = SHAPES[family];
  switch (code) {
  // The mask keeps the draw within the four variants: soil with r 6 gives 348 + 2 = 350.
  case RESHAPE_FLOOR: return family == FAMILY_ICE ? row.floor : (uint16_t)(row.floor + (r & 3));
  case RESHAPE_DOWN_STAIR: return row.down;
  case RESHAPE_UP_STAIR: return row.up;
  case RESHAPE_UP_DOWN_STAIR: return row.up_down;
  case RESHAPE_RAMP: return row.ramp;
  default: return TILETYPE_OPEN_SPACE;
  }
}

void reshape_tile(worldst &world, int16_t x, int16_t y, int16_t z, int16_t code)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block || code < RESHAPE_FLOOR || code > RESHAPE_DIG_OUT) return;
  // Type and family are read before anything is written, because the new shape depends on what
  // stood here.
  const uint16_t t = world.get_tiletype(x, y, z);
  const int32_t family = reshape_family(world, x, y, z, t);
  if (code != RESHAPE_DIG_OUT) map_clear_designation_bits(world, x, y, z, DESIG_AQUIFER);
  switch (code) {
  case RESHAPE_FLOOR:
    // A floor carved in an up/down stair keeps the way down.
    if (tiletype_is_up_down_stair(t)) map_set_tiletype(world, x, y, z, reshape_shape_tiletype(family, RESHAPE_DOWN_STAIR, 0));
    else if (family == FAMILY_ICE) map_set_tiletype(world, x, y, z, reshape_shape_tiletype(family, RESHAPE_FLOOR, 0));
    else map_set_tiletype(world, x, y, z, reshape_shape_tiletype(family, RESHAPE_FLOOR, (uint32_t)(random_draw() >> 29)));
    break;
  case RESHAPE_DOWN_STAIR:
    // An up stair keeps its way up: in stone, 57 becomes 55 rather than 56.
    map_set_tiletype(world, x, y, z,
                     reshape_shape_tiletype(family, tiletype_is_up_stair(t) ? RESHAPE_UP_DOWN_STAIR : RESHAPE_DOWN_STAIR, 0));
    break;
  case RESHAPE_UP_STAIR:
  case RESHAPE_UP_DOWN_STAIR: {
    // An up stair carved where a down stair stands joins with it into an up/down stair.
    const int16_t shape = code == RESHAPE_UP_STAIR && !tiletype_is_down_stair(t) ? RESHAPE_UP_STAIR : RESHAPE_UP_DOWN_STAIR;
    map_set_tiletype(world, x, y, z, reshape_shape_tiletype(family, shape, 0));
    const int16_t above = (int16_t)(z + 1);
    if (world.get_map_block(x, y, above) && tiletype_is_up_stair(world.get_tiletype(x, y, above))) {
      const uint16_t ta = world.get_tiletype(x, y, above);
      // The stair above is reshaped in its own family, so a soil stair over a stone one goes from
      // 41 to 39, not to 55.
      map_set_tiletype(world, x, y, above,
                       reshape_shape_tiletype(reshape_family(world, x, y, above, ta), RESHAPE_UP_DOWN_STAIR, 0));
    }
    break;
  }
  case RESHAPE_RAMP:
    map_set_tiletype(world, x, y, z, reshape_shape_tiletype(family, RESHAPE_RAMP, 0));
    set_above_if(world, x, y, z, TILETYPE_OPEN_SPACE, TILETYPE_RAMP_TOP);
    break;
  case RESHAPE_DIG_OUT: {
    map_clear_designation_bits(world, x, y, z, DESIG_AQUIFER);
    uint16_t open = TILETYPE_OPEN_SPACE;
    // On the lowest level, or without a block below, the tile stays plain open space.
    if (z > 0 && world.get_map_block(x, y, (int16_t)(z - 1))) {
      const uint16_t below = world.get_tiletype(x, y, (int16_t)(z - 1));
      if (is_tiletype_family_e(below)) open = TILETYPE_RAMP_TOP;
      else if (below == TILETYPE_SEMI_MOLTEN_ROCK) open = TILETYPE_LAVA_FLOW;
    }
    // Set before the two building calls, which get only the position and so depend on the map
    // already showing the change.
    map_set_tiletype(world, x, y, z, open);
    // The bridges and machines around may have lost what held them.
    recheck_buildings_around(world, x, y, z);
    flag_building_check_around(world, x, y, z);
    break;
  }
  default: break;
  }
}
