// The starting weather of a new world: which side higher ground rises on
// beside each low and high square, and the calm, clear air every square
// starts with, snow on frozen ground and the latitude bands' first air masses.

#include <algorithm>

#include "core/random.h"
#include "worldgen/world_data.h"

namespace {

// Bits of the weather sources: the side of the highest higher neighbour of
// a low (elevation 102 or less) and of a high (125 or more) square.
enum weather_source_bit : int16_t {
  LOW_UPSLOPE_NORTH = 0x01,
  LOW_UPSLOPE_SOUTH = 0x02,
  LOW_UPSLOPE_EAST = 0x04,
  LOW_UPSLOPE_WEST = 0x08,
  HIGH_UPSLOPE_NORTH = 0x10,
  HIGH_UPSLOPE_SOUTH = 0x20,
  HIGH_UPSLOPE_EAST = 0x40,
  HIGH_UPSLOPE_WEST = 0x80,
};

// The bits of the side of the highest strictly higher neighbour; 0 when
// none is higher.
int16_t upslope_bits(const world_datast &data, int32_t x, int32_t y, int16_t north, int16_t south, int16_t east,
                     int16_t west)
{
  int32_t best = data.value(x, y, WORLD_SQUARE_ELEVATION), bx = x, by = y;
  for (int32_t nx = x - 1; nx <= x + 1; ++nx)
    for (int32_t ny = y - 1; ny <= y + 1; ++ny) {
      if ((nx == x && ny == y) || !data.in_map(nx, ny)) continue;
      if (data.value(nx, ny, WORLD_SQUARE_ELEVATION) > best) {
        best = data.value(nx, ny, WORLD_SQUARE_ELEVATION);
        bx = nx;
        by = ny;
      }
    }
  int16_t bits = 0;
  if (bx < x) bits |= west;
  if (bx > x) bits |= east;
  if (by < y) bits |= north;
  if (by > y) bits |= south;
  return bits;
}

}  // namespace

void world_datast::init_weather_state()
{
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) value(x, y, WORLD_SQUARE_WEATHER_SOURCES) = 0;
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) {
      int16_t &sources = value(x, y, WORLD_SQUARE_WEATHER_SOURCES);
      if (value(x, y, WORLD_SQUARE_ELEVATION) >= 125)
        sources = int16_t(sources | upslope_bits(*this, x, y, HIGH_UPSLOPE_NORTH, HIGH_UPSLOPE_SOUTH, HIGH_UPSLOPE_EAST,
                                                 HIGH_UPSLOPE_WEST));
      if (value(x, y, WORLD_SQUARE_ELEVATION) <= 102)
        sources = int16_t(sources | upslope_bits(*this, x, y, LOW_UPSLOPE_NORTH, LOW_UPSLOPE_SOUTH, LOW_UPSLOPE_EAST,
                                                 LOW_UPSLOPE_WEST));
    }
  reset_weather_state();
}

void world_datast::reset_weather_state()
{
  for (int32_t x = 0; x < width; ++x)
    for (int32_t y = 0; y < height; ++y) {
      world_squarest &sq = square(x, y);
      sq.values[WORLD_SQUARE_AIR_MASS] = 3;
      sq.values[WORLD_SQUARE_WIND_PROGRESS_X] = 0;
      sq.values[WORLD_SQUARE_WIND_PROGRESS_Y] = 0;
      sq.values[WORLD_SQUARE_SKY] = 0;
      sq.sky = 0;
      const int32_t snow = std::min(50 * int32_t(sq.values[WORLD_SQUARE_RAINFALL]), 5000);
      sq.values[WORLD_SQUARE_SNOW_COVER] = int16_t(get_current_temperature(x, y) <= 0 ? snow : 0);
    }
  for (int32_t band = 0; band < 3; ++band) {
    weather_band_strength[band] = int16_t(1 + random_below(5));
    weather_band_countdown[band] = int16_t(250 + random_below(500));
  }
}
