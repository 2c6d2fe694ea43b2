// Which tiles a wagon can drive to from a finished trade depot: a short flood
// from every depot's centre along the wagon's steps, leaving on each tile
// reached a stamp at least the generation the flood began with. The caravan
// arrival and the wagons' route check read the stamps right afterwards.

#include <cstdint>

#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "world/flood.h"
#include "world/map_block.h"
#include "world/map_floods.h"
#include "world/map_pos.h"
#include "world/path_wagon.h"
#include "world/world.h"

void evaluate_depot_caravan_access()
{
  const uint32_t generation = (uint32_t)start_flood(world, FLOOD_STEP);
  flood_queuest &q = flood_queue;
  q.reset("Evaluate Depot Caravan Access Overflow");
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_TRADE_DEPOT]) {
    auto *depot = dynamic_cast<building_actualst *>(b);
    if (!depot || depot->first_item_has_flag19() || depot->construction_stage != depot->get_stage_count()) continue;
    const int16_t x = (int16_t)depot->centerx, y = (int16_t)depot->centery, z = (int16_t)depot->z;
    map_blockst *block = world.get_map_block(x, y, z);
    if (!block || !q.push_current(x, y, z)) continue;
    block->flood_stamp[x & 15][y & 15] = generation;
  }
  if (!q.count[q.current]) return;

  // West, north, south, east; each on the same level, then below, then above.
  static const int8_t SIDES[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
  spread_wagon_flood(world, q, generation, SIDES);
}
