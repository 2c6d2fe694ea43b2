// The temperatures a world square has now.

#include "worldgen/world_data.h"

#include <cstddef>

int32_t world_datast::get_seasonal_temperature(int32_t x, int32_t y, int32_t offset) const
{
  (void)offset;
  return squares[size_t(x)][size_t(y)].values[WORLD_SQUARE_TEMPERATURE];
}

int32_t world_datast::get_seasonal_temperature_fine(int32_t x, int32_t y) const
{
  return squares[size_t(x)][size_t(y)].values[WORLD_SQUARE_TEMPERATURE];
}
