/*
 * Keeps map blocks, armies, army controllers and nemesis records in slot pools, so that records
 * are reused instead of being allocated one by one. Taking a slot cleans out what a former record
 * left and sets starting values; the functions that make a new record then store the slot number
 * in it, which is what a later release needs.
 */
#include "world/pooled_stores.h"

#include "history/army.h"
#include "history/army_controller.h"
#include "history/nemesis.h"
#include "world/map_block.h"
#include "world/world.h"

record_poolst<map_blockst> &map_block_pool()
{
  static record_poolst<map_blockst> pool(MAP_BLOCK_POOL_SMALLEST_BLOCK);
  return pool;
}

uint64_t map_block_pool_take_slot()
{
  uint64_t slot;
  bool reused;
  map_blockst *block = pool_take_slot(map_block_pool(), slot, reused);
  // Must come before the clears below: emptying `block_events` only drops its pointers and would
  // lose what they point to.
  if (reused) block->release_contents();
  block->flags = 0;
  block->block_events.clear();
  block->block_burrows.clear();
  block->items.clear();
  block->flows.clear();
  block->local_feature = -1;
  block->global_feature = -1;
  block->global_feature_layer = -1;
  block->unsaved_value = -1;
  block->further_value = -1;
  // Only a placeholder: map_block_new writes the real slot, and anyone taking a slot directly has
  // to do the same.
  block->pool_slot = 0;
  return slot;
}

map_blockst *map_block_pool_slot_address(uint64_t slot) { return pool_slot_address(map_block_pool(), slot); }

map_blockst *map_block_new()
{
  uint64_t slot = map_block_pool_take_slot();
  map_blockst *block = map_block_pool_slot_address(slot);
  block->pool_slot = (int64_t)slot;
  return block;
}

void map_block_pool_grow(int64_t count)
{
  record_poolst<map_blockst> &pool = map_block_pool();
  // pool_grow_locked works on a pool whose lock is already held, so the guard must span the call.
  std::lock_guard<std::mutex> guard(pool.lock);
  pool_grow_locked(pool, count);
}

void map_block_pool_reserve(int64_t n) { pool_reserve(map_block_pool(), n); }

void map_block_pool_reclaim_with(const std::vector<map_blockst *> &list)
{
  pool_rebuild_free_slots(map_block_pool(), list);
}

void map_block_pool_clear()
{
  pool_clear<map_blockst>(map_block_pool(), [](map_blockst &block) { block.release_contents(); });
}

record_poolst<nemesis_recordst> &nemesis_pool()
{
  static record_poolst<nemesis_recordst> pool(NEMESIS_POOL_SMALLEST_BLOCK);
  return pool;
}

uint64_t nemesis_pool_take_slot()
{
  record_poolst<nemesis_recordst> &pool = nemesis_pool();
  // Ties the pool to the global world's list of all records on the first take.
  if (!pool.live_list) pool.live_list = &world.nemesis.all;
  uint64_t slot = 0;
  bool reused = false;
  nemesis_recordst *record = pool_take_slot(pool, slot, reused);
  // A fresh slot holds an empty record; an old one still holds its last
  // record, which lets go of its unit and its ties first.
  if (!record) return slot;
  if (reused) record->release();
  *record = nemesis_recordst();
  // Has to follow the reset above, which replaces the flags along with everything else.
  record->flags.resize(32);
  return slot;
}

nemesis_recordst *nemesis_pool_new_record()
{
  const uint64_t slot = nemesis_pool_take_slot();
  nemesis_recordst *record = pool_slot_address(nemesis_pool(), slot);
  if (record) record->pool_slot = slot;
  return record;
}

void nemesis_pool_reserve_for_load(int64_t count)
{
  if (count <= 0) return;
  // Room for all records is made up front, so appending `count` of them to empty lists while
  // loading moves nothing.
  world.nemesis.all.reserve(size_t(count));
  world.nemesis.saved.reserve(size_t(count));
  pool_reserve_for_load(nemesis_pool(), count + NEMESIS_POOL_SMALLEST_BLOCK);
}

void army_pool_release_slot(uint64_t slot) { pool_release_slot(army_pool(), slot); }
void army_controller_pool_release_slot(uint64_t slot) { pool_release_slot(army_controller_pool(), slot); }
// The old record stays in its slot; nemesis_pool_take_slot releases it when the slot is used
// again.
void nemesis_pool_release_slot(uint64_t slot) { pool_release_slot(nemesis_pool(), slot); }

void army_pool_clear()
{
  pool_clear<armyst>(army_pool(), [](armyst &army) { army_destroy(army); });
}

void army_controller_pool_clear()
{
  pool_clear<army_controllerst>(army_controller_pool(),
                                [](army_controllerst &controller) { army_controller_destroy(controller); });
}

void nemesis_pool_clear()
{
  pool_clear<nemesis_recordst>(nemesis_pool(), [](nemesis_recordst &record) { record = nemesis_recordst(); });
}

void map_block_pool_release_slot(uint64_t slot) { pool_release_slot(map_block_pool(), slot); }
