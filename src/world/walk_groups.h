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

// The tile's walk group, 0 when it belongs to none (outside the map, no
// block, not walkable); rebuilds the groups first when they are dirty. Two
// tiles of one group can reach each other.
uint32_t get_walk_group(worldst &world, int16_t x, int16_t y, int16_t z);
// Labels every walkable tile: neighbours on a level, stairs leading up to
// stairs leading down, and ramps to the tiles around them a level up.
void rebuild_walk_groups(worldst &world);
