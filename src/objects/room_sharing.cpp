// Room sharing: which room-like zones are painted over the same floor.

#include <string>
#include <vector>

#include "core/errorlog.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/world.h"

namespace {

// A mark is the base plus a zone's index, or the base plus DOOR_MARK for a door. Raising the base
// by BASE_STEP each pass puts the zone marks of the last pass below it without wiping the map, as
// long as there are no more than 1250000 zones: zone 3 marks 4 under base 1, and 4 lies below the
// next base, 1250001.
constexpr int32_t DOOR_MARK = 10000000;
constexpr int32_t BASE_STEP = 1250000;
constexpr int32_t BASE_LIMIT = 2000000000;

bool is_room_kind(int16_t kind)
{
  switch (kind) {
    case 79: case 80: case 87: case 92: case 93: case 95: case 96: case 97: return true;
    default: return false;
  }
}

int32_t *mark_at(int32_t x, int32_t y, int32_t z)
{
  map_blockst *block = world.get_map_block((int16_t)x, (int16_t)y, (int16_t)z);
  return block ? &block->room_sharing_marks[x & 15][y & 15] : nullptr;
}

}  // namespace

void rebuild_room_sharing()
{
  // A base just under the limit can still grow by one step, and with DOOR_MARK added it stays
  // below 2011250000, inside int32_t.
  if (world.room_sharing_base >= BASE_LIMIT) world.room_sharing_reset = true;
  if (world.room_sharing_reset) {
    for (map_blockst *block : world.map_blocks)
      for (auto &column : block->room_sharing_marks)
        for (int32_t &mark : column) mark = 0;
    world.room_sharing_base = 1;
    world.room_sharing_reset = false;
  } else {
    world.room_sharing_base += BASE_STEP;
  }
  const int32_t base = world.room_sharing_base;
  const std::vector<buildingst *> &zones = world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE];
  for (buildingst *zone : zones) zone->flags &= ~BUILDING_FLAG_ROOM_SHARED;
  // Doors go in before the zones so that the painting loop meets their marks and leaves doorway
  // tiles out of the sharing test.
  for (buildingst *door : world.building_handler.lists[BUILDING_LIST_DOOR])
    if (int32_t *mark = mark_at(door->centerx, door->centery, door->z)) *mark = base + DOOR_MARK;

  const int32_t n = (int32_t)zones.size();
  for (int32_t i = n; i-- > 0;) {
    buildingst *zone = zones[(size_t)i];
    const building_extentsst &area = zone->room;
    if (!area.extents || !is_room_kind(zone->get_subtype())) continue;
    for (int32_t dy = 0; dy < area.height; ++dy)
      for (int32_t dx = 0; dx < area.width; ++dx) {
        if (!area.extents[dy * area.width + dx]) continue;
        const int32_t x = area.x + dx, y = area.y + dy;
        if (!can_stand_at(world, (int16_t)x, (int16_t)y, (int16_t)zone->z, false, 0)) continue;
        int32_t *mark = mark_at(x, y, zone->z);
        const int32_t h = mark ? *mark : 0;
        if (h >= base + DOOR_MARK) continue;
        if (h >= base) {
          // The mark names the last zone painted here, so a third zone on the tile flags the
          // second, which was already flagged along with the first.
          zone->flags |= BUILDING_FLAG_ROOM_SHARED;
          if (h - base >= n)
            errorlog_write_string("ROOM SHARING INDEX OUT OF BOUNDS: " + std::to_string(h) + " " +
                                  std::to_string(base) + " " + std::to_string(n));
          else
            zones[(size_t)(h - base)]->flags |= BUILDING_FLAG_ROOM_SHARED;
        }
        if (mark) *mark = base + i;
      }
  }
}
