// The armies standing on a newly built embark tile become units: their
// figures get their units back, their anonymous members are made anew, all
// stand near the army's block or in the zones of its camp, and the army
// leaves the world.
#include "worldgen/local_map/embark_armies.h"

#include <algorithm>

#include "core/random.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/entity_equipment.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "core/id_vector.h"
#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/professions.h"
#include "defs/world_raws.h"
#include "units/unit.h"
#include "units/unit_sub_records.h"
#include "units/unit_store.h"
#include "world/calendar.h"
#include "world/wall_shapes.h"
#include "world/world.h"
#include "worldgen/local_map/embark_tile.h"
#include "worldgen/local_map/embark_units.h"

namespace {

constexpr int32_t ZONE_CAMP = 23;
constexpr int32_t ZONE_CAMP_LEADER_A = 24, ZONE_CAMP_LEADER_B = 26, ZONE_CAMP_LAST_PART = 27;
constexpr size_t CAMP_PART_LIMIT = 20;
constexpr int32_t CONTROLLER_CAMP = 4;
constexpr int16_t WHEREABOUTS_CAMPING = 4;
constexpr int16_t STATUS_COUNTER_ARMY_MEMBER = 46;
constexpr uint16_t ARMY_FLAG_KEPT_A = 0, ARMY_FLAG_KEPT_B = 1;

struct campst {
  building_civzonest *camp = nullptr;
  std::vector<building_civzonest *> parts;
  std::vector<int32_t> use;
  building_civzonest *leader_part = nullptr;
};

int32_t camp_id_of(const army_controllerst *controller)
{
  if (!controller || controller->kind != CONTROLLER_CAMP || !controller->payload) return -1;
  const std::vector<int32_t> &values = controller->payload->values;
  return values.empty() ? -1 : values[0];
}

// The zones of the army's camp on this tile; the parts list keeps the first
// twenty that match.
campst find_camp(worldst &world, int32_t tile_index, int32_t camp_id)
{
  campst camp;
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
    if (b->get_type() != BUILDING_TYPE_CIVZONE || b->tile_record_key != tile_index || b->tile_record_aux != camp_id)
      continue;
    auto *zone = static_cast<building_civzonest *>(b);
    if (zone->type == ZONE_CAMP) {
      camp.camp = zone;
    } else if (zone->type >= ZONE_CAMP_LEADER_A && zone->type <= ZONE_CAMP_LAST_PART) {
      if (camp.parts.size() < CAMP_PART_LIMIT) {
        camp.parts.push_back(zone);
        camp.use.push_back(0);
      }
      if (zone->type == ZONE_CAMP_LEADER_A || zone->type == ZONE_CAMP_LEADER_B) camp.leader_part = zone;
    }
  }
  return camp;
}

void set_camp_whereabouts(history_figurest &figure, int32_t army_id, int32_t key, int32_t serial)
{
  if (!figure.info) figure.info = new histfig_infost();
  if (!figure.info->whereabouts) figure.info->whereabouts = new histfig_state_profilest();
  histfig_state_profilest &w = *figure.info->whereabouts;
  w.state = WHEREABOUTS_CAMPING;
  w.army_id = army_id;
  w.cz_id = key;
  w.cz_bld_num = serial;
  w.year = year;
  w.season_count = season_count;
}

// The middle of the army's block, moved half a block toward where it came
// from (second position) when it has one; `moved` gives the direction of the
// move on each axis.
map_posst base_point(const armyst &army, int32_t x0, int32_t y0, bool toward_second, int32_t (&moved)[2])
{
  int32_t bx = (army.pos_x % 3) * 16 + x0 + 8, by = (army.pos_y % 3) * 16 + y0 + 8;
  moved[0] = moved[1] = 0;
  if (toward_second && army.last_pos_x != -1) {
    if (army.last_pos_x < army.pos_x) moved[0] = -1;
    if (army.last_pos_x > army.pos_x) moved[0] = 1;
    if (army.last_pos_y < army.pos_y) moved[1] = -1;
    if (army.last_pos_y > army.pos_y) moved[1] = 1;
    bx += 8 * moved[0], by += 8 * moved[1];
  }
  return {int16_t(bx), int16_t(by), 0};
}

// The open rule of attempt n: the base point, then jittered around it
// (pulled back two tiles on an axis it was moved along), then anywhere.
map_posst open_point(worldst &world, const map_posst &base, const int32_t (&moved)[2], int32_t n, int32_t x0,
                     int32_t y0)
{
  int32_t x = base.x, y = base.y;
  if (n >= 90 && n < 100) {
    x = base.x + int32_t(random_below(5)) - 2 - 2 * moved[0];
    y = base.y + int32_t(random_below(5)) - 2 - 2 * moved[1];
  } else if (n < 90) {
    x = x0 + int32_t(random_below(48));
    y = y0 + int32_t(random_below(48));
  }
  return {int16_t(x), int16_t(y), get_ground_level(world, int16_t(x), int16_t(y))};
}

struct army_contextst {
  worldst &world;
  armyst &army;
  int32_t x0, y0;
  int32_t record_key;  // -1 without the tile's record
  campst camp;
};

// The parts rule: an interior point of the least-used part.
// A unit placed with an army keeps the army's routes and the order of the
// controller steering it, which it hands back when it breaks off to flee.
void take_army_lists(unitst &unit, const armyst &army)
{
  unit.copy_army_lists(army);
  if (const army_controllerst *controller = unit.army_controller) {
    unit.army_travel->target_values[0] = controller->values[ARMY_CONTROLLER_ORDER_VALUE];
    unit.army_travel->target_values[1] = controller->values[ARMY_CONTROLLER_ORDER_VALUE + 1];
  }
}

bool try_part(army_contextst &c, map_posst &pos, int32_t &part)
{
  part = least_used_zone(c.camp.use);
  if (part < 0) return false;
  pos = zone_interior_point(*c.camp.parts[size_t(part)]);
  return unit_can_stand(c.world, pos, false);
}

// The tile of a member: the attempts from 100 down through the leader,
// parts, camp and open rules, bounded by the whole-tile search after them.
bool choose_member_tile(army_contextst &c, history_figurest *figure, bool anonymous, map_posst &pos)
{
  const bool has_record = c.record_key != -1;
  int32_t moved[2];
  const map_posst base = base_point(c.army, c.x0, c.y0, !anonymous, moved);
  const int32_t leader_figure = c.army.controller ? c.army.controller->values[0] : -1;
  for (int32_t n = 100; n > 0; --n) {
    if (!anonymous && n >= 76 && has_record && c.camp.leader_part && c.army.controller && figure &&
        figure->global_id == leader_figure) {
      pos = zone_interior_point(*c.camp.leader_part);
      if (!unit_can_stand(c.world, pos, false)) continue;
      set_camp_whereabouts(*figure, c.army.id, c.record_key, c.camp.leader_part->site_building_id);
      return true;
    }
    if (n >= 51 && (anonymous || has_record) && !c.camp.parts.empty()) {
      int32_t part = -1;
      if (!try_part(c, pos, part)) continue;
      ++c.camp.use[size_t(part)];
      if (!anonymous && figure)
        set_camp_whereabouts(*figure, c.army.id, c.record_key, c.camp.parts[size_t(part)]->site_building_id);
      return true;
    }
    if (c.camp.camp) {
      pos = zone_rectangle_point(c.world, *c.camp.camp);
      if (unit_can_stand(c.world, pos, false)) return true;
      continue;
    }
    pos = open_point(c.world, base, moved, n, c.x0, c.y0);
    if (unit_can_stand(c.world, pos, true)) return true;
  }
  return find_open_tile_in_embark_tile(c.world, c.x0, c.y0, true, pos);
}

// A figure camping with this army on this tile goes back to its zone part.
bool reserved_place(army_contextst &c, const history_figurest &figure, map_posst &pos)
{
  const histfig_state_profilest *w = figure.get_whereabouts();
  if (c.record_key == -1 || !w || w->state != WHEREABOUTS_CAMPING || w->army_id != c.army.id ||
      w->cz_id != c.record_key)
    return false;
  for (building_civzonest *part : c.camp.parts)
    if (part->site_building_id == w->cz_bld_num) {
      pos = zone_interior_point(*part);
      return true;
    }
  return false;
}

void settle_army_unit(army_contextst &c, unitst &unit, nemesis_recordst *nemesis, const map_posst &pos)
{
  unit.pos.x = pos.x, unit.pos.y = pos.y, unit.pos.z = pos.z;
  unit.set_target_position(pos.x, pos.y, pos.z, 3, -1);
  if (c.army.is_military()) {
    if (unit.can_learn())
      unit.profession = unit.choose_soldier_profession();
    else if (unit.profession != PROFESSION_TRAINED_HUNTER && unit.profession != PROFESSION_TRAINED_WAR)
      unit.profession = PROFESSION_STANDARD;
  }
  if (nemesis) nemesis->equip_for_climate(pos.x, pos.y, pos.z);
  unit.update_worn_layers();
  settle_unit_occupancy(c.world, unit, pos);
  unit.flags2 |= EMBARK_UNIT_FLAG2_FROM_ARMY;
}

// False when the member's figure found no standing room on the tile and
// waits with the army for the next build.
bool place_member(army_contextst &c, const army_memberst &member)
{
  nemesis_recordst *nemesis = find_in_id_vector_or_null(c.world.nemesis.all, member.nemesis_id);
  if (!nemesis || !nemesis->is_alive(false)) return true;
  unitst *unit = ready_figure_unit(c.world, *nemesis, true);
  if (!unit) return true;
  unit->army_controller = c.army.controller;
  if (c.army.controller) unit->army_controller_id = c.army.controller_id;
  take_army_lists(*unit, c.army);
  unit->hunger_timer = member.hunger_timer;
  unit->thirst_timer = member.thirst_timer;
  unit->sleepiness_timer = member.sleepiness_timer;
  unit->exhaustion = member.need_d;
  if (member.blood_timer >= 1) unit->set_status_counter(STATUS_COUNTER_ARMY_MEMBER, member.blood_timer);
  history_figurest *figure = nemesis->figure;
  if (!figure || figure->died_year != -1) return true;
  map_posst pos;
  if (!reserved_place(c, *figure, pos) && !choose_member_tile(c, figure, false, pos)) {
    // No standing room: the figure's unit stays with its record, off the map.
    unready_figure_unit(*unit);
    return false;
  }
  settle_army_unit(c, *unit, nemesis, pos);
  return true;
}

// False when no standing room was found and the unit was not made.
bool place_anonymous(army_contextst &c, const population_groupst &group, const std::vector<int16_t> &soldier_professions)
{
  const population_linkst &link = group.link;
  const int32_t race = link.race != -1 ? link.race : group.race_caste;
  unitst *unit = begin_anonymous_unit(race);
  if (!unit) return true;
  army_controllerst *controller = c.army.controller;
  unit->army_controller = controller;
  if (controller) unit->army_controller_id = controller->id, unit->civ_id = controller->entity_id;
  take_army_lists(*unit, c.army);
  unit->population_id = link.population_id;
  const bool military = c.army.is_military();
  finish_anonymous_readying(*unit, link, [&](unitst &u) {
    u.assign_default_profession(link.entity_id, military, soldier_professions);
  });
  map_posst pos;
  if (!choose_member_tile(c, nullptr, true, pos)) {
    // No standing room on the whole tile: the unit is not made after all.
    unit_pool_release_unit(unit);
    return false;
  }
  settle_unit(c.world, *unit, pos);
  historical_entityst *entity = controller ? find_entity_by_id(c.world.entities, controller->entity_id) : nullptr;
  finish_new_unit(c.world, *unit, link.interaction_id, link.effect_index, [&](unitst &u, int32_t temperature) {
    const bool special = u.undead_info != nullptr;
    if (!u.can_learn() && !(special && c.world.raws.creatures.caste_has_flag(u.race, u.caste, CASTE_RAW_FLAG_INTELLIGENT_LEARNS)))
      return;
    if (special) {
      if (entity) equip_unit(*entity, &u, true, true, temperature, link.equipment);
    } else {
      u.equip_from_civilization(true, true, temperature, link.equipment);
    }
  });
  return true;
}

// Members and creatures that found no standing room stay with the army,
// which then stays on the tile for the next build; the others leave it.
void keep_waiting_part(armyst &army, const std::vector<army_memberst *> &waiting,
                       const std::vector<int32_t> &waiting_counts)
{
  std::vector<army_memberst *> members;
  for (army_memberst *member : army.members) {
    if (std::find(waiting.begin(), waiting.end(), member) != waiting.end())
      members.push_back(member);
    else
      delete member;
  }
  army.members = std::move(members);
  std::vector<population_groupst *> groups;
  for (size_t g = 0; g < army.population_groups.size(); ++g) {
    population_groupst *group = army.population_groups[g];
    if (group && waiting_counts[g] > 0) {
      group->count = waiting_counts[g];
      groups.push_back(group);
    } else {
      delete group;
    }
  }
  army.population_groups = std::move(groups);
}

}  // namespace

bool army_stands_in_tile(const armyst &army, int32_t square_x, int32_t square_y, int32_t mid_x, int32_t mid_y)
{
  return army.pos_x / 48 == square_x && army.pos_y / 48 == square_y && (army.pos_x / 3) % 16 == mid_x &&
         (army.pos_y / 3) % 16 == mid_y;
}

void place_tile_armies(worldst &world, const embark_tile_requestst &request, int32_t x0, int32_t y0,
                       int32_t record_key)
{
  for (size_t i = world.armies.size(); i-- > 0;) {
    armyst &army = *world.armies[i];
    if (army.flags.is_set(ARMY_FLAG_KEPT_A) || army.flags.is_set(ARMY_FLAG_KEPT_B)) continue;
    if (!army_stands_in_tile(army, request.square_x, request.square_y, request.mid_x, request.mid_y)) continue;
    army_contextst c{world, army, x0, y0, record_key, {}};
    const int32_t camp_id = camp_id_of(army.controller);
    if (record_key != -1 && camp_id != -1) c.camp = find_camp(world, request.tile_index, camp_id);
    std::vector<army_memberst *> waiting;
    for (size_t m = army.members.size(); m-- > 0;)
      if (army.members[m] && !place_member(c, *army.members[m])) waiting.push_back(army.members[m]);
    std::vector<int16_t> professions;
    if (army.controller && army.controller->entity_id != -1)
      if (historical_entityst *entity = find_entity_by_id(world.entities, army.controller->entity_id))
        entity->get_soldier_professions(professions);
    std::vector<int32_t> waiting_counts(army.population_groups.size(), 0);
    bool any_waiting = !waiting.empty();
    for (size_t g = 0; g < army.population_groups.size(); ++g)
      if (const population_groupst *group = army.population_groups[g])
        for (int32_t k = 0; k < group->count; ++k)
          if (!place_anonymous(c, *group, professions)) ++waiting_counts[g], any_waiting = true;
    if (any_waiting)
      keep_waiting_part(army, waiting, waiting_counts);
    else
      remove_army(army);
  }
}
