// River channel decisions shared by the ways of outlining it.

#include "worldgen/local_map/river_channel.h"

#include <algorithm>
#include <cstdlib>

#include "world/line_of_sight.h"
#include "world/open_list.h"
#include "world/world.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_features.h"

// A tile outside 0..15 yields the defaults, with no edge crossed. Otherwise the four edges are
// looked up in turn and the totals gathered along the way.
river_crossingsst read_river_crossings(const region_detailsst &details, int32_t mid_x, int32_t mid_y)
{
  river_crossingsst c;
  if (mid_x < 0 || mid_y < 0 || mid_x > 15 || mid_y > 15) return c;
  // The tables hold a tile's north and west edges, so its south and east edges are those of the
  // next tile over. For tile (15, 3) the east edge is read at [16][3], which needs one entry more
  // than there are tiles.
  const int32_t ex[4] = {mid_x, mid_x, mid_x, mid_x + 1};
  const int32_t ey[4] = {mid_y, mid_y + 1, mid_y, mid_y};
  for (int32_t e = 0; e < 4; ++e) {
    const bool horizontal = e < 2;  // the north and south edges run along x
    const int16_t start = horizontal ? details.river_y_start[ex[e]][ey[e]] : details.river_x_start[ex[e]][ey[e]];
    // Skipping here keeps the level of an uncrossed edge out of the minimum below.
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

int32_t find_tile_river_feature(const world_datast &data, const region_detailsst &details, int32_t mid_x,
                                int32_t mid_y)
{
  int32_t found = -1;
  if (mid_x < 0 || mid_y < 0 || mid_x > 15 || mid_y > 15) return found;
  // The search runs on after a match, which is what makes the last one win. An entry holds just an
  // index; its type has to be looked up in the square's feature list.
  for (const feature_layer_entryst *entry : details.feature_layers[mid_x][mid_y]) {
    if (entry == nullptr || entry->local_feature == -1) continue;
    const feature_initst *feature = data.find_square_feature(details.pos_x, details.pos_y, entry->local_feature);
    if (feature != nullptr && feature->get_type() == FEATURE_OUTDOOR_RIVER) found = entry->local_feature;
  }
  return found;
}

namespace {

// Counts the neighbour row's end tiles as past it: against a row covering 10..20, x 10 and x 20
// are on the rim and 11..19 are not. An end at 0 or 47 does not count.
bool past_neighbour_row(const int32_t (&row_first)[48], const int32_t (&row_last)[48], int32_t x, int32_t row)
{
  const int32_t first = row_first[row], last = row_last[row];
  if (first == -1) return true;
  return (first >= x && first != 0) || (x >= last && last != 47);
}

}  // namespace

// Rows 0 and 47 have one neighbour inside the tile, so the other side is not tested.
bool river_tile_on_rim(const int32_t (&row_first)[48], const int32_t (&row_last)[48], int32_t x, int32_t y)
{
  if (y < 0 || y > 47) return false;
  const int32_t first = row_first[y], last = row_last[y];
  if ((x == first && first != 0) || (x == last && last != 47)) return true;
  if (y > 0 && past_neighbour_row(row_first, row_last, x, y - 1)) return true;
  if (y < 47 && past_neighbour_row(row_first, row_last, x, y + 1)) return true;
  return false;
}

// Works from the bounding box of the whole outline, not from row y alone. For a north flow over
// rows 0..46 the far side is row 46 and the near side row 0; x then plays no part, so the full row
// qualifies. An outline without rows or an unknown edge gives false.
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

// Relies on first not exceeding last. A row 10..40 gives 7, a row 20..30 gives 2.
uint32_t river_row_block_columns(int32_t first, int32_t last)
{
  if (first == -1) return 0;
  uint32_t columns = 0;
  if (first < 16) columns |= 1;
  if (last >= 16 && first < 32) columns |= 2;
  if (last >= 32) columns |= 4;
  return columns;
}

namespace {

// The bank lines of one outline: each point of a line merged into the rows.
struct outline_rowsst {
  worldst &world;
  // References to the record's own rows, so each merge changes the record at once.
  int32_t (&first)[48];
  int32_t (&last)[48];

  template <typename Merge>
  void line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, Merge merge)
  {
    // The points land in the world's shared path buffer, so a merge must not compute another line
    // while this loop reads it. Rows off the tile are dropped because py indexes the 48 entries.
    compute_line_2d(world, int16_t(x1), int16_t(y1), int16_t(x2), int16_t(y2));
    const point_bufferst &points = world.path_state.points();
    for (int32_t k = 0; k < points.count[0]; ++k) {
      const int32_t px = points.entries[0][k].x, py = points.entries[0][k].y;
      if (py < 0 || py > 47) continue;
      merge(px, py);
    }
  }
  // Merging only widens a row, so lines can be laid over each other in any number; -1 means
  // nothing is there yet.
  void into_first(int32_t px, int32_t py)
  {
    if (first[py] == -1 || px < first[py]) first[py] = px;
  }
  void into_last(int32_t px, int32_t py)
  {
    if (last[py] == -1 || px > last[py]) last[py] = px;
  }
  // Unlike the merges this overwrites, and a negative value leaves its side alone.
  void rows(int32_t from, int32_t to, int32_t row_first, int32_t row_last)
  {
    for (int32_t y = std::max(from, 0); y <= std::min(to, 47); ++y) {
      if (row_first >= 0) first[y] = row_first;
      if (row_last >= 0) last[y] = row_last;
    }
  }
};

}  // namespace

// Lays the banks for each pair of crossed edges, so a tile with three or four crossings gets the
// union of several channels. The rows are not cleared first: entries other than -1 are merged
// with.
void outline_river_between_crossings(worldst &world, const river_crossingsst &c, bool brook, int32_t river_feature,
                                     river_outline_recordst &record)
{
  if (!c.any) return;
  record.brook = brook ? 1 : 0;
  for (int32_t e = 0; e < 4; ++e) record.flow_direction[e] = c.flow[e];
  record.width = record.height = 48;
  record.local_feature = river_feature;
  record.water_level = int16_t(c.water_level);
  outline_rowsst o{world, record.row_first_x, record.row_last_x};
  const bool n = c.start[0] != -30000, s = c.start[1] != -30000, w = c.start[2] != -30000, e = c.start[3] != -30000;
  const int32_t ns = c.start[0], ne = c.end[0], ss = c.start[1], se = c.end[1];
  const int32_t ws = c.start[2], we = c.end[2], es = c.start[3], ee = c.end[3];
  auto first_of = [&](int32_t px, int32_t py) { o.into_first(px, py); };
  auto last_of = [&](int32_t px, int32_t py) { o.into_last(px, py); };
  // The second bank of a corner reaches rows the first never does: those run
  // on to the tile's border.
  auto last_with_west_border = [&](int32_t px, int32_t py) {
    o.into_last(px, py);
    if (o.first[py] == -1) o.first[py] = 0;
  };
  auto first_with_east_border = [&](int32_t px, int32_t py) {
    o.into_first(px, py);
    if (o.last[py] == -1) o.last[py] = 47;
  };
  // A corner's two banks from the stretch (a0..a1) of its north or south edge
  // (row y0) to the stretch of its side edge, the far ends swapped at the
  // south corners.
  auto west_corner = [&](int32_t a0, int32_t a1, int32_t y0, int32_t p, int32_t q) {
    o.line(a0, y0, 0, p, first_of);
    o.line(a1, y0, 0, q, last_with_west_border);
  };
  auto east_corner = [&](int32_t a0, int32_t a1, int32_t y0, int32_t p, int32_t q) {
    o.line(a1, y0, 47, p, last_of);
    o.line(a0, y0, 47, q, first_with_east_border);
  };
  if (n && w) west_corner(ns, ne, 0, ws, we);
  if (n && e) east_corner(ns, ne, 0, es, ee);
  // Counted from a south corner the nearer end of the side stretch is its higher y, hence the
  // swap: the short bank joins ss to we, the long one se to ws.
  if (s && w) west_corner(ss, se, 47, we, ws);
  if (s && e) east_corner(ss, se, 47, ee, es);
  if (n && s) {
    o.line(ns, 0, ss, 47, first_of);
    o.line(ne, 0, se, 47, last_of);
  }
  // A flat line can have many points in one row, so both banks widen both sides. The border
  // stretches are then set outright to reach 0 and 47.
  if (w && e) {
    auto both = [&](int32_t px, int32_t py) {
      o.into_first(px, py);
      o.into_last(px, py);
    };
    o.line(0, ws, 47, es, both);
    o.line(0, we, 47, ee, both);
    o.rows(ws, we, 0, -1);
    o.rows(es, ee, -1, 47);
  }
  const int32_t crossed = int32_t(n) + int32_t(s) + int32_t(w) + int32_t(e);
  // With nothing to connect to, the channel runs straight in and stops one tile short of the
  // opposite border, as in 0..46 from the west. An end at 47 would count as running on into the
  // next tile.
  if (crossed == 1) {
    if (w) o.rows(ws, we, 0, 46);
    if (e) o.rows(es, ee, 1, 47);
    if (n) o.rows(0, 46, ns, ne);
    if (s) o.rows(1, 47, ss, se);
  }
}
