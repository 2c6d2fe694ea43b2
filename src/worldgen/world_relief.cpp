// Relief and climate shaping between the raw fields and the finished map:
// cooling toward the poles, peaks and volcanoes, the elevation checks and
// rescale, small seas filled, volcano cones, river beds, the final
// temperatures and salinity, lake surfaces and ocean depths.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/random.h"
#include "defs/geology_vocab.h"
#include "worldgen/world_data.h"
#include "worldgen/world_gen_params.h"
#include "worldgen/world_gen_state.h"
#include "worldgen/world_gen_steps.h"
#include "worldgen/world_geography.h"
#include "worldgen/world_names.h"

namespace {

// Square counts per band of the raw scale: low is below 100, mid 100 to 299, high 300 and up.
struct elevation_countst {
  int32_t low = 0, mid = 0, high = 0;
};

elevation_countst count_raw_elevation(const world_datast &data)
{
  elevation_countst c;
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y) {
      const int32_t e = data.value(x, y, WORLD_SQUARE_ELEVATION);
      if (e < 100) ++c.low;
      else if (e >= 300) ++c.high;
      else ++c.mid;
    }
  return c;
}

// Adds the peak to the map's list but leaves its height and the square's flag to the caller.
// Mountain peaks get their height later, in rescale_elevation.
mountain_peakst *make_named_peak(world_datast &data, int32_t x, int32_t y, bool volcano, place_name_texts &taken)
{
  auto *peak = new mountain_peakst();
  name_generated_peak(peak->name, volcano, taken);
  peak->x = int16_t(x);
  peak->y = int16_t(y);
  data.mountain_peaks.push_back(peak);
  return peak;
}

// The elevation tests of step 3 (codes 1 to 6) with their shifts.
bool check_and_shift_elevation(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params)
{
  elevation_countst c = count_raw_elevation(data);
  if (c.mid < params.el_mid_min && reject_map_unless_waived(state, 1, "Not enough medium altitudes")) return false;
  // Up to three passes that move the land down (or up) by 10, recounting.
  auto shift = [&](bool down) {
    for (int32_t x = 0; x < data.width; ++x)
      for (int32_t y = 0; y < data.height; ++y) {
        int16_t &e = data.value(x, y, WORLD_SQUARE_ELEVATION);
        // Land from 300 up stays put, so moving down costs no high squares. A square at 105 drops
        // to 95 and joins the low band; 1 is the floor.
        if (down && e < 300) e = int16_t(std::max(e - 10, 1));
        // Squares below 100 stay put, so moving up costs no low squares. A square at 295 rises to
        // 305 and joins the high band; the cap of 399 keeps it under the 400 that marks a placed
        // peak.
        if (!down && e >= 100 && e <= 399) e = int16_t(std::min(e + 10, 399));
      }
    // The tests after a pass read c, so it has to be refreshed here.
    c = count_raw_elevation(data);
  };
  if (c.low < params.el_low_min) {
    for (int32_t pass = 1; pass <= 3; ++pass) {
      shift(true);
      // The first two passes end the loop as soon as the low count suffices. Codes 2 and 3 are
      // tested only after the third pass, when the land has moved by up to 30.
      if (pass < 3) {
        if (c.low >= params.el_low_min) break;
        continue;
      }
      if (c.mid < params.el_mid_min && reject_map_unless_waived(state, 2, "Not enough medium altitudes after shift down"))
        return false;
      if (c.low < params.el_low_min &&
          reject_map_unless_waived(state, 3,
                          "Not enough low altitudes after shift down: " + std::to_string(c.low - params.el_low_min)))
        return false;
    }
  }
  // Mirrors the move down, starting from the counts that move left behind.
  if (c.high < params.el_hi_min) {
    for (int32_t pass = 1; pass <= 3; ++pass) {
      shift(false);
      if (pass < 3) {
        if (c.high >= params.el_hi_min) break;
        continue;
      }
      if (c.mid < params.el_mid_min && reject_map_unless_waived(state, 4, "Not enough medium altitudes after shift up"))
        return false;
      if (c.high < params.el_hi_min && reject_map_unless_waived(state, 5, "Not enough high altitudes after shift up"))
        return false;
    }
  }
  int32_t partial = 0, complete = 0;
  // Edges are counted after the shifts, because moving down turns land into low squares.
  count_ocean_edges(data, partial, complete);
  // Both tests share code 6, so one waiver covers both. The complete edges are looked at only when
  // the partial ones suffice.
  if (partial < params.partial_ocean_edge_min) {
    if (reject_map_unless_waived(state, 6, "Not enough partial edge oceans")) return false;
  } else if (complete < params.complete_ocean_edge_min) {
    if (reject_map_unless_waived(state, 6, "Not enough complete edge oceans")) return false;
  }
  return true;
}

}  // namespace

// Here w is the distance from the cold end in rows: 0 at the pole, near the height at the warm
// end. With two poles it climbs from both edges toward the middle. Rows below the midpoint m are
// cooled and the others warmed, by the square of their distance from m.
void apply_latitude_cooling(world_datast &data)
{
  const int32_t h = data.height;
  // Dividing by a share of the squared height keeps the swing alike on maps of different size. At
  // height 257 the divisors are 200 and 150, so w = 0 changes by -(16384 / 200) = -81 and w = 256
  // by 16384 / 150 = 109. The minimum of 1 prevents a division by zero on very small maps.
  const int32_t cv = std::max(h * h * 200 / 66049, 1), cw = std::max(h * h * 150 / 66049, 1);
  const int32_t m = h >> 1;
  for (int32_t y = 0; y < h; ++y) {
    int32_t w = 0;
    switch (data.pole) {
    case 0: w = y; break;
    case 1: w = h - 1 - y; break;
    case 2:
      if (y < h / 2) {
        w = 2 * y;
      } else {
        // Mirrors the upper half: at height 257, row 128 gives 256 and row 256 gives 0.
        const int32_t v = std::max(2 * (h / 2) + h - 2 * y - 1, 0);
        w = v < h ? v : h - 1;
      }
      break;
    // Other pole values leave the temperatures as they are.
    default: return;
    }
    const int32_t d = (m - w) * (m - w);
    const int32_t change = w < m ? -(d / cv) : d / cw;
    for (int32_t x = 0; x < data.width; ++x) {
      int16_t &t = data.value(x, y, WORLD_SQUARE_TEMPERATURE);
      t = int16_t(t + change);
    }
  }
}

// Candidates are the squares at 380 or more. The first peak is drawn at random; later ones go to
// the candidate farthest from its nearest existing peak, which spreads them over the map.
bool place_mountain_peaks(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params)
{
  std::vector<int32_t> cx, cy;
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y) {
      int16_t &e = data.value(x, y, WORLD_SQUARE_ELEVATION);
      // Capping at 399 leaves 400 to the squares chosen below.
      if (e > 399) e = 399;
      if (e > 379) {
        cx.push_back(x);
        cy.push_back(y);
      }
    }
  const int32_t candidates = int32_t(cx.size());
  if (candidates < params.peak_number_min &&
      reject_map_unless_waived(state, 0,
                      "Not enough peaks: " + std::to_string(candidates) + "<" + std::to_string(params.peak_number_min)))
    return false;
  // The minimum is also the number placed. After a waiver there may be fewer candidates, even
  // none; the loop then ends early or does not run, so no draw is made from an empty list.
  const int32_t n = std::min(params.peak_number_min, candidates);
  place_name_texts taken = names_in_use(data);
  for (int32_t i = 0; i < n; ++i) {
    size_t pick = 0;
    if (data.mountain_peaks.empty()) {
      pick = random_below(uint32_t(cx.size()));
    } else {
      int32_t best = -1;
      for (size_t k = 0; k < cx.size(); ++k) {
        int32_t nearest = 1 << 30;
        for (const mountain_peakst *peak : data.mountain_peaks)
          nearest = std::min(nearest, std::abs(peak->x - cx[k]) + std::abs(peak->y - cy[k]));
        // The strict comparison keeps the first of equal candidates: nearest distances of 4, 9 and
        // 9 pick the second. Starting best at -1 lets even a distance of 0 win.
        if (nearest > best) {
          best = nearest;
          pick = k;
        }
      }
    }
    make_named_peak(data, cx[pick], cy[pick], false, taken);
    data.value(cx[pick], cy[pick], WORLD_SQUARE_ELEVATION) = 400;
    data.square(cx[pick], cy[pick]).flags.set_flag(WORLD_SQUARE_IS_PEAK);
    // Both lists lose the same position, which keeps x and y paired and prevents a second pick of
    // the square.
    cx.erase(cx.begin() + std::ptrdiff_t(pick));
    cy.erase(cy.begin() + std::ptrdiff_t(pick));
  }
  return true;
}

// Squeezes raw 100 to 299 into 100 to 149 and moves 300 to 400 down to 150 to 250; values below
// 100 stay. So 200 becomes 125, 299 becomes 149 and a peak's 400 becomes 250. It must run once
// only: a second run would turn that 250 into 137.
void rescale_elevation(world_datast &data)
{
  for (int32_t y = 0; y < data.height; ++y)
    for (int32_t x = 0; x < data.width; ++x) {
      int16_t &e = data.value(x, y, WORLD_SQUARE_ELEVATION);
      if (e > 299) e = int16_t(e - 150);
      else if (e >= 100) e = int16_t(std::clamp(100 + (e - 100) / 4, 100, 149));
      // The peak's height is read after the change, so it is on the new scale.
      if (data.flag(x, y, WORLD_SQUARE_IS_PEAK))
        if (mountain_peakst *peak = data.find_peak_at(x, y)) peak->height = e;
    }
}

// Candidates have a volcanism of 100 or more and are drawn at random without any spacing. As with
// peaks, volcano_min is both the minimum and the number placed, cut to the candidates at hand
// after a waiver.
bool place_volcanoes(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params)
{
  std::vector<int32_t> cx, cy;
  for (int32_t x = 0; x < data.width; ++x)
    for (int32_t y = 0; y < data.height; ++y)
      if (data.value(x, y, WORLD_SQUARE_VOLCANISM) > 99) {
        cx.push_back(x);
        cy.push_back(y);
      }
  if (int32_t(cx.size()) < params.volcano_min && reject_map_unless_waived(state, 20, "Not enough volcanos")) return false;
  const int32_t n = std::min(params.volcano_min, int32_t(cx.size()));
  place_name_texts taken = names_in_use(data);
  for (int32_t i = 0; i < n; ++i) {
    const size_t pick = random_below(uint32_t(cx.size()));
    const int32_t x = cx[pick], y = cy[pick];
    cx.erase(cx.begin() + std::ptrdiff_t(pick));
    cy.erase(cy.begin() + std::ptrdiff_t(pick));
    data.square(x, y).flags.set_flag(WORLD_SQUARE_IS_PEAK);
    mountain_peakst *volcano = make_named_peak(data, x, y, true, taken);
    // Taken straight from the square, which is why volcanoes are placed after the rescale.
    volcano->height = data.value(x, y, WORLD_SQUARE_ELEVATION);
    volcano->flags.set_flag(0);
  }
  return true;
}

// The order matters: peaks, shifts and initial checks work on the raw scale, and only then is it
// rescaled for the volcanoes. A false return leaves the map partly changed.
bool shape_relief_and_check(world_datast &data, world_gen_statest &state, const world_gen_param_setst &params)
{
  apply_latitude_cooling(data);
  if (!place_mountain_peaks(data, state, params)) return false;
  if (!params.has_preset(WORLD_FIELD_ELEVATION) && !check_and_shift_elevation(data, state, params)) return false;
  if (!check_initial_fields(data, state, params)) return false;
  rescale_elevation(data);
  return place_volcanoes(data, state, params);
}

void fill_small_water_regions(world_datast &data)
{
  // The limit grows with the map's area: 150 squares at 257 by 257, 37 at 129 by 129. A region of
  // exactly the limit is kept.
  const int32_t limit = data.width * data.height * 150 / 66049;
  for (const world_regionst *region : data.regions) {
    if ((region->type != REGION_TYPE_OCEAN && region->type != REGION_TYPE_LAKE) || region->totalnum >= limit) continue;
    // 100 is the lowest land elevation. The region record keeps its water type, so it no longer
    // matches its squares until regions are built again.
    for (size_t k = 0; k < region->square_x.size(); ++k)
      data.value(region->square_x[k], region->square_y[k], WORLD_SQUARE_ELEVATION) = 100;
  }
}

// Shapes the ring of neighbours first, then sets the peak above the highest of them. Only
// volcanoes raise their ring, but ordinary peaks are lifted above theirs as well.
void raise_volcano_cones(world_datast &data)
{
  for (mountain_peakst *peak : data.mountain_peaks) {
    int32_t top = 100;
    for (int32_t dx = -1; dx <= 1; ++dx)
      for (int32_t dy = -1; dy <= 1; ++dy) {
        const int32_t x = peak->x + dx, y = peak->y + dy;
        if ((dx == 0 && dy == 0) || !data.in_map(x, y)) continue;
        world_squarest &sq = data.square(x, y);
        int16_t &e = sq.values[WORLD_SQUARE_ELEVATION];
        // Squares of main rivers keep their elevation; branch rivers do not hold the cone back.
        const bool open = !sq.flags.is_set(WORLD_SQUARE_HAS_RIVER) || sq.flags.is_set(WORLD_SQUARE_RIVER_BRANCH);
        if (peak->is_volcano() && open && e > 99) {
          // Adds 10 to 14, capped at 249 so the ring stays below the peak's limit of 250. Water
          // squares are left alone.
          e = int16_t(std::min<int32_t>(e + 10 + int32_t(random_below(5)), 249));
          int16_t &v = sq.values[WORLD_SQUARE_VOLCANISM];
          v = std::max<int16_t>(v, 90);
        }
        // Read after the raise, so the peak is measured against the finished ring.
        top = std::max<int32_t>(top, e);
      }
    if (!data.in_map(peak->x, peak->y)) continue;
    int16_t &e = data.value(peak->x, peak->y, WORLD_SQUARE_ELEVATION);
    int32_t raised = top + 10 + int32_t(random_below(5));
    // The square does not end below the peak's former height: with top 180 and a roll of 3 the sum
    // is 193, but a height of 240 wins. The recorded height then becomes 250 to 270, with 280 as
    // its ceiling.
    raised = std::min(std::max<int32_t>(raised, peak->height), 250);
    e = int16_t(raised);
    peak->height = int16_t(std::min(raised + 10 + int32_t(random_below(21)), 280));
  }
}

// Sets main river squares to the mean of the surrounding land. Other main river squares are left
// out of the mean, so no square changed here is read again and the scan order does not affect the
// result.
void smooth_river_squares(world_datast &data)
{
  for (int32_t y = 0; y < data.height; ++y)
    for (int32_t x = 0; x < data.width; ++x) {
      if (!data.flag(x, y, WORLD_SQUARE_HAS_RIVER) || data.flag(x, y, WORLD_SQUARE_RIVER_BRANCH)) continue;
      int32_t sum = 0, count = 0;
      for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
          const int32_t nx = x + dx, ny = y + dy;
          if ((dx == 0 && dy == 0) || !data.in_map(nx, ny)) continue;
          if (data.flag(nx, ny, WORLD_SQUARE_HAS_RIVER) && !data.flag(nx, ny, WORLD_SQUARE_RIVER_BRANCH)) continue;
          sum += data.value(nx, ny, WORLD_SQUARE_ELEVATION);
          ++count;
        }
      // The clamp keeps a bed above water and below mountain level: a mean of 85 becomes 100. A
      // square with only main river neighbours keeps its elevation.
      if (count > 0) data.value(x, y, WORLD_SQUARE_ELEVATION) = int16_t(std::clamp(sum / count, 100, 149));
    }
}

// Follows the wind along a row. Rising ground gains 10 rain per unit of moisture and then adds a
// unit, up to the wind's strength; other ground loses 10 per unit and uses one up. With strength
// 2, three rises add 0, 10 and 20, and the next two squares behind lose 20 and 10.
void apply_orographic_rain(world_datast &data, const world_gen_param_setst &params)
{
  if (!params.orographic_precip) return;
  for (int32_t y = 0; y < data.height; ++y) {
    const int32_t wind = data.get_prevailing_wind(y);
    if (wind == 0) continue;
    const int32_t direction = wind > 0 ? 1 : -1, strength = std::abs(wind);
    // Starts at the upwind edge; that square only supplies the first elevation to compare with.
    int32_t x = direction > 0 ? 0 : data.width - 1;
    int32_t previous = data.value(x, y, WORLD_SQUARE_ELEVATION), moisture = 0;
    for (int32_t step = 1; step < data.width; ++step) {
      x += direction;
      const int32_t e = data.value(x, y, WORLD_SQUARE_ELEVATION);
      int16_t &rain = data.value(x, y, WORLD_SQUARE_RAINFALL);
      // Ground below 150 with drainage under 50 counts as not rising, even where it climbs.
      if (previous >= e || (e < 150 && data.value(x, y, WORLD_SQUARE_DRAINAGE) < 50)) {
        if (moisture < 1) {
          // Once the moisture is spent, the old crest is forgotten; otherwise a lower ridge
          // farther downwind could not count as a rise.
          previous = 0;
        } else {
          rain = int16_t(std::max(rain - 10 * moisture, 0));
          --moisture;
        }
      } else {
        rain = int16_t(std::min(rain + 10 * moisture, 100));
        moisture = std::min(moisture + 1, strength);
        previous = e;
      }
    }
  }
}

void settle_temperature_and_salinity(world_datast &data, const world_gen_param_setst &params)
{
  const int32_t hottest = params.maxfield[WORLD_FIELD_TEMPERATURE];
  for (int32_t y = 0; y < data.height; ++y)
    for (int32_t x = 0; x < data.width; ++x) {
      int16_t *v = data.square(x, y).values;
      const int32_t e = v[WORLD_SQUARE_ELEVATION];
      int32_t t = v[WORLD_SQUARE_TEMPERATURE];
      // Cooling grows with the square of the height above 100: 2 degrees at 149, 22 at 250.
      if (e > 99) t -= (e - 100) * (e - 100) / 1000;
      // Compresses the excess over the set's maximum to at most 25: with a maximum of 75, 90
      // becomes 75 + 15 * 25 / 75 = 80. The test for a positive maximum also guards the division.
      if (hottest > 0 && t > hottest) t = hottest + std::min(25, (t - hottest) * 25 / hottest);
      const int32_t r = v[WORLD_SQUARE_RAINFALL];
      // Caps the heat of wet squares: rainfall 80 allows at most 86, unless the temperature is 150
      // or more.
      if (r > 65 && t < 150 && t >= 166 - r) t = 166 - r;
      v[WORLD_SQUARE_TEMPERATURE] = int16_t(t);
      v[WORLD_SQUARE_VEGETATION] = int16_t(data.get_effective_moisture(x, y));
      v[WORLD_SQUARE_SALINITY] = e > 99 ? 0 : 100;
    }
  // Two passes spread salt inland: land beside water gets 66, then land beside that gets 33. Only
  // squares at 0 are overwritten, and the value written differs from the one sought, so a pass
  // does not feed itself.
  for (int32_t from : {100, 66}) {
    const int16_t to = from == 100 ? 66 : 33;
    for (int32_t y = 0; y < data.height; ++y)
      for (int32_t x = 0; x < data.width; ++x) {
        if (data.value(x, y, WORLD_SQUARE_SALINITY) != from) continue;
        for (int32_t dx = -1; dx <= 1; ++dx)
          for (int32_t dy = -1; dy <= 1; ++dy) {
            const int32_t nx = x + dx, ny = y + dy;
            if ((dx || dy) && data.in_map(nx, ny) && data.value(nx, ny, WORLD_SQUARE_SALINITY) == 0)
              data.value(nx, ny, WORLD_SQUARE_SALINITY) = to;
          }
      }
  }
}

// A lake at level 130 gets squares at 125. Such values lie above 99, where
// settle_temperature_and_salinity takes a square for land, so the order of the two matters. A
// level of -30000 leaves the lake untouched.
void set_lake_surfaces(world_datast &data)
{
  for (const world_regionst *region : data.regions) {
    if (region->type != REGION_TYPE_LAKE || region->surface_level == -30000) continue;
    for (size_t k = 0; k < region->square_x.size(); ++k)
      data.value(region->square_x[k], region->square_y[k], WORLD_SQUARE_ELEVATION) =
          int16_t(region->surface_level - 5);
  }
}

void set_ocean_depths(world_datast &data, const world_gen_param_setst &params)
{
  const bool preset = params.has_preset(WORLD_FIELD_ELEVATION);
  for (const world_regionst *region : data.regions) {
    if (region->type != REGION_TYPE_OCEAN) continue;
    for (size_t k = 0; k < region->square_x.size(); ++k) {
      const int32_t x = region->square_x[k], y = region->square_y[k];
      int16_t &e = data.value(x, y, WORLD_SQUARE_ELEVATION);
      // Keeps ocean squares under the land threshold, for painted maps too.
      e = int16_t(std::clamp<int32_t>(e, 1, 98));
      // Painted depths get no further change, and squares at 95 or more are already shallow
      // enough.
      if (preset || e >= 95) continue;
      bool shore = false;
      for (int32_t dx = -1; dx <= 1 && !shore; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy)
          if (data.in_map(x + dx, y + dy) && data.value(x + dx, y + dy, WORLD_SQUARE_ELEVATION) > 99) {
            shore = true;
            break;
          }
      // 95 is still water, so a raised square does not make its neighbours count as shore.
      if (shore) e = 95;
    }
  }
}
