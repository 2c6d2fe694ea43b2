// Which entity outfits a unit, and the unit's side of dressing it anew.
#include <string>

#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "history/entity.h"
#include "history/entity_equipment.h"
#include "history/entity_outfit_plan.h"
#include "history/entity_outfit_planners.h"
#include "history/figure_profiles.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_outfitting.h"
#include "units/unit_records.h"
#include "world/map_access.h"
#include "world/world.h"
#include "worldgen/world_data.h"

namespace {

// Passed on by equip_from_entity for a soldier; other professions get 0.
constexpr int32_t SOLDIER_ARMOUR_LEVEL = 2;
constexpr int16_t ENTITY_TYPE_SITE_GOVERNMENT = 1;

// Relies on the order of the profession constants: whatever lies from hammerman to recruit counts,
// so a profession inserted between them becomes a soldier.
bool is_soldier(int16_t profession)
{
  return profession >= PROFESSION_HAMMERMAN && profession <= PROFESSION_RECRUIT;
}

// This test and the ranged one pick the branch in replace_outfit; a profession that passes neither
// gets a clothing plan instead of a fighter's outfit.
bool is_melee_soldier(int16_t p)
{
  return (p >= PROFESSION_HAMMERMAN && p <= PROFESSION_MASTER_SPEARMAN) ||
         (p >= PROFESSION_AXEMAN && p <= PROFESSION_MASTER_PIKEMAN) || p == PROFESSION_LASHER ||
         p == PROFESSION_MASTER_LASHER;
}

bool is_ranged_soldier(int16_t p)
{
  return p == PROFESSION_CROSSBOWMAN || p == PROFESSION_MASTER_CROSSBOWMAN ||
         (p >= PROFESSION_BOWMAN && p <= PROFESSION_MASTER_BLOWGUNMAN);
}

bool is_clothing(int16_t type)
{
  return type == ITEM_TYPE_ARMOR || type == ITEM_TYPE_SHOES || type == ITEM_TYPE_HELM || type == ITEM_TYPE_GLOVES ||
         type == ITEM_TYPE_PANTS;
}

}  // namespace

int32_t lowest_temperature_of_tile(int16_t x, int16_t y, int16_t z)
{
  // 10000 is the answer when there is no world data or its map lacks square 0,0. Having passed
  // that check, a tile outside the region map can fall back to square 0,0 below.
  const world_datast *data = world.world_data;
  if (!data || !data->in_map(0, 0)) return 10000;
  int16_t sx = 0, sy = 0;
  get_region_square_of_tile(world, sx, sy, x, y, z);
  if (!data->in_map(sx, sy)) sx = sy = 0;
  return data->get_min_temperature(sx, sy);
}

void unitst::equip_from_entity(historical_entityst &entity, bool register_items, bool fill_in, int32_t temperature)
{
  equip_unit(entity, this, register_items, fill_in, temperature, is_soldier(profession) ? SOLDIER_ARMOUR_LEVEL : 0);
}

void unitst::equip_from_civilization(bool register_items, bool fill_in, int32_t temperature, int32_t armour_level)
{
  if (civ_id == -1) return;
  if (historical_entityst *civ = find_entity_by_id(world.entities, civ_id))
    equip_unit(*civ, this, register_items, fill_in, temperature, armour_level);
}

// The order matters. A hunter of people gets nothing else, so that test comes first. The entity's
// outfit and the bard's instrument go in before the two quality passes, which walk the inventory;
// the substance and the trophies come after and are not touched by them.
void unitst::equip_from_figure(int32_t temperature)
{
  history_figurest *figure = hist_figure_id == -1 ? nullptr : world.history.find_figure(hist_figure_id, hist_figure_index_hint);
  if (!figure) {
    equip_from_civilization(true, true, temperature, 0);
    return;
  }
  if (outfit_night_creature_hunter(*this, *figure)) return;
  // Membership, former membership and the like count; once a site
  // government is taken only a later site government replaces it.
  historical_entityst *chosen = nullptr;
  for (const histfig_entity_linkst *link : figure->entity_links) {
    if (!link) continue;
    const int32_t kind = int32_t(link->get_type());
    if (kind != 0 && kind != 2 && kind != 4 && kind != 6) continue;
    historical_entityst *entity = find_entity_by_id(world.entities, link->entity_id);
    if (!entity) {
      std::string name;
      get_name_with_training(name, false);
      errorlog_write_string("Null Precise Civ Equipment Link: " + name + "," + std::to_string(link->entity_id) + "," +
                            std::to_string(kind));
      continue;
    }
    // Otherwise the last qualifying link wins. Links to a civilization, then site government A,
    // then another civilization leave A chosen; a later site government B would replace it.
    if (chosen && chosen->type == ENTITY_TYPE_SITE_GOVERNMENT && entity->type != ENTITY_TYPE_SITE_GOVERNMENT) continue;
    chosen = entity;
  }
  const history_figure_outfit_profilest *outfit = figure->info ? figure->info->outfit.get() : nullptr;
  // A figure without an outfit profile counts as kind 0. The value goes in where other callers
  // pass an armour level.
  const int32_t outfit_kind = outfit ? outfit->outfit_kind : 0;
  // With no entity chosen the unit falls back on its civilization's gear and gets no instrument,
  // quality passes or trophies, since those need the chosen entity.
  if (!chosen) {
    equip_from_civilization(true, true, temperature, outfit_kind);
  } else {
    equip_unit(*chosen, this, true, true, temperature, outfit_kind);
    give_bard_instrument(*this, *figure, *chosen);
    improve_carried_equipment(*this, *chosen);
    raise_renowned_quality(*this, *figure, *chosen);
  }
  if (outfit && (outfit->flags & FIGURE_OUTFIT_MYTHICAL_SUBSTANCE)) give_mythical_substance(*this, chosen);
  if (chosen) give_kill_trophies(*this, *figure, *chosen);
}

void unitst::replace_outfit(historical_entityst &entity, bool register_items, bool with_armour, int32_t temperature,
                            bool strip, int32_t armour_level)
{
  // Runs backwards so that removing entry i does not shift the entries still to be visited.
  // Clothing with an armour level other than 0 stays on, as does whatever is neither worn nor
  // wrapped.
  if (strip)
    for (size_t i = inventory.size(); i-- > 0;) {
      unit_inventory_itemst *e = inventory[i];
      if (!e || !e->item || (e->mode != INVENTORY_WORN && e->mode != INVENTORY_WRAPPED)) continue;
      if (!is_clothing(e->item->get_type()) || e->item->get_armor_level() != 0) continue;
      itemst *item = e->item;
      remove_inventory_item(int32_t(i));
      item->place_on_ground(false, -30000, -30000, -30000, false);
    }
  if (is_melee_soldier(profession)) {
    // The third argument is 0 for a melee outfit and 1 for a ranged one; with_armour and
    // armour_level play no part in the last branch.
    outfit_unit(entity, *this, 0, register_items, 0, temperature, with_armour, armour_level);
  } else if (is_ranged_soldier(profession)) {
    outfit_unit(entity, *this, 1, register_items, 0, temperature, with_armour, armour_level);
  } else {
    outfit_planst plan;
    // A thief's covering clothes enter the plan ahead of the ordinary ones, and both are issued
    // together.
    if (profession == PROFESSION_THIEF || profession == PROFESSION_MASTER_THIEF) plan_cover_clothing(entity, *this, plan);
    plan_clothing(entity, this, nullptr, plan, temperature);
    issue_outfit(entity, *this, plan, register_items);
  }
}
