#pragma once
// The small life of a newly loaded place: its old webs cleared, fresh webs
// spun for the web spinners among its populations, vermin colonies of the
// creatures that form triggerable groups and large swarms of the others.

#include <cstdint>

struct world_sitest;
struct worldst;

// Vermin flag of a swarm record (colonies carry VERMIN_FLAG_COLONY).
inline constexpr uint32_t VERMIN_FLAG_SWARM = 0x4;

// A place is a site (its whole rectangle on every level; the other place
// arguments are then -1) or the 48 x 48 area at (x0, y0) on levels z1..z2
// (-30000: any level) of world square (square_x, square_y), feature index
// and layer id (-1 for none).
void seed_vermin_and_webs(worldst &world, int16_t square_x, int16_t square_y, int16_t feature_index,
                          int32_t layer_id, world_sitest *site, int16_t x0, int16_t y0, int16_t z1, int16_t z2);

// Whether the tile belongs to the place: with a feature index, that feature
// (and the layer, unless -1); with neither, open ground of no feature or
// layer; with only a layer, that layer.
bool tile_matches_place(worldst &world, int16_t x, int16_t y, int16_t z, int16_t feature_index, int32_t layer_id);

// Picks among candidates by their FREQUENCY (0 to 100): a random one is kept
// when a roll below 100 falls under its frequency, else another is picked.
// -1, without a draw, when no candidate has a frequency above 0: the picking
// would never end.
int32_t pick_by_frequency(const int32_t *frequencies, int32_t count);
