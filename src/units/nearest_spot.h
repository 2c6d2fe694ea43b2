#pragma once
// nearest_spot_searchst: the nearest acceptable candidate of a search, with
// priorities; the well, water and building searches fill one and offer it
// every candidate they find.

#include <cstdint>

struct unitst;

struct nearest_spot_searchst {
    const unitst *unit = nullptr;  // who must reach the spot; null: no unit
    struct {
        int16_t x = -30000, y = -30000, z = -30000;
    } origin, best;  // origin: the start of a search without a unit
    int16_t best_distance = -1;  // -1 while there is no candidate
    int16_t best_priority = 0;
    bool use_burrows = false;

    // Keeps the spot when it beats the best so far (a higher priority, or
    // the same priority and nearer) and can be reached: by the unit, or, for
    // a search without a unit, within the origin's walk group.
    void offer(int16_t x, int16_t y, int16_t z, int16_t priority);
};
