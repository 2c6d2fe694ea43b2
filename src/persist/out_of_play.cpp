#include "persist/out_of_play.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/dated_reference.h"
#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/army.h"
#include "history/army_controller.h"
#include "history/entity.h"
#include "history/entity_site_government.h"
#include "history/history_event_entity_created.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/nemesis.h"
#include "history/site_population.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_owner_possession.h"
#include "objects/job.h"
#include "persist/specific_ref.h"
#include "units/figure_links/figure_links.h"
#include "units/unit.h"
#include "units/unit_death.h"
#include "units/unit_departures.h"
#include "units/unit_records.h"
#include "units/unit_sub_records.h"
#include "units/site_walker_state.h"
#include "world/block_square_events.h"
#include "world/calendar.h"
#include "world/environment.h"
#include "world/local_populations.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/midmap_tile_record.h"
#include "world/site_departures.h"
#include "world/world.h"
#include "worldgen/world_data.h"
#include "worldgen/world_geography.h"

// Named, so that the steps keep to themselves in a unity batch.
namespace out_of_play_steps {

constexpr int16_t NOWHERE = -30000;
// The dated reference a group leaving an abandoned site keeps: the group, the
// site and the site's government.
constexpr int32_t DATED_REF_KIND_ABANDONED_SITE = 8;
constexpr int32_t NO_ARTIFACT_TILE = -1000000;
constexpr int32_t EMBARK_TILE = 48;
constexpr int32_t POPULATION_COUNT_CAP = 10000000;
constexpr int16_t STATUS_COUNTER_LEAVING_MARK = 15;
constexpr uint32_t BUILDING_FLAG_TILE_RECORD = 1u << 6;
// The unit stands for a historical figure and reaches its nemesis record
// through its nemesis reference.
constexpr uint32_t UNIT_FLAGS2_IS_NEMESIS = 1u << 6;

// The loaded map's view of what leaves: a position with no block in mode 0,
// one inside the site's rectangle in mode 1, anything in mode 2.
struct leaving_testst {
  worldst &world;
  int32_t mode;
  int32_t x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // the site's local rectangle

  leaving_testst(worldst &w, int32_t m, const world_sitest *site) : world(w), mode(m)
  {
    if (!site) return;
    x1 = (site->global_x1 - w.region_x) * EMBARK_TILE;
    x2 = (site->global_x2 - w.region_x) * EMBARK_TILE + EMBARK_TILE - 1;
    y1 = (site->global_y1 - w.region_y) * EMBARK_TILE;
    y2 = (site->global_y2 - w.region_y) * EMBARK_TILE + EMBARK_TILE - 1;
  }
  bool leaves(int32_t x, int32_t y, int32_t z) const
  {
    switch (mode) {
    case OUT_OF_PLAY_OFF_MAP:
      return x == NOWHERE || !world.get_map_block(int16_t(x), int16_t(y), int16_t(z));
    case OUT_OF_PLAY_SITE: return x >= x1 && x <= x2 && y >= y1 && y <= y2;
    default: return true;
    }
  }
};

// The unit's real place: its container's when it is carried in one.
void unit_real_position(const unitst &unit, int16_t &x, int16_t &y, int16_t &z)
{
  x = unit.pos.x, y = unit.pos.y, z = unit.pos.z;
  if (!(unit.flags1 & UNIT_FLAGS1_CAGED)) return;
  for (general_refst *ref : unit.general_refs) {
    if (ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
    if (itemst *holder = ref->get_item()) {
      int16_t hx = NOWHERE, hy = NOWHERE, hz = NOWHERE;
      holder->get_map_position(hx, hy, hz);
      if (hx != NOWHERE) x = hx, y = hy, z = hz;
    }
    return;
  }
}

bool unit_leaves(const leaving_testst &test, const unitst &unit)
{
  int16_t x, y, z;
  unit_real_position(unit, x, y, z);
  return test.leaves(x, y, z);
}

bool is_dead(const unitst &unit) { return (unit.flags1 & UNIT_FLAGS1_INACTIVE) != 0; }

midmap_tile_recordst *tile_record_at(worldst &world, int32_t world_x, int32_t world_y)
{
  if (!world.world_data || world_x < 0 || world_y < 0) return nullptr;
  const int32_t key = midmap_tile_key(*world.world_data, world_x / EMBARK_TILE, world_y / EMBARK_TILE);
  midmap_tile_recordst *record = add_midmap_tile_record(*world.world_data, key);
  record->year = year;
  record->season_count = season_count;
  return record;
}

void delete_every_job(worldst &world)
{
  world.job_handler.clear();
  world.job_handler.postings.clear();
}

// Mode 2: the spoor of the whole map goes to the world's stored list with
// its blocks' world coordinates.
void store_map_spoor(worldst &world)
{
  for (int32_t bx = 0; bx < world.block_count_x; ++bx)
    for (int32_t by = 0; by < world.block_count_y; ++by)
      for (int32_t bz = 0; bz < world.block_count_z; ++bz) {
        map_blockst *block = world.get_map_block(int16_t(bx * 16), int16_t(by * 16), int16_t(bz));
        if (!block) continue;
        for (size_t i = block->block_events.size(); i-- > 0;) {
          block_square_eventst *event = block->block_events[i];
          if (!event || event->get_type() != BLOCK_EVENT_SPOOR) continue;
          block->block_events.erase(block->block_events.begin() + std::ptrdiff_t(i));
          world.stored_spoor.events.push_back(static_cast<block_square_event_spoorst *>(event));
          world.stored_spoor.block_x.push_back(int16_t(bx + 3 * world.region_x));
          world.stored_spoor.block_y.push_back(int16_t(by + 3 * world.region_y));
          world.stored_spoor.block_z.push_back(int16_t(bz + world.region_z));
        }
      }
}

void die_out_of_play(unitst &unit, int16_t cause) { unit.die(false, cause, 0); }

// The keepstead's citizens at its end: the retired stay as figures, the
// abandoning leave together, anyone else who walks off is lost.
void settle_citizen(unitst &unit, std::vector<unitst *> &exodus)
{
  const int16_t ending = plotinfo.section_values.end_kind;
  const bool figure = (unit.flags2 & UNIT_FLAGS2_IS_NEMESIS) != 0;
  if (ending == KEEPSTEAD_END_RETIRED) {
    if (unit.pending_death_cause != -1) die_out_of_play(unit, DEATH_CAUSE_OFFSITE_B);
    else if (!figure) unit.get_or_make_nemesis(true, true, false);
  } else if (ending == KEEPSTEAD_END_ABANDONED) {
    if (figure) exodus.push_back(&unit);
    else die_out_of_play(unit, DEATH_CAUSE_OFFSITE_B);
  } else {
    die_out_of_play(unit, DEATH_CAUSE_OFFSITE_A);
  }
}

void first_unit_pass(worldst &world, const leaving_testst &test, world_sitest *site, std::vector<unitst *> &exodus)
{
  const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
  for (size_t i = world.units_active.size(); i-- > 0;) {
    unitst &unit = *world.units_active[i];
    if (!unit_leaves(test, unit)) continue;
    // The site's owners may put the remains on show as they go.
    display_body_at_site(world, &unit, site);
    // What another unit still holds too is settled before this one goes.
    for (size_t n = unit.inventory.size(); n-- > 0;) {
      if (n >= unit.inventory.size()) continue;  // the settling let go of more than one
      itemst *item = unit.inventory[n]->item;
      if (!item) continue;
      for (const general_refst *ref : item->general_refs)
        if (ref->get_type() == GENERAL_REF_UNIT_HOLDER && ref->get_id() != unit.id) {
          report_possession_change(*item, false, false, false);
          break;
        }
    }
    drop_transient_specific_refs(unit.specific_refs);
    drop_transient_general_refs(unit.general_refs);
    auto mark = std::find_if(unit.status_counters.begin(), unit.status_counters.end(),
                             [](const unit_status_counterst *c) { return c->kind == STATUS_COUNTER_LEAVING_MARK; });
    if (mark != unit.status_counters.end()) {
      delete *mark;
      unit.status_counters.erase(mark);
    }
    if (unit.flags1 & (UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING)) {
      unit.flags1 &= ~(UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_WAITING);
      unit.flags1 |= UNIT_FLAGS1_GONE;
    }
    // A dead unit still in flight is lost with the place it flew over.
    if ((unit.flags1 & UNIT_FLAGS1_INACTIVE) && (unit.flags1 & UNIT_FLAGS1_PROJECTILE))
      die_out_of_play(unit, DEATH_CAUSE_OFFSITE_A);
    if (keepstead && !is_dead(unit) && plotinfo.civ_id != -1 && unit.civ_id == plotinfo.civ_id)
      settle_citizen(unit, exodus);
  }
}

void take_off_active_list(unitst &unit)
{
  unit.flags2 |= UNIT_FLAGS2_LEAVING;
  unit.remove_from_active_list();
  unit.reset_for_new_state();
}

// The nearest other town of the abandoned site's region (by world squares;
// the first found wins a tie), or null.
world_sitest *exodus_destination(worldst &world, const world_sitest &from)
{
  world_datast *data = world.world_data;
  if (!data || data->squares.empty()) return nullptr;
  auto region_of = [data](const world_sitest &s) -> int32_t {
    if (s.pos_x < 0 || s.pos_y < 0 || s.pos_x >= data->width || s.pos_y >= data->height) return -1;
    return data->squares[size_t(s.pos_x)][size_t(s.pos_y)].region_index;
  };
  const int32_t region = region_of(from);
  world_sitest *best = nullptr;
  int64_t best_distance = 0;
  for (world_sitest *other : data->sites) {
    if (!other || other == &from || !(other->flags & WORLD_SITE_LARGER_FORM) || region_of(*other) != region) continue;
    const int64_t dx = other->pos_x - from.pos_x, dy = other->pos_y - from.pos_y;
    const int64_t distance = dx * dx + dy * dy;
    if (!best || distance < best_distance) best = other, best_distance = distance;
  }
  return best;
}

// The abandoning citizens leave together as a new group of their
// civilisation, one army each under one controller bound for the nearest
// town of the region.
void send_off_exodus(worldst &world, const std::vector<unitst *> &exodus, world_sitest &site)
{
  constexpr int16_t ENTITY_TYPE_MIGRATING_GROUP = 3;
  constexpr int32_t CONTROLLER_KIND_EXODUS = 11;
  historical_entityst *civ = get_from_global_id_vector(plotinfo.civ_id, world.entities);
  historical_entityst *group = civ ? create_child_entity(*civ, ENTITY_TYPE_MIGRATING_GROUP) : nullptr;
  army_controllerst *controller = nullptr;
  if (group) {
    // The group knows from the start where it came from and who held it.
    dated_referencest origin;
    dated_ref_init(origin, DATED_REF_KIND_ABANDONED_SITE);
    origin.id[0] = group->id;
    origin.id[1] = site.id;
    origin.id[2] = plotinfo.group_id;
    origin.year = year;
    origin.tick = season_count;
    group->learn_topics({&origin}, year, season_count);
    history_event_entity_createdst::create(world.history, group->id, site.id);
    controller = pool_new_army_controller_with_id();
    controller->entity_id = group->id;
    army_controller_set_kind(*controller, CONTROLLER_KIND_EXODUS);
    if (world_sitest *goal = exodus_destination(world, site)) {
      controller->pos_x = 3 * ((goal->global_x1 + goal->global_x2) / 2) + 1;
      controller->pos_y = 3 * ((goal->global_y1 + goal->global_y2) / 2) + 1;
    }
  }
  const int32_t region = world.world_data && site.pos_x >= 0 && site.pos_x < world.world_data->width &&
                                 site.pos_y >= 0 && site.pos_y < world.world_data->height &&
                                 !world.world_data->squares.empty()
                             ? world.world_data->squares[size_t(site.pos_x)][size_t(site.pos_y)].region_index
                             : -1;
  for (unitst *unit : exodus) {
    nemesis_recordst *record = unit->get_nemesis_record();
    int16_t x, y, z;
    unit_real_position(*unit, x, y, z);
    unit->flags2 |= UNIT_FLAGS2_LEAVING;
    unit->remove_from_active_list();
    unit->reset_for_new_state();
    if (!record) continue;
    if (!group) {
      record->send_to_army();
      continue;
    }
    armyst *army = new_army();
    army->pos_x = int16_t(x / 16 + 3 * world.region_x);
    army->pos_y = int16_t(y / 16 + 3 * world.region_y);
    army->controller = controller;
    army->controller_id = controller->id;
    add_unique_to_global_id_vector(army, group->armies);
    // The figure's standing with its civilisation goes with it to the group.
    bool linked = false;
    if (history_figurest *figure = record->figure)
      for (histfig_entity_linkst *link : figure->entity_links)
        if (link && link->entity_id == civ->id && int32_t(link->get_type()) >= 0 && int32_t(link->get_type()) <= 9 &&
            !figure->find_entity_link(link->get_type(), group->id)) {
          figure->add_entity_link(link->get_type(), group->id, link->link_strength);
          linked = true;
        }
    if (linked && record->figure) record->figure->change_state(2, -1, region, -1, site.pos_x, site.pos_y, nullptr);
    record->aux_ref_1 = record->aux_ref_2 = -1;
    army->add_member(record, unit);
  }
}

world_sitest *site_at_unit(worldst &world, const unitst &unit)
{
  if (!world.world_data) return nullptr;
  const int32_t id = find_site_at(world, unit.pos.x, unit.pos.y, unit.pos.z);
  return id == -1 ? nullptr : world.world_data->find_site(id);
}

void place_in_world_at_large(worldst &world, unitst &unit, history_figurest &figure)
{
  int16_t x, y, z;
  unit_real_position(unit, x, y, z);
  const int16_t sx = int16_t(x == NOWHERE ? -1 : (x / EMBARK_TILE + world.region_x) / 16);
  const int16_t sy = int16_t(y == NOWHERE ? -1 : (y / EMBARK_TILE + world.region_y) / 16);
  figure.change_state(0, -1, -1, -1, sx, sy, nullptr);
}

// A keepstead's guest goes home: to the first residence of each group it
// is a member of. False when none applied.
bool settle_with_own_people(worldst &world, nemesis_recordst &record, history_figurest &figure)
{
  constexpr int32_t SITE_LINK_RESIDENCE = 1;
  if (!world.world_data) return false;
  bool placed = false;
  for (histfig_entity_linkst *link : figure.entity_links) {
    if (!link || link->get_type() != HISTFIG_ENTITY_LINK_MEMBER) continue;
    historical_entityst *entity = find_entity_by_id(world.entities, link->entity_id);
    if (!entity) continue;
    for (entity_site_linkst *home : entity->site_links) {
      if (!home || !(home->flags & SITE_LINK_RESIDENCE)) continue;
      if (world_sitest *site = world.world_data->find_site(home->site_id)) {
        record.settle_at_site(site);
        placed = true;
      }
      break;
    }
  }
  return placed;
}

int32_t held_item_id(const unitst &unit)
{
  for (const unit_inventory_itemst *entry : unit.inventory)
    if (entry && entry->item) return entry->item->id;
  return -1;
}

// Steps the figure units take: to their controller's army, to the site they
// stand in (or are stored with), or into the world at large.
void figure_units_leave(worldst &world, const leaving_testst &test, world_sitest *given_site, bool &departed_mark,
                        std::vector<unitst *> &companions)
{
  const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = world.units_active.size(); i-- > 0;) {
      if (i >= world.units_active.size()) continue;
      unitst &unit = *world.units_active[i];
      if (!unit_leaves(test, unit)) continue;
      if (pass == 0 && !is_dead(unit) && !(unit.flags1 & (UNIT_FLAGS1_GONE | UNIT_FLAGS1_WAITING)) &&
          gamemode == GAMEMODE_ADVENTURE)
        unit.share_knowledge_with_site();
      if (!(unit.flags2 & UNIT_FLAGS2_IS_NEMESIS)) continue;
      nemesis_recordst *record = unit.get_nemesis_record();
      if (!record) {
        errorlog_write_string("Unit " + std::to_string(unit.id) +
                       " has IS_NEMESIS flag, but no nemesis record found; save is corrupted.");
        unit.flags2 &= ~UNIT_FLAGS2_IS_NEMESIS;
        continue;
      }
      if (gamemode == GAMEMODE_ADVENTURE && is_dead(unit)) {
        const nemesis_recordst *leader = record->group_leader_id >= 0
                                             ? get_from_global_id_vector(record->group_leader_id, world.nemesis.all)
                                             : nullptr;
        if (record->flags.is_set(2) || (leader && leader->flags.is_set(1))) companions.push_back(&unit);
      }
      bool storable = true;
      if (keepstead &&
          (unit.flags1 & (UNIT_FLAGS1_VISITING_GROUP_A | UNIT_FLAGS1_VISITING_GROUP_B | UNIT_FLAGS1_VISITING_GROUP_C))) {
        storable = false;
        if (!is_dead(unit) && (unit.flags1 & UNIT_FLAGS1_VISITING_GROUP_A)) departed_mark = true;
      }
      history_figurest *figure = record->figure;
      const bool alive = figure && figure->died_year == -1;
      if (alive && (unit.army_controller || unit.army_controller_id != -1)) {
        record->send_to_army();
        record->aux_ref_1 = record->aux_ref_2 = -1;
        take_off_active_list(unit);
        continue;
      }
      world_sitest *site = given_site ? given_site : site_at_unit(world, unit);
      if (storable && site) {
        if (!file_as_inhabitant(world, unit, *record, *site)) {
          record->settle_at_site(site);
          // A site not laid out yet keeps the figure's exact spot, to stand
          // it there again when the site is built.
          if (!site->realization) record_unit_position_at_site(*site, unit, held_item_id(unit));
        }
        record->aux_ref_1 = -1;
      } else if (alive && figure) {
        record->aux_ref_1 = record->aux_ref_2 = -1;
        if (!keepstead || !settle_with_own_people(world, *record, *figure)) {
          record->clear_whereabouts();
          place_in_world_at_large(world, unit, *figure);
        }
      }
      take_off_active_list(unit);
    }
}

// Entity flag 42, the second flag word's bit 10: a people whose members take
// in the companions left at their site.
constexpr uint32_t ENTITY_FLAGS2_TAKES_COMPANIONS = 1u << 10;

// The figure of the site that takes its companions in: the first resident
// still alive and a member of a people that does so.
const nemesis_recordst *companion_keeper(worldst &world, const world_sitest &site)
{
  for (int32_t id : site.resident_nemesis_ids) {
    const nemesis_recordst *record = get_from_global_id_vector(id, world.nemesis.all);
    if (!record || !record->figure || record->figure->died_year != -1) continue;
    for (const histfig_entity_linkst *link : record->figure->entity_links) {
      const historical_entityst *entity = link ? get_from_global_id_vector(link->entity_id, world.entities) : nullptr;
      if (entity && (entity->flags2 & ENTITY_FLAGS2_TAKES_COMPANIONS)) return record;
    }
  }
  return nullptr;
}

// A creature of a site's people without a home there goes back to the wild
// population of the site's region: the region's entry of its kind gains one,
// or it starts one of its own.
void count_back_into_region(worldst &world, const unitst &unit)
{
  world_datast *data = world.world_data;
  const world_sitest *site = data ? data->find_site(unit.site_membership->site_id) : nullptr;
  if (!site || site->pos_x < 0 || site->pos_y < 0 || site->pos_x >= data->width || site->pos_y >= data->height)
    return;
  const int32_t region_index = data->squares[size_t(site->pos_x)][size_t(site->pos_y)].region_index;
  if (region_index < 0 || size_t(region_index) >= data->regions.size() || !data->regions[size_t(region_index)]) return;
  std::vector<population_entryst *> &populations = data->regions[size_t(region_index)]->populations;
  for (population_entryst *population : populations)
    if (population && population->kind == 0 && population->race == unit.race) {
      if (population->count < POPULATION_COUNT_CAP) ++population->count;
      return;
    }
  auto *population = new population_entryst();
  population->kind = 0;
  population->race = int16_t(unit.race);
  population->count = population->count_max = 1;
  populations.push_back(population);
}

// What is left: creatures without figures go back to their populations, or
// on with their army.
void creatures_leave(worldst &world, const leaving_testst &test)
{
  for (size_t i = world.units_active.size(); i-- > 0;) {
    unitst &unit = *world.units_active[i];
    if (!unit_leaves(test, unit)) continue;
    if (!(unit.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE)))
      if (local_populationst *population = find_keyed_record(world.local_populations, unit.population_key))
        if (population->count >= 0 && population->count < POPULATION_COUNT_CAP) ++population->count;
    army_controllerst *controller = (unit.flags1 & UNIT_FLAGS1_INACTIVE) ? nullptr : controller_of_unit(world, unit);
    if (controller) count_in_army(world, unit, *controller);
    else if (!(unit.flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_GONE)) && unit.site_membership) {
      if (unit.home_site) count_back_into_site(world, unit);
      else count_back_into_region(world, unit);
    }
    unit.flags2 |= UNIT_FLAGS2_LEAVING | UNIT_FLAGS2_RELEASE_TO_POOL;
    unit.remove_from_active_list();
  }
}

// The unit carrying the item, when the item is in an inventory.
unitst *holder_of(const itemst &item)
{
  for (general_refst *ref : item.general_refs)
    if (ref->get_type() == GENERAL_REF_UNIT_HOLDER) return ref->get_unit();
  return nullptr;
}

buildingst *holding_building(const itemst &item)
{
  for (general_refst *ref : item.general_refs)
    if (ref->get_type() == GENERAL_REF_BUILDING_HOLDER) return ref->get_building();
  return nullptr;
}

int32_t container_id_of(const itemst &item)
{
  for (general_refst *ref : item.general_refs)
    if (ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) return ref->get_id();
  return -1;
}

// An item not yet kept by its embark tile is filed there with its place,
// container and building, and leaves the lists of play.
void file_item(worldst &world, itemst &item, int16_t x, int16_t y, int16_t z)
{
  midmap_tile_stored_itemst entry;
  entry.item = &item;
  entry.x = x + EMBARK_TILE * world.region_x;
  entry.y = y + EMBARK_TILE * world.region_y;
  entry.z = z + world.region_z;
  entry.container_id = container_id_of(item);
  buildingst *building = holding_building(item);
  if (building) entry.building_id = building->id;
  if (gamemode == GAMEMODE_ADVENTURE && item.has_general_ref_kind(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED))
    entry.flags |= 1;
  midmap_tile_recordst *record = tile_record_at(world, entry.x, entry.y);
  if (!record) return;
  // The partners that stay in memory let go of the item; links between
  // filed items are rebuilt from the record.
  if (building) building->release_item_record(&item);
  if (unitst *holder = holder_of(item))
    for (size_t e = holder->inventory.size(); e-- > 0;)
      if (holder->inventory[e]->item == &item) holder->remove_inventory_item(int32_t(e));
  static constexpr int32_t PLACE_LINKS[] = {
      GENERAL_REF_CONTAINS_UNIT,    GENERAL_REF_CONTAINS_ITEM,   GENERAL_REF_CONTAINED_IN_ITEM,
      GENERAL_REF_UNIT_HOLDER,      GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, GENERAL_REF_BUILDING_HOLDER,
      GENERAL_REF_UNIT_CLIMBER,     GENERAL_REF_ACTIVITY_EVENT};
  for (size_t r = item.general_refs.size(); r-- > 0;) {
    general_refst *ref = item.general_refs[r];
    if (std::find(std::begin(PLACE_LINKS), std::end(PLACE_LINKS), ref->get_type()) == std::end(PLACE_LINKS))
      continue;
    delete ref;
    item.general_refs.erase(item.general_refs.begin() + std::ptrdiff_t(r));
  }
  item.flags &= ~(ITEM_FLAG_IN_CONTAINER | ITEM_FLAG_ON_GROUND | ITEM_FLAG_IN_BUILDING);
  record->stored_items.push_back(entry);
  item.flags |= ITEM_FLAG_IN_TILE_RECORD;
  // An artifact kept in a building is known by that building, not a tile.
  if (artifact_recordst *artifact = artifact_record_of(item)) {
    const bool in_building = entry.building_id != -1;
    artifact->abs_tile_x = in_building ? NO_ARTIFACT_TILE : entry.x;
    artifact->abs_tile_y = in_building ? NO_ARTIFACT_TILE : entry.y;
    artifact->abs_tile_z = in_building ? NO_ARTIFACT_TILE : entry.z;
  }
}

void items_leave(worldst &world, const leaving_testst &test, const world_sitest *site, bool departed_mark)
{
  std::vector<itemst *> &play = world.items.play_items;
  for (size_t i = play.size(); i-- > 0;) {
    if (i >= play.size()) continue;
    itemst &item = *play[i];
    int16_t x = NOWHERE, y = NOWHERE, z = NOWHERE;
    item.get_map_position(x, y, z);
    if (item.flags & ITEM_FLAG_REMOVED) continue;
    if (!test.leaves(x, y, z)) continue;
    // A figure takes what it carries into its own keeping as it departs.
    if (unitst *holder = holder_of(item))
      if ((holder->flags2 & UNIT_FLAGS2_IS_NEMESIS) && (holder->flags2 & UNIT_FLAGS2_LEAVING)) continue;
    if (departed_mark && !(item.flags & ITEM_FLAG_ARTIFACT) && (item.flags & ITEM_FLAG_TRADER) &&
        item.has_general_ref_kind(GENERAL_REF_ENTITY_ITEMOWNER)) {
      item_list_remove_and_destroy(&item, true);
      continue;
    }
    if (site) {
      item.flags |= ITEM_FLAG_IN_TILE_RECORD;
      drop_transient_specific_refs(item.specific_refs);
      drop_transient_general_refs(item.general_refs);
      item.flags &= ~ITEM_FLAG_CLAIMED;
      continue;
    }
    if (x == NOWHERE || (item.flags & (ITEM_FLAG_WEB | ITEM_FLAG_IN_TILE_RECORD))) {
      drop_transient_specific_refs(item.specific_refs);
      drop_transient_general_refs(item.general_refs);
      continue;
    }
    file_item(world, item, x, y, z);
    drop_transient_specific_refs(item.specific_refs);
    drop_transient_general_refs(item.general_refs);
    item.flags &= ~ITEM_FLAG_CLAIMED;
    if (item.flags & ITEM_FLAG_IN_TILE_RECORD) item.remove_from_world_lists();
  }
}

void buildings_leave(worldst &world, const leaving_testst &test, const world_sitest *site)
{
  for (buildingst *b : world.building_handler.all) {
    if (!test.leaves(b->centerx, b->centery, b->z)) continue;
    while (!b->jobs.empty()) {
      jobst *job = b->jobs.back();
      delete_job(job);
      if (!b->jobs.empty() && b->jobs.back() == job) b->jobs.pop_back();
    }
    if (site) {
      b->flags |= BUILDING_FLAG_TILE_RECORD;
      drop_transient_general_refs(b->general_refs);
      continue;
    }
    // One put back from its record, or already filed, is not filed again.
    const bool file = !(b->flags & BUILDING_FLAG_TILE_RECORD) && b->centerx != NOWHERE;
    midmap_tile_recordst *record = nullptr;
    midmap_tile_stored_buildingst entry;
    if (file) {
      entry.building = b;
      entry.x = b->centerx + EMBARK_TILE * world.region_x;
      entry.y = b->centery + EMBARK_TILE * world.region_y;
      entry.z = b->z + world.region_z;
      record = tile_record_at(world, entry.x, entry.y);
    }
    drop_transient_general_refs(b->general_refs);
    if (!record) continue;
    // Its contents were filed with their building's id and go back in on
    // its return.
    for (building_itemst *held : b->contained_items) delete held;
    b->contained_items.clear();
    record->stored_buildings.push_back(entry);
    b->flags |= BUILDING_FLAG_TILE_RECORD;
    b->remove_from_kind_lists();
  }
}

void campfires_leave(worldst &world, const leaving_testst &test)
{
  for (campfirest *fire : world.campfires) {
    if (!test.leaves(fire->x, fire->y, fire->z)) continue;
    midmap_tile_campfirest kept;
    kept.x = fire->x + EMBARK_TILE * world.region_x;
    kept.y = fire->y + EMBARK_TILE * world.region_y;
    kept.z = fire->z + world.region_z;
    kept.burn_time = fire->timer;
    if (midmap_tile_recordst *record = tile_record_at(world, kept.x, kept.y)) record->campfires.push_back(kept);
  }
}

// A keepstead that is not retired takes its stockpiles with it.
void stockpiles_leave(worldst &world, const leaving_testst &test)
{
  std::vector<buildingst *> stockpiles = world.building_handler.lists[BUILDING_LIST_STOCKPILE];
  for (buildingst *b : stockpiles)
    if (b->get_type() == BUILDING_TYPE_STOCKPILE && test.leaves(b->centerx, b->centery, b->z))
      b->remove_from_world(false, false, false);
}

}  // namespace out_of_play_steps

void hand_over_companions(worldst &world, unitst &unit, world_sitest &site)
{
  nemesis_recordst *record = unit.get_nemesis_record();
  if (!record) return;
  // The companion stays behind as one of the site's people, wherever its
  // figure was thought to be before.
  record->aux_ref_1 = record->aux_ref_2 = -1;
  record->settle_at_site(&site);
}

void drop_transient_general_refs(std::vector<general_refst *> &refs)
{
  for (size_t i = refs.size(); i-- > 0;) {
    const int32_t type = refs[i]->get_type();
    if (type != GENERAL_REF_PROJECTILE && type != GENERAL_REF_ENTITY_STOLEN && type != GENERAL_REF_ENTITY_OFFERED &&
        type != GENERAL_REF_ENTITY_ITEMOWNER)
      continue;
    delete refs[i];
    refs.erase(refs.begin() + std::ptrdiff_t(i));
  }
}

void drop_transient_specific_refs(std::vector<specific_refst *> &refs)
{
  for (size_t i = refs.size(); i-- > 0;) {
    const int32_t kind = refs[i] ? refs[i]->kind : -1;
    if (kind < 2 || kind == 4 || kind > 10) continue;
    delete refs[i];
    refs.erase(refs.begin() + std::ptrdiff_t(i));
  }
}

void move_contents_out_of_play(worldst &world, int32_t mode, world_sitest *site)
{
  using namespace out_of_play_steps;
  const leaving_testst test(world, mode, site);
  const bool keepstead = gamemode == GAMEMODE_KEEPSTEAD;
  if (mode == OUT_OF_PLAY_WHOLE_MAP || (mode == OUT_OF_PLAY_SITE && gamemode == GAMEMODE_ADVENTURE))
    delete_every_job(world);
  if (mode == OUT_OF_PLAY_WHOLE_MAP) store_map_spoor(world);

  // A retired keepstead's, or a visited site's, zones keep naming the
  // places they served in the site's file.
  if (site && (!keepstead || plotinfo.section_values.end_kind == KEEPSTEAD_END_RETIRED))
    for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE])
      if (b->get_type() == BUILDING_TYPE_CIVZONE && test.leaves(b->centerx, b->centery, b->z))
        static_cast<building_civzonest *>(b)->stored_location_id = b->location_id;
  std::vector<unitst *> exodus;
  first_unit_pass(world, test, site, exodus);
  if (site && !exodus.empty()) send_off_exodus(world, exodus, *site);
  bool departed_mark = false;
  std::vector<unitst *> companions;
  figure_units_leave(world, test, site, departed_mark, companions);
  if (site && !companions.empty() && companion_keeper(world, *site))
    for (unitst *companion : companions) hand_over_companions(world, *companion, *site);
  creatures_leave(world, test);
  items_leave(world, test, site, departed_mark);
  buildings_leave(world, test, site);
  campfires_leave(world, test);
  if (keepstead && mode != OUT_OF_PLAY_OFF_MAP && plotinfo.section_values.end_kind != KEEPSTEAD_END_RETIRED)
    stockpiles_leave(world, test);
}
