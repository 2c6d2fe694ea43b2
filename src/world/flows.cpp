#include "world/flows.h"

#include <algorithm>

#include "world/map_block.h"

flowst *find_flow_at(const worldst &world, int16_t x, int16_t y, int16_t z, int16_t type)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return nullptr;
  for (flowst *flow : block->flows)
    if (flow->type == type && flow->x == x && flow->y == y && flow->z == z) return flow;
  return nullptr;
}

void add_steam(worldst &world, int16_t x, int16_t y, int16_t z, int16_t density, bool mark)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block || density <= 0) return;
  flowst *flow = find_flow_at(world, x, y, z, FLOW_STEAM);
  if (!flow) {
    flow = new flowst();
    flow->type = FLOW_STEAM;
    flow->x = x;
    flow->y = y;
    flow->z = z;
    world.flows.push_back(flow);
    block->flows.push_back(flow);
  }
  flow->density = (int16_t)std::min<int32_t>(100, flow->density + density);
  if (mark) flow->flags |= FLOW_MARKED;
}
