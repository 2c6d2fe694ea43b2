// Steps 5 to 7 of an embark tile build: the range of levels the build
// touches, the blocks of the tile's 3 x 3 columns over that range, and the
// world constructions and sites over the tile.
#include <algorithm>

#include "core/random.h"
#include "history/world_site.h"
#include "world/map_access.h"
#include "world/support_columns.h"
#include "world/world.h"
#include "worldgen/feature_blocks.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"
#include "worldgen/world_geography.h"

// Fills the build's extent in three passes. find_vertical_range comes before
// allocate_blocks_and_columns, which reads the low level and block range it sets.
// find_constructions_and_sites needs only the request and world data, and resets the river fields
// through init_river_outline_record. Levels in the extent are absolute, while map blocks are
// indexed from region_z.
void init_river_outline_record(river_outline_recordst &record)
{
  std::fill(std::begin(record.row_first_x), std::end(record.row_first_x), -1);
  std::fill(std::begin(record.row_last_x), std::end(record.row_last_x), -1);
  record.width = record.height = 48;
  record.local_feature = -1;
  std::fill(std::begin(record.links), std::end(record.links), 0);
  record.brook = 0;
  std::fill(std::begin(record.flow_direction), std::end(record.flow_direction), 0);
  record.water_level = -30000;
}

// A band build covers the one level q.z. A full build starts from the survey's range and only
// widens it, and both are then cut to the loaded map.
void find_vertical_range(embark_buildst &build)
{
  const embark_tile_requestst &q = build.request;
  embark_extentst &e = build.extent;
  if (!q.full) {
    e.z_low = e.z_high = q.z;
  } else {
    e.z_low = build.survey.z_low;
    e.z_high = build.survey.z_high;
    // Caves are measured from the survey's top, not the running one, so they don't stack: with a
    // top of 120, two caves give 125, not 130.
    const int32_t h0 = e.z_high;
    if (const region_detailsst *own = build.survey.own_details) {
      const int32_t mx = q.mid_x, my = q.mid_y;
      // The + 1 reads reach index 16 when mid_x or mid_y is 15.
      const int16_t starts[4] = {own->river_y_start[mx][my], own->river_y_start[mx][my + 1],
                                 own->river_x_start[mx][my], own->river_x_start[mx + 1][my]};
      const int16_t levels[4] = {own->river_y_level[mx][my], own->river_y_level[mx][my + 1],
                                 own->river_x_level[mx][my], own->river_x_level[mx + 1][my]};
      for (int32_t k = 0; k < 4; ++k)
        if (starts[k] != -30000) e.z_low = std::min(e.z_low, levels[k] - 1);
      for (const feature_layer_entryst *entry : own->feature_layers[mx][my]) {
        if (entry->local_feature == -1 && entry->global_feature == -1) continue;
        bool is_cave = false;
        if (entry->local_feature != -1) {
          // The square's descriptions live in its group's feature block.
          const size_t gx = size_t(q.square_x >> 4), gy = size_t(q.square_y >> 4);
          if (gx < build.data.chunk_index.size() && gy < build.data.chunk_index[gx].size() &&
              build.data.chunk_index[gx][gy])
            load_feature_file(build.data, *build.data.chunk_index[gx][gy]);
          // A description that isn't found only leaves is_cave false; the entry's own z range
          // still counts below.
          const feature_initst *f = build.data.find_square_feature(q.square_x, q.square_y, entry->local_feature);
          is_cave = f && f->get_type() == FEATURE_CAVE;
        }
        // Each end is tested by itself, since -30000 marks an unset level and would otherwise drag
        // the range down to the map's bottom.
        if (entry->z_bottom != -30000) e.z_low = std::min<int32_t>(e.z_low, entry->z_bottom);
        if (entry->z_top != -30000) e.z_high = std::max<int32_t>(e.z_high, entry->z_top);
        if (is_cave) e.z_high = std::max(e.z_high, h0 + 5);
      }
    }
    e.z_high = std::max(e.z_high, 100);
  }
  // This cut comes last because the widening above, including the floor of 100 on z_high, ignores
  // the map's size.
  e.z_high = std::min(e.z_high, build.world.region_z + build.world.map_size_z - 1);
  e.z_low = std::max(e.z_low, build.world.region_z);
  // A square is 48 blocks wide and region_x counts units of 3 blocks. Square 2, mid_x 5 and
  // region_x 32 give 96 + 15 - 96 = 15, so blocks 15 to 17.
  e.first_block_x = (q.square_x * 48 + q.mid_x * 3) - build.world.region_x * 3;
  e.last_block_x = e.first_block_x + 2;
  e.first_block_y = (q.square_y * 48 + q.mid_y * 3) - build.world.region_y * 3;
  e.last_block_y = e.first_block_y + 2;
}

void allocate_blocks_and_columns(embark_buildst &build)
{
  worldst &world = build.world;
  const embark_extentst &e = build.extent;
  for (int32_t bx = e.first_block_x; bx <= e.last_block_x; ++bx)
    for (int32_t by = e.first_block_y; by <= e.last_block_y; ++by) {
      if (!ensure_block_column(world, bx, by)) continue;
      // Blocks run up to the map's top, not to z_high. With z_low 90, region_z 10 and 150 levels,
      // the indexes are 80 to 149.
      for (int32_t z = e.z_low - world.region_z; z < world.map_size_z; ++z)
        ensure_map_block(world, int16_t(bx * 16), int16_t(by * 16), int16_t(z));
    }
  // The columns draw from the band seed, so that a band and a full build of
  // the same level agree on them.
  push_typed_random_seed(uint32_t(build.request.band_seed), build.column_seed_type);
  const embark_surveyst &survey = build.survey;
  // The order of this walk decides which draws a column gets, so changing it changes the result
  // for the same seed.
  for (int32_t bx = e.first_block_x; bx <= e.last_block_x; ++bx)
    for (int32_t by = e.first_block_y; by <= e.last_block_y; ++by)
      if (map_block_columnst *column = ensure_block_column(world, bx, by)) {
        if (survey.highest_lake_level >= 100) column->lake_level = int16_t(survey.highest_lake_level);
        column->sea_value = int16_t(survey.column_sea_value);
        if (build.request.full) {
          // The surface is sampled at the block's lowest x and y corner; the test below keeps the
          // index inside the 49 x 49 grid.
          const int32_t tx = bx * 16 - survey.origin_x, ty = by * 16 - survey.origin_y;
          if (tx >= 0 && tx < 49 && ty >= 0 && ty < 49) column->surface_z = build.grids.surface[tx][ty];
        }
        column->ensure_levels(int16_t(world.region_z), int16_t(world.region_z + world.map_size_z - 1));
      }
  pop_random_generator();
}

// Constructions are looked up before sites, because a site may clear the flag they set.
void find_constructions_and_sites(embark_buildst &build)
{
  const embark_tile_requestst &q = build.request;
  embark_extentst &e = build.extent;
  const world_datast &data = build.data;
  e.has_construction = false;
  e.river_outline_filled = false;
  e.river_z_level = -30000;
  init_river_outline_record(e.river_outline);
  if (data.constructions && !data.constructions->square_grid.empty()) {
    // One grid cell holds a group of 16 x 16 squares, hence the exact match below. Square (37, 20)
    // with 9 chunk_rows gives 2 * 9 + 1 = 19.
    const size_t index = size_t(q.square_x >> 4) * size_t(data.constructions->chunk_rows) + size_t(q.square_y >> 4);
    if (index < data.constructions->square_grid.size())
      for (const world_construction_squarest *sq : data.constructions->square_grid[index]) {
        if (sq->x != q.square_x || sq->y != q.square_y) continue;
        bool listed = false;
        for (size_t k = 0; k < sq->tile_x.size() && k < sq->tile_y.size(); ++k)
          listed = listed || (sq->tile_x[k] == q.mid_x && sq->tile_y[k] == q.mid_y);
        if (!listed) continue;
        const world_constructionst *c = data.constructions->find_world_construction(sq->construction_id);
        if (c && c->get_type() != WORLD_CONSTRUCTION_BRIDGE) e.has_construction = true;
      }
  }
  e.tile_sites.clear();
  const int32_t gx = q.square_x * 16 + q.mid_x, gy = q.square_y * 16 + q.mid_y;
  // Walking from the back means that, of two sites sharing an id, the later one in the list is
  // kept.
  for (size_t i = data.sites.size(); i-- > 0;) {
    world_sitest *site = data.sites[i];
    if (gx < site->global_x1 || gx > site->global_x2 || gy < site->global_y1 || gy > site->global_y2) continue;
    bool clears = false, adds = false;
    switch (site->type) {
    // Type 2 always clears the flag, but is listed only when bit 9 of its flags is set.
    case 2: clears = true, adds = (site->flags >> 9) & 1; break;
    case 7:
    case 9: clears = true; break;
    case 1:
    case 3:
    case 4:
    case 5:
    case 8:
    case 10: clears = adds = true; break;
    default: break;
    }
    if (clears) e.has_construction = false;
    if (adds) {
      // Inserting at the lower bound keeps the list sorted by id without repeats: ids met as 12,
      // 5, 9 end up as 5, 9, 12.
      auto at = std::lower_bound(e.tile_sites.begin(), e.tile_sites.end(), site,
                                 [](const world_sitest *a, const world_sitest *b) { return a->id < b->id; });
      if (at == e.tile_sites.end() || (*at)->id != site->id) e.tile_sites.insert(at, site);
    }
  }
}
