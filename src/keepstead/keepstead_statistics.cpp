#include "keepstead/keepstead_statistics.h"

#include <cstdint>

#include "core/game_mode.h"
#include "defs/item_types.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "keepstead/plotinfo.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// Items out of play, claimed, hidden in a building or otherwise not stock.
constexpr uint32_t NOT_STOCK_MASK = 0xe98fb0;
// Items that are not the keepstead's wealth at all (removed, building parts,
// webs, traders' goods).
constexpr uint32_t NOT_WEALTH_MASK = 0x8310;

bool counted_unit(const unitst *unit)
{
  return unit && !(unit->flags1 & UNIT_FLAGS1_INACTIVE) && unit->is_player_civ_member();
}

int32_t *wealth_category(entity_activity_statisticsst &s, int16_t type)
{
  switch (type) {
  case ITEM_TYPE_DOOR: case ITEM_TYPE_FLOODGATE: case ITEM_TYPE_BED: case ITEM_TYPE_CHAIR: case ITEM_TYPE_WINDOW:
  case ITEM_TYPE_CAGE: case ITEM_TYPE_TABLE: case ITEM_TYPE_COFFIN: case ITEM_TYPE_STATUE: case ITEM_TYPE_BOX:
  case ITEM_TYPE_ARMORSTAND: case ITEM_TYPE_WEAPONRACK: case ITEM_TYPE_CABINET: case ITEM_TYPE_ANVIL:
  case ITEM_TYPE_HATCH_COVER: case ITEM_TYPE_GRATE: case ITEM_TYPE_QUERN: case ITEM_TYPE_MILLSTONE:
  case ITEM_TYPE_TRACTION_BENCH: case ITEM_TYPE_SLAB: return &s.wealth_furniture;
  case ITEM_TYPE_WEAPON: case ITEM_TYPE_AMMO: return &s.wealth_weapons;
  case ITEM_TYPE_ARMOR: case ITEM_TYPE_SHOES: case ITEM_TYPE_SHIELD: case ITEM_TYPE_HELM: case ITEM_TYPE_GLOVES:
  case ITEM_TYPE_PANTS: return &s.wealth_armour;
  default: return &s.wealth_other;
  }
}

// Goods brought from outside that a stranger carries are his, not the
// keepstead's.
bool carried_by_stranger(const itemst &item)
{
  if (!(item.flags & ITEM_FLAG_IN_CONTAINER)) return false;
  const unitst *holder = item.get_ref_unit(GENERAL_REF_UNIT_HOLDER);
  return holder && !holder->is_player_civ_member();
}

}  // namespace

void count_goods(plotinfost &p)
{
  entity_activity_statisticsst &s = p.activity_statistics;
  s.food = s.meat = s.fish = s.other_food = s.seeds = s.plants = s.drinks = 0;
  for (const itemst *item : world.items.all_items) {
    if (!item || (item->flags & NOT_STOCK_MASK)) continue;
    const int16_t type = item->get_type();
    const int32_t n = item->get_stack_size();
    if (type != ITEM_TYPE_SEEDS && type != ITEM_TYPE_VERMIN && item->is_edible(-1)) s.food += n;
    switch (type) {
    case ITEM_TYPE_MEAT: s.meat += n; break;
    case ITEM_TYPE_FISH: s.fish += n; break;
    case ITEM_TYPE_SEEDS: s.seeds += n; break;
    case ITEM_TYPE_DRINK: s.drinks += n; break;
    case ITEM_TYPE_PLANT:
    case ITEM_TYPE_PLANT_GROWTH:
      if (item->is_edible(0)) s.plants += n;
      break;
    default:
      if (item->is_food_item(false)) s.other_food += n;
      break;
    }
  }
}

void count_wealth(plotinfost &p)
{
  if (gametype == GAMETYPE_ARENA) return;
  entity_activity_statisticsst &s = p.activity_statistics;
  s.wealth_weapons = s.wealth_armour = s.wealth_furniture = s.wealth_other = 0;
  s.wealth_structures = s.wealth_carried = s.wealth_marked = s.created_wealth = s.outside_items = 0;
  for (const itemst *item : world.items.all_items) {
    if (!item || (item->flags & NOT_WEALTH_MASK)) continue;
    if (item->flags & ITEM_FLAG_SITE_FURNISHING) {
      if (carried_by_stranger(*item)) continue;
      int16_t x = -30000, y = -30000, z = -30000;
      item->get_map_position(x, y, z);
      if (x == -30000) continue;
      if (!(get_tile_designation(world, x, y, z) & DESIG_HIDDEN)) s.outside_items += item->get_value(nullptr);
      continue;
    }
    const int32_t value = item->get_value(nullptr);
    *wealth_category(s, item->get_type()) += value;
    if (item->flags & ITEM_FLAG_IN_BUILDING) s.wealth_marked += value;
  }
  for (const buildingst *b : world.building_handler.all) {
    if (!b) continue;
    const int16_t type = b->get_type();
    if (type == BUILDING_TYPE_ROAD_DIRT || type == BUILDING_TYPE_ROAD_PAVED) continue;
    if (world.get_map_block(int16_t(b->centerx), int16_t(b->centery), int16_t(b->z)) &&
        (get_tile_designation(world, int16_t(b->centerx), int16_t(b->centery), int16_t(b->z)) & DESIG_HIDDEN))
      continue;
    s.wealth_structures += b->get_value();
  }
  for (const unitst *unit : world.units_active) {
    if (!counted_unit(unit)) continue;
    for (const unit_inventory_itemst *held : unit->inventory) {
      if (!held || !held->item) continue;
      if (held->item->flags & (ITEM_FLAG_SITE_FURNISHING | ITEM_FLAG_TRADER)) continue;
      if (held->mode == 0 || held->mode == 6 || held->mode == 9) continue;
      s.wealth_carried += held->item->get_value(nullptr);
    }
  }
  s.created_wealth = s.wealth_other + s.wealth_furniture + s.wealth_armour + s.wealth_weapons + s.wealth_carried +
                     s.wealth_structures + s.wealth_marked;
}

void count_population(plotinfost &p)
{
  entity_activity_statisticsst &s = p.activity_statistics;
  s.population = 0;
  s.position_holders = 0;
  const int32_t group = p.site_government ? p.site_government->id : -1;
  for (const unitst *unit : world.units_active) {
    if (!counted_unit(unit) || !unit->can_learn()) continue;
    const history_figurest *figure = unit->get_historical_figure();
    if (group != -1 && figure && figure->find_entity_link(HISTFIG_ENTITY_LINK_POSITION, group)) ++s.position_holders;
    ++s.population;
  }
}
