// The graphics-mode embark-area map.
#include "worldgen/graphic_region_map.h"

#include <algorithm>
#include <cstdlib>

#include "history/world_site.h"
#include "render/definition_textures.h"
#include "render/layer_buffers.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "worldgen/graphic_world_map.h"
#include "worldgen/map_draw_params.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_map_area.h"
#include "worldgen/world_map_terrain.h"

namespace {

// The cliff pieces: the drop toward the east, toward the south, both.
constexpr int32_t CLIFF_EAST = 0, CLIFF_SOUTH = 1, CLIFF_BOTH = 2;

}  // namespace

// The points of the same record are compared: the grid has 17 of them a side.
int32_t region_tile_cliff(const region_detailsst &details, int32_t lx, int32_t ly)
{
  // Valid for lx and ly from 0 to 15, where the extra row and column of points serve the + 1 reads
  // of the last tile. The difference is taken without its sign, so a rise counts like a fall: from
  // 100, both 105 and 95 to the east give CLIFF_EAST, while 104 gives nothing.
  const int32_t here = details.elevation[lx][ly];
  const bool east = std::abs(details.elevation[lx + 1][ly] - here) >= CLIFF_GRADE;
  const bool south = std::abs(details.elevation[lx][ly + 1] - here) >= CLIFF_GRADE;
  if (east && south) return CLIFF_BOTH;
  if (east) return CLIFF_EAST;
  if (south) return CLIFF_SOUTH;
  return -1;
}

bool region_tile_on_contour(const region_detailsst &details, int32_t lx, int32_t ly)
{
  // Integer division sorts elevations into bands: 39 is in band 3 and 40 in band 4, so a mark
  // falls between them, while 40 and 49 share a band and get none.
  const int32_t band = details.elevation[lx][ly] / ELEVATION_CONTOUR;
  return details.elevation[lx + 1][ly] / ELEVATION_CONTOUR != band ||
         details.elevation[lx][ly + 1] / ELEVATION_CONTOUR != band;
}

namespace {

// The shade row and entry of a tile of the given elevation on square (x, y):
// mountains, water (oceans, lakes and rivers) or other land.
int32_t elevation_shade_index(const world_datast &data, int32_t x, int32_t y, int32_t elevation)
{
  const int32_t biome = data.get_biome_type(x, y);
  const int32_t row = biome == 0 ? ELEVATION_SHADE_MOUNTAINS
                      : (biome >= 27 && biome <= 29) || (biome >= 36 && biome <= 47) ? ELEVATION_SHADE_WATER
                                                                                      : ELEVATION_SHADE_LAND;
  // Elevation 1 takes the first entry of its row. The clamp holds lower or very high ground at the
  // row's ends, so the index cannot run into another row.
  return row * ELEVATION_SHADE_COUNT + std::clamp(elevation - 1, 0, ELEVATION_SHADE_COUNT - 1);
}

}  // namespace

void draw_region_map(world_datast &data, world_layer_bufferst *buffer, int32_t viewer_civ,
                     const map_draw_paramst &params, uint32_t tick)
{
  if (!buffer || !buffer->base || data.width <= 0 || data.height <= 0) return;
  world_layer_bufferst &b = *buffer;
  b.clear();
  const size_t cells = size_t(b.columns) * size_t(b.rows);
  for (int i = 0; i < WORLD_SCRATCH_LAYERS; ++i) std::fill_n(b.scratch[i], cells, 0);
  // With 9 columns and centre 100 the window covers 96 to 104; with 10 columns it covers 95 to
  // 104, the extra tile lying on the low side.
  const int32_t left = params.centre_x - b.columns / 2, top = params.centre_y - b.rows / 2;
  const int32_t *slot = gps.texture_indices.slot;
  const bool finder = (params.flags & MAP_DRAW_SHOW_FINDER_RESULTS) != 0;
  const bool grade = (params.flags & MAP_DRAW_RELIEF_VIEW) != 0;
  const bool contours = (params.flags & MAP_DRAW_ELEVATION_VIEW) != 0;
  const bool marked = params.has_embark_rectangle();
  for (int32_t column = 0; column < b.columns; ++column) {
    const int32_t tx = left + column;
    if (tx < 0 || tx >= data.width * 16) continue;
    for (int32_t row = 0; row < b.rows; ++row) {
      const int32_t ty = top + row;
      if (ty < 0 || ty >= data.height * 16) continue;
      const region_detailsst *details = get_region_details(data, tx / 16, ty / 16, false, false);
      if (!details) continue;
      const int32_t lx = tx % 16, ly = ty % 16;
      int16_t gx = 0, gy = 0;
      // The governing square (gx, gy) can differ from the one the tile lies in, (tx / 16, ty /
      // 16). Terrain, vegetation and shade follow the governing square, while the elevation is the
      // tile's own and the finder value comes from the containing square.
      get_midmap_effective_coords(data, *details, gx, gy, lx, ly);
      b.set_cursor(row, column);
      // Only the texture and terrain class of the pick are used; the mountain and forest pictures
      // that the world map spreads over nine cells are not drawn here.
      const square_terrain_pickst pick = pick_square_terrain(
          data, gx, gy, data.value(gx, gy, WORLD_SQUARE_VEGETATION), tx, ty, false, details->elevation[lx][ly]);
      if (pick.texture_slot >= 0) b.set_base(slot[pick.texture_slot]);
      // The elevation view tints the tile by its height instead (the relief
      // view wins when both are asked for).
      if (contours && !grade)
        if (const int32_t shade = slot[TS_ELEVATION_SHADES + elevation_shade_index(data, gx, gy, details->elevation[lx][ly])])
          b.set_base(shade);
      b.set_terrain_class(pick.terrain_class);
      // Cliffs go on the lower spare layer and contours on the upper one, so a tile can carry both
      // at once.
      if (grade) {
        const int32_t piece = region_tile_cliff(*details, lx, ly);
        if (piece >= 0) b.set_fixed(WORLD_SPARE_LOWER, slot[TS_WORLD_CLIFF + piece]);
      }
      if (contours && region_tile_on_contour(*details, lx, ly)) b.set_fixed(WORLD_SPARE_UPPER, slot[TS_ELEVATION_INDICATOR]);
      const world_squarest &square = data.square(tx / 16, ty / 16);
      if (finder && square.finder_value >= 0)
        b.set_marker(slot[square.finder_value >= 10000000 ? TS_EMBARK_OVERLAY_FIND_RESULT
                                                          : TS_EMBARK_OVERLAY_FIND_RESULT_PARTIAL]);
      if (marked && tx >= params.embark_x_min && tx <= params.embark_x_max && ty >= params.embark_y_min &&
          ty <= params.embark_y_max)
        b.set_marker(slot[TS_EMBARK_OVERLAY_GOOD]);
    }
  }
  // The sites over the tiles of their rectangles.
  for (const world_sitest *site : data.sites) {
    // The same sites are passed over as in find_shown_site: those with either bit of 0x81 set, and
    // those of type 6.
    if (!site || (site->flags & 0x81u) != 0 || site->type == 6) continue;
    // The inclusive rectangle is cut to the window. A site wholly outside ends with x1 > x2 or y1
    // > y2, and nothing is drawn for it.
    const int32_t x1 = std::max(site->global_x1, left), x2 = std::min(site->global_x2, left + b.columns - 1);
    const int32_t y1 = std::max(site->global_y1, top), y2 = std::min(site->global_y2, top + b.rows - 1);
    for (int32_t tx = x1; tx <= x2; ++tx)
      for (int32_t ty = y1; ty <= y2; ++ty) {
        b.set_cursor(ty - top, tx - left);
        // Passing the caller's tick for each tile keeps the whole rectangle blinking in step.
        draw_site_marker_at_tick(*site, b, false, viewer_civ, WORLD_MAP_VIEW_EMBARK, &params, tick);
      }
  }
}
