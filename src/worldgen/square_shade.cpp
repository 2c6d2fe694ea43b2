/*
 * Maps two flags of one in-map square to a number, changing and storing nothing.
 */
#include "worldgen/square_shade.h"

#include "worldgen/world_data.h"

int32_t get_square_shade_class(const world_datast &data, int32_t x, int32_t y)
{
  if (!data.in_map(x, y)) return 0;
  const bool seven = data.flag(x, y, 7), eight = data.flag(x, y, 8);
  return seven && eight ? 3 : eight ? 2 : seven ? 1 : 0;
}
