#pragma once
// Roads and tunnels through an embark tile: the working records that carry a
// world construction's layout through the tile (their fresh state), and the
// step of the population pass that works out from which sides each road or
// tunnel crossing the tile enters and leaves it.

#include <cstdint>
#include <vector>

struct embark_tile_requestst;
struct river_outline_recordst;
struct world_constructionsst;
struct worldst;

// Where a road covers the tile: per column the rows of its east-west arms,
// per row the columns of its north-south arms and turns (-1 none).
struct road_layout_recordst {
  int32_t column_low_y[48], column_high_y[48];
  int32_t row_low_x[48], row_high_x[48];
  int32_t area_x = 0, area_y = 0, area_width = 48, area_height = 48;
  int64_t further_a[5];
  uint8_t further_block[32];
  uint8_t further_flags[2];
  int32_t further_b = -1, further_c = 0;
  uint8_t paving[2] = {};  // [1]: a road square of the tile is paved
  int64_t further_d = -1;
  int16_t further_lists[2][48];
};

struct construction_layout_subrecordst;

// The exits of a tunnel through the tile: 24 in the middle of that edge, -1
// none.
struct construction_layout_recordst {
  int32_t further_a[6];
  uint8_t further_block[48];
  int32_t further_b[2];
  int32_t further_c = 0;
  int32_t further_d[6];
  int32_t further_e = -1;
  std::vector<construction_layout_subrecordst *> subrecords;  // owned
  int64_t further_f[2];
  int32_t tunnel_exit_w = -1, tunnel_exit_e = -1, tunnel_exit_n = -1, tunnel_exit_s = -1;
};

// Fresh records; the road record's area origin is left for the caller.
road_layout_recordst &init_road_layout_record(road_layout_recordst &record);
construction_layout_recordst &init_construction_layout_record(construction_layout_recordst &record);
void free_construction_layout_record(construction_layout_recordst &record);

// Lays out the roads and tunnels of the world squares' construction lists
// that cross mid-level tile (mx, my) of square (sx, sy). `site_layout_filled`
// turns diagonal road turns into straight arms. `road_laid` and
// `tunnel_exits` tell whether anything was written.
void lay_out_tile_constructions(world_constructionsst &constructions, int32_t sx, int32_t sy, int32_t mx, int32_t my,
                                bool site_layout_filled, road_layout_recordst &road,
                                construction_layout_recordst &tunnel, bool &road_laid, bool &tunnel_exits);

// Builders of the site furnishing code that turn the records into tiles;
// they do nothing until that code exists.
void place_road_in_tile(worldst &world, const road_layout_recordst &road, const river_outline_recordst *site_layout,
                        int32_t x0, int32_t y0, const embark_tile_requestst &request);
void dig_tunnel_in_tile(worldst &world, const construction_layout_recordst &tunnel, int32_t x0, int32_t y0,
                        const embark_tile_requestst &request);
