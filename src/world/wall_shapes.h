#pragma once
// Wall shapes and surface levels: a wall, pillar or fortification tile takes
// the shape of its connections to the walls, doors and windows beside it; and
// the levels that matter on a map column: where a creature arrives, the
// ground elevation, the first floor seen from the sky, the edge of the map.
// Also the warm-and-dry and cold-or-wet variants of a surface tile.

#include <cstdint>

struct worldst;

// Reshapes one wall tile from its four neighbours (a wall with no proper
// connection becomes its family's pillar); fortifications and tiles of no
// wall family stay as they are.
void fix_wall_shape(worldst &world, int16_t x, int16_t y, int16_t z);
// Every tile of the inclusive box, x outermost; nothing when x2 < x1.
void fix_wall_shapes_in_box(worldst &world, int16_t x1, int16_t x2, int16_t y1, int16_t y2, int16_t z1, int16_t z2);
void fix_all_wall_shapes(worldst &world);

// No block at the position, and none of its column at or below it.
bool tile_is_below_loaded_column(const worldst &world, int16_t x, int16_t y, int16_t z);
// The lowest standable level open to the sky (designation bits 14 and 16);
// -30000 when none.
int16_t find_surface_z(worldst &world, int16_t x, int16_t y, bool for_mover, uint32_t flags);
// The column's ground elevation as a level of the map; -30000 outside it.
int16_t get_ground_level(const worldst &world, int16_t x, int16_t y);
// The surface level of the tile's biome from the region details; half the
// map's height without them.
int16_t get_biome_surface_level(worldst &world, int16_t x, int16_t y);
// From the top down, the first level that things do not fall through; -30000
// at a tree tile or when none.
int16_t find_top_floor_z(worldst &world, int16_t x, int16_t y);
// The same, but above water: the first level over it that holds none.
int16_t find_top_surface_z(worldst &world, int16_t x, int16_t y);
// The same over water and murky pools; the map's height when the search
// passes the top level, -30000 outside the map.
int16_t find_dry_top_level(worldst &world, int16_t x, int16_t y);
bool is_map_edge_tile(const worldst &world, int16_t x, int16_t y);

// Living grass dries; with `let_water_sink`, still water in a square of a
// biome that does not keep it sinks by one.
void set_warm_dry_variant(worldst &world, int16_t x, int16_t y, int16_t z, bool let_water_sink);
// Dry grass turns green (one of two kinds by a coin), a dry grassy ramp grassy.
void set_cold_wet_variant(worldst &world, int16_t x, int16_t y, int16_t z);
