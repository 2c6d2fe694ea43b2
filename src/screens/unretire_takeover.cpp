// Unretiring a keepstead: the retired site becomes the player's keepstead
// again, its own people answer to the player once more, the view is centred
// on the map, and the game starts at once.
#include <algorithm>
#include <string>

#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/figure_profiles.h"
#include "history/histfig_links.h"
#include "history/history_event_sites.h"
#include "history/world_history.h"
#include "history/world_site.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/side_menu_columns.h"
#include "render/screen.h"
#include "screens/new_game_helpers.h"
#include "screens/viewscreen_setupstoutlinggame.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "units/combat/item_skills.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/unit_meetings.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/standing.h"
#include "world/loaded_area.h"
#include "world/map_derived_state.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"
#include "worldgen/region_details/region_details.h"
#include "worldgen/world_data.h"

namespace {

// The unit answers to whoever holds the keepstead: no longer a visitor or
// a stranger.
constexpr uint32_t UNIT_FLAGS2_STRANGER_MARKS = (1u << 19) | (1u << 23);
constexpr uint32_t UNIT_FLAGS3_STRANGER_MARK = 1u << 31;

// The civilisation of the site's holder; a civilisation is its own.
historical_entityst *civilisation_of(historical_entityst *owner)
{
  if (!owner || owner->type == 0) return owner;
  return owner->get_parent_civilization();
}

constexpr int16_t WHEREABOUTS_SETTLED = 1, WHEREABOUTS_VISITING = 5;
constexpr int16_t ENTITY_TYPE_NOMADIC_GROUP = 4, ENTITY_TYPE_TROUPE = 8;
constexpr int32_t YEAR_TICKS = 403200;

int16_t whereabouts_state(const history_figurest *figure, int32_t &site_id)
{
  const histfig_state_profilest *where = figure ? figure->get_whereabouts() : nullptr;
  site_id = where ? where->site_id : -1;
  return where ? where->state : int16_t(-1);
}

// Files the item under the unit in one of the keepstead's claim lists
// (ascending item ids, the unit beside each); a unit that had it listed
// before looks over its equipment again.
void claim_for(std::vector<int32_t> &items, std::vector<int32_t> &units, int32_t item_id, unitst &unit,
               bool take_over)
{
  const auto at = std::lower_bound(items.begin(), items.end(), item_id);
  const size_t index = size_t(at - items.begin());
  if (at != items.end() && *at == item_id) {
    if (!take_over || index >= units.size()) return;
    if (units[index] != unit.id)
      if (unitst *before = find_unit_by_id(world.units_all, units[index]))
        before->item_list_flags |= UNIT_EQUIPMENT_UPDATE_REQUEST;
    units[index] = unit.id;
    return;
  }
  items.insert(at, item_id);
  units.insert(units.begin() + std::ptrdiff_t(std::min(index, units.size())), unit.id);
}

// What a member of the keepstead's civilisation carries stays its own: the
// goods its people may use become its property, and the weapons and quivers
// they may not are still kept for it, with the rounds in the quiver.
void take_back_equipment(unitst &unit)
{
  for (const unit_inventory_itemst *entry : unit.inventory) {
    itemst *item = entry ? entry->item : nullptr;
    if (!item) continue;
    const auto *actual = dynamic_cast<const item_actualst *>(item);
    const int16_t type = item->get_type();
    if (actual && actual->is_usable_by_current_civ()) {
      unit.item_list_flags |= UNIT_EQUIPMENT_UPDATE_REQUEST;
      if (std::find(unit.owned_item_ids.begin(), unit.owned_item_ids.end(), item->id) == unit.owned_item_ids.end())
        item->set_owner(unit);
      add_unique_to_binary_vector(item->id, unit.item_sets[0]);
      add_unique_to_binary_vector(item->id, unit.personal_item_ids);
      continue;
    }
    if (type != ITEM_TYPE_WEAPON && type != ITEM_TYPE_QUIVER) continue;
    unit.item_list_flags |= UNIT_EQUIPMENT_UPDATE_REQUEST;
    add_unique_to_binary_vector(item->id, unit.item_sets[0]);
    add_unique_to_binary_vector(item->id, unit.personal_item_ids);
    claim_for(plotinfo.equipment_claim_items, plotinfo.equipment_claim_units, item->id, unit, true);
    if (type != ITEM_TYPE_QUIVER || !(item->flags & ITEM_FLAG_HAS_CONTENTS)) continue;
    std::vector<itemst *> rounds;
    list_contained_items(*item, rounds);
    for (const itemst *round : rounds)
      if (round && round->get_type() == ITEM_TYPE_AMMO)
        claim_for(plotinfo.hunting_claim_items, plotinfo.hunting_claim_units, round->id, unit, false);
  }
}

// Why a visitor came, by what it is: 1 to study, 3 to perform (with its
// troupe), 2 for anything else and for a nomad.
unit_visit_goalst visit_reason(const history_figurest &figure, int16_t profession)
{
  int32_t troupe = -1;
  bool nomad = false;
  for (const histfig_entity_linkst *link : figure.entity_links) {
    if (!link || link->get_type() != HISTFIG_ENTITY_LINK_MEMBER) continue;
    const historical_entityst *entity = get_from_global_id_vector(link->entity_id, world.entities);
    if (!entity) continue;
    if (entity->type == ENTITY_TYPE_TROUPE && troupe == -1) troupe = entity->id;
    if (entity->type == ENTITY_TYPE_NOMADIC_GROUP) nomad = true;
  }
  unit_visit_goalst reason;
  reason.kind = 2;
  if (nomad) return reason;
  switch (profession) {
  case PROFESSION_ENGINEER: case PROFESSION_DOCTOR: case PROFESSION_SAGE: case PROFESSION_SCHOLAR:
  case PROFESSION_PHILOSOPHER: case PROFESSION_MATHEMATICIAN: case PROFESSION_HISTORIAN:
  case PROFESSION_ASTRONOMER: case PROFESSION_NATURALIST: case PROFESSION_CHEMIST: case PROFESSION_GEOGRAPHER:
    reason.kind = 1;
    break;
  case PROFESSION_PERFORMER: case PROFESSION_POET: case PROFESSION_BARD: case PROFESSION_DANCER:
    reason.kind = 3;
    reason.target_id = troupe;
    break;
  default: break;
  }
  return reason;
}

// A visitor of the retired keepstead stays half a year more as a guest.
void welcome_visitor(unitst &unit, const history_figurest &figure)
{
  unit.flags2 |= 1u << 23;
  unit.flags3 |= UNIT_FLAGS3_STRANGER_MARK;
  // It stays as a guest of its own, no longer as one of a visiting party.
  unit.visit_link = -1;
  unit_visit_recordst *record = visit_record_of(unit);
  if (!record) {
    record = new unit_visit_recordst();
    set_visit_record(unit, record);
  } else {
    *record = unit_visit_recordst();
  }
  record->departure_year = ::year;
  record->departure_tick = season_count + YEAR_TICKS / 2;
  if (record->departure_tick >= YEAR_TICKS) {
    ++record->departure_year;
    record->departure_tick -= YEAR_TICKS;
  }
  const history_figure_skill_profilest *skills = figure.info ? figure.info->skills.get() : nullptr;
  record->goals.push_back(visit_reason(figure, skills ? skills->current_job : unit.profession));
}

void centre_view_on_map()
{
  menuposition[0] = menuposition[1] = 3;
  const int16_t cx = int16_t(world.map_size_x / 2), cy = int16_t(world.map_size_y / 2);
  scrollx = cx - gps.columns / 2;
  scrolly = cy - gps.rows / 2;
  scrollz = 0;
  for (int32_t z = world.map_size_z - 1; z >= 0; --z)
    if (tile_is_standable(cx, cy, int16_t(z))) {
      scrollz = z;
      break;
    }
  game.view_level_changed = 1;
  cursor.x = cursor.y = cursor.z = -30000;
  // The scroll kept within the map.
  if (keepstead_hooks.scroll_view_to_cursor) keepstead_hooks.scroll_view_to_cursor();
}

}  // namespace

void take_over_units()
{
  for (unitst *unit : world.units_active) {
    if (!unit) continue;
    const history_figurest *figure = world.history.find_figure(unit->hist_figure_id);
    int32_t site_id = -1;
    const int16_t state = whereabouts_state(figure, site_id);
    const bool settled = unit->civ_id == plotinfo.civ_id && state == WHEREABOUTS_SETTLED && site_id == plotinfo.site_id;
    if ((plotinfo.group_id != -1 && unit->figure_has_entity_link(0, plotinfo.group_id)) || settled) {
      unit->flags2 &= ~UNIT_FLAGS2_STRANGER_MARKS;
      unit->flags3 &= ~UNIT_FLAGS3_STRANGER_MARK;
    }
    if (unit->is_player_civ_member()) take_back_equipment(*unit);
    else if (figure && state == WHEREABOUTS_VISITING) welcome_visitor(*unit, *figure);
  }
}

bool unretire_keepstead(viewscreen_setupstoutlinggamest &screen)
{
  world_sitest *site = world.world_data ? world.world_data->find_site(screen.location.site_id) : nullptr;
  historical_entityst *owner = site ? get_site_owner(*site) : nullptr;
  historical_entityst *civ = civilisation_of(owner);
  if (!site || !civ) {
    // Nobody is left to hand the keepstead back: the expedition is prepared
    // as for a new keepstead.
    errorlog_write_string("Unretire: " + std::string(site ? "the owners of site " : "site ") +
                          std::to_string(screen.location.site_id) +
                          " no longer exist; a new keepstead is prepared instead");
    gametype = START_NEW_KEEPSTEAD;
    return false;
  }
  seed_random_from_clock();
  plotinfo_new_game_reset(plotinfo);
  reset_play_view_flags(game);
  plotinfo.site_id = site->id;
  plotinfo.site = site;
  plotinfo.group_id = owner->id;
  plotinfo.site_government = owner;
  plotinfo.civ_id = civ->id;
  plotinfo.race_id = civ->race;
  if (owner != civ) copy_entity_knowledge(*owner, *civ);
  record_site_reclaimed(world.history, plotinfo.civ_id, plotinfo.group_id, site->id, true);
  // The retired site's own area becomes the local map.
  delete_all_region_details(*world.world_data);
  load_site_area(world, site);

  take_over_units();
  centre_view_on_map();
  refresh_map_liquids(world);
  world.walk_groups_dirty = true;
  world.unit_pair_cache.reset();
  start_keepstead_game(screen, false);
  return true;
}
