// The biome of a world square, computed from its values, its row and the
// world's poles whenever it is asked for; it is never stored.

#include <algorithm>

#include "defs/geology_vocab.h"
#include "world/calendar.h"
#include "worldgen/world_data.h"

namespace {

// The row's distance from a polar edge scaled to a 257-row world: 0 at the
// pole, 256 at the equator.
int32_t latitude(int32_t height, int32_t y, int16_t pole)
{
  int32_t l = y;
  if (pole == 1) {
    l = height - 1 - y;
  } else if (pole == 2) {
    // The distance rises by two a row to the middle and falls again. With 257 rows, row 64 gives
    // 128, row 128 gives 256 and row 200 gives 256 + 257 - 400 - 1 = 112.
    l = y < height / 2 ? 2 * y : 2 * (height / 2) + height - 2 * y - 1;
    l = std::clamp(l, 0, std::max(height - 1, 0));
  }
  switch (height) {
    // Each multiplier brings the greatest distance to 256, as 16 x 16 does with 17 rows. Any
    // height not listed passes through unscaled, 257 included.
    case 17: return l * 16;
    case 33: return l * 8;
    case 65: return l * 4;
    case 129: return l * 2;
    default: return l;
  }
}

struct warmthst {
  bool warm = false, hot = false;
};

// Without a pole the square's temperature decides; with one only its row does. With 65 rows and
// pole 0, row 43 is 172 and warm, row 50 is 200 and also hot. Hot never comes without warm.
warmthst warmth(const world_datast &data, int32_t y, int32_t temperature)
{
  if (data.pole == -1) return {temperature > 74, temperature > 84};
  if (data.pole < 0 || data.pole > 2) return {};
  int32_t l = latitude(data.height, y, data.pole);
  return {l > 170, l >= 200};
}

}  // namespace

// A percentage that falls to 0 at latitudes 191 to 200. With rainfall 50, latitude 176 gives 16 *
// 8 - 50 = 78 and latitude 210 gives 50 + 16 * 3 = 98. More rainfall lowers the factor on the
// polar side and raises it on the other. Worlds of 65 rows or fewer and worlds without a pole stay
// at 100.
int32_t latitude_rain_factor(int32_t height, int32_t y, int16_t pole, int32_t rainfall)
{
  if (height <= 65 || pole == -1) return 100;
  int32_t l = latitude(height, y, pole);
  int32_t f = 100;
  if (l <= 170 || l > 220) f = 100;
  else if (l <= 190) f = 16 * (184 - l) - rainfall;
  else if (l <= 200) f = 0;
  else f = rainfall + 16 * (l - 207);
  return std::clamp(f, 0, 100);
}

int32_t world_datast::get_adjusted_rainfall(int32_t x, int32_t y) const
{
  const int32_t r = squares[size_t(x)][size_t(y)].values[WORLD_SQUARE_RAINFALL];
  const int32_t f = latitude_rain_factor(height, y, pole, r);
  return f == 100 ? r : r * f / 100;
}

int32_t world_datast::get_seasonal_rainfall(int32_t x, int32_t y) const
{
  // Seasons 0 and 1 keep the full stored rainfall; the latitude factor applies only from season 2.
  if (season <= 1) return squares[size_t(x)][size_t(y)].values[WORLD_SQUARE_RAINFALL];
  return get_adjusted_rainfall(x, y);
}

int32_t world_datast::get_effective_moisture(int32_t x, int32_t y) const
{
  const int16_t *v = squares[size_t(x)][size_t(y)].values;
  if (v[WORLD_SQUARE_TEMPERATURE] >= -4) return v[WORLD_SQUARE_RAINFALL];
  // Below -4, rainfall counts for a twelfth, 60 becoming 5, and ground with drainage of 75 or more
  // holds none.
  return v[WORLD_SQUARE_DRAINAGE] < 75 ? v[WORLD_SQUARE_RAINFALL] / 12 : 0;
}

namespace {

// The classification shared by every form: moisture < 0 takes the square's
// effective moisture; no_lake skips the lake rule and puts the mountains at
// elevation 300.
int32_t classify_square(const world_datast &data, int32_t x, int32_t y, int32_t moisture, bool no_lake)
{
  // The order of the tests matters: a lake is a lake at any elevation, and past the cold test the
  // land lies from 100 up to the mountain limit with a temperature of at least -4.
  const world_squarest &square = data.squares[size_t(x)][size_t(y)];
  const int32_t e = square.values[WORLD_SQUARE_ELEVATION];
  const int32_t r = square.values[WORLD_SQUARE_RAINFALL];
  const int32_t t = square.values[WORLD_SQUARE_TEMPERATURE];
  const int32_t d = square.values[WORLD_SQUARE_DRAINAGE];
  const int32_t s = square.values[WORLD_SQUARE_SALINITY];
  const auto [warm, hot] = warmth(data, y, t);

  if (!no_lake && square.flags.is_set(WORLD_SQUARE_IS_LAKE)) {
    // Salinity adds one from 33 and warm adds three: a warm lake of salinity 50 is 36 + 3 + 1 =
    // 40.
    if (s < 66) return 36 + 3 * warm + (s > 32);
    return warm ? 41 : 38;
  }
  if (e >= (no_lake ? 300 : 150)) return 0;          // MOUNTAIN
  if (e < 100) return warm ? 27 : t >= -4 ? 28 : 29;   // the oceans
  if (t < -4) return d < 75 ? 2 : 1;                   // TUNDRA, GLACIER

  // The cold squares have already returned, so the effective moisture here is plain rainfall. A
  // moisture passed in replaces only m; the latitude factor and the forest split at 75 still read
  // the stored rainfall.
  const int32_t m = moisture < 0 ? data.get_effective_moisture(x, y) : moisture;
  const int32_t f = latitude_rain_factor(data.height, y, data.pole, r);
  const bool dry = f < 66;
  if (m < 10) return d >= 66 ? 24 : d <= 32 ? 26 : 25;            // the deserts
  if (m < 20) return warm && (dry || hot) ? 21 : 18;              // grassland
  // Without hot, savanna needs a factor of 6 or less to be 22, where grassland takes anything
  // below 66. A warm, not hot square with factor 50 is 21 at moisture 15 but 19 at moisture 25.
  if (m <= 32) return !warm || (f > 6 && !hot) ? 19 : 22;         // savanna
  const bool tropical = warm && (dry || hot);
  if (m < 66) {
    if (d > 32) return tropical ? 23 : 20;                        // shrubland
    if (s < 66) return tropical ? 10 : 5;                         // marsh
    return tropical ? 11 : 6;
  }
  if (d > 32) {                                                   // forest
    if (tropical) return r < 75 ? 15 : dry ? 16 : 17;
    if (r < 75) return t > 9 ? 13 : 12;
    return t <= 9 ? 12 : t <= 64 ? 13 : 14;
  }
  if (!warm) return s < 66 ? 3 : 4;                               // swamp
  if (s < 66) return dry || hot ? 7 : 3;
  if (!dry && !hot) return 4;
  return d < 10 ? 9 : 8;
}

}  // namespace

int32_t world_datast::get_biome_type(int32_t x, int32_t y) const { return classify_square(*this, x, y, -1, false); }

int32_t world_datast::get_biome_type_with_moisture(int32_t x, int32_t y, int32_t moisture) const
{
  // A negative moisture must not reach classify_square, which would take it as a request for the
  // square's own.
  return classify_square(*this, x, y, moisture < 0 ? 0 : moisture, false);
}

int32_t world_datast::get_biome_type_no_lake(int32_t x, int32_t y) const
{
  return classify_square(*this, x, y, -1, true);
}

int32_t world_datast::get_pool_biome_type(int32_t x, int32_t y) const
{
  const int32_t s = squares[size_t(x)][size_t(y)].values[WORLD_SQUARE_SALINITY];
  const bool warm = warmth(*this, y, squares[size_t(x)][size_t(y)].values[WORLD_SQUARE_TEMPERATURE]).warm;
  if (s > 65) return warm ? 35 : 32;
  if (s <= 32) return warm ? 33 : 30;
  return warm ? 34 : 31;
}

// Biome 0 and numbers not listed, the pools among them, end as mountains. Drainage matters only
// for 18 to 23, and for_grouping merges lakes into the ocean.
int32_t region_type_of_biome(int32_t biome, int32_t drainage, bool for_grouping)
{
  if (biome == 1) return REGION_TYPE_GLACIER;
  if (biome == 2) return REGION_TYPE_TUNDRA;
  if (biome >= 3 && biome <= 11) return REGION_TYPE_SWAMP;
  if (biome >= 12 && biome <= 17) return REGION_TYPE_FOREST;
  if (biome >= 18 && biome <= 23) return drainage > 49 ? REGION_TYPE_HILLS : REGION_TYPE_GRASSLAND;
  if (biome >= 24 && biome <= 26) return REGION_TYPE_DESERT;
  if (biome >= 27 && biome <= 29) return REGION_TYPE_OCEAN;
  if (biome >= 36 && biome <= 41) return for_grouping ? REGION_TYPE_OCEAN : REGION_TYPE_LAKE;
  return REGION_TYPE_MOUNTAINS;
}

int32_t world_datast::get_region_type(int32_t x, int32_t y) const
{
  return region_type_of_biome(get_biome_type(x, y), value(x, y, WORLD_SQUARE_DRAINAGE), false);
}

int32_t world_datast::get_region_type_no_lake(int32_t x, int32_t y) const
{
  return region_type_of_biome(get_biome_type_no_lake(x, y), value(x, y, WORLD_SQUARE_DRAINAGE), false);
}

int32_t world_datast::get_region_type_for_grouping(int32_t x, int32_t y) const
{
  return region_type_of_biome(get_biome_type(x, y), value(x, y, WORLD_SQUARE_DRAINAGE), true);
}

bool world_datast::is_world_square_passable(int32_t x, int32_t y, int32_t mode) const
{
  if (!in_map(x, y)) return false;
  const world_squarest &sq = square(x, y);
  // A site opens its square before elevation or water is looked at, so mode needs no other bit for
  // it.
  if ((mode & WORLD_PASS_SITES) && sq.flags.is_set(WORLD_SQUARE_HAS_SITE)) return true;
  const int32_t e = sq.values[WORLD_SQUARE_ELEVATION];
  if (e > 149 && !(mode & WORLD_PASS_MOUNTAINS)) return false;
  if ((sq.flags.is_set(WORLD_SQUARE_IS_LAKE) || e < 100) && !(mode & WORLD_PASS_WATER)) return false;
  return true;
}

bool world_datast::has_lowland_neighbour(int32_t x, int32_t y) const
{
  for (int32_t dx = -1; dx <= 1; ++dx)
    for (int32_t dy = -1; dy <= 1; ++dy) {
      if ((dx == 0 && dy == 0) || !in_map(x + dx, y + dy)) continue;
      const world_squarest &n = square(x + dx, y + dy);
      const int32_t e = n.values[WORLD_SQUARE_ELEVATION];
      // Elevation 100 to 149 off the lakes is neither ocean nor mountain. The square itself does
      // not count, and neighbours off the map are skipped.
      if (e >= 100 && e < 150 && !n.flags.is_set(WORLD_SQUARE_IS_LAKE)) return true;
    }
  return false;
}
