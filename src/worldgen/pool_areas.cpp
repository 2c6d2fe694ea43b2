/*
 * Appends a value-initialised record to the world data's list and returns it for the caller to
 * fill in.
 */
#include "worldgen/pool_areas.h"

world_datast::pool_area_recordst &new_pool_area_record(world_datast &data)
{
  return data.pool_areas.emplace_back();
}
