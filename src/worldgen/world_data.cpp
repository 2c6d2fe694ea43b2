#include "worldgen/world_data.h"

#include "world/midmap_tile_record.h"

world_datast::~world_datast()
{
  for (auto it = midmap_tile_records.rbegin(); it != midmap_tile_records.rend(); ++it) delete *it;
  midmap_tile_records.clear();
}
