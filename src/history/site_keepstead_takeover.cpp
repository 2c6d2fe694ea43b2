#include "history/site_keepstead_takeover.h"

#include <cstdint>
#include <vector>

#include "core/game_mode.h"
#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/burrow_masks.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/wall_shapes.h"
#include "world/world.h"

namespace site_takeover_parts {

// The kinds of game the take-over tells apart.
constexpr int32_t GAMETYPE_RECLAIM = 3, GAMETYPE_UNRETIRE = 8;
constexpr uint32_t DESIG_WORK_ORDERS = 0x1F8;  // bits 3-8: stockpile mark, digging, smoothing
constexpr uint32_t DESIG_STOCKPILE = 1u << 3;
constexpr uint32_t UNIT_FLAG1_DEAD = 1u << 1, UNIT_FLAG1_STRANGER = 1u << 18;
constexpr uint32_t UNIT_FLAG2_PLACED_ON_LOAD = 1u << 19;
constexpr uint32_t UNIT_FLAG3_GHOST = 1u << 12;
constexpr uint32_t ITEM_FLAG2_KEPT_BY_KEEPSTEAD = 1u << 1;

void wipe_work_orders(worldst &world)
{
  for (map_blockst *block : world.map_blocks) {
    if (!block) continue;
    for (auto &column : block->occupancy)
      for (uint32_t &occupancy : column) occupancy &= ~OCC_TRACKS;
    for (auto &column : block->designation)
      for (uint32_t &designation : column) designation &= ~DESIG_WORK_ORDERS;
  }
}

void reshape_walls(worldst &world)
{
  for (int16_t x = 0; x < world.map_size_x; ++x)
    for (int16_t y = 0; y < world.map_size_y; ++y)
      for (int16_t z = 0; z < world.map_size_z; ++z)
        if (get_building_footprint_kind(world, x, y, z, true) == 1) fix_wall_shape(world, x, y, z);
}

// Whoever belongs to the player's people or haunts the place is no stranger
// to the reclaimers; everybody else placed on the map is.
void mark_strangers(worldst &world)
{
  for (unitst *unit : world.units_active) {
    if ((unit->flags1 & UNIT_FLAG1_DEAD) || !(unit->flags2 & UNIT_FLAG2_PLACED_ON_LOAD)) continue;
    if (unit->get_player_civ_status() || (unit->flags3 & UNIT_FLAG3_GHOST)) unit->flags1 &= ~UNIT_FLAG1_STRANGER;
    else unit->flags1 |= UNIT_FLAG1_STRANGER;
  }
}

// Whether a tomb may let its owner go: a citizen of the player's people
// with a figure, not of a creature that lives in equipment.
bool tomb_release_test(const unitst &unit)
{
  return unit.is_player_civ_member() && !(unit.flags3 & UNIT_FLAGS3_EQUIPMENT) && unit.hist_figure_id != -1;
}

// A tomb whose coffins hold the remains of a unit that may be released
// gives up its owner (the last such unit found).
void release_tomb(worldst &world, building_civzonest &tomb)
{
  unitst *found = nullptr;
  for (buildingst *linked : tomb.contained_buildings) {
    if (!linked || linked->get_type() != BUILDING_TYPE_COFFIN) continue;
    for (const building_itemst *entry : linked->contained_items) {
      const itemst *item = entry ? entry->item : nullptr;
      if (!item || !(item->flags & ITEM_FLAG_IN_BUILDING) || !(item->flags & ITEM_FLAG_CITIZEN_REMAINS)) continue;
      if (item->get_type() != ITEM_TYPE_CORPSE && item->get_type() != ITEM_TYPE_CORPSEPIECE) continue;
      const auto *remains = dynamic_cast<const item_body_componentst *>(item);
      if (!remains || remains->unit_id == -1) continue;
      unitst *unit = find_unit_by_id(world.units_all, remains->unit_id);
      if (unit && tomb_release_test(*unit)) {
        found = unit;
        break;
      }
    }
  }
  if (found) tomb.remove_owner(found);
}

void drop_unfinished_empty_buildings(worldst &world)
{
  std::vector<buildingst *> &buildings = world.building_handler.all;
  for (size_t i = buildings.size(); i-- > 0;) {
    if (i >= buildings.size()) continue;
    buildingst *b = buildings[i];
    if (b->get_stage() < b->get_stage_count() && b->contained_items.empty()) {
      b->remove_from_world(false, false, false);
      continue;
    }
    if (b->get_type() == BUILDING_TYPE_CIVZONE && static_cast<building_civzonest *>(b)->type == CIVZONE_TYPE_TOMB)
      release_tomb(world, *static_cast<building_civzonest *>(b));
  }
}

// After the load every item takes the place its holder gives it, and what
// lies on the ground is listed in its block again.
void refresh_item_positions(worldst &world)
{
  std::vector<itemst *> &items = world.items.all_items;
  for (size_t i = items.size(); i-- > 0;) {
    itemst &item = *items[i];
    if (item.flags & ITEM_FLAG_REMOVED) continue;
    int16_t x = -30000, y = -30000, z = -30000;
    item.get_map_position(x, y, z);
    if (x == -30000) continue;
    item.pos.x = x;
    item.pos.y = y;
    item.pos.z = z;
    if (item.flags & ITEM_FLAG_ON_GROUND) add_item_to_block(world, item.id, x, y, z);
  }
}

void mark_stockpile_tiles(worldst &world)
{
  const std::vector<buildingst *> &stockpiles = world.building_handler.lists[BUILDING_LIST_STOCKPILE];
  for (size_t i = stockpiles.size(); i-- > 0;) {
    const buildingst &pile = *stockpiles[i];
    for (int32_t x = pile.x1; x <= pile.x2; ++x)
      for (int32_t y = pile.y1; y <= pile.y2; ++y) {
        if (pile.room.extents) {
          const int32_t ex = x - pile.room.x, ey = y - pile.room.y;
          if (ex < 0 || ey < 0 || ex >= pile.room.width || ey >= pile.room.height) continue;
          if (!pile.room.extents[ex * pile.room.height + ey]) continue;
        }
        if (map_blockst *block = world.get_map_block(int16_t(x), int16_t(y), int16_t(pile.z)))
          block->designation[x & 15][y & 15] |= DESIG_STOCKPILE;
      }
  }
}

bool in_weapon_trap(const itemst &item)
{
  if (!(item.flags & ITEM_FLAG_IN_BUILDING)) return false;
  const buildingst *holder = item.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  return holder && holder->get_type() == BUILDING_TYPE_WEAPON;
}

// What lies on the map is forbidden until the player frees it; an unretired
// keepstead only forbids what its players had kept so. Items with no place
// on the map are left alone: the expedition's goods are made before its map
// is loaded and must arrive free.
void forbid_found_items(worldst &world)
{
  std::vector<itemst *> &items = world.items.all_items;
  for (size_t i = items.size(); i-- > 0;) {
    itemst &item = *items[i];
    int16_t x = -30000, y = -30000, z = -30000;
    if (!(item.flags & ITEM_FLAG_REMOVED)) item.get_map_position(x, y, z);
    if (x == -30000 || in_weapon_trap(item)) continue;
    if (gametype == GAMETYPE_UNRETIRE && !(item.flags2 & ITEM_FLAG2_KEPT_BY_KEEPSTEAD)) continue;
    item.flags |= ITEM_FLAG_FORBID;
  }
}


void prepare_map_for_keepstead_in(worldst &world)
{
  wipe_work_orders(world);
  reshape_walls(world);
  if (gametype == GAMETYPE_RECLAIM) {
    mark_strangers(world);
    drop_unfinished_empty_buildings(world);
  }
  if (gametype == GAMETYPE_RECLAIM || gametype == GAMETYPE_UNRETIRE) refresh_item_positions(world);
  mark_stockpile_tiles(world);
  forbid_found_items(world);
}

}  // namespace site_takeover_parts

void prepare_map_for_keepstead(worldst &world) { site_takeover_parts::prepare_map_for_keepstead_in(world); }
