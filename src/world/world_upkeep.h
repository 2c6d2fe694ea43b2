#pragma once
// Small upkeep routines over the world's lists that the play modes call,
// and the tally of revealed underground ground that the strange-mood check
// reads, kept a share of the map at a time so no tick pays for the whole map.

#include <cstdint>

struct worldst;

// Whether two tiles cannot reach each other on foot: true only when both are
// given (x2 not -30000) and lie in different walk groups.
bool tiles_unconnected(worldst &world, int16_t x1, int16_t y1, int16_t z1, int16_t x2, int16_t y2, int16_t z2);

// Counts the timed effects (kind 2) down by a tick, removing those run out.
void tick_timed_effects(worldst &world);

// Revealed subterranean tiles (designation bit 15 set, bit 9 clear) per
// 2304, from the last complete sweep of the map's blocks; the whole map is
// counted at once when no sweep of this map has completed yet.
int32_t revealed_underground_areas(worldst &world);

// Counts the next share (16 blocks) of the sweep; a completed sweep becomes
// the answer of revealed_underground_areas.
void advance_underground_tally(worldst &world);

// Forgets the tally, so the next answer counts the map afresh.
void reset_underground_tally();
