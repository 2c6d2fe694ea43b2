// The light and weather over a world square: the hour by its column, the
// daylight, the clouds, rain, snow and fog, and the moon.

#include "worldgen/world_data.h"

#include <algorithm>
#include <cstddef>

#include "core/game_mode.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

constexpr int32_t YEAR_STEPS = 40320;  // moon and season steps of a year

bool arena_game() { return gametype == 4 || gametype == 5; }

}  // namespace

// Full cumulus or any stratus counts, while precipitation needs 2 of either: stratus 1 is overcast
// but dry, cumulus 2 rains or snows without being overcast.
bool world_datast::is_overcast(int32_t x, int32_t y) const
{
  const uint16_t sky = squares[size_t(x)][size_t(y)].sky;
  const int32_t cumulus = (sky >> 2) & 3, stratus = (sky >> 5) & 3;
  return cumulus == 3 || stratus >= 1;
}

// Gives 0 for none, 1 for rain and 2 for snow, which get_weather_visibility uses as an index.
int32_t world_datast::get_precipitation_kind(int32_t x, int32_t y) const
{
  if (!in_map(x, y)) return 0;
  const uint16_t sky = squares[size_t(x)][size_t(y)].sky;
  const int32_t cumulus = (sky >> 2) & 3, stratus = (sky >> 5) & 3;
  if (cumulus < 2 && stratus < 2) return 0;
  const int32_t temperature =
      gamemode == GAMEMODE_KEEPSTEAD ? get_seasonal_temperature(x, y, 0) : get_current_temperature(x, y);
  return temperature >= 0 ? 1 : 2;
}

int32_t world_datast::get_fog_level(int32_t x, int32_t y) const { return (squares[size_t(x)][size_t(y)].sky >> 7) & 3; }

int32_t world_datast::get_weather_visibility(int32_t x, int32_t y) const
{
  static constexpr int32_t FOG_LOSS[4] = {0, 1, 5, 15};
  static constexpr int32_t SIGHT[3] = {25, 20, 10};
  // Rain with fog 3 leaves 20 - 15 = 5; snow with the same fog would give -5, so the floor makes
  // it 1.
  return std::max(SIGHT[get_precipitation_kind(x, y)] - FOG_LOSS[get_fog_level(x, y)], 1);
}

int32_t world_datast::get_day_position(int32_t column) const
{
  if (arena_game()) return world.fixed_time_of_day;
  // A column is one tick of a 1200-tick day and a season_timer step is ten. The second remainder
  // keeps a negative sum in range, so results are even numbers from 0 to 2398.
  const int32_t tick = column - width / 2 + season_count % 10 + 10 * season_timer + 1200;
  return 2 * (((tick % 1200) + 1200) % 1200);
}

int32_t world_datast::get_moonlight() const
{
  switch (moon_phase) {
  case 13: case 14: return 0;
  case 11: case 12: case 15: case 16: return 1;
  case 9: case 10: case 17: case 18: return 2;
  case 5: case 6: case 7: case 8: case 19: case 20: case 21: case 22: return 3;
  case 3: case 4: case 23: case 24: return 4;
  case 1: case 2: case 25: case 26: return 5;
  default: return 6;
  }
}

int32_t world_datast::get_moon_position(int32_t column) const
{
  if (arena_game()) return 13;
  const int32_t step = get_day_position(column) * YEAR_STEPS / 2400;
  const int32_t year_phase = SEASON_TIMER_STEPS * season + season_timer;
  // This falls as the year advances while get_moon_phase rises, both measured from moon_origin.
  // With day position 1200 and moon_origin equal to year_phase, the result is 20160 * 28 / 40320 =
  // 14.
  const int32_t at = ((step + moon_origin - year_phase + YEAR_STEPS) % YEAR_STEPS + YEAR_STEPS) % YEAR_STEPS;
  return at * 28 / YEAR_STEPS;
}

int32_t world_datast::get_daylight_level(int32_t column, int32_t unused, int32_t x, int32_t y) const
{
  (void)unused;
  const int32_t g = get_day_position(column);
  int32_t day = -1;
  // Dawn climbs from 0 at 506 to 24 at 604, and dusk falls from 24 at 2006 to 0 at 2105; night
  // stays at -1.
  if (g >= 605 && g <= 2005) day = 25;
  else if (g >= 506 && g <= 604) day = (g - 502) / 4 - 1;
  else if (g >= 2006 && g <= 2105) day = 25 - (g - 2002) / 4;
  int32_t moon = get_moonlight();
  int32_t light = day;
  if (is_overcast(x, y)) moon /= 2;
  else light += 5;
  const int32_t place = get_moon_position(column);
  if (place == 6 || place == 21) moon /= 2;
  else if (place >= 7 && place <= 20) moon = 0;
  // With moonlight 6 not cut by its position, a clear night gives 4 + 6 = 10 and an overcast one
  // -1 + 3 = 2, raised to 3.
  return std::max(light + moon, 3);
}

int32_t world_datast::get_moon_phase() const
{
  if (arena_game()) return 13;
  const int32_t at = ((SEASON_TIMER_STEPS * (season + 4) + season_timer - moon_origin) % YEAR_STEPS + YEAR_STEPS) % YEAR_STEPS;
  return at * 28 / YEAR_STEPS;
}

void world_datast::advance_moon(uint32_t n)
{
  // Equals moving the origin back by 12 * n without a negative term: n = 120 moves it 1440 steps,
  // one of the 28 phases.
  const int64_t back = 12 * (int64_t(YEAR_STEPS) - int64_t(n % uint32_t(YEAR_STEPS)));
  moon_origin = int32_t(((int64_t(moon_origin) + back) % YEAR_STEPS + YEAR_STEPS) % YEAR_STEPS);
  // get_moonlight reads this stored phase, so it has to be refreshed when the origin moves.
  moon_phase = arena_game() ? 13 : get_moon_phase();
}

int32_t world_datast::get_tree_cover(int32_t x, int32_t y) const
{
  if (!in_map(x, y)) return 0;
  const int16_t *v = squares[size_t(x)][size_t(y)].values;
  const bool grows = v[WORLD_SQUARE_TEMPERATURE] >= -4 && v[WORLD_SQUARE_VEGETATION] > 0 && v[WORLD_SQUARE_RAINFALL] > 0;
  return grows ? v[WORLD_SQUARE_VEGETATION] : 0;
}
