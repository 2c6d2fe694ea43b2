#pragma once
// Per-tile bookkeeping kept in the map blocks, asked by local tile
// coordinates: the burrows a tile lies in, the priority of a designation, the
// items lying in a block, and the marks that send blocks and levels to the
// next update pass. Off the map, or where the block is missing, each does
// nothing and answers false or null.

#include <cstdint>
#include <vector>

struct burrowst;
struct block_square_event_designation_priorityst;
struct worldst;

bool tile_in_burrow(worldst &world, int32_t burrow_id, int16_t x, int16_t y, int16_t z);
// Whether a burrow of the list (ids ascending) holds the tile; false for an empty list.
bool tile_in_burrows(worldst &world, const std::vector<int32_t> &burrow_ids, int16_t x, int16_t y, int16_t z);
// Adds the ids of the burrows holding the tile to `out` as a sorted set (not
// emptied first); true when `out` is not empty afterwards.
bool get_tile_burrows(worldst &world, std::vector<int32_t> &out, int16_t x, int16_t y, int16_t z);
void add_tile_to_burrow(worldst &world, std::vector<burrowst *> &burrows, int32_t burrow_id, int16_t x, int16_t y,
                        int16_t z);
void remove_tile_from_burrow(worldst &world, std::vector<burrowst *> &burrows, int32_t burrow_id, int16_t x,
                             int16_t y, int16_t z);

block_square_event_designation_priorityst *get_designation_priority_event(worldst &world, int16_t x, int16_t y,
                                                                          int16_t z);
// Stores the tile's priority, making the block's priority record (all 0) first when it has none.
void set_designation_priority(worldst &world, int16_t x, int16_t y, int16_t z, int32_t value);

// Lists the item in its block (once) and marks the block and its level for the next pass.
void add_item_to_block(worldst &world, int32_t item_id, int16_t x, int16_t y, int16_t z);
// Marks every block, and leaves every level marked with bit 0 alone.
void mark_all_blocks_changed(worldst &world);
