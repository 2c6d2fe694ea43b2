#pragma once
// region_detailsst: one world square refined into 16 x 16 mid-level tiles
// (each later one 48 x 48 embark tile), with everything the local map
// generator needs that must agree across neighbouring squares and from one
// loading of the world to the next. Records are made on demand by
// get_region_details and cached in the world data (world_datast::
// region_details with its lookup map); this header also offers the lookup,
// the deletion and the generation entry point.
//
// Arrays are indexed [x][y], x west to east and y north to south. Point
// arrays are 17 x 17 (point (x, y) is the north-west corner of tile (x, y);
// row and column 16 are shared with the next square), horizontal-edge arrays
// [16][17] (the edge on the north side of tile (x, y)), vertical-edge arrays
// [17][16] (the west side). A keypad code 1 to 9 names one of the 3 x 3 world
// squares around the square: 7 8 9 the row to the north, 4 5 6 the square's
// own row, 1 2 3 the row to the south; 5 the square itself.

#include <cstdint>
#include <vector>

#include "core/flagarray.h"

struct world_datast;

// Status bits carried in the high nibble of biome_source over the tile part.
inline constexpr uint8_t MID_TILE_IN_LOADED_AREA = 0x10;
inline constexpr uint8_t MID_TILE_BLOCKS_MADE = 0x20;

// Bits of region_detailsst::tile_flags.
inline constexpr uint8_t MID_TILE_HAS_CONSTRUCTION = 0x01;
inline constexpr uint8_t MID_TILE_IN_SITE = 0x02;
inline constexpr uint8_t MID_TILE_WIDE_RIVER = 0x04;

// The world-square offset of a keypad code.
inline int32_t keypad_dx(int32_t code) { return (code - 1) % 3 == 0 ? -1 : (code - 1) % 3 == 2 ? 1 : 0; }
inline int32_t keypad_dy(int32_t code) { return (code - 1) / 3 == 0 ? 1 : (code - 1) / 3 == 2 ? -1 : 0; }

// One underground feature layer or local feature of one mid-level tile.
struct feature_layer_entryst {
  int16_t local_feature = -1;   // index in the square's own feature list
  int32_t global_feature = -1;  // index in world_datast::underground_regions
  int32_t global_square = -1;   // this square's index in that feature's lists
  int16_t z_bottom = -30000, z_top = -30000;
  int16_t reserved_z[4] = {-30000, -30000, -30000, -30000};  // saved, not generated
  // Openings across the tile's edges, positions 2..45 along the edge.
  int16_t open_w_from = -30000, open_w_to = -30000;
  int16_t open_e_from = -30000, open_e_to = -30000;
  int16_t open_n_from = -30000, open_n_to = -30000;
  int16_t open_s_from = -30000, open_s_to = -30000;
  uint8_t reserved_bytes[4] = {};  // saved, not generated
  int32_t seed = 12345678;
  // Liquid goes on into the neighbour tile: bit 0 north, 1 south, 2 west,
  // 3 east.
  flagarrayst links;
  // Height ranges (0..100) of the openings.
  int16_t depth_w_from = 0, depth_w_to = 100;
  int16_t depth_e_from = 0, depth_e_to = 100;
  int16_t depth_n_from = 0, depth_n_to = 100;
  int16_t depth_s_from = 0, depth_s_to = 100;
  int32_t liquid_kind = 0;   // 0x200000 magma, 0 water
  int16_t liquid_z = -30000;  // -30000 dry
  int16_t range_a = 100, range_b = 100;
  int16_t slot_upper = -1, slot_lower = -1;
  int16_t layer_ref = -1;

  feature_layer_entryst() { links.resize(8); }
};

struct region_detailsst {
  // Low four bits: keypad code of the square whose biome governs the point;
  // over the tile part also the MID_TILE_* status bits.
  uint8_t biome_source[17][17] = {};
  int16_t elevation[17][17] = {};  // surface elevation; below 100 water, 150 up mountain
  int32_t tile_seed[16][16] = {};
  int16_t edge_split_y[16][17][2] = {};  // first 6..17, second 30..41
  int16_t edge_split_x[17][16][2] = {};
  uint8_t tile_random_a[16][16] = {};  // owner of the north-west corner point, 0..3
  uint8_t tile_random_b[16][16] = {};  // owner of the north edge: 0 the tile north, 1 itself
  uint8_t tile_random_c[16][16] = {};  // owner of the west edge: 0 the tile west, 1 itself
  int16_t pos_x = -1, pos_y = -1;      // the world square
  int16_t ocean_share[4] = {};         // per mille, ocean squares only
  int16_t ocean_shore_vegetation = 0;
  // River crossings of the edges: first covered local position (0..43) or
  // -30000, the position past it, the direction across (+1 toward +y or +x)
  // and the water surface elevation (100 when none).
  int16_t river_y_start[16][17] = {}, river_y_end[16][17] = {};
  int8_t river_y_dir[16][17] = {};
  int16_t river_y_level[16][17] = {};
  int16_t river_x_start[17][16] = {}, river_x_end[17][16] = {};
  int8_t river_x_dir[17][16] = {};
  int16_t river_x_level[17][16] = {};
  uint8_t tile_flags[16][16] = {};  // MID_TILE_HAS_CONSTRUCTION etc.
  std::vector<feature_layer_entryst *> feature_layers[16][16];  // owned
  int16_t lava_stone = -1;  // inorganic index of a LAVA inorganic
  uint8_t site_block_marks[48][48];  // per map block; 0xFF none
  int16_t elevation_work[16][16] = {};  // scratch of the river generation; not saved
  int32_t path_marks[16][16] = {};      // marks of the mid-tile path search; not saved
  int16_t best_site_rect[4] = {-1, -1, -1, -1};  // x min, x max, y min, y max; not saved

  region_detailsst();
  ~region_detailsst();
  region_detailsst(const region_detailsst &) = delete;
  region_detailsst &operator=(const region_detailsst &) = delete;

  uint8_t source_code(int32_t x, int32_t y) const { return biome_source[x][y] & 0x0f; }
  // Frees every feature entry of every tile.
  void clear_feature_layers();
};

// The generation inputs gathered from the world data.
struct region_details_paramsst {
  int32_t square_seed = 0;
  int32_t north_seed = 0, south_seed = 0, west_seed = 0, east_seed = 0;
  bool with_layers = false, with_all_layers = false;
  // Bits 0-1 of the corner bytes at the corners (x, y), (x + 1, y),
  // (x, y + 1), (x + 1, y + 1).
  uint8_t corner_pick[4] = {};
  // North, south, west, east edge midpoints.
  uint8_t edge_pick[4] = {};
};

// The record of square (x, y), generated and kept on the first request; null
// outside the world. The flags decide whether underground layers are made;
// a record once made is returned unchanged whatever the flags.
region_detailsst *get_region_details(world_datast &data, int32_t x, int32_t y, bool with_layers,
                                     bool with_all_layers);
// A plain scan of the cache; never generates.
region_detailsst *find_region_details(const world_datast &data, int32_t x, int32_t y);
// Frees the record and empties the lookup map (when data is given); the
// caller removes the pointer from the vector.
void delete_region_details(world_datast *data, region_detailsst *record);
// Frees every record the world data holds and empties the list and the map.
void delete_all_region_details(world_datast &data);
// The generation inputs of square (x, y), inside the world.
region_details_paramsst gather_region_details_params(const world_datast &data, int32_t x, int32_t y,
                                                     bool with_layers, bool with_all_layers);
// Surface, rivers and underground layers of a record whose pos_x and pos_y
// are set, all under the square's own generator.
void generate_region_details(world_datast &data, region_detailsst &record, const region_details_paramsst &params);
// What the river stage leaves for the underground stage: the summit tile
// (the first tile, y-major, with the highest elevation after the banks).
struct region_rivers_resultst {
  int16_t summit_x = 0, summit_y = 0;
  bool reached_water = false;
};
// The river stage, under the square's generator: the crossings of the own
// river and of the rivers ending in the square, the wide-river marks and the
// banks shaped into the elevations.
region_rivers_resultst generate_region_details_rivers(world_datast &data, region_detailsst &record);
// The underground stage, under the square's generator: the layer identities
// of the points, the square's local features placed on tiles, the layer
// entries with their openings and liquids, and the construction and site
// marks of the tiles.
void generate_region_details_layers(world_datast &data, region_detailsst &record, const region_details_paramsst &params,
                                    const region_rivers_resultst &rivers);
// The width of a river of the flow: 3 to 46.
int32_t river_width_of_flow(int32_t flow);

// The surface half alone (points, edges, seeds, river defaults, lava stone,
// ocean shares); leaves the square's generator pushed for the later halves.
void generate_region_details_surface(world_datast &data, region_detailsst &record,
                                     const region_details_paramsst &params);

// The world square whose biome governs point (px, py), 0..16, of the record:
// the point's keypad code stepped from the record's square and clamped into
// the world. A point outside the grid is logged and gets the own square.
void get_midmap_effective_coords(const world_datast &data, const region_detailsst &record, int16_t &out_x,
                                 int16_t &out_y, int32_t px, int32_t py);

// The biomes of the squares a record's points take their ground from. Those
// are the 3 x 3 squares around the record's own, and the biome rule is costly
// while the passes over a record ask it for every point, so each square is
// classified once, when first asked.
class point_biomesst {
public:
  point_biomesst(const world_datast &data, const region_detailsst &record) : data_(data), record_(record) {}
  // The biome of the effective square of point (px, py); the square itself
  // through the out values.
  int32_t at(int32_t px, int32_t py, int16_t &sx, int16_t &sy);
  int32_t at(int32_t px, int32_t py)
  {
    int16_t sx = 0, sy = 0;
    return at(px, py, sx, sy);
  }

private:
  const world_datast &data_;
  const region_detailsst &record_;
  int16_t known_[3][3] = {{-2, -2, -2}, {-2, -2, -2}, {-2, -2, -2}};
};

// The local map's depth settings the loaded area keeps around the surface.
struct loaded_area_depthst {
  int32_t above = 0;  // levels kept above the surface
  int32_t below = 0;  // levels kept below it
};

// Marks the record's tiles inside the loaded area x0..x1, y0..y1 (global
// mid-level tiles) and widens the z range (-30000 unset) by the tiles in or
// next to the area, the made tiles, and, for a needed record, the river
// crossings and the underground layers. True while the record is needed: a
// tile inside the area or made.
bool mark_loaded_tiles(region_detailsst &record, int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t &z_low,
                       int32_t &z_high, const loaded_area_depthst &depth);

// The loaded-area refresh: makes the details of the squares over the area
// and one square around it, drops those of squares neither near the area nor
// holding a tile inside it or made, and lists the dropped squares. With reset
// nothing is dropped: every square with details is listed and every tile's
// loaded and made bits are cleared.
void refresh_loaded_region_details(world_datast &data, int32_t x0, int32_t x1, int32_t y0, int32_t y1,
                                   int32_t &z_low, int32_t &z_high, bool reset, const loaded_area_depthst &depth,
                                   std::vector<int16_t> &out_x, std::vector<int16_t> &out_y);

// The world square whose biome governs mid-level tile (mid_x, mid_y) counted
// from square (square_x, square_y); the mid coordinates may run one square
// beyond 0..15 and are stepped into the neighbouring square (clamped at the
// world's edges). Without cached details there the unstepped square.
void get_biome_square_of_mid_tile(const world_datast &data, int16_t &out_x, int16_t &out_y, int32_t square_x,
                                  int32_t square_y, int32_t mid_x, int32_t mid_y);

// How hard a mid-level tile is to cross for a world construction: 2 on a
// site rectangle; else 0 in tunnel mode; else 0 without rivers, 1 for a
// straight crossing (north-south or west-east) and 2 otherwise.
int16_t river_crossing_class(const region_detailsst &details, int32_t x, int32_t y, bool tunnel_mode);
// A path across the square's mid-level tiles from the start to one of the
// tiles the caller marked -1 in path_marks (the one nearest the line through
// the aim point), appended from the end back to the start. Strictness 0 takes
// only free tiles, 1 and 2 never two costly tiles in a row and nothing of
// cost 2 or more, 3 and above everything, wet tiles included. Nothing is
// appended when no end is reached or the way back fails; the lists keep
// what they held. cost_map is [x * 16 + y].
void find_mid_tile_path(const world_datast &data, region_detailsst &details, int32_t start_x, int32_t start_y,
                        std::vector<int16_t> &out_x, std::vector<int16_t> &out_y, int32_t strictness, int32_t aim_x,
                        int32_t aim_y, bool tunnel_mode, const int16_t *cost_map);

// The rectangle of w x h mid-level tiles for a site in the record's square:
// land first, the wanted biomes (mask indexed by biome, null for any), river
// tiles when prefer_rivers, never over an existing site's rectangle;
// avoid_taken refuses tiles under constructions or local features; centred
// makes the choice without draws. out_x and out_y start at 3 and may be
// written by candidates even when found stays false.
void find_site_location_in_square(const world_datast &data, const region_detailsst &details, int16_t &out_x,
                                  int16_t &out_y, int16_t w, int16_t h, const uint8_t *biome_mask, bool &found,
                                  bool avoid_taken, bool prefer_rivers, bool centred);
