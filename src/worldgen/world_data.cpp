#include "worldgen/world_data.h"

#include <cstddef>

#include "world/midmap_tile_record.h"

world_datast::~world_datast()
{
  free_contents();
  for (auto it = midmap_tile_records.rbegin(); it != midmap_tile_records.rend(); ++it) delete *it;
  midmap_tile_records.clear();
}

void world_datast::allocate(int32_t new_width, int32_t new_height)
{
  free_contents();
  width = new_width;
  height = new_height;
  squares.assign(size_t(new_width), std::vector<world_squarest>(size_t(new_height)));
}

void world_datast::free_contents() { squares.clear(); }
