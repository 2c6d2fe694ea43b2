#pragma once
// Questions about the local map that are not about one block: the world
// square of a tile, a tile's geological layer stone, the lookups of world-map
// records by world square and of records by id, making and freeing the block
// index, and a few small shared helpers.

#include <cstdint>
#include <string>
#include <vector>

struct historical_entityst;
struct landmassst;
struct map_block_columnst;
struct map_blockst;
struct plant_growthst;
struct plant_rawst;
struct world_datast;
struct world_geo_biomest;
struct world_regionst;
struct world_underground_regionst;
struct worldst;

// ---- World squares ----
// The world square that the tile's biome belongs to, clamped to the world.
void get_region_square_of_tile(const worldst &world, int16_t &out_x, int16_t &out_y, int16_t x, int16_t y, int16_t z);
// The plain world square of a local position: (region origin + tile / 48) / 16,
// clamped to the world.
void plain_region_square(const worldst &world, int16_t &out_x, int16_t &out_y, int32_t x, int32_t y);
// The inorganic index of the tile's geological layer. Where the layer cannot
// be found it is a stand-in drawn from the tile's position, so that asking
// twice gives the same answer and the shared random sequence is untouched.
int32_t map_get_layer_material(const worldst &world, int16_t x, int16_t y, int16_t z);
int32_t layer_material_fallback(const worldst &world, int32_t x, int32_t y, int32_t z);

bool world_region_tile_has_flag(const world_datast *data, int32_t x, int32_t y, int32_t n);
// The square's step count from the start of the last region spread, or -1
// when that spread did not reach it or it lies outside the world.
int32_t region_spread_distance(const world_datast *data, int32_t x, int32_t y);
// The underground region with this id, or null.
world_underground_regionst *underground_region_by_id(const world_datast *data, int32_t id);
world_regionst *world_get_region_at(const world_datast *data, int32_t x, int32_t y);
landmassst *world_get_landmass_at(const world_datast *data, int32_t x, int32_t y);
world_geo_biomest *world_get_geo_biome_at(const world_datast *data, int32_t x, int32_t y);
// The square's climate values (vegetation, temperature ... in the order of
// world_square_value), or null outside the world.
const int16_t *world_get_tile_environment(const world_datast *data, int32_t x, int32_t y);
// The square's temperature, read as signed; the square must be valid.
int16_t world_get_tile_temperature(const world_datast *data, int32_t x, int32_t y);

// ---- Lookups by id ----
historical_entityst *get_entity_by_id(const std::vector<historical_entityst *> &list, int32_t id);
world_regionst *find_world_region_by_id(const world_datast *data, int32_t id);

// ---- The block index ----
// Makes an empty block index of the given size in blocks (no blocks yet), the
// column index and the per-level flags.
void allocate_map_index(worldst &world, int32_t blocks_x, int32_t blocks_y, int32_t levels);
// The record of block column (bx, by), made with its origin and world square
// when missing; null outside the index.
map_block_columnst *ensure_block_column(worldst &world, int32_t bx, int32_t by);
// Makes the block holding the tile when it is missing, with the missing blocks
// of its column between existing ones; returns it (null outside the map).
map_blockst *ensure_map_block(worldst &world, int16_t x, int16_t y, int16_t z);
// Frees every block and column and the index; the map is then empty.
void free_local_map(worldst &world);
// Frees the block index, the column index and the per-level flags (not the
// blocks and columns themselves).
void free_map_index(worldst &world);

// ---- Plant display lookups of the map view ----
// Glyphs of a plant definition; 0 for an index outside the plant list.
uint8_t plant_get_shrub_tile(const worldst &world, int32_t plant);
uint8_t plant_get_dead_shrub_tile(const worldst &world, int32_t plant);
uint8_t plant_get_sapling_tile(const worldst &world, int32_t plant);
uint8_t plant_get_dead_sapling_tile(const worldst &world, int32_t plant);
// Colours as foreground, background, brightness; left untouched for an index
// outside the plant list.
void plant_get_shrub_colors(const worldst &world, int32_t plant, uint8_t &fore, uint8_t &back, uint8_t &bright);
void plant_get_dead_shrub_colors(const worldst &world, int32_t plant, uint8_t &fore, uint8_t &back, uint8_t &bright);
void plant_get_sapling_colors(const worldst &world, int32_t plant, uint8_t &fore, uint8_t &back, uint8_t &bright);
void plant_get_dead_sapling_colors(const worldst &world, int32_t plant, uint8_t &fore, uint8_t &back,
                                   uint8_t &bright);
// The growth of a plant material (types 419..618) with that index; null for
// another material type or an index out of range.
plant_growthst *plant_get_growth(const std::vector<plant_rawst *> &plants, int32_t growth, int16_t mat_type,
                                 int32_t plant);

// ---- Small shared helpers ----
uint64_t splitmix64_next(uint64_t &state);
// Index of the last string equal to the text, -1 when none.
int16_t find_string_from_back(const std::vector<std::string *> &list, const std::string &text);
