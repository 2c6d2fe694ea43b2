// Armies standing on a site loaded outside the keepstead become units on its
// map and then leave the world.
#include "history/site_army_units.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction_raw.h"
#include "defs/material.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/entity_equipment.h"
#include "history/nemesis.h"
#include "history/world_site.h"
#include "persist/site_files.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/map_pos.h"
#include "world/standing.h"
#include "world/wall_shapes.h"
#include "world/world.h"
#include "worldgen/local_map/embark_units.h"

namespace {

constexpr uint16_t ARMY_FLAG_ADVENTURER_PARTY = 0, ARMY_FLAG_HIDDEN = 1;
constexpr int16_t STATUS_COUNTER_ARMY_MEMBER = 46;
// Random surface tiles a creature of an army tries before the site's tiles
// are gone through in order.
constexpr int32_t SURFACE_TRIES = 10000;

bool stands_on_site(const armyst &army, const world_sitest &site)
{
  const int32_t x = army.pos_x / 3, y = army.pos_y / 3;
  return army.pos_x >= 0 && army.pos_y >= 0 && x >= site.global_x1 && x <= site.global_x2 &&
         y >= site.global_y1 && y <= site.global_y2;
}

bool free_surface_tile(worldst &world, int16_t x, int16_t y, map_posst &out)
{
  const int16_t z = find_surface_z(world, x, y, false, 0);
  if (z == -30000) return false;
  out = {x, y, z};
  return world.tile_in_map(x, y, z) && unit_can_stand(world, out, true);
}

// A free surface tile of the site: random ones first, then the first in row
// order, so a site with no room at all ends the search.
bool find_surface_place(worldst &world, const site_local_areast &area, map_posst &out)
{
  if (area.x2 < area.x1 || area.y2 < area.y1) return false;
  for (int32_t n = 0; n < SURFACE_TRIES; ++n) {
    const int16_t x = int16_t(area.x1 + int32_t(random_below(uint32_t(area.x2 - area.x1 + 1))));
    const int16_t y = int16_t(area.y1 + int32_t(random_below(uint32_t(area.y2 - area.y1 + 1))));
    if (free_surface_tile(world, x, y, out)) return true;
  }
  for (int32_t y = std::max(area.y1, 0); y <= std::min(area.y2, world.map_size_y - 1); ++y)
    for (int32_t x = std::max(area.x1, 0); x <= std::min(area.x2, world.map_size_x - 1); ++x)
      if (free_surface_tile(world, int16_t(x), int16_t(y), out)) return true;
  return false;
}

// One unnamed creature of the group, made and put on the site. False when the
// site has no free surface tile left; the creature is then not made.
bool make_group_unit(worldst &world, const site_local_areast &area, armyst &army, const population_groupst &group,
                     const std::vector<int16_t> &professions, historical_entityst *controller_entity)
{
  map_posst at;
  if (!find_surface_place(world, area, at)) return false;
  const population_linkst &link = group.link;
  unitst *unit = begin_anonymous_unit(link.race != -1 ? link.race : group.race_caste);
  if (!unit) return false;
  army_controllerst *controller = army.controller;
  unit->army_controller = controller;
  if (controller) unit->army_controller_id = controller->id, unit->civ_id = controller->entity_id;
  unit->copy_army_lists(army);
  unit->population_id = link.population_id;
  unit->population_identity = link.identity;
  unit->cultural_identity = link.cultural_identity_id;
  const bool military = army.is_military();
  finish_anonymous_readying(*unit, link, [&](unitst &u) {
    u.assign_default_profession(link.entity_id, military, professions);
  });
  unit->arrival_link_id = -1;
  settle_unit(world, *unit, at);

  if (interaction_effectst *effect = site_group_effect(world, link))
    effect->apply_to_unit(unit, nullptr, true, std::nullopt, std::nullopt);
  const int32_t cold = min_temperature_at(world, at);
  if (!unit->undead_info) {
    if (unit->can_learn()) unit->equip_from_civilization(true, true, cold, link.equipment);
  } else if (controller_entity &&
             world.raws.creatures.caste_has_flag(unit->race, unit->caste, CASTE_RAW_FLAG_INTELLIGENT_LEARNS)) {
    // The risen dead of an army carry what the power behind the army gives.
    equip_unit(*controller_entity, unit, true, true, cold, link.equipment);
  }
  // Without a climate to take it from the body keeps the temperatures it has.
  if (cold != TEMPERATURE_NONE) unit->fill_body_temperatures(uint16_t(cold), true, true, true);
  return true;
}

}  // namespace

interaction_effectst *site_group_effect(const worldst &world, const population_linkst &link)
{
  const auto &definitions = world.raws.interactions.definitions;
  if (link.interaction_id < 0 || size_t(link.interaction_id) >= definitions.size() ||
      !definitions[size_t(link.interaction_id)])
    return nullptr;
  const auto &effects = definitions[size_t(link.interaction_id)]->effects;
  if (link.effect_index < 0 || size_t(link.effect_index) >= effects.size()) return nullptr;
  return effects[size_t(link.effect_index)];
}

void take_in_site_armies(worldst &world, const world_sitest &site, std::vector<site_placement_entryst> &placing,
                         std::vector<armyst *> &dissolved)
{
  if (gamemode == GAMEMODE_KEEPSTEAD) return;
  const site_local_areast area = site_local_area(world, site);
  for (size_t i = world.armies.size(); i-- > 0;) {
    armyst *army = world.armies[i];
    if (!army || army->flags.is_set(ARMY_FLAG_ADVENTURER_PARTY) || army->flags.is_set(ARMY_FLAG_HIDDEN) ||
        !stands_on_site(*army, site))
      continue;
    const bool military = army->is_military();
    for (size_t m = army->members.size(); m-- > 0;) {
      army_memberst *member = army->members[m];
      nemesis_recordst *record = member ? find_in_id_vector_or_null(world.nemesis.all, member->nemesis_id) : nullptr;
      if (!record || !record->is_alive(false)) continue;
      site_placement_entryst entry;
      entry.record = record;
      entry.member.reset(member);
      entry.army = army;
      entry.controller = army->controller;
      entry.military = military;
      placing.push_back(std::move(entry));
      army->members.erase(army->members.begin() + std::ptrdiff_t(m));
    }

    std::vector<int16_t> professions;
    historical_entityst *entity = nullptr;
    if (army->controller && army->controller->entity_id != -1)
      entity = find_entity_by_id(world.entities, army->controller->entity_id);
    if (entity) entity->get_soldier_professions(professions);
    std::vector<population_groupst *> waiting;
    for (population_groupst *group : army->population_groups) {
      if (!group) continue;
      int32_t made = 0;
      while (made < group->count && make_group_unit(world, area, *army, *group, professions, entity)) ++made;
      group->count -= made;
      if (group->count > 0)
        waiting.push_back(group);
      else
        delete group;
    }
    army->population_groups = std::move(waiting);
    dissolved.push_back(army);
  }
}

void rejoin_army_on_site(unitst &unit, site_placement_entryst &entry)
{
  if (!entry.army) return;
  if (entry.controller) {
    unit.army_controller = entry.controller;
    unit.army_controller_id = entry.controller->id;
  }
  if (entry.military) {
    if (!unit.undead_info && unit.can_learn())
      unit.profession = unit.choose_soldier_profession();
    else if (unit.profession != PROFESSION_TRAINED_HUNTER && unit.profession != PROFESSION_TRAINED_WAR)
      unit.profession = PROFESSION_STANDARD;
  }
  unit.copy_army_lists(*entry.army);
  if (const army_memberst *member = entry.member.get()) {
    unit.hunger_timer = member->hunger_timer;
    unit.thirst_timer = member->thirst_timer;
    unit.sleepiness_timer = member->sleepiness_timer;
    unit.exhaustion = member->need_d;
    if (member->blood_timer > 0) unit.set_status_counter(STATUS_COUNTER_ARMY_MEMBER, member->blood_timer);
  }
  entry.member.reset();
}

void dismiss_site_armies(std::vector<armyst *> &dissolved)
{
  // The army record keeps no units of its own: everything it carried
  // on the site is a unit of the map by now, or waits in a group.
  for (armyst *army : dissolved)
    if (army->population_groups.empty()) remove_army(*army);
  dissolved.clear();
}
