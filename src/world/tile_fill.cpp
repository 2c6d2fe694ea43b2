/*
 * Copies the foulness of a tile onto an item, first from two designation bits at a fixed amount,
 * then from the block's spatter events at the amount recorded for that tile.
 */
#include "world/tile_fill.h"

#include "objects/item.h"
#include "objects/item_actual.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

constexpr int16_t STATE_SOLID = 0;
constexpr int16_t STATE_POWDER = 3;

}  // namespace

void fill_from_tile(worldst &world, itemst &item, int16_t x, int16_t y, int16_t z)
{
  auto *actual = dynamic_cast<item_actualst *>(&item);
  map_blockst *block = world.get_map_block(x, y, z);
  if (!actual || !block) return;
  // The contaminants take on the item's own temperature, not the tile's.
  const uint16_t temperature = item.get_temperature();
  const uint32_t d = block->designation[x & 15][y & 15];
  if (d & DESIG_WATER_MARK)
    actual->add_contaminant(TILE_FILL_STAGNANT_MATERIAL, -1, STATE_SOLID, temperature, TILE_FILL_MARK_AMOUNT, -1, 0);
  if (d & DESIG_WATER_MARK_FULL)
    actual->add_contaminant(TILE_FILL_SALT_MATERIAL, -1, STATE_POWDER, temperature, TILE_FILL_MARK_AMOUNT, -1, 0);
  for (block_square_eventst *event : block->block_events) {
    // The block's event list mixes kinds; those that are not material spatter come back null and
    // are skipped.
    const auto *s = block_event_as<block_square_event_material_spatterst>(event);
    if (!s || !s->amount[x & 15][y & 15]) continue;
    actual->add_contaminant(s->mat_type, s->mat_index, s->mat_state, temperature, s->amount[x & 15][y & 15], -1, 0);
  }
}
