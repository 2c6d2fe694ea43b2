#include "world/map_block.h"

record_poolst<map_blockst> &map_block_pool() {
  static record_poolst<map_blockst> pool(MAP_BLOCK_POOL_SMALLEST_BLOCK);
  return pool;
}

map_blockst *map_block_pool_take_slot(record_poolst<map_blockst> &pool) {
  uint64_t slot = 0;
  bool reused = false;
  map_blockst *block = pool_take_slot(pool, slot, reused);
  *block = map_blockst();
  block->pool_slot = static_cast<int64_t>(slot);
  return block;
}
