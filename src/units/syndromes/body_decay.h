#pragma once
// The rotting of a dead body: its soft tissue turns to necrosis or falls
// away, and parts that nothing holds any more drop off with everything they
// carry. The same body state lives in a unit and in a corpse item, so the
// rot works on either.

#include <cstdint>

struct caste_body_infost;
struct item_body_componentst;
struct unitst;

enum body_decay_mode : int32_t {
    BODY_DECAY_FRESH = 0,      // just dead: a rotting layer now and then goes outright
    BODY_DECAY_LONG_DEAD = 1,  // only hard tissue is left
};

// Rots the body of exactly one of unit and corpse (the other null) laid out
// by the body definition; nothing happens for a race that names no creature.
void decay_dead_body(int32_t mode, int32_t race, const caste_body_infost &body, unitst *unit,
                     item_body_componentst *corpse);
