#pragma once
// The frame of one embark tile build, which its passes share in their fixed
// order, and the passes themselves. Each pass takes what earlier passes left
// in the frame.

#include <cstdint>
#include <vector>

#include "worldgen/local_map/embark_tile.h"

struct region_detailsst;
struct world_geo_biomest;
struct world_regionst;
struct world_sitest;

inline constexpr int32_t EMBARK_MAX_LAYERS = 16;
inline constexpr int16_t LAYER_ABSENT = 30000;

// What the survey learns of one of the nine mid-level tiles around the embark
// tile (n = x + 3y, offsets -1..1; 4 the tile itself) from the world square
// that governs it.
struct embark_neighbourst {
  int32_t biome = 0;
  int16_t rain_effect = 0, vegetation_cover = 0, vegetation = 0, drainage = 0;
  int16_t base_temperature = 0, seasonal_temperature = 0, seasonal_rain = 0;
  const world_regionst *region = nullptr;
  const region_detailsst *biome_details = nullptr;   // of the governing square, when cached
  const region_detailsst *square_details = nullptr;  // of the square holding the tile, when cached
  int16_t elevation = 100, low_elevation = 97;
  int16_t layer_count = 0, top_soil_layer = 0, top_stone_layer = 0;
  int16_t layer_bottom[EMBARK_MAX_LAYERS] = {};
  int16_t stone_top = 0;
  int16_t moisture = 0;
  uint8_t biome_offset = 4;  // 4 + dx + 3dy toward the governing square
  int16_t own_water_level = -30000, shore_water_level = -30000;
  const world_geo_biomest *layer_stack = nullptr;
};

struct embark_surveyst {
  int32_t origin_x = 0, origin_y = 0, end_x = 0, end_y = 0;  // local tiles
  const region_detailsst *own_details = nullptr;
  const world_geo_biomest *centre_stack = nullptr;
  int32_t z_low = 10000, z_high = -10000;
  int32_t lowest_elevation = 10000;
  int32_t highest_lake_level = 99;
  int32_t column_sea_value = 1;
  embark_neighbourst neighbours[9];
};

// Which of the nine mid-level tiles owns each local point of the tile
// (255 unset) and the ground surface there (-1 unset); [x][y], 0..47 the
// tile's own points and 48 the next tile's first row or column.
struct embark_gridsst {
  uint8_t owner_codes[9] = {};  // the request's codes, corrected by biome
  uint8_t owner[49][49];
  int16_t surface[49][49];
};

// The river channel of one embark tile, filled by the river pass; set to its
// empty state before each build.
struct river_outline_recordst {
  int32_t row_first_x[48], row_last_x[48];
  int32_t width = 48, height = 48;
  int32_t origin_x = 0, origin_y = 0;
  int32_t local_feature = -1;
  int32_t links[4] = {};
  int32_t brook = 0;
  int32_t flow_direction[4] = {};
  int16_t water_level = -30000;
};
void init_river_outline_record(river_outline_recordst &record);

// The build's vertical range and what lies over the tile.
struct embark_extentst {
  int32_t z_low = 0, z_high = 0;  // absolute, both included
  int32_t first_block_x = 0, last_block_x = 0, first_block_y = 0, last_block_y = 0;
  bool has_construction = false;
  bool river_outline_filled = false;
  // The plain river's bed level (local) for the loaded feature list; -30000
  // when the tile had no plain river.
  int16_t river_z_level = -30000;
  std::vector<world_sitest *> tile_sites;  // sorted by id
  river_outline_recordst river_outline;
};

// What the layer pass leaves for the later passes.
struct embark_layer_resultst {
  int32_t biome[49][49];  // the owner's biome at each point
  int32_t lowest_surface = -1;  // -1 none
  bool met_underworld = false;  // band mode: skips the mineral pass
};

// What the layer feature pass leaves for the local feature passes: per layer
// number 0..4 the absolute z range of the layer's entry in this tile (-1 until
// an entry of that number is handled) and the lowest and highest open level
// of each of its columns (-30000 none); and what its survey of the tile's
// entries found.
struct embark_layer_gridsst {
  int16_t layer_z_bottom[5] = {-1, -1, -1, -1, -1};
  int16_t layer_z_top[5] = {-1, -1, -1, -1, -1};
  int16_t layer_floor_grid[5][48][48];
  int16_t layer_ceiling_grid[5][48][48];
  bool has_local_features = false;  // an entry of kind 1..4
  int32_t portal_layer = -1;        // the upper layer number of the tile's portal
};

struct embark_buildst {
  worldst &world;
  world_datast &data;
  const embark_tile_requestst &request;
  int32_t column_seed_type = 0;  // purpose of the generator around the column loop
  embark_surveyst survey;
  embark_gridsst grids;
  embark_extentst extent;
  embark_layer_resultst layers;
  embark_layer_gridsst layer_grids;
};

struct map_blockst;
struct world_geo_layerst;
// The minerals of one layer placed into the nine blocks of one level of the
// tile (blocks[x][y], null where missing): kind 0 a cluster, 1 a vein, 2 a
// small cluster or single tile, 3 a single tile; parent -1 for minerals
// directly in the layer; start_x -30000 for a drawn start. False when no
// mineral of the layer qualifies.
bool place_mineral_veins(worldst &world, const world_geo_layerst &layer, map_blockst *(&blocks)[3][3], int32_t parent,
                         int32_t start_x, int32_t start_y, int32_t local_z, int32_t kind);

struct wave_sourcest;
// A shore wave source in the world's list, its phase drawn (0..49).
wave_sourcest *new_shore_wave_source(worldst &world);

// The floor variant pickers; each draws exactly once.
uint16_t random_layer_floor_tiletype();       // 332-335
uint16_t random_layer_floor_b_tiletype();     // 401-404
uint16_t random_soil_floor_tiletype();        // 348-351
uint16_t random_family_b_floor_tiletype();    // 336-339, lava stone
uint16_t random_family_c_floor_tiletype();    // 340-343, feature material
uint16_t random_mineral_floor_tiletype();     // 437-440, mineral vein
uint16_t random_vegetated_floor_tiletype();   // 344-347, 394-397
uint16_t random_vegetated_ramp_tiletype();    // 231 or 232
// An ocean surface tile by the owner's ocean floor weights: tile type and
// layer index, either left as they are when the draw falls past the weights.
void ocean_ramp_from_shares(const region_detailsst &shares, uint16_t &tiletype, int32_t &layer, int32_t soil_layer,
                            int32_t stone_layer);
void ocean_floor_from_shares(const region_detailsst &shares, uint16_t &tiletype, int32_t &layer, int32_t soil_layer,
                             int32_t stone_layer);

// 0 water, 1 mountain, 2 other land: the higher class wins a boundary.
int32_t boundary_biome_class(int32_t biome);
void fix_boundary_owner_codes(uint8_t (&codes)[9], const int32_t (&biome)[9]);
void build_owner_grid(uint8_t (&owner)[49][49], const uint8_t (&codes)[9], const embark_tile_requestst &request);
void build_surface_grid(const uint8_t (&owner)[49][49], int16_t (&surface)[49][49], const int16_t (&elevation)[9],
                        const int16_t (&shore_water_level)[9], const int16_t (&own_water_level)[9]);

// The elevation point of mid-level tile (mid_x, mid_y) counted from square
// (square_x, square_y), the mid coordinates stepped into neighbouring squares
// and clamped at the world's edges; 100 without cached details there.
int16_t get_mid_tile_elevation(const world_datast &data, int32_t square_x, int32_t square_y, int32_t mid_x,
                               int32_t mid_y);
// The survey of one neighbour's layer stack at its elevation: the soil kept
// by the budget, the layer bottoms and the stone top.
void survey_layer_column(embark_neighbourst &n, const world_geo_biomest *stack, int32_t z_count, int32_t budget);

// Before the band generator: the same draws in every band of a tile.
void survey_neighbourhood(embark_buildst &build);
void set_map_change_markers(embark_buildst &build);
void build_owner_and_surface_grids(embark_buildst &build);
// Under the band generator in band mode, the tile's in full mode.
void find_vertical_range(embark_buildst &build);
void allocate_blocks_and_columns(embark_buildst &build);
void find_constructions_and_sites(embark_buildst &build);
void run_layer_and_surface_pass(embark_buildst &build);
void build_coastline(embark_buildst &build);
void place_minerals(embark_buildst &build);
void place_murky_pools(embark_buildst &build);
void run_river_pass(embark_buildst &build);
// Realises a site covering the tile and gives the river outline its
// realisation keeps for the tile, or null.
const river_outline_recordst *site_river_outline(embark_buildst &build, world_sitest &site);
void append_loaded_feature_row(embark_buildst &build);
void run_feature_layer_loops(embark_buildst &build);
struct feature_initst;
struct feature_layer_entryst;
// The feature list of the tile being built, in full mode; null otherwise.
const std::vector<feature_layer_entryst *> *embark_tile_feature_entries(const embark_buildst &build);
// The description an entry of the tile's feature list names: the square's
// own local feature, else the global layer feature; null for neither.
feature_initst *find_entry_feature(const world_datast &data, int32_t square_x, int32_t square_y,
                                   const feature_layer_entryst &entry);
// The cavern floor cell a layer's pillar mound stands on: up to 50 drawn
// cells of 2..45 until one whose ceiling reaches the layer's bottom. False
// when none does (the last cell drawn stays in x, y).
bool pick_pillar_mound_cell(const embark_layer_gridsst &grids, int32_t layer, int32_t &x, int32_t &y);
// Raises the mound on the picked cell when the column of the layer written
// there reaches its floor within the layer's range.
void raise_layer_pillar_mound(embark_buildst &build, const feature_layer_entryst &entry, int32_t layer, int32_t x,
                              int32_t y);
// Caves, pits, magma pools and volcanoes, deep special tubes and deep
// surface portals, each entry under its own generator.
void run_local_features(embark_buildst &build);
// Trees, shrubs and grass on the floors of the underground layers crossing
// the tile (each layer entry under its own generator), then on its ground
// surface (under the request's extra seed); trees grow to their age.
void plant_vegetation(embark_buildst &build);
void plant_layer_vegetation(embark_buildst &build);
void plant_surface_vegetation(embark_buildst &build);
void finish_columns(embark_buildst &build);
void mark_game_mode_tiles(embark_buildst &build);
void mark_hidden_band(embark_buildst &build);
void update_block_columns(embark_buildst &build);
// After the generators are popped.
// The population pass of a full build: constructions, site content, the
// tile's record, spoor and the rest the world says is on the tile.
void run_population_pass(embark_buildst &build);
void refresh_tile_area(embark_buildst &build);
