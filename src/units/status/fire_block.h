#pragma once
// Holding up a shield (or another blocking item) against fire: the flames,
// dragonfire or a breath that reach the unit may be turned aside.

#include <cstdint>

struct unitst;

enum fire_block_kind : int32_t {
    FIRE_BLOCK_FIRE = 0,
    FIRE_BLOCK_DRAGONFIRE = 1,
    FIRE_BLOCK_BREATH = 2,
};

// True when the best block roll among the unit's blocking items that its
// attacks do not use reaches the threshold; the block is then reported.
bool try_block_fire(unitst &unit, int32_t threshold, int32_t kind);
