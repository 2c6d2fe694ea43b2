// The population pass of an embark tile and the replays of its persistent
// record.
#include "worldgen/local_map/embark_population.h"

#include "core/random.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/midmap_tile_record.h"
#include "world/world.h"

namespace {
constexpr uint16_t CAMPFIRE = 67;
constexpr uint16_t ASHES_FIRST = 238;  // 238, 239, 240
}  // namespace

void replay_tile_campfires(worldst &world, midmap_tile_recordst &record)
{
  if (record.campfires.empty()) return;
  // In 64 bits: the burn units of a few decades pass 32 bits, and a fire
  // left long ago must come back as ashes.
  const int64_t elapsed = (int64_t(year) * TICKS_PER_YEAR + season_count) -
                          (int64_t(record.year) * TICKS_PER_YEAR + record.season_count);
  for (const midmap_tile_campfirest &fire : record.campfires) {
    const int16_t x = int16_t(fire.x - world.region_x * 48);
    const int16_t y = int16_t(fire.y - world.region_y * 48);
    const int16_t z = int16_t(fire.z - world.region_z);
    const int64_t remaining = int64_t(fire.burn_time) - elapsed * BURN_UNITS_PER_TICK;
    if (remaining > 0) {
      map_set_tiletype(world, x, y, z, CAMPFIRE);
      auto *campfire = new campfirest();
      campfire->x = x, campfire->y = y, campfire->z = z;
      campfire->timer = int32_t(remaining);
      world.campfires.push_back(campfire);
    } else {
      map_set_tiletype(world, x, y, z, uint16_t(ASHES_FIRST + random_below(3)));
    }
  }
  record.campfires.clear();
}
