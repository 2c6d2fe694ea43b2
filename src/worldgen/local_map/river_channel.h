#pragma once
// What every way of drawing a river channel through an embark tile shares:
// the crossings of the tile's four edges read from the region details, and
// the per-tile decisions over a channel outline (the rim, the spring tiles of
// a one-edge channel, the block columns a row touches).

#include <cstdint>

struct region_detailsst;
struct world_datast;

// The river where it crosses the four edges of one mid-level tile.
struct river_crossingsst {
  bool any = false;   // some edge is crossed
  bool wide = false;  // some crossing is 20 or more tiles across
  // north, south, west, east: first covered position along the edge and the
  // position past it (-30000 when not crossed), direction across (+1 toward
  // south or east) and water surface level.
  int16_t start[4] = {-30000, -30000, -30000, -30000};
  int16_t end[4] = {-30000, -30000, -30000, -30000};
  int32_t flow[4] = {};
  int32_t water_level = 30000;  // the lowest level over the crossed edges
  int32_t flow_count = 0;       // edges whose flow is not 0
};

// The crossings of tile (mid_x, mid_y), 0..15, of the record.
river_crossingsst read_river_crossings(const region_detailsst &details, int32_t mid_x, int32_t mid_y);

// The index, in its square's own feature list, of the outdoor river among
// the features of tile (mid_x, mid_y); the last such entry wins; -1 none.
int32_t find_tile_river_feature(const world_datast &data, const region_detailsst &details, int32_t mid_x,
                                int32_t mid_y);

// Whether channel tile x of row y lies on the channel's rim: the end of its
// own row short of the tile border, or past the range of the row above or
// below (or beside a row without channel). Rows run on into the next tile at
// 0 and 47 without a rim.
bool river_tile_on_rim(const int32_t (&row_first)[48], const int32_t (&row_last)[48], int32_t x, int32_t y);

// The spring tiles of a channel crossing one edge only: by the one flow
// (index 0 north, 1 south, 2 west, 3 east) the outline's far side from the
// crossed edge (away_from_edge) or the side of the edge itself.
bool river_source_tile(const int32_t (&row_first)[48], const int32_t (&row_last)[48], int32_t flow_edge, int32_t x,
                       int32_t y, bool away_from_edge);

// Which of the tile's three block columns a channel row from first to last
// touches: bit k for column k.
uint32_t river_row_block_columns(int32_t first, int32_t last);

struct worldst;
struct river_outline_recordst;

// The channel under a world construction: straight banks between the edge
// crossings, laid with the shared line buffer into the record's rows, and the
// record's brook flag, flows, river feature and water level (a world z). The
// rows are left as they are when no edge is crossed.
void outline_river_between_crossings(worldst &world, const river_crossingsst &crossings, bool brook,
                                     int32_t river_feature, river_outline_recordst &record);
