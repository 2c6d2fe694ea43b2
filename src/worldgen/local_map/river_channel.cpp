// River channel decisions shared by the ways of outlining it.

#include "worldgen/local_map/river_channel.h"

#include <algorithm>
#include <cstdlib>

#include "worldgen/region_details/region_details.h"

river_crossingsst read_river_crossings(const region_detailsst &details, int32_t mid_x, int32_t mid_y)
{
  river_crossingsst c;
  if (mid_x < 0 || mid_y < 0 || mid_x > 15 || mid_y > 15) return c;
  const int32_t ex[4] = {mid_x, mid_x, mid_x, mid_x + 1};
  const int32_t ey[4] = {mid_y, mid_y + 1, mid_y, mid_y};
  for (int32_t e = 0; e < 4; ++e) {
    const bool horizontal = e < 2;  // the north and south edges run along x
    const int16_t start = horizontal ? details.river_y_start[ex[e]][ey[e]] : details.river_x_start[ex[e]][ey[e]];
    if (start == -30000) continue;
    c.start[e] = start;
    c.end[e] = horizontal ? details.river_y_end[ex[e]][ey[e]] : details.river_x_end[ex[e]][ey[e]];
    c.flow[e] = horizontal ? details.river_y_dir[ex[e]][ey[e]] : details.river_x_dir[ex[e]][ey[e]];
    const int32_t level = horizontal ? details.river_y_level[ex[e]][ey[e]] : details.river_x_level[ex[e]][ey[e]];
    c.any = true;
    c.water_level = std::min(c.water_level, level);
    if (std::abs(int32_t(c.end[e]) - c.start[e]) >= 20) c.wide = true;
  }
  for (const int32_t f : c.flow)
    if (f != 0) ++c.flow_count;
  return c;
}

namespace {

bool past_neighbour_row(const int32_t (&row_first)[48], const int32_t (&row_last)[48], int32_t x, int32_t row)
{
  const int32_t first = row_first[row], last = row_last[row];
  if (first == -1) return true;
  return (first >= x && first != 0) || (x >= last && last != 47);
}

}  // namespace

bool river_tile_on_rim(const int32_t (&row_first)[48], const int32_t (&row_last)[48], int32_t x, int32_t y)
{
  if (y < 0 || y > 47) return false;
  const int32_t first = row_first[y], last = row_last[y];
  if ((x == first && first != 0) || (x == last && last != 47)) return true;
  if (y > 0 && past_neighbour_row(row_first, row_last, x, y - 1)) return true;
  if (y < 47 && past_neighbour_row(row_first, row_last, x, y + 1)) return true;
  return false;
}

bool river_source_tile(const int32_t (&row_first)[48], const int32_t (&row_last)[48], int32_t flow_edge, int32_t x,
                       int32_t y, bool away_from_edge)
{
  int32_t first_row = -1, last_row = -1, leftmost = 48, rightmost = -1;
  for (int32_t row = 0; row < 48; ++row) {
    if (row_first[row] == -1) continue;
    if (first_row == -1) first_row = row;
    last_row = row;
    leftmost = std::min(leftmost, row_first[row]);
    rightmost = std::max(rightmost, row_last[row]);
  }
  if (first_row == -1) return false;
  switch (flow_edge) {
    case 0: return y == (away_from_edge ? last_row : first_row);
    case 1: return y == (away_from_edge ? first_row : last_row);
    case 2: return x == (away_from_edge ? rightmost : leftmost);
    case 3: return x == (away_from_edge ? leftmost : rightmost);
    default: return false;
  }
}

uint32_t river_row_block_columns(int32_t first, int32_t last)
{
  if (first == -1) return 0;
  uint32_t columns = 0;
  if (first < 16) columns |= 1;
  if (last >= 16 && first < 32) columns |= 2;
  if (last >= 32) columns |= 4;
  return columns;
}
