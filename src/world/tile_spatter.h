#pragma once
// World-level questions about the spatter lying on a tile: whether there is
// any, whether the tile bears soil, the main solid and liquid spatter with the
// size the map view draws it at, and the glyph of a deep or shallow liquid.
// Each answers for any local position; outside the map or in a missing block
// there is no spatter.

#include <cstdint>
#include <vector>

struct worldst;

// The spatter that dominates a tile: its material and state and a drawing
// size of 1 or more. `mat_type` is -1 when none was found.
struct main_spatterst {
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int16_t mat_state = -1;
  int32_t size = 0;
};

// Any material spatter with a non-zero amount at the tile.
bool tile_has_spatter(worldst &world, int16_t x, int16_t y, int16_t z);
// Grass, furrowed soil and the soil floors, or solid mud lying on the tile.
bool tile_has_soil(worldst &world, int16_t x, int16_t y, int16_t z);
// The largest solid, powder or paste spatter (first of equals); `out` is left
// as it was outside the map or without a block.
void get_main_solid_spatter(worldst &world, int16_t x, int16_t y, int16_t z, main_spatterst &out);
// The same among liquids.
void get_main_liquid_spatter(worldst &world, int16_t x, int16_t y, int16_t z, main_spatterst &out);
// 247 over deep liquid, powder or paste spatter (100 or more), 126 over
// shallow (50 or more), else 0.
int32_t get_spatter_depth_glyph(worldst &world, int16_t x, int16_t y, int16_t z);

// Whether cleaning would take spatter off the tile: any lasting spatter,
// except solid mud on a tile that can hold it; an evaporating spatter met
// first (from the newest) ends the look with no.
bool tile_needs_cleaning(worldst &world, int16_t x, int16_t y, int16_t z);
// Takes off what tile_needs_cleaning counts, and the tracks.
void clean_tile_for_work(worldst &world, int16_t x, int16_t y, int16_t z);
// Of newly settled ground only liquid water and solid mud stay; the tracks go.
void clean_settled_spatter(worldst &world, int16_t x, int16_t y, int16_t z);
// Every powder goes, and the tracks (a tile whose surface was cleared).
void clear_powder_spatter(worldst &world, int16_t x, int16_t y, int16_t z);
// Liquid, powder and paste spatter carried from one tile to another: all of
// it one time in three (or when there is only 1), else half and one; what
// the destination cannot hold stays behind. Nothing onto a tile that holds
// nothing up.
void spread_spatter(worldst &world, int16_t from_x, int16_t from_y, int16_t from_z, int16_t to_x, int16_t to_y,
                    int16_t to_z);
// The amount of that material (the index is not compared) and state at the
// tile; a type or state of -1 takes any.
int32_t sum_spatter(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type, int32_t mat_index,
                    int16_t mat_state);
// 3 when some body fluid lies on the tile (diet kinds 0 to 5), 2 when only
// grime or filth (6, 7), else 0.
int32_t tile_spatter_diet_level(worldst &world, int16_t x, int16_t y, int16_t z);
// The diet kinds of the spatter on the tile, newest first, repeats kept.
void get_tile_spatter_diet_kinds(worldst &world, int16_t x, int16_t y, int16_t z, std::vector<int16_t> &out);
