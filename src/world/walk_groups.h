#pragma once
// Walk-group upkeep after a tile's passability changed. The walk groups are
// rebuilt in full at the next query once they are marked dirty, so a change
// that could merge or split groups marks them.

#include <cstdint>

struct worldst;

void walk_groups_on_tile_blocked(worldst &world, int16_t x, int16_t y, int16_t z);
void walk_groups_on_tile_opened(worldst &world, int16_t x, int16_t y, int16_t z);
// Runs the update that matches a change of the tile's walkability.
void walk_groups_on_walkability_change(worldst &world, int16_t x, int16_t y, int16_t z, bool was_walkable);
