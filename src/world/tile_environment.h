#pragma once
// Tile environment queries: the stone, biome, region, daylight and weather
// sight of a tile, whether a material stays whole at a temperature, whether
// sight passes a tile, the map features a tile belongs to; and the tile
// changes that follow from its environment (sealing murky pools). The damp
// test and the base temperature are in world/environment.h, the look down
// through open space in world/open_space_view.h.
//
// The queries only read; none draws from the game's random sequence.

#include <cstdint>

struct feature_initst;
struct world_regionst;
struct worldst;

// The first layer of the tile's geology that is not soil; a stand-in fixed by
// the tile's position when there is no such layer.
int32_t pick_stone_inorganic_at(worldst &world, int16_t x, int16_t y, int16_t z);
// The biome type of the tile's region square, -1 without world data.
int32_t get_biome_type_at(worldst &world, int16_t x, int16_t y, int16_t z);
// The outdoor light (3 and up) of the tile's region square at the hour of
// the tile's world square column; 0 without world data.
int32_t get_daylight_at(worldst &world, int16_t x, int16_t y, int16_t z);
// How far one sees through the weather (1 to 25) on the tile's region
// square; 0 without world data.
int32_t get_visibility_light_at(worldst &world, int16_t x, int16_t y, int16_t z);
world_regionst *get_world_region_at(worldst &world, int16_t x, int16_t y, int16_t z);
// Below every upper temperature point that is set (melting, boiling, heat
// damage, ignition) and above the lower one (cold damage) when it is set.
bool material_is_stable_at(worldst &world, int16_t mat_type, int32_t mat_index, uint16_t temperature);
// For the 3 x 3 tiles around (x, y) inside the box: the aquifer mark, and a
// murky pool (or its slope) turns to soil or stone with a floor above it.
void seal_murky_pools(worldst &world, int16_t x, int16_t y, int16_t z, int16_t x1, int16_t x2, int16_t y1,
                      int16_t y2, int16_t z1, int16_t z2);
// Whether sight passes the tile. Option bit 0: a tile full of magma blocks;
// option bit 1: nothing passes.
bool tile_allows_sight(worldst &world, int16_t x, int16_t y, int16_t z, uint32_t options);
// The local feature (with the tile's world square) and the global feature
// (with its layer and the biome's region square) the tile belongs to; -1
// where it belongs to none.
void get_feature_ids_at(worldst &world, int16_t x, int16_t y, int16_t z, int32_t &local_feature,
                        int32_t &global_feature, int32_t &layer, int16_t &square_x, int16_t &square_y);
// The map feature the tile belongs to: its square's local feature, else the
// underground layer's; null outside the map or when it belongs to none.
feature_initst *find_feature_at(worldst &world, int16_t x, int16_t y, int16_t z);
