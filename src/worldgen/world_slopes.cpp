// The land between the sea and the mountains shaped into slopes, lakes given
// flat surfaces, the regions' usable coast counted and the rivers' water
// levels set so that they never rise downstream.

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "core/errorlog.h"
#include "defs/geology_vocab.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_geography.h"

namespace {

// Limits only the squares the spreading starts from, not the later rounds.
constexpr int32_t SLOPE_FRONTIER_MAX = 120000;

// Below 100 is water and from 150 up is mountain; the slope and lake code keeps what it writes
// inside this range.
bool is_lowland(const world_datast &data, int32_t x, int32_t y)
{
  const int32_t e = data.value(x, y, WORLD_SQUARE_ELEVATION);
  return e >= 100 && e <= 149;
}

struct slope_posst {
  int16_t x, y;
};

}  // namespace

// Spreads two distances over the lowland at once, round by round from the shores and the mountain
// feet, then pulls each reached square into a band around the height those distances suggest.
// Water and mountain squares are left as they are, and painted presets skip the whole step.
void world_datast::shape_mountain_slopes(bool painted_presets)
{
  if (painted_presets || width <= 0) return;
  // Per square the distance to water (low half) and to mountains (high half).
  std::vector<uint32_t> mark(size_t(width) * size_t(height), 0);
  auto at = [this](int32_t x, int32_t y) { return size_t(x) * size_t(height) + size_t(y); };
  std::vector<slope_posst> current, following;
  bool overflow_logged = false;
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) {
      if (!is_lowland(*this, x, y)) continue;
      bool water = false, mountain = false;
      for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
          if (!in_map(x + dx, y + dy)) continue;
          const int32_t e = value(x + dx, y + dy, WORLD_SQUARE_ELEVATION);
          water = water || e < 100;
          mountain = mountain || e >= 150;
        }
      if (!water && !mountain) continue;
      // Distances start at 1 because 0 in either half means not reached.
      mark[at(x, y)] = (water ? 1u : 0u) | (mountain ? 1u << 16 : 0u);
      // A square over the limit keeps its mark and is still shaped below, but it does not spread
      // further. The log gets one line however many squares overflow.
      if (int32_t(current.size()) >= SLOPE_FRONTIER_MAX) {
        if (!overflow_logged) errorlog_write("Mountain-Slope Overflow");
        overflow_logged = true;
        continue;
      }
      current.push_back({int16_t(x), int16_t(y)});
    }
  for (uint32_t d = 1; !current.empty(); ++d) {
    following.clear();
    for (const slope_posst &p : current) {
      const uint32_t m = mark[at(p.x, p.y)];
      for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
          const int32_t nx = p.x + dx, ny = p.y + dy;
          if ((dx == 0 && dy == 0) || !in_map(nx, ny) || !is_lowland(*this, nx, ny)) continue;
          uint32_t &n = mark[at(nx, ny)];
          bool got = false;
          // Only a half reached in this very round spreads, so each distance stays the shortest
          // one. A square can come back in a later round for its other half, and its older half
          // then no longer equals d.
          if ((m & 0xffff) == d && (n & 0xffff) == 0) {
            n |= d + 1;
            got = true;
          }
          if ((m >> 16) == d && (n >> 16) == 0) {
            n |= (d + 1) << 16;
            got = true;
          }
          if (got) following.push_back({int16_t(nx), int16_t(ny)});
        }
    }
    current.swap(following);
  }
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) {
      const uint32_t m = mark[at(x, y)];
      if (m == 0) continue;
      // A side that was never reached counts as 50 squares away, which also keeps the divisor
      // above zero.
      const int32_t a = (m & 0xffff) ? int32_t(m & 0xffff) : 50, b = (m >> 16) ? int32_t(m >> 16) : 50;
      // The target c runs from 100 at the water to 150 at the mountains, and the tolerance t
      // shrinks with the total distance. For a = 1 and b = 4, c is 550 / 5 = 110 and t is 6, so
      // the height is held between 102 and 118. As c stays between the two ends, a lowland square
      // remains lowland.
      const int32_t c = (150 * a + 100 * b) / (a + b), t = 30 / (a + b);
      int16_t &e = value(x, y, WORLD_SQUARE_ELEVATION);
      if (e < c - t - 2) e = int16_t(c - t - 2);
      if (e > c + t + 2) e = int16_t(c + t + 2);
    }
}

// Gives each lake the lowest height found on the land around it, so that its surface does not
// stand above its shore. On request, the water levels of rivers on those shore squares count too,
// which requires them to be set beforehand.
void world_datast::level_lakes(bool use_river_levels)
{
  for (world_regionst *region : regions) {
    if (region->type != REGION_TYPE_LAKE) continue;
    int32_t level = -1;
    for (size_t k = 0; k < region->square_x.size(); ++k)
      for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
          const int32_t x = region->square_x[k] + dx, y = region->square_y[k] + dy;
          // Squares of other lakes are skipped as well, so the result does not depend on the order
          // in which lakes are levelled.
          if (!in_map(x, y) || get_region_type(x, y) == REGION_TYPE_LAKE) continue;
          int32_t v = value(x, y, WORLD_SQUARE_ELEVATION);
          if (level != -1 && v >= level) v = level;
          if (use_river_levels) {
            int16_t index = -1;
            const world_riverst *river = find_river_of_square(x, y, index);
            if (river && index >= 0 && size_t(index) < river->water_level.size())
              v = std::min<int32_t>(v, river->water_level[size_t(index)]);
          }
          level = v;
        }
    // No bordering land was found, so the lake keeps its heights.
    if (level == -1) continue;
    // A shore next to the sea can give less than 100, which would turn the lake into sea for the
    // elevation tests.
    level = std::clamp(level, 100, 149);
    region->surface_level = int16_t(level);
    for (size_t k = 0; k < region->square_x.size(); ++k)
      value(region->square_x[k], region->square_y[k], WORLD_SQUARE_ELEVATION) = int16_t(level);
  }
}

// Looks at the square itself and its four direct neighbours, not the diagonals; lake squares do
// not count although their height is in the lowland range.
bool world_datast::has_lowland_access(int32_t x, int32_t y) const
{
  if (!in_map(x, y)) return false;
  if (is_lowland(*this, x, y) && !flag(x, y, WORLD_SQUARE_IS_LAKE)) return true;
  static constexpr int32_t DX[4] = {-1, 1, 0, 0}, DY[4] = {0, 0, -1, 1};
  for (int32_t k = 0; k < 4; ++k) {
    const int32_t nx = x + DX[k], ny = y + DY[k];
    if (in_map(nx, ny) && is_lowland(*this, nx, ny) && !flag(nx, ny, WORLD_SQUARE_IS_LAKE)) return true;
  }
  return false;
}

// The square itself must lie in the map, since it is read before any check; neighbours outside are
// left out.
int32_t world_datast::min_elevation_around(int32_t x, int32_t y) const
{
  int32_t lowest = value(x, y, WORLD_SQUARE_ELEVATION);
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy)
      if (in_map(x + dx, y + dy)) lowest = std::min<int32_t>(lowest, value(x + dx, y + dy, WORLD_SQUARE_ELEVATION));
  return lowest;
}

void tally_region_coasts(world_datast &data)
{
  for (world_regionst *region : data.regions) {
    // Both counts start afresh, so the tally can be repeated after the land changes.
    region->savageboundnum = region->totalboundnum = 0;
    for (size_t k = 0; k < region->square_x.size(); ++k) {
      const int32_t x = region->square_x[k], y = region->square_y[k];
      if (!data.has_lowland_neighbour(x, y) || !data.has_lowland_access(x, y)) continue;
      ++region->totalboundnum;
      if (data.value(x, y, WORLD_SQUARE_SAVAGERY) > 65) ++region->savageboundnum;
    }
  }
}

// Works in two passes because lakes and rivers depend on each other: the first levels the lakes
// from the land alone and gives the rivers their levels, the second lowers lakes to those levels
// and runs the rivers again over the changed land. A river has to come after the one it joins in
// the list.
void set_river_water_levels(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params)
{
  int32_t running = 0;
  for (int32_t pass = 0; pass < 2; ++pass) {
    data.level_lakes(pass == 1);
    for (size_t i = 0; i < data.rivers.size(); ++i) {
      world_riverst &river = *data.rivers[i];
      if (pass == 0) river.water_level.resize(river.path_x.size());
      for (size_t k = 0; k < river.path_x.size(); ++k) {
        // The floor of 99 lies just under the lowest lowland height.
        int32_t level = std::max(data.min_elevation_around(river.path_x[k], river.path_y[k]), 99);
        // Keeps the water from rising along the path: lowest heights 120, 118, 121 become levels
        // 120, 118, 118.
        if (k > 0 && river.water_level[k - 1] < level) level = river.water_level[k - 1];
        river.water_level[k] = int16_t(level);
        running = level;
      }
      int16_t j = -1;
      world_riverst *joined = data.find_river_of_square(river.end_x, river.end_y, j);
      if (!joined || j < 0) continue;
      if (!joined->water_level.empty()) {
        // Lowers the joined river from the meeting point on. Its levels never rise downstream, so
        // the loop can stop at the first one low enough: with running at 110, levels 115, 112, 108
        // become 110, 110, 108.
        for (size_t at = size_t(j); at < joined->water_level.size() && joined->water_level[at] > running; ++at)
          joined->water_level[at] = int16_t(running);
        continue;
      }
      // The parameters are dumped once per state, while the line naming the two rivers is written
      // at each such meeting.
      if (!state.sort_error_logged) {
        std::ofstream log(ERRORLOG_FILE_NAME, std::ios::app);
        if (log) {
          log << "A world gen error from DV " << state.version_text << " will be logged after parameter dump.\n\n";
          params.write_text(log);
        }
        state.sort_error_logged = true;
      }
      const size_t joined_index = size_t(std::find(data.rivers.begin(), data.rivers.end(), joined) - data.rivers.begin());
      errorlog_write_string("Error sorting rivers: working with " + std::to_string(i) + " ran into " +
                            std::to_string(joined_index));
    }
  }
}
