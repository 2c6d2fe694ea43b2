/*
 * Writes liquid, sealing and feature marks into the local map for generators that carve it. A
 * block covers 16 x 16 tiles, so get_map_block finds the block and x & 15, y & 15 pick the tile in
 * it. Designation, occupancy and tile type belong to one tile, while the edge value, the feature
 * ids and the layer number are shared by the whole block. Sealing draws random numbers, so the
 * order of its calls shapes the result.
 */
#include "world/carved_tiles.h"

#include "core/random.h"
#include "defs/geology_vocab.h"
#include "defs/inorganic_flags.h"
#include "defs/inorganic_raw.h"
#include "defs/world_raws.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/wall_shapes.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {
// Bit 22: a generator has been over the tile.
constexpr uint32_t DESIG_CARVE_SEEN = 0x400000;

// Both ends count as inside. A default box, with its maxima at -1, holds no tile.
bool in_box(const carve_boxst &box, int32_t x, int32_t y, int32_t z)
{
  return x >= box.x_min && x <= box.x_max && y >= box.y_min && y <= box.y_max && z >= box.z_min && z <= box.z_max;
}

bool layer_is_soil(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  // An index below zero or past the list counts as not soil, so the sealed tile then takes wall
  // type 215.
  const int32_t inorganic = map_get_layer_material(world, x, y, z);
  const auto &list = world.raws.inorganics.inorganics;
  return inorganic >= 0 && size_t(inorganic) < list.size() && list[size_t(inorganic)]->flags.is_set(INORGANIC_SOIL);
}
}  // namespace

void set_tile_liquid_bits(worldst &world, int16_t x, int16_t y, int16_t z, uint8_t depth_flags, uint32_t kind)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  const uint32_t depth = depth_flags & 7u;
  const bool magma = kind == LIQUID_MAGMA;
  uint32_t &d = block->designation[x & 15][y & 15];
  // Clearing all three fields first leaves nothing of an earlier liquid: magma of depth 7
  // rewritten as water of depth 2 ends with depth 2 and neither of the other bits.
  d = (d & ~(DESIG_LIQUID_DEPTH | DESIG_MAGMA | DESIG_DEEP_LIQUID)) | depth;
  if (magma) d |= DESIG_MAGMA;
  if ((magma && depth >= 1) || (!magma && depth >= 4)) d |= DESIG_DEEP_LIQUID;
}

void set_tile_liquid_occupancy(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t kind)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  block->occupancy[x & 15][y & 15] |= OCC_EDGE_FLOW;
  // One value serves the whole block, so the last call decides for all tiles placed in it before.
  block->edge_value = int32_t(kind);
}

void seal_around_carved_tile(worldst &world, int16_t x, int16_t y, int16_t z, const carve_boxst &box)
{
  // A carved tile off the box's levels does nothing at all, not even the mark on the tile above.
  if (z < box.z_min || z > box.z_max) return;
  for (int32_t i = x - 1; i <= x + 1; ++i)
    for (int32_t j = y - 1; j <= y + 1; ++j) {
      if (!in_box(box, i, j, z)) continue;
      map_blockst *block = world.get_map_block(int16_t(i), int16_t(j), z);
      if (!block) continue;
      block->designation[i & 15][j & 15] |= DESIG_CARVE_SEEN;
      uint16_t &tile = block->tiletype[i & 15][j & 15];
      // The centre is tested like its neighbours, so a carved tile still holding type 2 or 3 would
      // become wall too.
      if (tile != 2 && tile != 3) continue;
      tile = layer_is_soil(world, int16_t(i), int16_t(j), z) ? 261 : 215;
      // The draw is taken before the tile above is written, and only for a replaced tile, so the
      // number of draws follows the number of pools sealed.
      const uint16_t floor = uint16_t(348 + (random_draw() >> 29));
      map_set_tiletype(world, int16_t(i), int16_t(j), int16_t(z + 1), floor);
      block->designation[i & 15][j & 15] &= ~(DESIG_LIQUID_DEPTH | DESIG_MAGMA | DESIG_DEEP_LIQUID);
    }
  if (in_box(box, x, y, z + 1))
    if (map_blockst *above = world.get_map_block(x, y, int16_t(z + 1)))
      above->designation[x & 15][y & 15] |= DESIG_CARVE_SEEN;
}

void set_tile_feature_marks(worldst &world, int16_t x, int16_t y, int16_t z, int16_t local_feature,
                            int32_t global_feature, int32_t global_square, int16_t layer)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return;
  uint32_t &d = block->designation[x & 15][y & 15];
  if (layer != -2) block->saved_value_2 = layer;
  if (local_feature == -1) {
    d &= ~DESIG_LOCAL_FEATURE;
  } else {
    // The id is stored per block and the bit per tile: filing another tile of this block under a
    // different feature moves the tiles marked earlier to it as well. Clearing with -1 drops just
    // this tile's bit.
    block->local_feature = local_feature;
    d |= DESIG_LOCAL_FEATURE;
  }
  if (global_feature == -1) {
    d &= ~DESIG_GLOBAL_FEATURE;
  } else {
    block->global_feature = global_feature;
    block->global_feature_layer = global_square;
    d |= DESIG_GLOBAL_FEATURE;
  }
}

uint32_t map_get_magma_bit(const worldst &world, int16_t x, int16_t y, int16_t z)
{
  return get_tile_designation(world, x, y, z) & DESIG_MAGMA;
}

void set_layer_index(worldst &world, int16_t x, int16_t y, int16_t z, int32_t index)
{
  if (map_blockst *block = world.get_map_block(x, y, z)) set_layer_index(*block, x & 15, y & 15, index);
}

void set_layer_index(map_blockst &block, int32_t lx, int32_t ly, int32_t index)
{
  uint32_t &d = block.designation[lx][ly];
  // Four bits hold the index, so 0 to 15 fit: 3 becomes 0xC00, while 16 would be masked down to 0.
  d = (d & ~uint32_t(DESIG_LAYER_MASK)) | ((uint32_t(index < 0 ? 0 : index) << DESIG_LAYER_SHIFT) & DESIG_LAYER_MASK);
}

bool is_frozen_or_standing_water_tile(worldst &world, int16_t x, int16_t y)
{
  const world_datast *data = world.world_data;
  if (!data || !world.tile_in_map(x, y, 0)) return false;
  int16_t sx = 0, sy = 0;
  get_region_square_of_tile(world, sx, sy, x, y, 0);
  if (sx < 0 || sy < 0 || sx >= data->width || sy >= data->height) return false;
  const int32_t biome = data->get_biome_type(sx, sy);
  if (biome == BIOME_TYPE_GLACIER || biome == BIOME_TYPE_TUNDRA) return true;
  if (biome >= 36 && biome <= 41) return true;  // the lakes
  // Adding region_z turns the local level into a world level: ground at 40 with region_z 58 gives
  // 98 and passes, with 59 it gives 99 and does not.
  if (biome >= 27 && biome <= 29) return get_ground_level(world, x, y) + world.region_z < 99;  // the oceans
  return false;
}
