#pragma once
// Marks a square for an entity in a presence grid the way the founding code
// leaves it, so tests can lay out holdings square by square.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "history/entity_presence_grid.h"

// Gives the entity a slot in the square's cell (behind `others` other
// entities when it has none yet) and sets its bit for the square.
inline void mark_presence(entity_presence_grid &grid, int32_t entity_id, int16_t x, int16_t y, int32_t others = 0)
{
  entity_presence_cell &cell = grid.columns[size_t(x >> 4)][size_t(y >> 4)];
  size_t slot = 0;
  while (slot < cell.entity_ids.size() && cell.entity_ids[slot] != entity_id) ++slot;
  if (slot == cell.entity_ids.size()) {
    for (int32_t i = 0; i < others; ++i) cell.entity_ids.push_back(1000 + i);
    cell.entity_ids.push_back(entity_id);
    slot = cell.entity_ids.size() - 1;
  }
  while (cell.blocks.size() <= slot / 8) cell.blocks.push_back(std::make_unique<std::array<uint8_t, 256>>());
  (*cell.blocks[slot / 8])[size_t((x & 15) * 16 + (y & 15))] |= uint8_t(1u << (slot % 8));
}
