#pragma once
// Small world-level records of the local map that live in world lists: the
// positioned effects, the flow guides that steer moving flows, the work
// record of the line-of-sight test, the chunks of offloaded units and the
// named values of the world section.
#include <cstdint>
#include <string>
#include <vector>

#include "world/population_key.h"

struct compressed_filest;
struct itemst;
struct unitst;

// Kind 2 is a fading mark on the map (a creature's fall into a chasm, in its
// own colours): its timer is the mark's strength, counted down to 0.
inline constexpr int16_t EFFECT_KIND_TIMED = 2;

struct effect_recordst {
    int16_t kind = -1;
    int32_t timer = 0;  // kind 2 counts it down and ends at 0
    int16_t x = -30000, y = -30000, z = -30000;
    int8_t foreground = 0, background = 0;
    bool bright = false;
};

// The base of the flow guide kinds (a trailing flow, an item cloud).
struct flow_guidest {
    int32_t id = -1;

    flow_guidest() = default;
    virtual ~flow_guidest() = default;
    flow_guidest(const flow_guidest &) = delete;
    flow_guidest &operator=(const flow_guidest &) = delete;

    virtual int32_t get_type() const { return -1; }
    // The kind's body in a save; the id travels in the list counts ahead of
    // it, so neither writes it.
    virtual void write_file(compressed_filest &) const {}
    virtual bool read_file(compressed_filest &) { return true; }
};

struct sight_statest {
    std::vector<uint8_t> buffer;  // owned work space
};

// Up to 100 units offloaded together under one chunk number (the number of
// their chunk file); slot i holds the unit whose link record names this chunk
// and slot i, with the items stored along with it.
inline constexpr int32_t UNIT_CHUNK_SLOTS = 100;
struct unit_chunkst {
    struct slotst {
        std::vector<itemst *> items;  // what the unit carries, with contents
        unitst *unit = nullptr;       // null for an empty slot
    };
    int32_t id = -1;
    slotst slots[UNIT_CHUNK_SLOTS];
};

// A named value kept with the world section of a save.
struct world_named_valuest {
    std::string name;
};

// A population's key with a list of ids, kept with the world section.
struct world_population_linkst {
    population_keyst key;
    std::vector<int32_t> ids;
};
