/*
 * Decides whether planting can happen on a tile by joining three separate questions: standing
 * room, soil and the plant's depth. The obstacle check covers the first two, and can_plant_grow_at
 * covers the last, so a caller needs both. Soil comes from the tile type or, failing that, from
 * mud among the block's events.
 */
#include "world/planting.h"

#include "defs/plant_raw.h"
#include "defs/world_raws.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr int16_t MATERIAL_TYPE_MUD = 12;

bool mud_on(const map_blockst &b, int16_t lx, int16_t ly)
{
  for (const block_square_eventst *e : b.block_events) {
    // The type must be checked before the cast, since the list mixes event kinds.
    if (!e || e->get_type() != BLOCK_EVENT_MATERIAL_SPATTER) continue;
    const auto *s = static_cast<const block_square_event_material_spatterst *>(e);
    if (s->mat_type == MATERIAL_TYPE_MUD && s->amount[lx][ly] > 0) return true;
  }
  return false;
}

}  // namespace

bool tile_is_soil(worldst &world, int16_t x, int16_t y, int16_t z)
{
  const map_blockst *b = world.get_map_block(x, y, z);
  if (!b) return false;
  const int32_t t = world.get_tiletype(x, y, z);
  if (tiletype_is_soil_floor(t) || t == TILETYPE_FURROWED_SOIL || (t >= 348 && t <= 355)) return true;
  // Spatter amounts are indexed within the 16 x 16 block: x = 35 gives 3.
  return mud_on(*b, int16_t(x & 15), int16_t(y & 15));
}

int32_t get_planting_obstacle(worldst &world, int16_t x, int16_t y, int16_t z)
{
  // Tested first, so a tile lacking both reports the missing floor.
  if (!can_stand_at(world, x, y, z, false, 0)) return PLANTING_NO_FLOOR;
  return tile_is_soil(world, x, y, z) ? 0 : PLANTING_NO_SOIL;
}

bool can_plant_grow_at(worldst &world, int16_t x, int16_t y, int16_t z, int32_t plant)
{
  const std::vector<plant_rawst *> &plants = world.raws.plants.plants;
  if (plant < 0 || plant >= int32_t(plants.size()) || !plants[size_t(plant)]) return false;
  const bool underground = (get_tile_designation(world, x, y, z) & DESIG_SUBTERRANEAN) != 0;
  if (underground) return plants[size_t(plant)]->underground_depth_min > 0;
  return definition_has_flag_in_set(plants, plant);
}
