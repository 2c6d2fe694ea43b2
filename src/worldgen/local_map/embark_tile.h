#pragma once
// Building the map blocks of one embark tile (one mid-level tile of a world
// square's region details: 48 x 48 local tiles, 3 x 3 map blocks a level):
// the request that gathers what the builder needs about the tile and its
// eight neighbours, the entry point that fills it, and the builder that runs
// its passes in their fixed order.
//
// Band mode (full 0) builds one missing level; full mode (full 1, z -1) the
// whole column when the tile enters the loaded area or an adventure site map.

#include <cstdint>

struct region_detailsst;
struct world_datast;
struct worldst;

struct embark_tile_requestst {
  int16_t square_x = 0, square_y = 0;
  int16_t mid_x = 0, mid_y = 0;  // 0..15
  int16_t z = -1;                // absolute level in band mode; -1 in full mode
  // The square whose biome governs mid-level tile (mid x + i, mid y + j), at
  // index (i + 1) * 3 + (j + 1), i and j in -1..1.
  int16_t neighbour_square_x[9] = {}, neighbour_square_y[9] = {};
  int32_t seed = 0;
  int32_t band_seed = 0;   // band mode (z + 2) * 12345678 + seed, full mode seed
  int32_t extra_seed = 0;  // (z + 2) * 8884883 + seed
  // Owner choices of the corners and edges, index i * 3 + j, i = 0 west,
  // 1 middle, 2 east, j = 0 north, 1 middle, 2 south; the middle is unused.
  uint8_t owner_codes[9] = {};
  uint8_t full = 0;
  int16_t north_split[2] = {}, south_split[2] = {}, west_split[2] = {}, east_split[2] = {};
  int32_t tile_index = -1;  // full mode: midmap_tile_key of the tile; band mode -1
};

// Set around a build: the marker that a tile is being generated and the
// depth of nested builds. Plain values, never locked: one build runs on the
// simulation thread from start to end.
struct embark_generation_statust {
  uint8_t under_way = 0;
  int32_t depth = 0;
};
embark_generation_statust &embark_generation_status();

// The seed formulas, computed with 32-bit wrap.
int32_t embark_band_seed(int32_t z, int32_t seed);
int32_t embark_extra_seed(int32_t z, int32_t seed);

// Fills the request for tile (mid_x, mid_y) of the record.
embark_tile_requestst make_embark_tile_request(const world_datast &data, const region_detailsst &details,
                                               int32_t mid_x, int32_t mid_y, bool full, int32_t z);
// Builds the tile: in band mode only a z whose local level lies in the map.
void generate_embark_tile(worldst &world, const region_detailsst &details, int32_t mid_x, int32_t mid_y, bool full,
                          int32_t z);
void build_embark_tile_blocks(worldst &world, const embark_tile_requestst &request);

// The band of levels a missing block at local (x, y, z) calls for: from one
// above the nearest existing block below to one below the nearest existing
// block above; a side with no existing block is not extended past z.
void find_missing_block_band(const worldst &world, int16_t x, int16_t y, int16_t z, int16_t &z_from, int16_t &z_to);
