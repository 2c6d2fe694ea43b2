/*
 * Frees a block's contents, queues it for the temperature pass and works out a tile's biome square
 * and layer material from its designation word. The material lookup builds on the biome lookup:
 * the biome bits pick a square in or next to the plain one, whose geology the layer bits then
 * index. Liquid changes in world coordinates are handed to the block that holds the tile.
 */
#include "world/map_block.h"

#include <algorithm>

#include "core/id_vector.h"
#include "world/block_square_events.h"
#include "world/map_access.h"
#include "world/support_columns.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

spatter_colorst spatter_color;

map_blockst::~map_blockst() { release_contents(); }

void map_blockst::release_contents()
{
  for (block_square_eventst *event : block_events) delete event;
  block_events.clear();
  clear_owned_pointer_list(block_burrows);
  // Items and flows are not owned here, so only the lists are emptied.
  items.clear();
  flows.clear();
  block_events.shrink_to_fit();
  block_burrows.shrink_to_fit();
  items.shrink_to_fit();
  flows.shrink_to_fit();
}

void map_blockst::mark_temperatures_pending()
{
  flags |= BLOCK_TEMPERATURES_PENDING;
  if (map_pos.z >= 0 && map_pos.z < (int32_t)world.level_flags.size())
    world.level_flags[map_pos.z] |= LEVEL_TEMPERATURE_UPDATE;
}

void map_blockst::get_biome_region_coords(int16_t &out_x, int16_t &out_y, int16_t x, int16_t y) const
{
  int16_t sx, sy;
  plain_region_square(world, sx, sy, map_pos.x + x, map_pos.y + y);
  // A selector or table entry out of range (a damaged block) keeps the plain square.
  uint32_t selector = (designation[x][y] & DESIG_BIOME_MASK) >> DESIG_BIOME_SHIFT;
  int32_t v = selector < 9 ? biome_offsets[selector] : 4;
  if (v < 0 || v > 8) v = 4;
  // The offset counts a 3 x 3 neighbourhood row by row, 4 being the centre: 5 gives 5 % 3 - 1 = 1
  // and 5 / 3 - 1 = 0, one square further in x.
  int32_t rx = sx + v % 3 - 1, ry = sy + v / 3 - 1;
  const world_datast *data = world.world_data;
  int32_t max_x = data ? data->width - 1 : 0, max_y = data ? data->height - 1 : 0;
  out_x = (int16_t)std::clamp(rx, 0, std::max(0, max_x));
  out_y = (int16_t)std::clamp(ry, 0, std::max(0, max_y));
}

int32_t map_blockst::get_layer_material(int16_t x, int16_t y) const
{
  int16_t sx, sy;
  get_biome_region_coords(sx, sy, x, y);
  const world_geo_biomest *geo = world_get_geo_biome_at(world.world_data, sx, sy);
  uint32_t layer = (designation[x][y] & DESIG_LAYER_MASK) >> DESIG_LAYER_SHIFT;
  // A missing geology or a layer beyond its list goes to the fallback.
  if (geo && layer < geo->layers.size()) return geo->layers[layer]->material;
  return layer_material_fallback(world, map_pos.x + x, map_pos.y + y, map_pos.z);
}

void map_block_update_tile(worldst &world, int16_t x, int16_t y, int16_t z, int8_t level, uint32_t kind)
{
  if (map_blockst *block = world.get_map_block(x, y, z)) block->set_liquid(x & 15, y & 15, level, kind);
}
