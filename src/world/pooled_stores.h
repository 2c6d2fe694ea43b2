#pragma once
// Pooled stores of world records: map blocks, units, armies, army controllers
// and figure-unit link records live in slots of a store (core/record_pool.h)
// rather than one heap block each. A store hands out the lowest free slot,
// never moves a slot, and destroys the old record of a slot only when the
// slot is handed out again or the whole store is cleared. This header adds the
// release, reserve and clear of the design, and the map-block store.

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "core/record_pool.h"

struct army_controllerst;
struct armyst;
struct map_blockst;
struct nemesis_recordst;

// Puts a live slot back with its old record still in it (destroyed when the
// slot is taken again or the store is cleared); a free slot stays as it is.
template <class T, class L>
void pool_release_slot(record_poolst<T, L> &pool, uint64_t slot)
{
  std::lock_guard<std::mutex> guard(pool.lock);
  if (pool.free_slots.count(slot)) return;
  pool.free_slots.emplace(slot, 1);
}

// Appends one block of `count` fresh slots. The caller holds the lock.
template <class T, class L>
void pool_grow_locked(record_poolst<T, L> &pool, int64_t count)
{
  if (count <= 0) return;
  pool.blocks.push_back({new_pool_block<T>(count), count});
  auto hint = pool.free_slots.end();
  for (int64_t i = 0; i < count; ++i) hint = pool.free_slots.emplace_hint(hint, (uint64_t)(pool.total_records + i), 0);
  pool.total_records += count;
}

// Makes sure the store holds at least n slots, growing to at least twice its
// size when it must grow.
template <class T, class L>
void pool_reserve(record_poolst<T, L> &pool, int64_t n)
{
  std::lock_guard<std::mutex> guard(pool.lock);
  if (n <= pool.total_records) return;
  int64_t target = n < 2 * pool.total_records ? 2 * pool.total_records : n;
  pool_grow_locked(pool, target - pool.total_records);
}

// Runs `destroy` on the record of every live and every released slot (never
// on a fresh one), in slot order, then frees every block.
template <class T, class L>
void pool_clear(record_poolst<T, L> &pool, const std::function<void(T &)> &destroy)
{
  std::lock_guard<std::mutex> guard(pool.lock);
  uint64_t slot = 0;
  for (auto &block : pool.blocks) {
    for (int64_t i = 0; i < block.count; ++i, ++slot) {
      auto free_entry = pool.free_slots.find(slot);
      if (free_entry == pool.free_slots.end() || free_entry->second) destroy(block.records[i]);
    }
  }
  pool.free_slots.clear();
  pool.blocks.clear();
  pool.total_records = 0;
}

// The record in a slot, or null past the store's end.
template <class T, class L>
T *pool_slot_address(record_poolst<T, L> &pool, uint64_t slot)
{
  std::lock_guard<std::mutex> guard(pool.lock);
  for (auto &block : pool.blocks) {
    if (slot < (uint64_t)block.count) return &block.records[slot];
    slot -= (uint64_t)block.count;
  }
  return nullptr;
}

// Whether the record lies in one of the store's blocks; its slot when it does.
template <class T, class L>
bool pool_owns_record(record_poolst<T, L> &pool, const T *record, uint64_t &slot)
{
  std::lock_guard<std::mutex> guard(pool.lock);
  uint64_t base = 0;
  for (auto &block : pool.blocks) {
    const T *first = block.records.get();
    if (record >= first && record < first + block.count) {
      slot = base + (uint64_t)(record - first);
      return true;
    }
    base += (uint64_t)block.count;
  }
  return false;
}

// ---- The map-block store ----
inline constexpr int64_t MAP_BLOCK_POOL_SMALLEST_BLOCK = 1000;

record_poolst<map_blockst> &map_block_pool();
// Takes the lowest free slot, destroys an old block in it, resets the block's
// header and returns the slot; the caller places the block.
uint64_t map_block_pool_take_slot();
map_blockst *map_block_pool_slot_address(uint64_t slot);
// A block taken from the store with its slot recorded in it.
map_blockst *map_block_new();
void map_block_pool_grow(int64_t count);
void map_block_pool_reserve(int64_t n);
// Frees every slot that no block of the list occupies.
void map_block_pool_reclaim_with(const std::vector<map_blockst *> &list);
void map_block_pool_clear();

// ---- Release and clear of the other stores ----
record_poolst<nemesis_recordst> &nemesis_pool();
// The figure-unit link store grows by at least 500 records. A take hands out
// the lowest free slot with an empty record in it (a reused slot's old record
// destroyed first); a slot no record of the world's list holds counts as free.
inline constexpr int64_t NEMESIS_POOL_SMALLEST_BLOCK = 500;
uint64_t nemesis_pool_take_slot();
// A taken record with its slot stored in it.
nemesis_recordst *nemesis_pool_new_record();
// Before a load creates `count` records: room in the world's two lists, and
// the store brought to count + 500 records in one block.
void nemesis_pool_reserve_for_load(int64_t count);
void army_pool_release_slot(uint64_t slot);
void army_controller_pool_release_slot(uint64_t slot);
void nemesis_pool_release_slot(uint64_t slot);
void army_pool_clear();
void army_controller_pool_clear();
void nemesis_pool_clear();
// Puts a block's slot back once the map no longer lists the block.
void map_block_pool_release_slot(uint64_t slot);
