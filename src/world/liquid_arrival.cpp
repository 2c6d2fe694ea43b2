// What happens to a dry tile when water or magma first reaches it, and to
// water that magma flows into.

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/inorganic_raw.h"
#include "defs/item_types.h"
#include "defs/material/material_registry.h"
#include "defs/world_raws.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "objects/job.h"
#include "world/block_square_events.h"
#include "world/constructions.h"
#include "world/engravings.h"
#include "world/environment.h"
#include "world/flows.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/settle_area.h"
#include "world/tiletype.h"
#include "world/walk_groups.h"

namespace {

// One of `n` consecutive codes from `first`, equally likely.
uint16_t pick(uint16_t first, uint32_t n) { return (uint16_t)(first + random_below(n)); }
// The divisor is a third of 2^31, so a draw below 2^31 becomes an offset of 0, 1 or 2 from the
// first ash code.
uint16_t random_ashes() { return (uint16_t)(TILETYPE_ASHES_1 + random_draw() / 715827883u); }

// Dig designations, the other work designations and the carved track bits.
constexpr uint32_t WORK_DESIGNATIONS = DESIG_DIG | DESIG_WORK_MARKS;

// Removes the campfire and fire records of a tile.
void put_out_fires(worldst &world, int16_t x, int16_t y, int16_t z, bool campfires)
{
  // Both lists are walked from the back, so deleting an entry does not shift those still to be
  // visited.
  if (campfires)
    for (size_t i = world.campfires.size(); i-- > 0;)
      if (world.campfires[i]->x == x && world.campfires[i]->y == y && world.campfires[i]->z == z)
        delete_campfire_at_index(world, (int32_t)i);
  for (size_t i = world.fires.size(); i-- > 0;)
    if (world.fires[i]->x == x && world.fires[i]->y == y && world.fires[i]->z == z)
      delete_fire_at_index(world, (int32_t)i);
}

bool holds_material_spatter(const map_blockst &b, int x, int y)
{
  for (const block_square_eventst *event : b.block_events)
    if (auto *s = block_event_as<block_square_event_material_spatterst>(event); s && s->amount[x][y] != 0)
      return true;
  return false;
}


// The items lying on the ground at the tile, in the order of the world's list;
// a copy, as what is done to them may change the lists.
std::vector<itemst *> ground_items_at(worldst &world, int16_t x, int16_t y, int16_t z)
{
  std::vector<itemst *> found;
  // This scans the whole item list, so the callers first check the tile's item bit.
  for (itemst *item : world.items.all_items)
    if ((item->flags & ITEM_FLAG_ON_GROUND) && !(item->flags & ITEM_FLAG_REMOVED) && item->pos.x == x &&
        item->pos.y == y && item->pos.z == z)
      found.push_back(item);
  return found;
}

// Water sweeps away what floats or dissolves and wets everything else.
void wet_items_at(worldst &world, int16_t x, int16_t y, int16_t z, uint16_t temperature)
{
  for (itemst *item : ground_items_at(world, x, y, z)) {
    const int16_t type = item->get_type();
    const bool swept = (type == ITEM_TYPE_THREAD && (item->flags & ITEM_FLAG_WEB)) || type == ITEM_TYPE_DRINK ||
                       type == ITEM_TYPE_POWDER_MISC || type == ITEM_TYPE_LIQUID_MISC;
    if (swept) item->remove_from_play(true, -30000, -30000, -30000, true);
    else item->douse(MATERIAL_TYPE_WATER, -1, 1, temperature);
  }
}

// Magma's heat reaches what the buildings on the tile hold and what lies there.
void heat_tile_contents(worldst &world, int16_t x, int16_t y, int16_t z, bool has_building, bool has_items)
{
  constexpr uint16_t MAGMA_HEAT = 12000;
  if (has_building) {
    // The buildings are gathered before the first is heated, so a change to the handler's list
    // cannot upset the walk over it.
    std::vector<buildingst *> covering;
    for (buildingst *building : world.building_handler.all)
      if (building->z == z && building->covers_tile(x, y) && building->first_item_check(1))
        covering.push_back(building);
    for (buildingst *building : covering) building->update_item_temperature(MAGMA_HEAT, true, true);
  }
  if (!has_items) return;
  for (itemst *item : ground_items_at(world, x, y, z)) {
    if (!item->is_heat_affected(1)) continue;
    item->try_ignite(MAGMA_HEAT);
    item->set_temperature(MAGMA_HEAT, true, true);
  }
}

}  // namespace

// set_liquid calls this when water enters a tile that held no liquid, after storing the new depth.
// The tile type is settled before the rest, because the mud test at the end reads the type left
// behind, not the one the water met.
void map_blockst::on_water_arrival(int16_t x, int16_t y)
{
  int16_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;
  uint16_t t = tiletype[x][y];
  if (t == TILETYPE_CAMPFIRE_ASHES || t == 70) {
    tiletype[x][y] = random_ashes();
    put_out_fires(world, wx, wy, wz, true);
  } else if (t >= 71 && t <= 76) {
    update_block_column_at(world, wx, wy);
    clear_tile_surface(world, wx, wy, wz, true, 0);
    tiletype[x][y] = floor_over_tile_below(world, wx, wy, wz);
    make_floor_on_constructed_wall(world, wx, wy, wz);
    if (occupancy[x][y] & OCC_BUILDING) remove_buildings_covering(world, wx, wy, wz, true);
    recheck_buildings_around(world, wx, wy, wz);
    flag_building_check_around(world, wx, wy, wz);
    // The floor just derived from the tile below may itself carry vegetation, which becomes ash.
    if (tiletype_has_vegetation(tiletype[x][y])) tiletype[x][y] = random_ashes();
    put_out_fires(world, wx, wy, wz, false);
  }
  if (holds_material_spatter(*this, x, y)) queue_spatter_wash(world, wx, wy, wz);
  remove_vermin_colony_at(world, wx, wy, wz);
  if (occupancy[x][y] & OCC_ITEMS) wet_items_at(world, wx, wy, wz, temperature[x][y]);
  if (is_tiletype_family_f(tiletype[x][y])) add_material_spatter(x, y, MATERIAL_TYPE_MUD, -1, 0, 25, false);
}

// set_liquid calls this when magma enters a tile that held no liquid. Magma entering water at
// least 2 deep goes through quench_magma instead.
void map_blockst::on_magma_arrival(int16_t x, int16_t y)
{
  int16_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;
  clean_tile_spatter(x, y);
  occupancy[x][y] &= ~0x80u;
  remove_vermin_colony_at(world, wx, wy, wz);
  occupancy[x][y] &= ~0x1F00u;
  // The two occupancy bits spare a scan of the buildings or items where none are marked on the
  // tile.
  heat_tile_contents(world, wx, wy, wz, (occupancy[x][y] & OCC_BUILDING) != 0, (occupancy[x][y] & OCC_ITEMS) != 0);

  if (is_tiletype_family_f(tiletype[x][y])) {
    bool underground = (designation[x][y] & DESIG_SUBTERRANEAN) != 0;
    destroy_engravings_at(world, wx, wy, wz,
                          underground ? "The impertinent magma has defaced a " : "The impertinent lava has defaced a ",
                          "!", ANNOUNCEMENT_MAGMA_DEFACES_ENGRAVING, MASTERPIECE_LOST_BY_MAGMA);
  }

  const uint16_t t = tiletype[x][y];
  if (t == TILETYPE_SHRUB || t == TILETYPE_SHRUB_2) delete_jobs_at(wx, wy, wz, {JOB_GATHER_PLANTS});
  if (tiletype_in_class(t, TTC_BURNS_TO_ASH)) tiletype[x][y] = random_ashes();

  if (gamemode == GAMEMODE_KEEPSTEAD) {
    designation[x][y] &= ~WORK_DESIGNATIONS;
    occupancy[x][y] &= ~TRACK_MASK;
  }
}

// set_liquid runs this as its last step when magma enters water at least 2 deep. The liquid is
// removed, the tile becomes wall, its contents are destroyed, and the tile above may gain a floor.
void map_blockst::quench_magma(int16_t x, int16_t y)
{
  int16_t wx = map_pos.x + x, wy = map_pos.y + y, wz = map_pos.z;
  // The block above has to exist before a floor and steam can be placed there.
  ensure_map_block(world, wx, wy, wz + 1);
  // This re-enters set_liquid with depth 0, which clears the deep bit and recomputes the ambient
  // temperatures the magma had raised. With water as the kind it cannot come back to quenching.
  set_liquid(x, y, 0, LIQUID_WATER);
  // Such a tile loses its liquid but gets no wall, no steam and no floor above.
  if (tiletype[x][y] == TILETYPE_LAVA_FLOW) return;
  tiletype[x][y] = TILETYPE_MAGMA_ROUGH_WALL;
  // Removing the liquid opened the tile for walking when the deep bit was cleared, so the new wall
  // has to block it again.
  walk_groups_on_tile_blocked(world, wx, wy, wz);
  update_block_column_at(world, wx, wy);
  clean_tile_spatter(x, y);
  occupancy[x][y] &= ~0x80u;
  // A flow is emptied by setting its density to 0 and stays in the block's list; marked flows keep
  // their density.
  for (flowst *flow : flows)
    if (flow->x == wx && flow->y == wy && flow->z == wz && !(flow->flags & FLOW_MARKED)) flow->density = 0;
  if (gamemode == GAMEMODE_KEEPSTEAD) {
    designation[x][y] &= ~WORK_DESIGNATIONS;
    occupancy[x][y] &= ~TRACK_MASK;
  }
  delete_jobs_at(wx, wy, wz, {JOB_SMOOTH_FLOOR, JOB_DETAIL_FLOOR, JOB_GATHER_PLANTS, JOB_CARVE_TRACK});
  bool underground = (designation[x][y] & DESIG_SUBTERRANEAN) != 0;
  destroy_tile_contents(world, wx, wy, wz, underground ? DEATH_QUENCHED_MAGMA_UNDERGROUND : DEATH_QUENCHED_MAGMA);
  add_steam(world, wx, wy, wz, 100, true);

  if (map_blockst *above = world.get_map_block(wx, wy, wz + 1)) {
    uint16_t &upper = above->tiletype[x][y];
    // Stays null when the tile above takes no floor, for instance because it is a wall; it then
    // gets no steam either.
    uint16_t *target = nullptr;
    if (upper == TILETYPE_OPEN_SPACE || upper == TILETYPE_RAMP_TOP) {
      target = &upper;
    } else if (tiletype_is_ice(upper)) {
      // Where ice lies above, the floor goes into the tile type stored with the frozen liquid, and
      // the ice itself stays in place.
      block_square_event_frozen_liquidst *frozen = above->find_frozen_liquid();
      uint16_t *stored = frozen ? &frozen->stored_tiletype[x][y] : nullptr;
      if (stored && (*stored == TILETYPE_OPEN_SPACE || *stored == TILETYPE_RAMP_TOP)) target = stored;
    }
    if (target) {
      *target = pick(TILETYPE_MAGMA_FLOOR_1, 4);
      if (above->tile_is_walkable(x, y)) walk_groups_on_tile_opened(world, wx, wy, wz + 1);
      add_steam(world, wx, wy, wz + 1, 100, true);
    }
  }
  // Run last, so that it sees both the wall here and the floor above.
  recheck_buildings_around(world, wx, wy, wz);
}
