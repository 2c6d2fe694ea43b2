/*
 * Derives a square's biome number from its climate values and its row in the world, keeping no
 * state. The row becomes a latitude on a common 0 to 256 scale, which decides whether the square
 * counts as warm or hot; a world without poles uses its temperature instead. Latitude and rainfall
 * then give the rain factor, and the classifier runs through ordered cut-offs where the first
 * match wins. Temperature is read straight from the square.
 */
#include "worldgen/biome.h"

#include <algorithm>

#include "worldgen/world_data.h"

namespace {

// Latitude scaled to a 257-row world: 0 at a polar edge, 256 at the equator.
int32_t scaled_latitude(int32_t height, int32_t y, int16_t pole)
{
  int32_t l = y;
  if (pole == 1) {
    l = height - 1 - y;
  } else if (pole == 2) {
    // Both edges are polar, so the value climbs by two a row to the middle and falls again: with
    // height 257, row 127 gives 254, row 128 gives 256 and row 256 gives 0.
    int32_t half = height / 2;
    l = y < half ? 2 * y : 2 * half + height - 2 * y - 1;
    l = std::clamp(l, 0, std::max(0, height - 1));
  }
  switch (height) {
    case 17: return l * 16;
    case 33: return l * 8;
    case 65: return l * 4;
    case 129: return l * 2;
    default: return l;
  }
}

}  // namespace

int32_t latitude_rain_factor(int32_t height, int32_t y, int16_t pole, int32_t rainfall)
{
  if (height <= 65 || pole == -1) return 100;
  int32_t lat = scaled_latitude(height, y, pole);
  // For latitude 180 and rainfall 50 this becomes 16 * 4 - 50 = 14, which is dry; at latitude 213
  // it is 50 + 96, clamped to 100.
  int32_t f;
  if (lat <= 170 || lat > 220) f = 100;
  else if (lat <= 190) f = 16 * (184 - lat) - rainfall;
  else if (lat <= 200) f = 0;
  else f = rainfall + 16 * (lat - 207);
  return std::clamp(f, 0, 100);
}

int32_t get_biome_type(const world_datast &data, int32_t x, int32_t y)
{
  const world_squarest &sq = data.square(x, y);
  int32_t e = sq.values[SQUARE_ELEVATION];
  int32_t r = sq.values[SQUARE_RAINFALL];
  int32_t t = sq.values[SQUARE_TEMPERATURE];
  int32_t d = sq.values[SQUARE_DRAINAGE];
  int32_t s = sq.values[SQUARE_SALINITY];

  bool warm = false, hot = false;
  if (data.pole == -1) {
    warm = t > 74;
    hot = t > 84;
  } else if (data.pole >= 0 && data.pole <= 2) {
    int32_t lat = scaled_latitude(data.height, y, data.pole);
    warm = lat > 170;
    hot = lat >= 200;
  }

  // Lakes come before the elevation tests, so a lake at 150 or higher, or below 100, keeps a lake
  // number.
  if (sq.flags.is_set(SQUARE_FLAG_IS_LAKE)) {
    if (s < 66) return 36 + 3 * (warm ? 1 : 0) + (s > 32 ? 1 : 0);
    return warm ? 41 : 38;
  }
  if (e >= 150) return BIOME_MOUNTAIN;
  if (e < 100) return warm ? BIOME_OCEAN_TROPICAL : (t >= -4 ? BIOME_OCEAN_TEMPERATE : BIOME_OCEAN_ARCTIC);
  if (t < -4) return d < 75 ? BIOME_TUNDRA : BIOME_GLACIER;

  int32_t m = t >= -4 ? r : (d < 75 ? r / 12 : 0);
  int32_t f = latitude_rain_factor(data.height, y, data.pole, r);
  bool dry = f < 66;
  if (m < 10) return d >= 66 ? 24 : (d <= 32 ? 26 : 25);
  if (m < 20) return warm && (dry || hot) ? 21 : 18;
  if (m <= 32) return (!warm || (f > 6 && !hot)) ? 19 : 22;
  bool dry_or_hot = dry || hot;
  if (m < 66) {
    if (d > 32) return warm && dry_or_hot ? 23 : 20;
    if (s < 66) return warm && dry_or_hot ? 10 : 5;
    return warm && dry_or_hot ? 11 : 6;
  }
  if (d > 32) {
    if (warm && dry_or_hot) return r < 75 ? 15 : (dry ? 16 : 17);
    if (r < 75) return t > 9 ? 13 : 12;
    if (t <= 9) return 12;
    return t <= 64 ? 13 : 14;
  }
  if (!warm) return s < 66 ? 3 : 4;
  if (s < 66) return dry_or_hot ? 7 : 3;
  if (!dry_or_hot) return 4;
  return d < 10 ? 9 : 8;
}

int32_t get_seasonal_temperature(const world_datast &data, int32_t x, int32_t y, int32_t offset)
{
  (void)offset;
  return data.square(x, y).values[SQUARE_TEMPERATURE];
}

int32_t get_seasonal_temperature_fine(const world_datast &data, int32_t x, int32_t y)
{
  return data.square(x, y).values[SQUARE_TEMPERATURE];
}
