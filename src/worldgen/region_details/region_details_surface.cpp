// The surface half of region details generation: the governing square and
// elevation of each of the 17 x 17 points, the edge splits, the tile seeds
// and random bytes, the river defaults, the lava stone and the ocean floor
// weights. The border points use only what the neighbouring square sees the
// same way (shared corner bytes, averaged elevations, shared edge seeds), so
// two squares agree along their common edge whichever is made first.
#include "worldgen/region_details/region_details_surface.h"

#include <algorithm>
#include <cstring>

#include "core/errorlog.h"
#include "core/random.h"
#include "defs/converters/biome_predicates.h"
#include "defs/geology_vocab.h"
#include "defs/inorganic_flags.h"
#include "defs/material/inorganic_queries.h"
#include "defs/world_raws.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

namespace {

// Marks a bound that is not set. It lies far below the heights compared here, so a test for a low
// lower bound lets it through, while an upper bound has to be tested for it by name.
constexpr int16_t NO_ELEVATION_BOUND = -30000;

// Purposes of the pushed generators.
constexpr int32_t SEED_TYPE_SQUARE = 19;
constexpr int32_t SEED_TYPE_EDGE_NORTH = 20;

bool region_coin() { return random_draw() < 1073741824u; }
// The shift leaves 0 to 3 for a draw below 2^31. region_fill_four_point indexes an array of four
// with the result, so a wider draw would read past its end.
int32_t region_quarter_pick() { return int32_t(random_draw() >> 29); }
bool region_code_valid(int32_t code) { return code >= 1 && code <= 9; }

// Null for a square without a region or with an index outside the list; the callers take that as a
// square that sets no bound.
const world_regionst *region_of_square(const world_datast &data, int32_t x, int32_t y)
{
  const int32_t index = data.square(x, y).region_index;
  if (index < 0 || size_t(index) >= data.regions.size()) return nullptr;
  return data.regions[size_t(index)];
}

int32_t clamp_square_x(const world_datast &data, int32_t x) { return std::clamp(x, 0, data.width - 1); }
int32_t clamp_square_y(const world_datast &data, int32_t y) { return std::clamp(y, 0, data.height - 1); }

// The vegetation a square lends to an ocean's shore: none when frozen or dry.
int32_t square_vegetation(const world_datast &data, int32_t x, int32_t y)
{
  const int16_t *v = data.square(x, y).values;
  if (v[WORLD_SQUARE_TEMPERATURE] < -4 || v[WORLD_SQUARE_RAINFALL] <= 0 || v[WORLD_SQUARE_VEGETATION] <= 0) return 0;
  return v[WORLD_SQUARE_VEGETATION];
}

// Each neighbour's bounds come from that neighbour's own surroundings, not from the centre's. Two
// squares thus get the same bounds for a square they both touch, filed under different codes: the
// square that is 6 seen from the west is 5 seen from itself.
void compute_elevation_bounds(const world_datast &data, int32_t x, int32_t y, region_boundsst &bounds)
{
  for (int32_t k = 1; k <= 9; ++k) {
    const int32_t nx = clamp_square_x(data, x + keypad_dx(k)), ny = clamp_square_y(data, y + keypad_dy(k));
    const world_regionst *region = region_of_square(data, nx, ny);
    if (!region) continue;
    if (region->type == REGION_TYPE_MOUNTAINS) {
      bounds.lower[k] = 150;
    } else if (region->type == REGION_TYPE_OCEAN) {
      bounds.upper[k] = 99;
    } else if (region->type == REGION_TYPE_LAKE) {
      bounds.upper[k] = int16_t(region->surface_level - 1);
    } else {
      // Other regions are held by what adjoins them, looked up in the 3 x 3 squares round the
      // neighbour. Squares off the map are skipped here, not clamped.
      for (int32_t ox = -1; ox <= 1; ++ox) {
        const int32_t sx = nx + ox;
        if (sx < 0) continue;
        if (sx >= data.width) break;
        for (int32_t oy = -1; oy <= 1; ++oy) {
          const int32_t sy = ny + oy;
          if (sy < 0) continue;
          if (sy >= data.height) break;
          const world_regionst *other = region_of_square(data, sx, sy);
          if (!other || other->type == region->type) continue;
          if (other->type == REGION_TYPE_MOUNTAINS) {
            // The unset mark has to be tested by itself: -30000 is never above 149, so the second
            // test alone would leave the bound unset.
            if (bounds.upper[k] == NO_ELEVATION_BOUND || bounds.upper[k] > 149) bounds.upper[k] = 149;
          } else if (other->type == REGION_TYPE_OCEAN) {
            // The unset mark passes this test. Beside an ocean and a lake at 120 the bound ends at
            // 120 in either order, since the ocean raises only what is below 100.
            if (bounds.lower[k] < 100) bounds.lower[k] = 100;
          } else if (other->type == REGION_TYPE_LAKE) {
            if (bounds.lower[k] == NO_ELEVATION_BOUND || bounds.lower[k] < other->surface_level)
              bounds.lower[k] = other->surface_level;
          }
        }
      }
    }
  }
}

// One of the squares touching a border point; candidates in world order.
int32_t choose_border_code(const int32_t *candidates, int32_t count, uint8_t selector)
{
  // Selector 7 with four candidates gives index 3. In the north-west list that is code 5, this
  // square; the western neighbour's north-east list has 6 there, which is the same square.
  return candidates[selector % count];
}

// Fills one side's 17 points between the three set ones, in the fixed
// subdivision order, then draws the side's 16 edge splits.
void fill_border_side(region_pointst (&side)[17], const region_boundsst &bounds)
{
  struct stepst {
    int8_t point, from, to;
  };
  // In each row both ends are set by the caller or by an earlier row. Each fill draws numbers, so
  // another order would change the later points of the side.
  static const stepst order[] = {{8, 0, 16},  {4, 0, 8},    {2, 0, 4},    {1, 0, 2},   {3, 2, 4},
                                 {6, 4, 8},   {5, 4, 6},    {7, 6, 8},    {12, 8, 16}, {10, 8, 12},
                                 {9, 8, 10},  {11, 10, 12}, {14, 12, 16}, {13, 12, 14}, {15, 14, 16}};
  for (const stepst &step : order)
    if (side[step.point].code == 0) side[step.point] = region_fill_two_point(side[step.from], side[step.to], bounds);
}

void draw_edge_split(int16_t (&split)[2])
{
  split[0] = int16_t(6 + random_below(12));
  split[1] = int16_t(30 + random_below(12));
}

// Holds the grid while it is filled; code 0 marks a point still open. The bounds are kept by
// reference, so the caller's object has to outlive the fill.
struct surface_fillst {
  region_pointst point[17][17];
  const region_boundsst &bounds;

  void fill_two(int32_t px, int32_t py, int32_t ax, int32_t ay, int32_t bx, int32_t by)
  {
    if (point[px][py].code != 0) return;
    point[px][py] = region_fill_two_point(point[ax][ay], point[bx][by], bounds);
  }

  // Sets the midpoints of the four edges, then the centre from those four, then does the same in
  // each quarter. In 0..8 by 0..8 the point (4,4) comes from (0,4), (8,4), (4,0) and (4,8). An
  // edge shared by two quarters is filled by the first and kept by the second. A span of one has
  // no midpoint and ends the recursion.
  void fill(int32_t x0, int32_t x1, int32_t y0, int32_t y1)
  {
    const int32_t mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
    const bool halve_x = x0 < mx && mx < x1, halve_y = y0 < my && my < y1;
    if (!halve_x && !halve_y) return;
    if (halve_x) {
      fill_two(mx, y0, x0, y0, x1, y0);
      fill_two(mx, y1, x0, y1, x1, y1);
    }
    if (halve_y) {
      fill_two(x0, my, x0, y0, x0, y1);
      fill_two(x1, my, x1, y0, x1, y1);
    }
    if (halve_x && halve_y && point[mx][my].code == 0)
      point[mx][my] = region_fill_four_point(point[x0][my], point[x1][my], point[mx][y0], point[mx][y1], bounds);
    fill(x0, mx, y0, my);
    fill(mx, x1, y0, my);
    fill(x0, mx, my, y1);
    fill(mx, x1, my, y1);
  }
};

void draw_ocean_shares(const world_datast &data, region_detailsst &record)
{
  const world_regionst *region = region_of_square(data, record.pos_x, record.pos_y);
  if (!region || region->type != REGION_TYPE_OCEAN) return;
  // The fixed mixes add up to 1000 and leave the share they do not name as it was. In the drawn
  // mix, a 500, b 300 and c 180 give d 10 and sum 990, hence 505, 303, 181 and 10: rounding down
  // can leave the total a little under 1000.
  switch (random_below(4)) {
  case 0: record.ocean_share[0] = 998, record.ocean_share[1] = 1, record.ocean_share[2] = 1; break;
  case 1: record.ocean_share[1] = 950, record.ocean_share[2] = 49, record.ocean_share[3] = 1; break;
  case 2: record.ocean_share[1] = 50, record.ocean_share[2] = 900, record.ocean_share[3] = 50; break;
  default: {
    const int32_t a = 1 + int32_t(random_below(1000));
    const int32_t b = 1 + int32_t(random_below(1000));
    const int32_t c = 1 + int32_t(random_below(1000));
    const int32_t d = c / 18;
    const int32_t sum = a + b + c + d;
    record.ocean_share[0] = int16_t(a * 1000 / sum);
    record.ocean_share[1] = int16_t(b * 1000 / sum);
    record.ocean_share[2] = int16_t(c * 1000 / sum);
    record.ocean_share[3] = int16_t(d * 1000 / sum);
  }
  }
  // Averages over the land round each ocean square of the region. A land square touching several
  // ocean squares counts once for each, and frozen or dry ones count as 0, so they pull the
  // average down. Without a shore the field is left as it was.
  int64_t total = 0, count = 0;
  const size_t squares = std::min(region->square_x.size(), region->square_y.size());
  for (size_t i = 0; i < squares; ++i)
    for (int32_t ox = -1; ox <= 1; ++ox)
      for (int32_t oy = -1; oy <= 1; ++oy) {
        const int32_t sx = region->square_x[i] + ox, sy = region->square_y[i] + oy;
        if (!data.in_map(sx, sy) || biome_is_ocean(data.get_biome_type(sx, sy))) continue;
        total += square_vegetation(data, sx, sy);
        ++count;
      }
  if (count > 0) record.ocean_shore_vegetation = int16_t(total / count);
}

}  // namespace

region_boundsst::region_boundsst()
{
  std::fill(std::begin(upper), std::end(upper), NO_ELEVATION_BOUND);
  std::fill(std::begin(lower), std::end(lower), NO_ELEVATION_BOUND);
}

int32_t region_boundsst::clamp_interior(int32_t code, int32_t value) const
{
  // Codes 0 and -1 have no bounds, and -1 would index before the arrays.
  if (!region_code_valid(code)) return value;
  if (lower[code] != NO_ELEVATION_BOUND && lower[code] > value) value = lower[code];
  // Applied last, the upper bound wins when the two cross: lower 160 and upper 149 turn 130 into
  // 149.
  if (upper[code] != NO_ELEVATION_BOUND && upper[code] < value) value = upper[code];
  return value;
}

region_pointst region_fill_two_point(const region_pointst &a, const region_pointst &b, const region_boundsst &bounds)
{
  region_pointst out;
  const int32_t lo = std::min(a.elevation, b.elevation), hi = std::max(a.elevation, b.elevation);
  // Both ends are included: 90 and 94 give one of five values, and equal ends give that height
  // itself.
  out.elevation = lo + int32_t(random_below(uint32_t(hi - lo + 1)));
  if (region_code_valid(a.code) && region_code_valid(b.code)) {
    out.code = region_coin() ? a.code : b.code;
    // An end at exactly 99, the ocean's upper bound, gives way to the other end whatever the coin
    // said. The coin is drawn all the same, so the number of draws does not depend on the heights.
    if (a.elevation == 99 && b.elevation != 99)
      out.code = b.code;
    else if (b.elevation == 99 && a.elevation != 99)
      out.code = a.code;
    // The bounds are those of the chosen code, so the height may leave the range of its ends: 120
    // drawn between ocean at 90 and mountains at 160 becomes 99 or 150.
    out.elevation = bounds.clamp_interior(out.code, out.elevation);
    return out;
  }
  if (a.code == -1 && b.code == -1) {
    errorlog_write("Inappropriate Waterlevel Biome Choice (2)");
    out.code = 0;
  } else if (a.code == -1) {
    out.code = b.code;
  } else if (b.code == -1) {
    out.code = a.code;
  } else {
    out.code = region_coin() ? a.code : b.code;
  }
  return out;
}

region_pointst region_fill_four_point(const region_pointst &w, const region_pointst &e, const region_pointst &n,
                                      const region_pointst &s, const region_boundsst &bounds)
{
  const region_pointst *ends[4] = {&w, &e, &n, &s};
  int32_t sum = 0, hi = w.elevation, lo = w.elevation;
  for (const region_pointst *p : ends) {
    sum += p->elevation;
    hi = std::max(hi, p->elevation);
    lo = std::min(lo, p->elevation);
  }
  // The random 0 to 3 makes the rounding vary: a sum of 401 gives 100 for the picks 0 to 2 and 101
  // for 3.
  const int32_t avg = (sum + region_quarter_pick()) >> 2;
  const int32_t d = hi - lo;
  // Starts within d of the average, then steps of 1 to d bring the value back between lo and hi.
  // As d is hi - lo, a step cannot jump past the far end. With four equal heights d is 0 and the
  // value is already lo, so the loops, which would ask for random_below(0), are not entered.
  int32_t value = avg + int32_t(random_below(uint32_t(2 * d + 1))) - d;
  while (value < lo) value += 1 + int32_t(random_below(uint32_t(d)));
  while (value > hi) value -= 1 + int32_t(random_below(uint32_t(d)));
  region_pointst out;
  out.code = ends[region_quarter_pick()]->code;
  out.elevation = value;
  bool all_valid = true;
  for (const region_pointst *p : ends) all_valid = all_valid && region_code_valid(p->code);
  if (!all_valid)
    errorlog_write("Inappropriate Waterlevel Biome Choice (4)");
  else
    out.elevation = bounds.clamp_interior(out.code, out.elevation);
  return out;
}

void generate_region_details_surface(world_datast &data, region_detailsst &record,
                                     const region_details_paramsst &params)
{
  const int32_t x = record.pos_x, y = record.pos_y;
  std::memset(record.site_block_marks, 0xFF, sizeof(record.site_block_marks));
  // This generator is still pushed on return, so it is the current one for the steps that follow;
  // generate_region_details pops it at the end.
  push_typed_random_seed(uint32_t(params.square_seed), SEED_TYPE_SQUARE);
  std::memset(record.tile_flags, 0, sizeof(record.tile_flags));

  region_boundsst bounds;
  compute_elevation_bounds(data, x, y, bounds);

  // The eight border points: a touching square picked by the shared
  // selectors, listed column by column so that both neighbours list the same
  // squares in the same order.
  static const int32_t nw[] = {7, 4, 8, 5}, ne[] = {8, 5, 9, 6}, sw[] = {4, 1, 5, 2}, se[] = {5, 2, 6, 3};
  static const int32_t n_mid[] = {8, 5}, w_mid[] = {4, 5}, e_mid[] = {5, 6}, s_mid[] = {5, 2};
  auto elev = [&](int32_t dx, int32_t dy) {
    return int32_t(data.value(clamp_square_x(data, x + dx), clamp_square_y(data, y + dy), WORLD_SQUARE_ELEVATION));
  };
  auto border = [&](int32_t code, int32_t value) {
    region_pointst p;
    p.code = code;
    // The lower bound is applied last here, the reverse of clamp_interior, so lower 160 and upper
    // 149 give 160.
    if (bounds.upper[code] != NO_ELEVATION_BOUND && bounds.upper[code] < value) value = bounds.upper[code];
    if (bounds.lower[code] != NO_ELEVATION_BOUND && bounds.lower[code] > value) value = bounds.lower[code];
    p.elevation = value;
    return p;
  };
  // The same four squares are summed whichever of them is being made: 100, 120, 130 and 151 add up
  // to 501, which gives 125.
  const region_pointst p_nw = border(choose_border_code(nw, 4, params.corner_pick[0]),
                                     (elev(-1, -1) + elev(0, -1) + elev(-1, 0) + elev(0, 0)) >> 2);
  const region_pointst p_n = border(choose_border_code(n_mid, 2, params.edge_pick[0]), (elev(0, 0) + elev(0, -1)) >> 1);
  const region_pointst p_ne = border(choose_border_code(ne, 4, params.corner_pick[1]),
                                     (elev(0, -1) + elev(1, -1) + elev(0, 0) + elev(1, 0)) >> 2);
  const region_pointst p_w = border(choose_border_code(w_mid, 2, params.edge_pick[2]), (elev(0, 0) + elev(-1, 0)) >> 1);
  const region_pointst p_e = border(choose_border_code(e_mid, 2, params.edge_pick[3]), (elev(0, 0) + elev(1, 0)) >> 1);
  const region_pointst p_sw = border(choose_border_code(sw, 4, params.corner_pick[2]),
                                     (elev(-1, 0) + elev(0, 0) + elev(-1, 1) + elev(0, 1)) >> 2);
  const region_pointst p_s = border(choose_border_code(s_mid, 2, params.edge_pick[1]), (elev(0, 0) + elev(0, 1)) >> 1);
  const region_pointst p_se = border(choose_border_code(se, 4, params.corner_pick[3]),
                                     (elev(0, 0) + elev(1, 0) + elev(0, 1) + elev(1, 1)) >> 2);

  region_pointst sides[4][17];  // north, south, west, east
  const region_pointst ends[4][3] = {{p_nw, p_n, p_ne}, {p_sw, p_s, p_se}, {p_nw, p_w, p_sw}, {p_ne, p_e, p_se}};
  const int32_t side_seeds[4] = {params.north_seed, params.south_seed, params.west_seed, params.east_seed};
  for (int32_t side = 0; side < 4; ++side) {
    sides[side][0] = ends[side][0];
    sides[side][8] = ends[side][1];
    sides[side][16] = ends[side][2];
    // Each side has a generator of its own, popped after its splits, so the draws on a side do not
    // move the square's own sequence.
    push_typed_random_seed(uint32_t(side_seeds[side]), SEED_TYPE_EDGE_NORTH + side);
    fill_border_side(sides[side], bounds);
    for (int32_t i = 0; i < 16; ++i) {
      switch (side) {
      case 0: draw_edge_split(record.edge_split_y[i][0]); break;
      case 1: draw_edge_split(record.edge_split_y[i][16]); break;
      case 2: draw_edge_split(record.edge_split_x[0][i]); break;
      default: draw_edge_split(record.edge_split_x[16][i]); break;
      }
    }
    pop_random_generator();
  }

  surface_fillst fill{{}, bounds};
  for (int32_t i = 0; i <= 16; ++i) {
    fill.point[i][0] = sides[0][i];
    fill.point[i][16] = sides[1][i];
  }
  for (int32_t i = 0; i <= 16; ++i) {
    fill.point[0][i] = sides[2][i];
    fill.point[16][i] = sides[3][i];
  }
  // The centre stands for this square itself and is set before the fill so that it is kept. No
  // bound is applied to it, and a peak's height replaces the square's elevation.
  fill.point[8][8].code = 5;
  fill.point[8][8].elevation = data.value(x, y, WORLD_SQUARE_ELEVATION);
  if (data.flag(x, y, WORLD_SQUARE_IS_PEAK))
    if (const mountain_peakst *peak = data.find_peak_at(x, y)) fill.point[8][8].elevation = peak->height;
  fill.fill(0, 16, 0, 16);
  for (int32_t px = 0; px <= 16; ++px)
    for (int32_t py = 0; py <= 16; ++py) {
      // A code outside 1..9 (only after a logged fallback) is stored as none.
      const int32_t code = fill.point[px][py].code;
      record.biome_source[px][py] = uint8_t(region_code_valid(code) ? code : 0);
      record.elevation[px][py] = int16_t(fill.point[px][py].elevation);
    }

  for (int32_t px = 0; px <= 16; ++px)
    for (int32_t py = 0; py <= 16; ++py) {
      if (px < 16 && py < 16) {
        record.tile_seed[px][py] = int32_t(mt_genrand());
        record.tile_random_a[px][py] = uint8_t(random_below(4));
        record.tile_random_b[px][py] = uint8_t(random_below(2));
        record.tile_random_c[px][py] = uint8_t(random_below(2));
        // Row 0 got its splits with the north side and column 0 with the west side, so only the
        // inner lines are drawn here.
        if (py > 0) draw_edge_split(record.edge_split_y[px][py]);
        if (px > 0) draw_edge_split(record.edge_split_x[px][py]);
      }
      if (px < 16) {
        record.river_y_start[px][py] = record.river_y_end[px][py] = -30000;
        record.river_y_dir[px][py] = 0;
        record.river_y_level[px][py] = 100;
      }
      if (py < 16) {
        record.river_x_start[px][py] = record.river_x_end[px][py] = -30000;
        record.river_x_dir[px][py] = 0;
        record.river_x_level[px][py] = 100;
      }
    }

  record.lava_stone = int16_t(pick_random_inorganic(world.raws.inorganics, INORGANIC_LAVA, -1, -1, -1));
  draw_ocean_shares(data, record);
}

// The order is binding: the surface step pushes the square's generator, the rivers' result is
// handed to the layers, and the pop comes last to match that push.
void generate_region_details(world_datast &data, region_detailsst &record, const region_details_paramsst &params)
{
  generate_region_details_surface(data, record, params);
  const region_rivers_resultst rivers = generate_region_details_rivers(data, record);
  generate_region_details_layers(data, record, params, rivers);
  pop_random_generator();
}
