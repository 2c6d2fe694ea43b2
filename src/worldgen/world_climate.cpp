// The temperatures a world square has now: its stored summer temperature
// lowered through the year by a swing that grows with the distance from the
// map's polar and equatorial rows.

#include "worldgen/world_data.h"

#include <cstddef>
#include <cstdlib>

#include "core/game_mode.h"
#include "world/calendar.h"

namespace {

constexpr int32_t YEAR_STEPS = 4 * SEASON_TIMER_STEPS;  // 40320
constexpr int32_t HALF_YEAR_STEPS = YEAR_STEPS / 2;
// Puts the middle of winter at phase 0.
constexpr int32_t MIDWINTER_SHIFT = 45360;

// How far the row's temperature falls from summer to midwinter, 0 to 65: 0 on
// the edge rows (and the middle row with two poles), largest halfway.
int32_t latitude_swing(const world_datast &data, int32_t y)
{
  const int32_t rows = data.height, half = rows / 2;
  int32_t yy = y;
  if (data.pole == 2) {
    yy = y < half ? 2 * y : 2 * (half - y) + rows - 1;
    if (yy < 0) yy = 0;
    if (yy > rows - 1) yy = rows - 1;
  } else if (data.pole != 0 && data.pole != 1) {
    return 0;
  }
  return (half - std::abs(yy - half)) * 65 / (half + 1);
}

// How far below its summer peak the row stands now (offset: year steps
// ahead), from the full swing in midwinter to nothing in midsummer.
int32_t seasonal_drop(const world_datast &data, int32_t y, int32_t offset)
{
  const int32_t swing = latitude_swing(data, y);
  if (swing == 0) return 0;
  int32_t phase = (SEASON_TIMER_STEPS * season + season_timer + MIDWINTER_SHIFT + offset) % YEAR_STEPS;
  if (phase < 0) phase += YEAR_STEPS;
  const int32_t from_midwinter = phase <= HALF_YEAR_STEPS ? phase : YEAR_STEPS - phase;
  return swing * (from_midwinter - HALF_YEAR_STEPS) / HALF_YEAR_STEPS;
}

// Twentieths of the night's cooling at day position g: none from 1200 to
// 1699, then more the further the hour lies from the afternoon, all of it
// before 500 and after 2079.
int32_t night_share(int32_t g)
{
  if (g >= 1200 && g <= 1699) return 0;
  static constexpr int16_t MORNING[19] = {1100, 1050, 1000, 950, 900, 850, 800, 750, 700, 680,
                                          660,  660,  640,  600, 580, 560, 540, 520, 500};
  for (int32_t n = 1; n <= 19; ++n)
    if (g >= MORNING[n - 1] && g <= 1699 + 20 * n) return n;
  return 20;
}

}  // namespace

int32_t world_datast::get_seasonal_temperature(int32_t x, int32_t y, int32_t offset) const
{
  const int32_t stored = squares[size_t(x)][size_t(y)].values[WORLD_SQUARE_TEMPERATURE];
  return int16_t(stored + seasonal_drop(*this, y, offset));
}

int32_t world_datast::get_current_temperature(int32_t x, int32_t y) const
{
  const int16_t *values = squares[size_t(x)][size_t(y)].values;
  int16_t v = int16_t(values[WORLD_SQUARE_TEMPERATURE] + 4 * (values[WORLD_SQUARE_AIR_MASS] - 3));
  v = int16_t(v + seasonal_drop(*this, y, 0));
  if (gamemode == GAMEMODE_KEEPSTEAD) return v;
  // Dry ground loses up to 60 at night, the wettest 10.
  const int32_t cooling = 60 - get_seasonal_rainfall(x, y) / 2;
  return int16_t(v - night_share(get_day_position(x)) * cooling / 20);
}

int32_t world_datast::get_seasonal_temperature_fine(int32_t x, int32_t y) const
{
  return get_seasonal_temperature(x, y, 0);
}

namespace {

// A world temperature on the local scale, clamped to 0 .. 60000.
uint16_t local_temperature(int16_t world_value)
{
  const int32_t local = int32_t(world_value) * 3 / 4 + 10000;
  return uint16_t(local < 0 ? 0 : local > 60000 ? 60000 : local);
}

}  // namespace

void world_datast::get_temperature_range(int32_t x, int32_t y, uint16_t &low, uint16_t &high) const
{
  const int16_t t = squares[size_t(x)][size_t(y)].values[WORLD_SQUARE_TEMPERATURE];
  high = local_temperature(int16_t(t + 8));
  low = get_min_temperature(x, y);
}

void world_datast::get_temperature_range_simple(int32_t x, int32_t y, uint16_t &low, uint16_t &high) const
{
  const int16_t t = squares[size_t(x)][size_t(y)].values[WORLD_SQUARE_TEMPERATURE];
  high = local_temperature(int16_t(t + 8));
  low = local_temperature(int16_t(t - latitude_swing(*this, y) - 8));
}

uint16_t world_datast::get_min_temperature(int32_t x, int32_t y) const
{
  const int16_t t = squares[size_t(x)][size_t(y)].values[WORLD_SQUARE_TEMPERATURE];
  return local_temperature(int16_t(t - latitude_swing(*this, y) - 68 + get_adjusted_rainfall(x, y) / 2));
}
