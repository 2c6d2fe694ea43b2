// The river stage of region details generation: the world river through the
// square and the rivers ending in it laid across the mid-level tiles as edge
// crossings, wide rivers marked, and the banks shaped into the elevations.
// A border crossing is centred on the shared edge, so the neighbouring square
// puts its own crossing on the same spot.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "core/random.h"
#include "worldgen/local_map/course_routines.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Only the start arrays carry this mark. Whether an edge is crossed is read from its start, never
// from its end or level.
constexpr int16_t NO_CROSSING = -30000;

enum class edge_side { none, west, east, north, south };

struct river_pointst {
  int16_t x = 8, y = 8;
};

// The working state for one square. course_x and course_y hold the course being laid and are
// reused by the own river and by each tributary, while piece_x and piece_y hold one traced piece
// before it is joined on.
struct river_stagest {
  world_datast &data;
  region_detailsst &r;
  int32_t x, y;
  // Set only by a tributary that comes to a tile below elevation 99. shape_banks reads it to spare
  // low inner tiles, and the caller gets it in the result.
  bool reached_water = false;
  std::vector<int16_t> course_x, course_y, piece_x, piece_y;

  river_stagest(world_datast &data_in, region_detailsst &record) : data(data_in), r(record), x(record.pos_x), y(record.pos_y) {}

  bool inside(int32_t tx, int32_t ty) const { return tx >= 0 && tx < 16 && ty >= 0 && ty < 16; }

  void mark_wide(int32_t tx, int32_t ty)
  {
    if (inside(tx, ty)) r.tile_flags[tx][ty] |= MID_TILE_WIDE_RIVER;
  }

  // The crossing of a vertical edge (the west side of tile (ex, ey)).
  void cross_x(int32_t ex, int32_t ey, int32_t start, int32_t width, int8_t dir, int32_t level)
  {
    // There are 17 vertical edges in each of 16 rows, so ex may be 16, the east border, while ey
    // may not. For horizontal edges the limits swap.
    if (ex < 0 || ex > 16 || ey < 0 || ey >= 16) return;
    r.river_x_start[ex][ey] = int16_t(start);
    r.river_x_end[ex][ey] = int16_t(start + width);
    r.river_x_dir[ex][ey] = dir;
    r.river_x_level[ex][ey] = int16_t(level);
  }

  // The crossing of a horizontal edge (the north side of tile (ex, ey)).
  void cross_y(int32_t ex, int32_t ey, int32_t start, int32_t width, int8_t dir, int32_t level)
  {
    if (ex < 0 || ex >= 16 || ey < 0 || ey > 16) return;
    r.river_y_start[ex][ey] = int16_t(start);
    r.river_y_end[ex][ey] = int16_t(start + width);
    r.river_y_dir[ex][ey] = dir;
    r.river_y_level[ex][ey] = int16_t(level);
  }

  static int32_t inner_start(int32_t width) { return 1 + int32_t(random_below(uint32_t(46 - width))); }
  // No random draw is made here, so both squares at a border get the same span from the same
  // width: width 3 gives 22 to 25, and width 46 gives 0 to 46.
  static int32_t border_start(int32_t width) { return 23 - width / 2; }

  // The lake flag is read from the world square that the lookup gives for this tile, which need
  // not be (x, y).
  bool point_wet(int32_t px, int32_t py) const
  {
    if (r.elevation[px][py] < 99) return true;
    int16_t sx = 0, sy = 0;
    get_midmap_effective_coords(data, r, sx, sy, px, py);
    return data.flag(sx, sy, WORLD_SQUARE_IS_LAKE);
  }

  bool square_wet(int32_t sx, int32_t sy) const
  {
    return data.value(sx, sy, WORLD_SQUARE_ELEVATION) < 99 || data.flag(sx, sy, WORLD_SQUARE_IS_LAKE);
  }

  // The side of (x, y) on which square (ox, oy) lies; later tests replace
  // earlier ones, as for a diagonal neighbour.
  edge_side side_toward(int32_t ox, int32_t oy, bool exit_order) const
  {
    // A square to the north-east gives north in either order, since the y tests come last. The
    // square itself gives none, which own_river logs as an error.
    edge_side side = edge_side::none;
    if (exit_order) {
      if (ox > x) side = edge_side::east;
      if (ox < x) side = edge_side::west;
      if (oy > y) side = edge_side::south;
      if (oy < y) side = edge_side::north;
    } else {
      if (ox < x) side = edge_side::west;
      if (ox > x) side = edge_side::east;
      if (oy < y) side = edge_side::north;
      if (oy > y) side = edge_side::south;
    }
    return side;
  }

  // e is the tile index along the border, 0 to 15. With no side the centre tile is returned, so a
  // course can still be traced.
  static river_pointst border_point(edge_side side, int32_t e)
  {
    switch (side) {
    case edge_side::west: return {0, int16_t(e)};
    case edge_side::east: return {15, int16_t(e)};
    case edge_side::north: return {int16_t(e), 0};
    case edge_side::south: return {int16_t(e), 15};
    default: return {8, 8};
    }
  }

  // The crossing where water enters over the side; a river from the west
  // flows east (+1), and so on.
  void entry_crossing(edge_side side, river_pointst p, int32_t width, int32_t level)
  {
    const int32_t start = border_start(width);
    switch (side) {
    case edge_side::west: cross_x(0, p.y, start, width, 1, level); break;
    case edge_side::east: cross_x(16, p.y, start, width, -1, level); break;
    case edge_side::north: cross_y(p.x, 0, start, width, 1, level); break;
    case edge_side::south: cross_y(p.x, 16, start, width, -1, level); break;
    default: return;
    }
    if (width > 4) mark_wide(p.x, p.y);
  }

  // The signs are the reverse of those in entry_crossing: water leaving over the east side flows
  // +1, while water entering there flows -1.
  void exit_crossing(edge_side side, river_pointst p, int32_t width, int32_t level)
  {
    const int32_t start = border_start(width);
    switch (side) {
    case edge_side::east: cross_x(16, p.y, start, width, 1, level); break;
    case edge_side::west: cross_x(0, p.y, start, width, -1, level); break;
    case edge_side::south: cross_y(p.x, 16, start, width, 1, level); break;
    case edge_side::north: cross_y(p.x, 0, start, width, -1, level); break;
    default: return;
    }
    if (width > 4) mark_wide(p.x, p.y);
  }

  // Two joined pieces share their joint. Dropping the first point of the second piece keeps the
  // joint from appearing twice, which would add a step that goes nowhere and spread the flow over
  // too many points.
  void append_piece(bool drop_first)
  {
    for (size_t i = drop_first ? 1 : 0; i < piece_x.size(); ++i) {
      course_x.push_back(piece_x[i]);
      course_y.push_back(piece_y[i]);
    }
  }

  void straight(river_pointst a, river_pointst b, bool drop_first)
  {
    trace_straight_course(&data, piece_x, piece_y, a.x, a.y, b.x, b.y);
    append_piece(drop_first);
  }

  void bent(river_pointst a, river_pointst b, bool southern, bool drop_first)
  {
    quarter_ellipse_points(&data, piece_x, piece_y, a.x, a.y, b.x, b.y, southern);
    append_piece(drop_first);
  }

  static bool on_west(river_pointst p) { return p.x == 0; }
  static bool on_east(river_pointst p) { return p.x == 15; }
  static bool on_north(river_pointst p) { return p.y == 0; }
  static bool on_south(river_pointst p) { return p.y == 15; }

  // A lake square gets two straight runs through its centre. Elsewhere one course in five is
  // straight, and the rest curve according to the borders that entry and exit lie on.
  void lay_own_course(river_pointst entry, river_pointst exit)
  {
    course_x.clear();
    course_y.clear();
    if (data.flag(x, y, WORLD_SQUARE_IS_LAKE)) {
      straight(entry, {8, 8}, false);
      straight({8, 8}, exit, true);
      return;
    }
    if (random_below(5) == 0) {
      straight(entry, exit, false);
      return;
    }
    // Sides are judged from the coordinates alone, so a corner such as (0,0) counts as both west
    // and north, and the order of these tests decides which shape it gets.
    const bool ew = (on_west(entry) && on_east(exit)) || (on_east(entry) && on_west(exit));
    if (ew) {
      // Opposite borders are joined by two arcs with opposite flags, meeting halfway. Entry (0,4)
      // and exit (15,10) meet at (8,7).
      const river_pointst mid{8, int16_t((entry.y + exit.y) / 2)};
      const bool first = exit.y >= entry.y;
      bent(entry, mid, first, false);
      bent(mid, exit, !first, true);
    } else if (on_north(entry) && on_south(exit)) {
      const river_pointst mid{int16_t((entry.x + exit.x) / 2), 8};
      bent(entry, mid, false, false);
      bent(mid, exit, true, true);
    } else if (on_south(entry) && on_north(exit)) {
      const river_pointst mid{int16_t((entry.x + exit.x) / 2), 8};
      bent(entry, mid, true, false);
      bent(mid, exit, false, true);
    } else if (on_north(entry) && (on_west(exit) || on_east(exit))) {
      bent(entry, exit, false, false);
    } else if (on_south(entry) && (on_west(exit) || on_east(exit))) {
      bent(entry, exit, true, false);
    } else if ((on_west(entry) || on_east(entry)) && on_north(exit)) {
      bent(entry, exit, false, false);
    } else if ((on_west(entry) || on_east(entry)) && on_south(exit)) {
      bent(entry, exit, true, false);
    } else {
      // A river's first square ends up here, because its source lies at 2 to 13 and so on no
      // border. So does a course that enters and leaves over the same side.
      straight(entry, exit, false);
    }
  }

  // The crossing of one step of a course from p to q.
  void step_crossings(river_pointst p, river_pointst q, int32_t width, int32_t level)
  {
    if (width > 4) {
      mark_wide(p.x, p.y);
      mark_wide(q.x, q.y);
    }
    // Each edge is stored under the tile to its east or south, so a step uses the larger
    // coordinate. Going from (5,8) to (6,8) or back writes vertical edge 6 both times, with
    // direction 1 or -1. A diagonal step writes one crossing on each axis.
    if (q.x > p.x)
      cross_x(q.x, q.y, inner_start(width), width, 1, level);
    else if (q.x < p.x)
      cross_x(p.x, p.y, inner_start(width), width, -1, level);
    if (q.y > p.y)
      cross_y(q.x, q.y, inner_start(width), width, 1, level);
    else if (q.y < p.y)
      cross_y(p.x, p.y, inner_start(width), width, -1, level);
  }

  river_pointst course_point(size_t i) const { return {course_x[i], course_y[i]}; }

  // Entry k of flow, water_level and crossing describes the place where the river leaves path
  // square k. Square i therefore enters with the values of i - 1 and leaves with its own. Entries
  // that are absent read as flow 0, level 100 and crossing 8.
  void own_river(world_riverst &river, int32_t i)
  {
    const auto flow_at = [&](int32_t k) { return size_t(k) < river.flow.size() ? river.flow[size_t(k)] : 0; };
    const auto level_at = [&](int32_t k) {
      return size_t(k) < river.water_level.size() ? int32_t(river.water_level[size_t(k)]) : 100;
    };
    const auto exit_at = [&](int32_t k) {
      return size_t(k) < river.crossing.size() ? int32_t(river.crossing[size_t(k)]) : 8;
    };
    river_pointst entry;
    edge_side entry_side = edge_side::none;
    int32_t in_flow = 0, in_level = 0;
    // The first square has no square before it, so the source is a random inner tile. It starts
    // with the square's own exit values, which makes both steps along the course zero or level.
    if (i == 0) {
      entry.x = int16_t(2 + random_below(12));
      entry.y = int16_t(2 + random_below(12));
      in_flow = flow_at(0);
      in_level = level_at(0);
    } else {
      in_flow = flow_at(i - 1);
      in_level = level_at(i - 1);
      entry_side = side_toward(river.path_x[size_t(i - 1)], river.path_y[size_t(i - 1)], false);
      entry = border_point(entry_side, exit_at(i - 1));
      if (entry_side == edge_side::none)
        errorlog_write_string("River course enters its own square " + std::to_string(x) + " " + std::to_string(y));
    }
    // The river's end square is not part of its path, so the last path square has to take its exit
    // direction from end_x and end_y.
    const bool last = size_t(i) + 1 >= river.path_x.size();
    const int32_t nx = last ? river.end_x : river.path_x[size_t(i + 1)];
    const int32_t ny = last ? river.end_y : river.path_y[size_t(i + 1)];
    const edge_side exit_side = side_toward(nx, ny, true);
    const river_pointst exit = border_point(exit_side, exit_at(i));
    if (exit_side == edge_side::none)
      errorlog_write_string("River course leaves into its own square " + std::to_string(x) + " " + std::to_string(y));
    const int32_t out_flow = flow_at(i), out_level = level_at(i);

    lay_own_course(entry, exit);
    const int32_t n = int32_t(course_x.size());
    // Division cuts off the fraction, so the flow may fall short at the last step. The exit
    // crossing uses out_flow itself, so the border is still exact.
    const int32_t flow_step = (out_flow - in_flow) / n;
    // The fall is spread gently, and what remains is taken at the exit crossing. From level 140 to
    // 100 over 16 points the step is (-40 - 1 + 16) / 16 = -1; from 110 to 100 it is 0.
    const int32_t level_step = ((out_level - in_level) - 1 + n) / n;
    int32_t flow = in_flow, level = in_level;
    for (int32_t k = 0; k + 1 < n; ++k) {
      flow += flow_step;
      if (flow > 40000) flow = 40000;
      level = std::max(level + level_step, out_level);
      step_crossings(course_point(size_t(k)), course_point(size_t(k + 1)), river_width_of_flow(flow), level);
    }
    // Steps between tiles write only edges 1 to 15, so the border edges are left for these two
    // calls. A source square has no entry crossing.
    if (i > 0) entry_crossing(entry_side, entry, river_width_of_flow(in_flow), in_level);
    exit_crossing(exit_side, exit, river_width_of_flow(out_flow), out_level);
  }

  // Follows the stored directions from tile c and lowers each level above the given one, so water
  // does not rise after a junction. With 106 joining levels 110, 108 and 104, the first two become
  // 106 and the walk stops at 104. A circle also ends, because its levels are already lowered when
  // met again.
  void lower_downstream(river_pointst c, int32_t level)
  {
    while (inside(c.x, c.y)) {
      if (r.river_x_dir[c.x][c.y] == -1) {
        if (r.river_x_level[c.x][c.y] <= level) return;
        r.river_x_level[c.x][c.y] = int16_t(level);
        c.x = int16_t(c.x - 1);
      } else if (r.river_x_dir[c.x + 1][c.y] == 1) {
        if (r.river_x_level[c.x + 1][c.y] <= level) return;
        r.river_x_level[c.x + 1][c.y] = int16_t(level);
        c.x = int16_t(c.x + 1);
      } else if (r.river_y_dir[c.x][c.y] == -1) {
        if (r.river_y_level[c.x][c.y] <= level) return;
        r.river_y_level[c.x][c.y] = int16_t(level);
        c.y = int16_t(c.y - 1);
      } else if (r.river_y_dir[c.x][c.y + 1] == 1) {
        if (r.river_y_level[c.x][c.y + 1] <= level) return;
        r.river_y_level[c.x][c.y + 1] = int16_t(level);
        c.y = int16_t(c.y + 1);
      } else {
        return;
      }
    }
  }

  // Lays the last stretch of a river that ends in this square, from the shared border to a
  // junction. j is the river's last path index, and its entries there describe the border
  // crossing.
  void tributary(world_riverst &river, int32_t j, edge_side from, bool has_own, const std::vector<int16_t> &own_x,
                 const std::vector<int16_t> &own_y)
  {
    river_pointst junction;
    // With no dry river course to join, the tributary heads for a tile one step inside a side
    // whose neighbour square is wet. If there is none, junction keeps its default, the centre.
    if (data.value(x, y, WORLD_SQUARE_ELEVATION) < 99 || data.flag(x, y, WORLD_SQUARE_IS_LAKE) || !has_own) {
      river_pointst candidates[4];
      int32_t count = 0;
      if (data.in_map(x + 1, y) && square_wet(x + 1, y)) candidates[count++] = {14, 8};
      if (data.in_map(x - 1, y) && square_wet(x - 1, y)) candidates[count++] = {1, 8};
      if (data.in_map(x, y + 1) && square_wet(x, y + 1)) candidates[count++] = {8, 14};
      if (data.in_map(x, y - 1) && square_wet(x, y - 1)) candidates[count++] = {8, 1};
      if (count > 0) junction = candidates[random_below(uint32_t(count))];
    } else {
      const int32_t length = int32_t(own_x.size());
      // Courses of five or more points keep the junction off the first two and last two points:
      // length 16 gives index 2 to 13. Shorter courses may use any point.
      const int32_t k = length < 5 ? int32_t(random_below(uint32_t(length))) : 2 + int32_t(random_below(uint32_t(length - 4)));
      junction = {own_x[size_t(k)], own_y[size_t(k)]};
    }
    const int32_t e = size_t(j) < river.crossing.size() ? river.crossing[size_t(j)] : 8;
    const river_pointst start = border_point(from, e);
    course_x.clear();
    course_y.clear();
    straight(start, junction, false);
    const int32_t level = size_t(j) < river.water_level.size() ? river.water_level[size_t(j)] : 100;
    const int32_t start_flow = size_t(j) < river.flow.size() ? river.flow[size_t(j)] : 0;
    const int32_t n = int32_t(course_x.size());
    // The square's rainfall is shared out over the course, so the river widens as it goes. The
    // level stays fixed.
    const int32_t flow_step = data.value(x, y, WORLD_SQUARE_RAINFALL) / n;
    int32_t flow = start_flow;
    for (int32_t k = 0; k + 1 < n; ++k) {
      flow += flow_step;
      if (flow > 40000) flow = 40000;
      const river_pointst p = course_point(size_t(k)), q = course_point(size_t(k + 1));
      step_crossings(p, q, river_width_of_flow(flow), level);
      const bool along_x = q.x != p.x, along_y = q.y != p.y;
      // This step has just written a crossing on its own axis at q or its edge, so a straight step
      // looks only at the other axis to find a river already there.
      const bool joined =
          (along_x && (r.river_y_start[q.x][q.y] != NO_CROSSING || r.river_y_start[q.x][q.y + 1] != NO_CROSSING)) ||
          (along_y && (r.river_x_start[q.x][q.y] != NO_CROSSING || r.river_x_start[q.x + 1][q.y] != NO_CROSSING));
      if (joined) {
        lower_downstream(q, level);
        break;
      }
      // Water ends the course only on an inner tile; along the outermost ring it goes on toward
      // the junction. A lake tile at elevation 99 or more stops it too, but does not set
      // reached_water.
      if (point_wet(q.x, q.y)) {
        if (r.elevation[q.x][q.y] < 99) reached_water = true;
        if (q.x >= 1 && q.x <= 14 && q.y >= 1 && q.y <= 14) break;
      }
    }
    // Flow, level and position are the ones the neighbour square uses for its exit crossing,
    // including the fallbacks, so both sides of the border agree.
    entry_crossing(from, start, river_width_of_flow(start_flow), level);
  }

  // The own river goes first because tributaries pick their junction from its course and stop at
  // its crossings. Its course is copied, since each tributary overwrites course_x and course_y.
  void lay_rivers()
  {
    int16_t i = 0;
    world_riverst *own = data.find_river_of_square(x, y, i);
    std::vector<int16_t> own_x, own_y;
    if (own) {
      own_river(*own, i);
      own_x = course_x;
      own_y = course_y;
    }
    // A square where its own river begins takes no tributaries.
    if (own && i == 0) return;
    const int32_t offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const edge_side sides[4] = {edge_side::west, edge_side::east, edge_side::north, edge_side::south};
    for (int32_t n = 0; n < 4; ++n) {
      const int32_t nx = x + offsets[n][0], ny = y + offsets[n][1];
      int16_t j = 0;
      world_riverst *other = data.find_river_of_square(nx, ny, j);
      // Only a river whose path ends in that neighbour can flow in here; one merely passing
      // through it is skipped, as is the own river.
      if (!other || other == own || size_t(j) + 1 != other->path_x.size()) continue;
      if (other->end_x != x || other->end_y != y) continue;
      tributary(*other, j, sides[n], own != nullptr, own_x, own_y);
    }
  }

  // highest is written only when a crossing is found. The first one replaces whatever the caller
  // passed in, so levels below zero also come out right.
  bool tile_has_crossing(int32_t tx, int32_t ty, int32_t &highest) const
  {
    bool any = false;
    auto consider = [&](int16_t start, int16_t level) {
      if (start == NO_CROSSING) return;
      highest = any ? std::max<int32_t>(highest, level) : level;
      any = true;
    };
    consider(r.river_y_start[tx][ty], r.river_y_level[tx][ty]);
    consider(r.river_y_start[tx][ty + 1], r.river_y_level[tx][ty + 1]);
    consider(r.river_x_start[tx][ty], r.river_x_level[tx][ty]);
    consider(r.river_x_start[tx + 1][ty], r.river_x_level[tx + 1][ty]);
    return any;
  }

  void shape_banks(region_rivers_resultst &result)
  {
    // The highest crossing level of each tile's four edges, NOT_CROSSED
    // (below every level and elevation) for a tile no river crosses: every
    // pass below asks it of a tile many times.
    constexpr int32_t NOT_CROSSED = -40000;
    int32_t crossing[16][16];
    bool any_crossing = false;
    for (int32_t tx = 0; tx < 16; ++tx)
      for (int32_t ty = 0; ty < 16; ++ty) {
        int32_t v = 0;
        const bool crossed = tile_has_crossing(tx, ty, v);
        crossing[tx][ty] = crossed ? v : NOT_CROSSED;
        any_crossing = any_crossing || crossed;
      }
    // Most squares no river crosses: their elevations stand and only the
    // summit is sought.
    if (!any_crossing) {
      int32_t summit = -30001;
      // With y in the outer loop and a strict comparison, equal heights keep the northernmost
      // tile, and the westernmost within that row.
      for (int32_t ty = 0; ty < 16; ++ty)
        for (int32_t tx = 0; tx < 16; ++tx) {
          r.elevation_work[tx][ty] = r.elevation[tx][ty];
          if (r.elevation[tx][ty] > summit) {
            summit = r.elevation[tx][ty];
            result.summit_x = int16_t(tx);
            result.summit_y = int16_t(ty);
          }
        }
      return;
    }
    // The highest crossing within one tile of each tile (NOT_CROSSED where
    // none is), by rows and then by columns.
    int32_t row_high[16][16], near_high[16][16];
    // Taking the highest of three along x and then of three along y covers the full 3 by 3 block
    // around a tile, diagonals included.
    for (int32_t tx = 0; tx < 16; ++tx)
      for (int32_t ty = 0; ty < 16; ++ty) {
        int32_t v = crossing[tx][ty];
        if (tx > 0) v = std::max(v, crossing[tx - 1][ty]);
        if (tx < 15) v = std::max(v, crossing[tx + 1][ty]);
        row_high[tx][ty] = v;
      }
    for (int32_t tx = 0; tx < 16; ++tx)
      for (int32_t ty = 0; ty < 16; ++ty) {
        int32_t v = row_high[tx][ty];
        if (ty > 0) v = std::max(v, row_high[tx][ty - 1]);
        if (ty < 15) v = std::max(v, row_high[tx][ty + 1]);
        near_high[tx][ty] = v;
      }
    // A bank is a tile beside a crossing, raised to the highest crossing
    // beside it (and to the water line).
    int32_t bank[16][16];
    for (int32_t tx = 0; tx < 16; ++tx)
      for (int32_t ty = 0; ty < 16; ++ty)
        bank[tx][ty] = near_high[tx][ty] == NOT_CROSSED ? NOT_CROSSED : std::max(near_high[tx][ty], 99);
    // Every other tile sinks toward the lowest bank near it: halfway toward
    // a bank beside it, a quarter of the way toward one two tiles off. The
    // lowest bank gives the lowest value, so only it is sought.
    constexpr int32_t NO_BANK = 1 << 30;
    // Results go into elevation_work because the last pass still needs the old elevations to find
    // tiles below 99.
    for (int32_t tx = 0; tx < 16; ++tx)
      for (int32_t ty = 0; ty < 16; ++ty) {
        if (bank[tx][ty] != NOT_CROSSED) {
          r.elevation_work[tx][ty] = int16_t(bank[tx][ty]);
          continue;
        }
        const int32_t e = r.elevation[tx][ty];
        int32_t beside = NO_BANK, two_off = NO_BANK;
        for (int32_t ox = -2; ox <= 2; ++ox)
          for (int32_t oy = -2; oy <= 2; ++oy) {
            const int32_t nx = tx + ox, ny = ty + oy;
            if (!inside(nx, ny) || bank[nx][ny] == NOT_CROSSED) continue;
            int32_t &lowest = std::abs(ox) <= 1 && std::abs(oy) <= 1 ? beside : two_off;
            lowest = std::min(lowest, bank[nx][ny]);
          }
        int32_t value = e;
        // For elevation 140, a bank of 100 beside it gives 120, and one two tiles off gives (420 +
        // 100) / 4 = 130. The lower result wins, and a bank higher than the tile never raises it.
        if (beside != NO_BANK) value = std::min(value, (e + beside) / 2);
        if (two_off != NO_BANK) value = std::min(value, (3 * e + two_off) / 4);
        r.elevation_work[tx][ty] = int16_t(value);
      }
    point_biomesst biomes(data, r);
    int32_t summit = -30001;
    for (int32_t ty = 0; ty < 16; ++ty)
      for (int32_t tx = 0; tx < 16; ++tx) {
        const bool inner = tx >= 1 && tx <= 14 && ty >= 1 && ty <= 14;
        // Once a tributary has reached water, low inner tiles keep their old elevation here
        // instead of being lifted to a bank of at least 99.
        if (!(reached_water && inner && r.elevation[tx][ty] < 99)) r.elevation[tx][ty] = r.elevation_work[tx][ty];
        // A tile just set to its bank already stands at near_high or above, so the raise below can
        // only touch the low tiles spared by the line before.
        const int32_t highest = std::max<int32_t>(r.elevation[tx][ty], near_high[tx][ty]);
        // Only a tile a nearby crossing would raise needs its biome: the
        // frozen and watery ones keep their level.
        if (highest > r.elevation[tx][ty]) {
          const int32_t biome = biomes.at(tx, ty);
          const bool keeps_level =
              biome == 1 || biome == 2 || (biome >= 27 && biome <= 29) || (biome >= 36 && biome <= 41);
          if (!keeps_level) r.elevation[tx][ty] = int16_t(highest);
        }
        if (r.elevation[tx][ty] > summit) {
          summit = r.elevation[tx][ty];
          result.summit_x = int16_t(tx);
          result.summit_y = int16_t(ty);
        }
      }
  }

  // Clears only the start, which is enough for an edge to count as not crossed. It has to run
  // after shape_banks, which needs these crossings for the banks and settles the elevations that
  // point_wet reads. Edges with index 0 on the tested axis are left alone.
  void drop_crossings_between_wet_points()
  {
    for (int32_t ex = 0; ex < 16; ++ex)
      for (int32_t ey = 1; ey <= 16; ++ey)
        if (r.river_y_start[ex][ey] != NO_CROSSING && point_wet(ex, ey - 1) && point_wet(ex, ey))
          r.river_y_start[ex][ey] = NO_CROSSING;
    for (int32_t ex = 1; ex <= 16; ++ex)
      for (int32_t ey = 0; ey < 16; ++ey)
        if (r.river_x_start[ex][ey] != NO_CROSSING && point_wet(ex - 1, ey) && point_wet(ex, ey))
          r.river_x_start[ex][ey] = NO_CROSSING;
  }
};

}  // namespace

int32_t river_width_of_flow(int32_t flow)
{
  if (flow > 40000) return 46;
  // The multiplication comes first so small flows are not lost: 20000 gives 23, and 0 gives the
  // minimum of 3. Widths above 4, which mark a tile as wide, begin at flow 4348.
  return std::max(3, flow * 46 / 40000);
}

// The record must arrive with its crossing starts at -30000, since nothing in this stage resets
// them. shape_banks runs even where no rivers are laid, because it also finds the summit.
region_rivers_resultst generate_region_details_rivers(world_datast &data, region_detailsst &record)
{
  region_rivers_resultst result;
  river_stagest stage(data, record);
  if (data.flag(stage.x, stage.y, WORLD_SQUARE_HAS_RIVER) || data.flag(stage.x, stage.y, WORLD_SQUARE_IS_LAKE) ||
      data.value(stage.x, stage.y, WORLD_SQUARE_ELEVATION) < 100)
    stage.lay_rivers();
  stage.shape_banks(result);
  stage.drop_crossings_between_wet_points();
  result.reached_water = stage.reached_water;
  return result;
}
