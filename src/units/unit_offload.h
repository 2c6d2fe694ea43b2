#pragma once
// The offloading pass: figures' units that are not on the map move, with
// everything they carry (and what their containers hold), into their unit
// chunk files (save/current/unit-<n>.dat) and leave memory. The pass runs one
// unit per step so that a caller can spread it over frames; the staged save
// drives it in its "offloading units" stage.

#include <cstdint>
#include <vector>

struct itemst;
struct nemesis_recordst;
struct unitst;
struct unit_chunkst;
struct worldst;

// The units waiting to be moved into their unit chunk files, sorted by
// (chunk id, slot); the lists run parallel.
struct unit_offload_queuest {
    std::vector<int32_t> chunk_ids;
    std::vector<int16_t> slots;
    std::vector<unitst *> units;
    // The link record each unit was taken from: it gets its unit back when the
    // chunk file cannot be written.
    std::vector<nemesis_recordst *> records;
    unit_chunkst *current_chunk = nullptr;  // not owned
    int32_t current_chunk_id = -1;
    int32_t position = -1;  // -1 until the queue is built

    void clear();
};

// One offload step: the first call (position -1) builds the queue from the
// world's link records whose unit is in memory and off the map (a record
// without a chunk is logged as "Null unit chunk on export" and keeps its
// unit) and sets the position to 0; each later call places the unit at the
// position into its chunk slot (the chunk read from its file, or made new,
// when the chunk id changes, the previous one written out) and advances the
// position; the call that reaches the end writes the last chunk. A chunk
// whose file cannot be written keeps the units placed into it in memory,
// linked to their records again.
void offload_next_unit(worldst &world, unit_offload_queuest &queue);

// A whole pass with a fresh queue.
void offload_units(worldst &world);

// What the unit carries, each item once: its inventory in order, then the
// contents of every gathered container, until nothing more is added.
void gather_carried_items(const unitst &unit, std::vector<itemst *> &out);
