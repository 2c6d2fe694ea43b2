// The temperatures a world square has now: its stored summer temperature
// lowered through the year by a swing that grows with the distance from the
// map's polar and equatorial rows.

#include "worldgen/world_data.h"

#include <cstddef>
#include <cstdlib>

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

}  // namespace

int32_t world_datast::get_seasonal_temperature(int32_t x, int32_t y, int32_t offset) const
{
  const int32_t stored = squares[size_t(x)][size_t(y)].values[WORLD_SQUARE_TEMPERATURE];
  const int32_t swing = latitude_swing(*this, y);
  if (swing == 0) return stored;
  int32_t phase = (SEASON_TIMER_STEPS * season + season_timer + MIDWINTER_SHIFT + offset) % YEAR_STEPS;
  if (phase < 0) phase += YEAR_STEPS;
  const int32_t from_midwinter = phase <= HALF_YEAR_STEPS ? phase : YEAR_STEPS - phase;
  return int16_t(stored + swing * (from_midwinter - HALF_YEAR_STEPS) / HALF_YEAR_STEPS);
}

int32_t world_datast::get_seasonal_temperature_fine(int32_t x, int32_t y) const
{
  return get_seasonal_temperature(x, y, 0);
}
