#include "history/entity_presence_grid.h"

#include <cstddef>

#include "history/entity.h"
#include "world/world.h"
#include "worldgen/world_data.h"

void entity_presence_grid::make_chunk_grid(int32_t world_width, int32_t world_height)
{
  columns.clear();
  width_cells = int16_t((world_width + 15) >> 4);
  height_cells = int16_t((world_height + 15) >> 4);
  columns.resize(size_t(width_cells));
  for (std::vector<entity_presence_cell> &column : columns) column.resize(size_t(height_cells));
}

const entity_presence_cell *entity_presence_grid::cell_of(int16_t x, int16_t y) const
{
  const int16_t cx = int16_t(x >> 4), cy = int16_t(y >> 4);
  if (cx < 0 || cy < 0 || size_t(cx) >= columns.size() || size_t(cy) >= columns[size_t(cx)].size()) return nullptr;
  return &columns[size_t(cx)][size_t(cy)];
}

bool entity_presence_grid::is_marked(int32_t entity_id, int16_t x, int16_t y) const
{
  const entity_presence_cell *cell = cell_of(x, y);
  if (!cell) return false;
  for (size_t slot = 0; slot < cell->entity_ids.size(); ++slot) {
    if (cell->entity_ids[slot] != entity_id) continue;
    if (slot / 8 >= cell->blocks.size() || !cell->blocks[slot / 8]) return false;
    const uint8_t byte = (*cell->blocks[slot / 8])[size_t((x & 15) * 16 + (y & 15))];
    return (byte >> (slot % 8)) & 1;
  }
  return false;
}

bool historical_entityst::in_territory(int16_t x, int16_t y) const
{
  return world.world_data && world.world_data->territory_grid.is_marked(id, x, y);
}
