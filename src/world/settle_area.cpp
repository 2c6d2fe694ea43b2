#include "world/settle_area.h"

#include "core/random.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "world/constructions.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

uint16_t pick(uint16_t first, uint32_t n) { return (uint16_t)(first + random_below(n)); }

}  // namespace

// The floor is chosen by the tile below.
uint16_t floor_over_tile_below(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *below_block = world.get_map_block(x, y, z - 1);
  uint16_t below = below_block ? below_block->tiletype[x & 15][y & 15] : 0;
  bool solid_below = tiletype_is_rough_wall_single_or_ice(below) || tiletype_is_column_class(below) ||
                     (below >= 357 && below <= 359) || below == TILETYPE_SEMI_MOLTEN_ROCK ||
                     below == TILETYPE_SOIL_WALL;
  if (!solid_below) return is_tiletype_family_e(below) ? TILETYPE_RAMP_TOP : TILETYPE_OPEN_SPACE;
  if (is_tiletype_family_b(below)) return pick(TILETYPE_MAGMA_FLOOR_1, 4);
  if (is_tiletype_family_c(below)) return pick(TILETYPE_FEATURE_FLOOR_1, 4);
  if (is_tiletype_family_d(below)) return pick(TILETYPE_MINERAL_FLOOR_1, 4);
  if (tiletype_is_ice(below)) return TILETYPE_PLAIN_ICE_2;
  int32_t layer = below_block->get_layer_material(x & 15, y & 15);
  const auto &inorganics = world.raws.inorganics.inorganics;
  if (layer >= 0 && layer < (int32_t)inorganics.size() && inorganics[layer]->flags.is_set(INORGANIC_SOIL))
    return pick(TILETYPE_SOIL_FLOOR_1, 4);
  if (below == TILETYPE_SEMI_MOLTEN_ROCK) return TILETYPE_LAVA_FLOW;
  return pick(TILETYPE_LAYER_FLOOR_1, 4);
}

void settle_placeholder_surface(worldst &world, int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  const uint16_t t = block->tiletype[x & 15][y & 15];
  if (t < 71 || t > 76) return;
  update_block_column_at(world, x, y);
  clear_tile_surface(world, x, y, z, true, 0);
  map_set_tiletype(world, x, y, z, floor_over_tile_below(world, x, y, z));
  map_blockst *below_block = world.get_map_block(x, y, z - 1);
  const uint16_t below = below_block ? below_block->tiletype[x & 15][y & 15] : 0;
  if (below == TILETYPE_CONSTRUCTED_PILLAR || (tiletype_is_wall(below) && tiletype_is_construction(below)))
    make_floor_on_constructed_wall(world, x, y, z);
}
