#pragma once
// Record block pools: record kinds made and discarded by the thousand live in
// large blocks that are never freed or moved, so records can be held by
// pointer everywhere. A free-slot map hands out the lowest free slot first; a
// released record's slot comes back through a rebuild from the live list.
//
// Every pooled record kind has a 64-bit member `pool_slot`. The kind wraps
// `pool_take_slot` in its own creation operation, which destroys a reused
// slot's old contents, prepares the starting values and stores the slot.
//
// Most kinds keep constructed records in their slots and reset them on reuse.
// A kind that must be built and destroyed in place (its constructor and
// destructor do work of their own) uses raw slots instead: room the size of
// one record, left untouched until the kind constructs a record in it (no
// slot is read before that, so a large block costs no page until it is
// used), with the live list typed by the record kind.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

// Room for one record that the kind constructs in place.
template <class T>
struct raw_record_slotst {
    alignas(T) unsigned char bytes[sizeof(T)];

    T *get() { return reinterpret_cast<T *>(bytes); }
};

template <class T> inline constexpr bool is_raw_record_slot = false;
template <class T> inline constexpr bool is_raw_record_slot<raw_record_slotst<T>> = true;

// A new block of n slots: raw slots stay untouched, constructed kinds are
// value-initialised.
template <class T> std::unique_ptr<T[]> new_pool_block(int64_t n)
{
    if constexpr (is_raw_record_slot<T>) return std::unique_ptr<T[]>(new T[size_t(n)]);
    else return std::unique_ptr<T[]>(new T[size_t(n)]());
}

template <class T, class Live = T>
struct record_poolst {
    struct blockst {
        std::unique_ptr<T[]> records;
        int64_t count;
    };

    explicit record_poolst(int64_t smallest) : smallest_block(smallest) {}
    record_poolst(const record_poolst &) = delete;
    record_poolst &operator=(const record_poolst &) = delete;

    int64_t smallest_block;
    std::vector<blockst> blocks;
    int64_t total_records = 0;
    // Slot index -> reused flag (the slot held a record before).
    std::map<uint64_t, uint8_t> free_slots;
    std::mutex lock;
    // The world's list of live records of the kind, when the program has set it.
    const std::vector<Live *> *live_list = nullptr;
};

// Refills the free map with every slot that no live record uses and that the
// map does not already hold, marked as reused. The caller holds the lock.
template <class T, class Live>
void pool_rebuild_free_slots_locked(record_poolst<T, Live> &pool, const std::vector<Live *> &live)
{
    std::unordered_set<uint64_t> used;
    used.reserve(live.size());
    for (const Live *record : live) used.insert((uint64_t)record->pool_slot);
    for (uint64_t slot = 0; slot < (uint64_t)pool.total_records; ++slot)
        if (!used.count(slot) && !pool.free_slots.count(slot)) pool.free_slots.emplace(slot, 1);
}

template <class T, class Live>
void pool_rebuild_free_slots(record_poolst<T, Live> &pool, const std::vector<Live *> &live)
{
    std::lock_guard<std::mutex> guard(pool.lock);
    pool_rebuild_free_slots_locked(pool, live);
}

// Takes the lowest free slot, growing the pool when none is free: a new block
// holds max(smallest block, records so far), so the pool doubles. A taken
// record must be in the live list before the next take: a rebuild counts
// every slot missing from that list as free. Returns the
// record and its slot index; `reused` tells whether the slot held a record
// before, whose contents the kind must destroy before preparing it.
// The load-time reservation: nothing when the pool already holds `target`
// records, else one block that brings it to max(target, twice its size).
template <class T, class Live>
void pool_reserve_for_load(record_poolst<T, Live> &pool, int64_t target)
{
    std::lock_guard<std::mutex> guard(pool.lock);
    if (pool.total_records >= target) return;
    const int64_t grown = target > 2 * pool.total_records ? target : 2 * pool.total_records;
    const int64_t count = grown - pool.total_records;
    pool.blocks.push_back({new_pool_block<T>(count), count});
    auto hint = pool.free_slots.end();
    for (int64_t i = 0; i < count; ++i)
        hint = pool.free_slots.emplace_hint(hint, (uint64_t)(pool.total_records + i), 0);
    pool.total_records = grown;
}

template <class T, class Live>
T *pool_take_slot(record_poolst<T, Live> &pool, uint64_t &slot, bool &reused)
{
    std::lock_guard<std::mutex> guard(pool.lock);
    if (pool.free_slots.empty() && pool.live_list) pool_rebuild_free_slots_locked(pool, *pool.live_list);
    if (pool.free_slots.empty()) {
        int64_t count = pool.total_records > pool.smallest_block ? pool.total_records : pool.smallest_block;
        pool.blocks.push_back({new_pool_block<T>(count), count});
        for (int64_t i = 0; i < count; ++i) pool.free_slots.emplace((uint64_t)(pool.total_records + i), 0);
        pool.total_records += count;
    }
    auto lowest = pool.free_slots.begin();
    slot = lowest->first;
    reused = lowest->second != 0;
    pool.free_slots.erase(lowest);
    // The walk stays under the lock: a growth may move the block list itself.
    uint64_t index = slot;
    for (auto &block : pool.blocks) {
        if (index < (uint64_t)block.count) return &block.records[index];
        index -= (uint64_t)block.count;
    }
    return nullptr;
}
