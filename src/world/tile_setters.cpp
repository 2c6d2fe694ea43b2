// Setters and getters of single local-map tiles shared by the building code
// and its neighbours: each does nothing for a tile off the map or on a block
// that does not exist.

#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/tiletype.h"
#include "world/world.h"

void worldst::set_tiletype(int16_t x, int16_t y, int16_t z, uint16_t tiletype)
{
  map_blockst *block = get_map_block(x, y, z);
  if (!block) return;
  uint16_t &tile = block->tiletype[x & 15][y & 15];
  if (tiletype_is_ice(tile))
    if (block_square_event_frozen_liquidst *frozen = block->find_frozen_liquid())
      frozen->stored_tiletype[x & 15][y & 15] = TILETYPE_OPEN_SPACE;
  tile = tiletype;
}

void worldst::set_tile_aux_byte(int16_t x, int16_t y, int16_t z, uint8_t value)
{
  if (map_blockst *block = get_map_block(x, y, z)) block->fog_of_war[x & 15][y & 15] = value;
}

void worldst::set_liquid_level(int16_t x, int16_t y, int16_t z, int8_t level)
{
  if (map_blockst *block = get_map_block(x, y, z)) block->set_liquid(x & 15, y & 15, level, 0);
}

void worldst::clear_liquid(int16_t x, int16_t y, int16_t z)
{
  map_blockst *block = get_map_block(x, y, z);
  if (!block) return;
  block->set_liquid(x & 15, y & 15, 0, 0);
  block->set_liquid(x & 15, y & 15, 0, DESIG_MAGMA);
}

void worldst::get_liquid(int16_t x, int16_t y, int16_t z, int32_t &depth, uint32_t &magma) const
{
  map_blockst *block = get_map_block(x, y, z);
  if (!block) return;
  const uint32_t d = block->designation[x & 15][y & 15];
  depth = (int32_t)(d & DESIG_LIQUID_DEPTH);
  magma = d & DESIG_MAGMA;
}

void worldst::delete_vermin_at(int32_t index)
{
  if (index < 0 || index >= (int32_t)vermin.size()) return;
  if (verminst *v = vermin[(size_t)index]) delete_map_object(*this, v);
}
