#pragma once
// map_blockst: one 16 x 16 x 1 block of the local map. Blocks live in a block
// pool (core/record_pool.h) so that a map of thousands of them is made without
// one allocation each. Only the header fields are declared so far; the tile
// arrays join with the local map.
#include <cstdint>

#include "core/record_pool.h"

inline constexpr int64_t MAP_BLOCK_POOL_SMALLEST_BLOCK = 1000;

struct map_blockst {
  uint32_t flags = 0;              // 0 when taken from the pool
  int32_t local_feature = -1;      // -1 for none
  int32_t global_feature = -1;
  int16_t origin_x = 0, origin_y = 0, origin_z = 0;  // the block's first tile
  int64_t pool_slot = 0;           // not saved
};

// Has no registered live list: its free slots come back only through an
// explicit rebuild from the world's blocks.
record_poolst<map_blockst> &map_block_pool();
// Takes the lowest free slot and resets the block's header.
map_blockst *map_block_pool_take_slot(record_poolst<map_blockst> &pool = map_block_pool());
