#pragma once
// The operations of the world generation steps on the map: the field mesh of
// step 2, the relief shaping and the map checks of step 3, the erosion and
// river passes of step 4, the climate settling of step 6 and the checks of
// steps 4, 6 and 7. The step machine (worldgen/world_gen_state.h) calls them
// in its order; a check returns false when it rejected the map (already
// counted and logged).

#include <cstdint>
#include <string>
#include <vector>

struct world_datast;
struct world_gen_param_setst;
struct world_gen_statest;

// Step 2: every generated field of every square from the mesh, the edges and
// the interior fill.
void generate_field_mesh(world_datast &data, const world_gen_param_setst &params);
// Per map edge whether at least an eighth of it is water (partial) and
// whether all of it is (complete), counted.
void count_ocean_edges(const world_datast &data, int32_t &partial, int32_t &complete);
// The mesh spacing of each level, largest first.
std::vector<int32_t> field_mesh_spacings(int32_t width, int32_t height, const world_gen_param_setst &params);

// Step 3: cooling to the poles, peaks, the elevation and distribution checks,
// the initial biome checks, the rescale and the volcanoes.
bool shape_relief_and_check(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params);
void apply_latitude_cooling(world_datast &data);
bool place_mountain_peaks(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params);
void rescale_elevation(world_datast &data);
// Vegetation from moisture, then the rainfall, drainage, savagery and
// volcanism distributions (codes 7 to 10) and the initial biome squares
// (codes 11 to 19).
bool check_initial_fields(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params);
bool place_volcanoes(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params);

// Step 4.
bool check_region_counts_before_erosion(const world_datast &data, world_gen_statest &state,
                                        const world_gen_param_setst &params);
void fill_small_water_regions(world_datast &data);
void draw_rivers_by_level(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params);
void erode_extremes(world_datast &data);

// Step 6.
void raise_volcano_cones(world_datast &data);
void smooth_river_squares(world_datast &data);
// Wind carries rain up rising ground along each windy row; lost again as the
// land falls or flattens.
void apply_orographic_rain(world_datast &data, const world_gen_param_setst &params);
void settle_temperature_and_salinity(world_datast &data, const world_gen_param_setst &params);
bool check_subregion_count(const world_datast &data, world_gen_statest &state, const world_gen_param_setst &params);
// Per region the squares on usable coast; per river water levels that never
// rise downstream, with the two lake level passes.
void tally_region_coasts(world_datast &data);
void set_river_water_levels(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params);
void set_lake_surfaces(world_datast &data);
void set_ocean_depths(world_datast &data, const world_gen_param_setst &params);
// The geology biomes and their layers, each square with its biome: the
// biomes grown over the map, then their stone layers (two calls of the step).
void make_geology_biomes(world_datast &data);
void plant_geology_biomes(world_datast &data);
void build_geology_layers(world_datast &data);
// One unit of geology work, number feature_done (which it advances): the
// geology biomes and their layers first unless made already, then one
// inorganic's veins per unit.
void generate_geology_unit(world_datast &data, world_gen_statest &state);
// The geological kind 0 to 7 of a square: sand desert, shallow or deep sea,
// or other ground, each volcanic or not.
int32_t get_geo_biome_kind(const world_datast &data, int32_t x, int32_t y);
// The underground regions of every built level, grown from seeds 16 squares
// apart; repairs an inverted cavern minimum and maximum of params in place.
void generate_underground_regions(world_datast &data, world_gen_param_setst &params);

// Step 7.
bool check_altitudes_after_erosion(const world_datast &data, world_gen_statest &state,
                                   const world_gen_param_setst &params);

// True (the map rejected, counted and logged) unless the code is waived.
bool reject_map_unless_waived(world_gen_statest &state, int32_t code, const std::string &text);

// The presets of all four of elevation, rainfall, temperature and drainage,
// which waive the biome and region-count checks.
bool has_climate_presets(const world_gen_param_setst &params);
