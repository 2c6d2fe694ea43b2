/*
 * Resets the two weather globals in place, drawing the countdown at random.
 */
#include "world/weather_state.h"

#include "core/random.h"
#include "world/tile_flags.h"

void refresh_weather_state()
{
  weathertimer = int16_t(500 + random_below(500));
  for (auto &row : cur_weather)
    for (uint8_t &cell : row) cell = 0;
}
