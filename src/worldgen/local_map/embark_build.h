#pragma once
// The frame of one embark tile build, which its passes share in their fixed
// order, and the passes themselves. Each pass takes what earlier passes left
// in the frame.

#include <cstdint>

#include "worldgen/local_map/embark_tile.h"

struct embark_buildst {
  worldst &world;
  world_datast &data;
  const embark_tile_requestst &request;
  int32_t column_seed_type = 0;  // purpose of the generator around the column loop
};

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
void append_loaded_feature_row(embark_buildst &build);
void run_feature_layer_loops(embark_buildst &build);
void run_local_features(embark_buildst &build);
void run_deep_features(embark_buildst &build);
void run_magma_and_vegetation(embark_buildst &build);
void finish_columns(embark_buildst &build);
void mark_game_mode_tiles(embark_buildst &build);
void mark_hidden_band(embark_buildst &build);
void update_block_columns(embark_buildst &build);
// After the generators are popped.
void place_site_content(embark_buildst &build);
void refresh_tile_area(embark_buildst &build);
