// The biome of a world square, computed from its values, its row and the
// world's poles whenever it is asked for; it is never stored.

#include <algorithm>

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
    l = y < height / 2 ? 2 * y : 2 * (height / 2) + height - 2 * y - 1;
    l = std::clamp(l, 0, std::max(height - 1, 0));
  }
  switch (height) {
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

warmthst warmth(const world_datast &data, int32_t y, int32_t temperature)
{
  if (data.pole == -1) return {temperature > 74, temperature > 84};
  if (data.pole < 0 || data.pole > 2) return {};
  int32_t l = latitude(data.height, y, data.pole);
  return {l > 170, l >= 200};
}

}  // namespace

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
  if (season <= 1) return squares[size_t(x)][size_t(y)].values[WORLD_SQUARE_RAINFALL];
  return get_adjusted_rainfall(x, y);
}

int32_t world_datast::get_effective_moisture(int32_t x, int32_t y) const
{
  const int16_t *v = squares[size_t(x)][size_t(y)].values;
  if (v[WORLD_SQUARE_TEMPERATURE] >= -4) return v[WORLD_SQUARE_RAINFALL];
  return v[WORLD_SQUARE_DRAINAGE] < 75 ? v[WORLD_SQUARE_RAINFALL] / 12 : 0;
}

int32_t world_datast::get_biome_type(int32_t x, int32_t y) const
{
  const world_squarest &square = squares[size_t(x)][size_t(y)];
  const int32_t e = square.values[WORLD_SQUARE_ELEVATION];
  const int32_t r = square.values[WORLD_SQUARE_RAINFALL];
  const int32_t t = square.values[WORLD_SQUARE_TEMPERATURE];
  const int32_t d = square.values[WORLD_SQUARE_DRAINAGE];
  const int32_t s = square.values[WORLD_SQUARE_SALINITY];
  const auto [warm, hot] = warmth(*this, y, t);

  if (square.flags.is_set(WORLD_SQUARE_IS_LAKE)) {
    if (s < 66) return 36 + 3 * warm + (s > 32);
    return warm ? 41 : 38;
  }
  if (e >= 150) return 0;                              // MOUNTAIN
  if (e < 100) return warm ? 27 : t >= -4 ? 28 : 29;   // the oceans
  if (t < -4) return d < 75 ? 2 : 1;                   // TUNDRA, GLACIER

  const int32_t m = get_effective_moisture(x, y);
  const int32_t f = latitude_rain_factor(height, y, pole, r);
  const bool dry = f < 66;
  if (m < 10) return d >= 66 ? 24 : d <= 32 ? 26 : 25;            // the deserts
  if (m < 20) return warm && (dry || hot) ? 21 : 18;              // grassland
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
