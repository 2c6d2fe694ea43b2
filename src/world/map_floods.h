#pragma once
// The map floods that start from the map's edge or place things near a
// point: which tiles a wagon can reach from the edge, which walk groups touch
// the edge (where arrivals may enter), the short-path word's fields, and the
// two placements that keep a spot in its point's walk group. They share the
// generation stamps and the queue of world/flood.h and allocate nothing.

#include <cstdint>
#include <vector>

struct flood_queuest;
struct worldst;

inline constexpr int16_t SHORT_PATH_FAR = 63;

// Stamps every tile a wagon can reach from the ring one tile inside the map
// edge; a tile is reachable when its stamp is at least the generation the
// flood started with (`tile_stamp_generation` afterwards).
void evaluate_wagon_edge_access(worldst &world);
// Spreads a wagon flood layer by layer from the tiles queued in `q` (stamped
// with `generation`), trying the four sides in the order given, each on the
// same level, then below, then above.
void spread_wagon_flood(worldst &world, flood_queuest &q, uint32_t generation, const int8_t (&sides)[4][2]);
// Appends to `groups` the walk groups of the standable open-air edge tiles it
// does not hold yet, in the order first found.
void collect_edge_walk_groups(worldst &world, std::vector<int32_t> &groups);

// Works out from scratch which tiles of the map are hidden: every tile that
// is neither underground nor under liquid is seen, and so is any tile next
// to one of those (on its level, or through an opening above or below); the
// rest is hidden, and the reveal flood then goes on from the seen border
// tiles through whatever they open onto.
void reveal_from_surface(worldst &world);

// Fields of a tile's short-path word. The distance reads 63 outside the map
// or where no block is; the direction reads in place (bits 6-9), 0 outside.
void set_short_path_distance(worldst &world, int16_t x, int16_t y, int16_t z, int32_t distance);
int32_t get_short_path_distance(worldst &world, int16_t x, int16_t y, int16_t z);
// `code` is the direction (1-10) before its shift into bits 6-9.
void set_short_path_direction(worldst &world, int16_t x, int16_t y, int16_t z, int32_t code);
int32_t get_short_path_direction(worldst &world, int16_t x, int16_t y, int16_t z);
// Marks a link between two tiles of one level: the direction from the first
// to the second in bits 3-5 of both words and 7 in bits 0-2.
void link_tiles(worldst &world, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t z);

// A square footprint of half-size `half` near the point, within `spread`
// tiles, every tile standable and in the point's walk group; 100 tries. When
// all fail the point itself, with x -30000 when the footprint there is not
// clear.
void find_clear_spot_near(worldst &world, int16_t &out_x, int16_t &out_y, int16_t &out_z, int16_t x, int16_t y,
                          int16_t z, int16_t spread, int16_t half);
// A point within 5 tiles of the point in its walk group; a coordinate on the
// map edge stays on that edge (at a corner a coin picks the one that moves).
void find_connected_spot_near(worldst &world, int16_t &out_x, int16_t &out_y, int16_t &out_z, int16_t x, int16_t y,
                              int16_t z);
