/*
 * Finds, makes and thickens the flows lying on map tiles. A new flow is entered by the same
 * pointer in both the world's list and its block's list, so the two must be kept in step. The add
 * functions share one lookup that reuses a flow of the same tile, kind and material, while
 * create_flow makes a new one each time. Without a block at the tile nothing is made.
 */
#include "world/flows.h"

#include <algorithm>

#include "world/map_block.h"

// Material is not compared, so where several flows of the type share the tile, the earliest in the
// block's list is returned.
flowst *find_flow_at(const worldst &world, int16_t x, int16_t y, int16_t z, int16_t type)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return nullptr;
  for (flowst *flow : block->flows)
    if (flow->type == type && flow->x == x && flow->y == y && flow->z == z) return flow;
  return nullptr;
}

namespace {

// The flow of the kind (and material) at the tile, made when missing; null
// outside the map.
flowst *flow_for(worldst &world, int16_t x, int16_t y, int16_t z, int16_t type, int16_t mat_type, int32_t mat_index)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return nullptr;
  // Material is part of the match, so two gases of different materials on one tile stay separate
  // flows.
  for (flowst *flow : block->flows)
    if (flow->type == type && flow->x == x && flow->y == y && flow->z == z && flow->mat_type == mat_type &&
        flow->mat_index == mat_index)
      return flow;
  auto *flow = new flowst();
  flow->type = type;
  flow->x = x;
  flow->y = y;
  flow->z = z;
  flow->mat_type = mat_type;
  flow->mat_index = mat_index;
  world.flows.push_back(flow);
  block->flows.push_back(flow);
  return flow;
}

}  // namespace

void add_steam(worldst &world, int16_t x, int16_t y, int16_t z, int16_t density, bool mark)
{
  if (density <= 0) return;
  flowst *flow = flow_for(world, x, y, z, FLOW_STEAM, -1, -1);
  if (!flow) return;
  // The sum is taken in 32 bits and capped before narrowing: 80 plus 50 is stored as 100.
  flow->density = (int16_t)std::min<int32_t>(100, flow->density + density);
  // A later call without mark leaves an earlier mark in place.
  if (mark) flow->flags |= FLOW_MARKED;
}

namespace {

flowst *thicken_material_flow(worldst &world, int16_t type, int16_t x, int16_t y, int16_t z, int16_t mat_type,
                              int32_t mat_index, int32_t density)
{
  // Returning before the lookup keeps a zero or negative amount from making an empty flow; callers
  // get null for it, as they do where no block exists.
  if (density <= 0) return nullptr;
  flowst *flow = flow_for(world, x, y, z, type, mat_type, mat_index);
  if (flow) flow->density = (int16_t)std::min<int32_t>(100, flow->density + density);
  return flow;
}

}  // namespace

flowst *add_material_flow(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type, int32_t mat_index,
                          int32_t density)
{
  return thicken_material_flow(world, FLOW_MATERIAL_GAS, x, y, z, mat_type, mat_index, density);
}

flowst *add_material_dust_flow(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type,
                               int32_t mat_index, int32_t density)
{
  return thicken_material_flow(world, FLOW_MATERIAL_DUST, x, y, z, mat_type, mat_index, density);
}

flowst *add_material_vapor_flow(worldst &world, int16_t x, int16_t y, int16_t z, int16_t mat_type,
                                int32_t mat_index, int32_t density)
{
  return thicken_material_flow(world, FLOW_MATERIAL_VAPOR, x, y, z, mat_type, mat_index, density);
}

// Does not merge: a second call on the same tile adds a second flow beside the first.
flowst *create_flow(worldst &world, int16_t type, int16_t x, int16_t y, int16_t z, int16_t mat_type,
                    int32_t mat_index, int16_t density)
{
  map_blockst *block = world.get_map_block(x, y, z);
  if (!block) return nullptr;
  auto *flow = new flowst();
  flow->type = type;
  flow->x = x;
  flow->y = y;
  flow->z = z;
  flow->mat_type = mat_type;
  flow->mat_index = mat_index;
  // A negative density becomes 0 and the flow is still made, unlike in the add functions, which
  // refuse it.
  flow->density = (int16_t)std::clamp<int32_t>(density, 0, 100);
  world.flows.push_back(flow);
  block->flows.push_back(flow);
  return flow;
}

// Smoke carries no material, so the -1 pair makes all smoke added here on a tile gather in one
// flow.
void add_smoke_at(worldst &world, int16_t x, int16_t y, int16_t z, int16_t density)
{
  if (density <= 0) return;
  if (flowst *flow = flow_for(world, x, y, z, FLOW_SMOKE, -1, -1))
    flow->density = (int16_t)std::min<int32_t>(100, flow->density + density);
}
