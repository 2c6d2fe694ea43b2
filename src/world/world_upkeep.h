#pragma once
// Small upkeep routines over the world's lists that the play modes call.

#include <cstdint>

struct worldst;

// Whether two tiles cannot reach each other on foot: true only when both are
// given (x2 not -30000) and lie in different walk groups.
bool tiles_unconnected(worldst &world, int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2);

// Counts the timed effects (kind 2) down by a tick, removing those run out.
void tick_timed_effects(worldst &world);
