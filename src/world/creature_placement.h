#pragma once
// Where creatures may appear on the local map and what becomes of a tile's
// occupants when the tile is wiped out: whether a tile suits a creature or
// one caste of it, a spot moved along the map edge, whether a surface is cold
// or water, and the destruction of everything on a tile.
#include <cstdint>

struct local_populationst;
struct population_keyst;
struct worldst;

// Lets a cluster of vermin of the creature loose at the tile (kind: how they
// came; the key is kept with them): as many as the creature's cluster roll,
// at most what the population holds (its count drops unless unlimited). A
// micro vermin is one record of the whole cluster, any other one record
// each, all but the first flagged as companions. The caste comes from those
// of the population about now (roaming ones unless the kind is 2), or from
// all the creature's castes.
void release_vermin(worldst &world, int32_t race, int16_t x, int16_t y, int16_t z, int16_t kind,
                    const population_keyst &key, local_populationst *population);

// False without a map block; open space nobody stands on needs a flier,
// water deeper than 1 a water breather, magma a fire-proof creature, and a
// creature that cannot breathe air needs water of depth 2 (a caste of that
// kind passes on dry land by its caste percentage, 0 here). Caste -1 asks
// for the whole creature. Last, a building filling the tile or a closed door
// on it bars the way, and the tile must admit a creature.
bool tile_suits_creature(worldst &world, int32_t race, int32_t caste, int16_t x, int16_t y, int16_t z);

// On the west or east edge the spot may move a step north or south, on the
// north or south edge a step west or east, to a tile one can stand on; a
// spot on no edge stays.
void shift_along_map_edge(worldst &world, int16_t &x, int16_t &y, int16_t z);

// Whether the surface at the column is glacier, tundra or lake, or ocean
// below world elevation 99.
bool is_surface_biome_cold_or_water(worldst &world, int16_t x, int16_t y);

// The destruction of a tile's contents is destroy_tile_contents
// (world/environment.h).
