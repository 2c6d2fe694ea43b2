#pragma once
// Walk groups: every tile a walker can stand on carries a positive number
// shared by all tiles a walker can reach from one another; 0 marks tiles of
// no group. Two lookups then answer whether a creature can get somewhere at
// all. The groups are labelled in full by a flood over the whole map when
// they are marked dirty, and kept current between relabellings by merging
// floods where a tile opens and by local re-floods where one closes.
//
// Connection between neighbouring tiles is the movement test of the path
// finder for a plain walker that may enter hidden tiles and ignores the walk
// groups themselves.

#include <cstdint>

struct worldst;

inline constexpr uint32_t WALK_GROUP_MOVER = 0x901020;

// Upkeep after a tile's passability changed: a tile that closed leaves its
// group and the tiles around it are re-flooded so that sides it separated
// part; a tile that opened joins (and merges) the groups it reaches.
void walk_groups_on_tile_blocked(worldst &world, int16_t x, int16_t y, int16_t z);
void walk_groups_on_tile_opened(worldst &world, int16_t x, int16_t y, int16_t z);
// Runs the update that matches a change of the tile's walkability.
void walk_groups_on_walkability_change(worldst &world, int16_t x, int16_t y, int16_t z, bool was_walkable);

// The tile's walk group, 0 outside the map or in a missing block; relabels
// first when the groups are dirty.
uint32_t get_walk_group(worldst &world, int16_t x, int16_t y, int16_t z);
// Stores a tile's group; nothing outside the map or in a missing block.
void set_walk_group(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t value);
// Full relabelling: groups 1 to N in the order their seeds are found (the
// blocks from the last of the world's list to the first, x outer, y inner).
void rebuild_walk_groups(worldst &world);
// Incremental update at a tile: it takes the smallest group of a neighbour it
// reaches (a fresh one when it reaches none, or when `force_new_group`), and
// that group floods over every group the tile connects.
void update_walk_group_at(worldst &world, int16_t x, int16_t y, int16_t z, bool force_new_group);
// Re-walks an inclusive box: every walkable tile gets a fresh flood, so
// separate parts end in separate groups and connected ones share one.
void update_walk_groups_in_box(worldst &world, int16_t x1, int16_t x2, int16_t y1, int16_t y2, int16_t z1,
                               int16_t z2);
// A fresh group flood from every grouped tile of the 3 x 3 x 3 box around
// the tile.
void regroup_around_tile(worldst &world, int16_t x, int16_t y, int16_t z);
// Whether one of the nine tiles below and around the tile is a ramp with a
// positive group.
bool ramp_below_has_walk_group(worldst &world, int16_t x, int16_t y, int16_t z);
