/*
 * Draws the region tiles around a centre tile into the screen's character cells. The centre and
 * the view's size give the map tile at the top-left cell, from which the range of world squares
 * and each square's place on screen follow. A square is drawn in layers, first its tiles, then the
 * finder's ground, then the overlays, and the marked rectangle goes over all of them at the end.
 * The screen's clip rectangle is narrowed to the view meanwhile and put back last, so a return
 * added in between would leave it narrowed.
 */
#include "screens/start_site_region_map.h"

#include <algorithm>
#include <string>

#include "render/screen.h"
#include "worldgen/graphic_region_map.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/region_details/region_details_display.h"
#include "worldgen/world_data.h"

namespace {

// The grade and elevation overlays over a square's drawn tiles, by the
// rules of the pictured map: a cliff as an arrowhead toward the neighbour
// the ground steps to (east or south; a diamond for both), a contour as the
// last digit of its elevation band.
void draw_overlays(const region_detailsst &details, int32_t screen_x, int32_t screen_y, int32_t flags)
{
  for (int32_t lx = 0; lx < 16; ++lx)
    for (int32_t ly = 0; ly < 16; ++ly) {
      char mark = 0;
      int8_t fg = 7;
      if (flags & 0x80 && region_tile_on_contour(details, lx, ly)) {
        // Only the last digit fits in the cell, so bands 7 and 27 both show as 7.
        mark = char('0' + (details.elevation[lx][ly] / ELEVATION_CONTOUR) % 10);
        fg = 3;
      }
      if (flags & 0x40) {
        static constexpr char cliffs[3] = {char(16), char(31), char(4)};
        const int32_t piece = region_tile_cliff(details, lx, ly);
        // Tested after the contour, so a cliff takes the cell when both overlays are on. The piece
        // indexes the three characters; a negative one means no cliff.
        if (piece >= 0) mark = cliffs[piece], fg = 6;
      }
      // The clip test takes column then row, while set_cursor takes row then column.
      if (!mark || !gps.passes_clip(screen_x + lx, screen_y + ly)) continue;
      gps.set_cursor(screen_y + ly, screen_x + lx);
      gps.set_color(fg, 0, true);
      gps.print_string(std::string(1, mark));
    }
}

// A square the finder matched keeps its characters on a green ground, a
// partial match on a brown one.
void shade_finder_match(int32_t finder_value, int32_t screen_x, int32_t screen_y)
{
  if (finder_value < 0) return;
  // Values from 10000000 up count as a full match, lower ones from 0 as partial.
  const int8_t ground = finder_value >= 10000000 ? 2 : 6;
  for (int32_t lx = 0; lx < 16; ++lx)
    for (int32_t ly = 0; ly < 16; ++ly) {
      const int32_t column = screen_x + lx, row = screen_y + ly;
      const int32_t i = gps.cell_index(column, row);
      if (i < 0 || !gps.passes_clip(column, row)) continue;
      screen_cellst &cell = gps.main_grid.cells[i];
      // A copy, not a reference: put_char overwrites the cell, and the character and its
      // foreground colour are put back from here.
      const screen_cellst kept = cell;
      gps.set_cursor(row, column);
      gps.set_color(7, ground, false);
      gps.put_char(kept.ch, 0);
      std::copy(std::begin(kept.fg), std::end(kept.fg), std::begin(cell.fg));
    }
}

}  // namespace

void draw_embark_area_text(world_datast &data, const embark_area_drawingst &drawing, int32_t x0, int32_t y0,
                           int32_t width, int32_t height, uint32_t tick)
{
  if (width <= 0 || height <= 0 || data.width <= 0) return;
  // With a width of 80 and a centre of 100 the left edge is tile 60. Square 3, starting at tile
  // 48, is then placed 12 cells left of the view.
  const int32_t left = drawing.centre_x - width / 2, top = drawing.centre_y - height / 2;
  const int32_t saved[4] = {gps.clip_left, gps.clip_right, gps.clip_top, gps.clip_bottom};
  gps.clip_left = x0;
  // The clip bounds are inclusive, hence the - 1.
  gps.clip_right = x0 + width - 1;
  gps.clip_top = y0;
  gps.clip_bottom = y0 + height - 1;
  // The range may take in a square just outside the view, and those at the rim hang over it; the
  // clip cuts the overhang. Limiting it to the map keeps the square lookups in range.
  const int32_t sx1 = std::max(0, left / 16 - 1), sx2 = std::min(data.width - 1, (left + width) / 16);
  const int32_t sy1 = std::max(0, top / 16 - 1), sy2 = std::min(data.height - 1, (top + height) / 16);
  for (int32_t sx = sx1; sx <= sx2; ++sx)
    for (int32_t sy = sy1; sy <= sy2; ++sy) {
      const region_detailsst *details = get_region_details(data, sx, sy, false, false);
      if (!details) continue;
      region_tiles_viewst view;
      view.screen_x = x0 + 16 * sx - left;
      view.screen_y = y0 + 16 * sy - top;
      view.whole_square = true;
      view.mode = 5;
      draw_region_details_tiles(data, *details, view, &data.sites, tick);
      if (drawing.flags & 0x10) shade_finder_match(data.square(sx, sy).finder_value, view.screen_x, view.screen_y);
      if (drawing.flags & (0x40 | 0x80)) draw_overlays(*details, view.screen_x, view.screen_y, drawing.flags);
    }
  if (drawing.marked) {
    // The rectangle's rim in yellow over the tiles.
    for (int32_t x = drawing.mark_x1; x <= drawing.mark_x2; ++x)
      for (int32_t y = drawing.mark_y1; y <= drawing.mark_y2; ++y) {
        const int32_t cx = x0 + x - left, cy = y0 + y - top;
        // The rectangle may reach beyond the view, so each cell is tested by hand before it is
        // printed.
        if (cx < x0 || cy < y0 || cx >= x0 + width || cy >= y0 + height) continue;
        const bool rim = x == drawing.mark_x1 || x == drawing.mark_x2 || y == drawing.mark_y1 || y == drawing.mark_y2;
        gps.set_cursor(cy, cx);
        gps.set_color(6, 0, true);
        gps.print_string(rim ? "X" : "+");
      }
  }
  gps.clip_left = saved[0];
  gps.clip_right = saved[1];
  gps.clip_top = saved[2];
  gps.clip_bottom = saved[3];
}
