/*
 * Brings a site's people and wild creatures onto the local map when the site is loaded.
 * populate_loaded_site gathers living residents, army members and group members into one placement
 * list, and sets aside the dead who only need their units loaded. choose_place then finds a tile
 * for each listed unit, trying a ghost's death place, a stored holder item and zones before
 * site_placer draws random tiles by depth band. A unit's rank in the list sets how deep it aims.
 * Wild populations come last: they are merged into the world's records and released onto tiles
 * that are still free.
 */
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/creature_flags.h"
#include "defs/interaction/interaction_effect.h"
#include "defs/interaction_raw.h"
#include "defs/histfig_vocab.h"
#include "defs/world_raws.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/site_army_units.h"
#include "history/site_group_units.h"
#include "history/site_population.h"
#include "history/site_refresh.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/item.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "persist/site_files.h"
#include "units/actions/situation_scan.h"
#include "units/syndromes/ghost_placement.h"
#include "units/syndromes/ghost_record.h"
#include "units/interaction_instance.h"
#include "units/unit.h"
#include "units/unit_appearance_setup.h"
#include "units/unit_soul_setup.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/map_pos.h"
#include "world/standing.h"
#include "world/tile_flags.h"
#include "world/walk_groups.h"
#include "world/wall_shapes.h"
#include "world/world.h"
#include "worldgen/local_map/embark_units.h"

namespace {

constexpr uint32_t UNIT_FLAG1_DEAD = 1u << 1;
constexpr uint32_t UNIT_FLAG1_FIGURE_PLACED = 1u << 31;
constexpr uint32_t UNIT_FLAG2_FROM_ARMY = 1u << 23;
constexpr uint32_t UNIT_FLAG3_AWAITING_PLACE = 1u << 31;
constexpr int32_t WORLD_POS_NONE = -1000000;
constexpr int32_t SITE_TYPE_LAIR = 7;
// A band of fewer tiles is a dead end nobody is put into.
constexpr int32_t SMALL_BAND_TILES = 15;
constexpr int32_t TRIES_WITH_WALK_GROUP = 1000, TRIES_PER_PASS = 10000;
// The last tries of a pass let an underground creature stand in the open.
constexpr int32_t OPEN_AIR_GRACE_TRIES = 1000;

// Both ends can come up: 3 and 5 ask for random_below(3), which gives 3, 4 or 5. The max keeps a
// reversed range from turning into a huge unsigned count.
int32_t draw_in(int32_t low, int32_t high) { return low + int32_t(random_below(uint32_t(std::max(high - low + 1, 0)))); }

bool free_to_stand(worldst &world, int16_t x, int16_t y, int16_t z)
{
  // The bounds test must stay first, since the other two look up the tile. The occupancy test
  // keeps a unit off a tile that another one already holds.
  return world.tile_in_map(x, y, z) && can_stand_at(world, x, y, z, false, 0) &&
         !(world.get_occupancy(x, y, z) & OCC_UNIT);
}

// The unit's place, through up to `tries` random tiles of the zone on its
// level; with a known walk group only tiles of that group.
bool place_in_zone(worldst &world, const building_civzonest &zone, uint32_t walk_group, map_posst &out)
{
  // A walk group of 0 means that none is known, which lifts the group test below and allows the
  // longer search.
  const int32_t tries = walk_group ? TRIES_WITH_WALK_GROUP : TRIES_PER_PASS;
  for (int32_t n = 0; n < tries; ++n) {
    const int16_t x = int16_t(draw_in(zone.x1, zone.x2)), y = int16_t(draw_in(zone.y1, zone.y2));
    const int16_t z = int16_t(zone.z);
    // A zone without extents counts as its whole box. With extents, the tile must lie in the
    // room's rectangle and be marked there. The marks are stored column by column: with a height
    // of 5, the tile at ex 2, ey 3 is entry 2 * 5 + 3 = 13.
    if (zone.room.extents) {
      const int32_t ex = x - zone.room.x, ey = y - zone.room.y;
      if (ex < 0 || ey < 0 || ex >= zone.room.width || ey >= zone.room.height) continue;
      if (!zone.room.extents[ex * zone.room.height + ey]) continue;
    }
    if (!free_to_stand(world, x, y, z)) continue;
    if (walk_group && get_walk_group(world, x, y, z) != walk_group) continue;
    out = {x, y, z};
    return true;
  }
  return false;
}

// Draws tiles for units but never moves a unit or marks a tile; that is left to the caller. It
// keeps references to the world, site and depth record, so all three must outlive it. The site's
// area is worked out once, on construction.
class site_placer {
public:
  site_placer(worldst &world, const world_sitest &site, const dungeon_depth_recordst &depth)
      : world_(world), site_(site), depth_(depth), area_(site_local_area(world, site))
  {
  }

  // The first band whose running count of tiles reaches `target`, and one.
  int32_t band_for(int64_t target) const
  {
    // With counts of 0, 40 and 60 in bands 1 to 3, a target of 50 is reached at band 3 (0, 40,
    // 100), so the result is 4. A target of 0 is met at once by band 1 and gives 2. The result is
    // capped at the last valid band.
    int64_t running = 0;
    for (int32_t i = 1; i < DEPTH_LABEL_LIMIT; ++i) {
      running += depth_.count[i];
      if (running >= target) return std::min(i + 1, DEPTH_LABEL_LIMIT - 1);
    }
    return DEPTH_LABEL_LIMIT - 1;
  }

  // Passes of random tiles, each pass one band shallower, until a tile of
  // at least the band takes the unit. A `fallback` is taken on the last try
  // of a pass. Ends after the pass that accepts any label; false then.
  bool place_by_depth(int32_t race, int32_t caste, int32_t band, uint32_t walk_group, const map_posst *fallback,
                      int32_t first_pass_tries, map_posst &out)
  {
    // The caste is tested only when known; release_site_creatures passes -1, so there the race
    // alone decides.
    const bool underground = world_.raws.creatures.is_subterranean_only(race) ||
                             (caste >= 0 && world_.raws.creatures.caste_has_flag(race, caste, CASTE_RAW_FLAG_SEMIMEGABEAST));
    // Only the first pass uses the caller's number of tries; later ones get the full
    // TRIES_PER_PASS. In a pass of 10000, an underground creature is held to subterranean tiles
    // for the first 9000 tries and may stand in the open for the last 1000. A first pass of 1000
    // lies wholly within that grace.
    for (int32_t tries = first_pass_tries; band >= 0; --band, tries = TRIES_PER_PASS)
      for (int32_t left = tries; left > 0; --left) {
        // With a fallback the search therefore ends in the first pass, and no shallower band is
        // tried.
        if (left == 1 && fallback) {
          out = *fallback;
          return true;
        }
        const map_posst at = random_tile(band);
        if (accepts(at, band, walk_group, underground && left > OPEN_AIR_GRACE_TRIES)) {
          out = at;
          return true;
        }
      }
    return false;
  }

  const site_local_areast &area() const { return area_; }

private:
  map_posst random_tile(int32_t band) const
  {
    // A min_x of -30000 marks a band with no box of its own. Such a band, and those below 2, draw
    // from the whole site area on every level instead.
    if (band >= 2 && band < DEPTH_LABEL_LIMIT && depth_.min_x[band] != -30000)
      return {int16_t(draw_in(depth_.min_x[band], depth_.max_x[band])),
              int16_t(draw_in(depth_.min_y[band], depth_.max_y[band])),
              int16_t(draw_in(depth_.min_z[band], depth_.max_z[band]))};
    return {int16_t(draw_in(area_.x1, area_.x2)), int16_t(draw_in(area_.y1, area_.y2)),
            int16_t(draw_in(0, world_.map_size_z - 1))};
  }

  bool accepts(const map_posst &at, int32_t band, uint32_t walk_group, bool must_be_underground) const
  {
    if (!free_to_stand(world_, at.x, at.y, at.z)) return false;
    const int16_t label = get_depth_label(world_, at.x, at.y, at.z);
    // Deeper labels than the band asks for are welcome: a pass for band 4 takes labels 4, 5 and
    // up.
    if (label < band) return false;
    if (walk_group && get_walk_group(world_, at.x, at.y, at.z) != walk_group) return false;
    // A band of 14 tiles is refused and one of 15 is taken. Labels below 2 are exempt from the
    // size test.
    if (label >= 2 && label < DEPTH_LABEL_LIMIT && depth_.count[label] < SMALL_BAND_TILES) return false;
    if (must_be_underground && !(get_tile_designation(world_, at.x, at.y, at.z) & DESIG_SUBTERRANEAN)) return false;
    return true;
  }

  worldst &world_;
  const world_sitest &site_;
  const dungeon_depth_recordst &depth_;
  site_local_areast area_;
};

// Null when no record has the id; callers must test for it.
nemesis_recordst *find_record(int32_t id)
{
  const int32_t at = id_vector_search(world.nemesis.all, id);
  return at < 0 ? nullptr : world.nemesis.all[size_t(at)];
}

// The ghost flag alone is not enough: a unit that also carries the dead flag is not handled as a
// ghost during placement.
bool is_placed_ghost(const unitst &unit)
{
  return (unit.flags3 & UNIT_FLAGS3_GHOST) && !(unit.flags1 & UNIT_FLAG1_DEAD);
}

// Where the site's file last saw the unit, or null.
const site_departed_unitst *stored_place(const world_sitest &site, int32_t unit_id)
{
  // The first matching entry wins. The pointer leads into the site's own vector, so it holds only
  // while that vector is left unchanged.
  for (const site_departed_unitst &entry : site.departed_units)
    if (entry.unit_id == unit_id) return &entry;
  return nullptr;
}

map_posst clamp_to_map(const worldst &world, int32_t wx, int32_t wy, int32_t wz)
{
  // Region x and y count in steps of 48 tiles, while z is taken off directly. With region_x 10, a
  // world x of 500 becomes 20; 470 would be -10 and is pulled to 0. The inner max keeps the upper
  // limit from dropping below 0, which std::clamp does not allow.
  const int32_t x = std::clamp(wx - world.region_x * 48, 0, std::max(world.map_size_x - 1, 0));
  const int32_t y = std::clamp(wy - world.region_y * 48, 0, std::max(world.map_size_y - 1, 0));
  const int32_t z = std::clamp(wz - world.region_z, 0, std::max(world.map_size_z - 1, 0));
  return {int16_t(x), int16_t(y), int16_t(z)};
}

// The place of a unit put back at the site, by the first rule that gives one.
bool choose_place(worldst &world, world_sitest &site, site_placer &placer, nemesis_recordst &record, unitst &unit,
                  building_civzonest *arrival_zone, int64_t band_target, map_posst &out, bool &from_item)
{
  from_item = false;
  // A ghost with a known death place goes there ahead of every other rule, with no test for
  // standing room, and is clamped to the map edge if it died beyond it.
  if (is_placed_ghost(unit) && unit.ghost_info && unit.ghost_info->death_place[0] != WORLD_POS_NONE) {
    const int32_t *p = unit.ghost_info->death_place;
    out = clamp_to_map(world, p[0], p[1], p[2]);
    return true;
  }
  map_posst fallback;
  bool has_fallback = false;
  uint32_t walk_group = 0;
  // A stored tile is not used outright. It supplies the walk group that the zone and depth
  // searches keep to, and the fallback for when the depth search runs out of tries.
  if (const site_departed_unitst *stored = stored_place(site, unit.id)) {
    // Shut in a cage (or any item) when the site was stored: back into it.
    if (itemst *holder = stored->value == -1 ? nullptr : find_item_by_id(world.items.all_items, stored->value)) {
      int16_t x = -30000, y = -30000, z = -30000;
      holder->get_map_position(x, y, z);
      // The position is checked before the unit is put in, so it is never caged in an item that
      // has no place on the map. from_item tells the caller that the unit stands inside something
      // and must not occupy the tile.
      if (x != -30000 && unit.put_in_cage(*holder)) {
        out = {x, y, z};
        from_item = true;
        return true;
      }
    }
    if (stored->x != WORLD_POS_NONE) {
      fallback = {int16_t(stored->x - world.region_x * 48), int16_t(stored->y - world.region_y * 48),
                  int16_t(stored->z - world.region_z)};
      has_fallback = true;
      // If the stored tile is off the map or can no longer be stood on, the walk group stays 0 and
      // the searches below are not limited to one group.
      if (world.tile_in_map(fallback.x, fallback.y, fallback.z) &&
          can_stand_at(world, fallback.x, fallback.y, fallback.z, false, 0))
        walk_group = get_walk_group(world, fallback.x, fallback.y, fallback.z);
    }
  }
  // Zones the unit is assigned to are tried in list order, and the first with a suitable tile
  // wins. A full zone just passes the search on to the next.
  for (buildingst *building : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
    auto *zone = dynamic_cast<building_civzonest *>(building);
    if (!zone || std::find(zone->assigned_units.begin(), zone->assigned_units.end(), unit.id) ==
                     zone->assigned_units.end())
      continue;
    if (place_in_zone(world, *zone, walk_group, out)) return true;
  }
  // This applies only when the caller was given an arrival zone. A zone belongs to the lair when
  // its centre lies in the site's area; one is picked at random, and if there are none the given
  // zone stands.
  if (arrival_zone && site.type == SITE_TYPE_LAIR) {
    // A lair's people keep to the zones of the lair itself.
    std::vector<building_civzonest *> lair_zones;
    for (buildingst *building : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE])
      if (auto *zone = dynamic_cast<building_civzonest *>(building);
          zone && placer.area().contains(zone->centerx, zone->centery))
        lair_zones.push_back(zone);
    if (!lair_zones.empty()) arrival_zone = lair_zones[random_below(uint32_t(lair_zones.size()))];
  }
  if (arrival_zone && place_in_zone(world, *arrival_zone, walk_group, out)) return true;
  (void)record;
  // The first pass is shorter when a walk group is known, as in place_in_zone.
  return placer.place_by_depth(unit.race, unit.caste, placer.band_for(band_target), walk_group, has_fallback ? &fallback : nullptr,
                               walk_group ? TRIES_WITH_WALK_GROUP : TRIES_PER_PASS, out);
}

// The common last step for placed and load-only units, run even when no tile was found. It leaves
// both kinds with the same flags and no arrival link.
void finish_loaded_unit(unitst &unit)
{
  unit.flags3 &= ~UNIT_FLAG3_AWAITING_PLACE;
  unit.flags2 &= ~UNIT_FLAG2_FROM_ARMY;
  unit.flags2 |= EMBARK_UNIT_FLAG2_PLACED_BY_BUILD;
  unit.arrival_link_id = -1;
}

constexpr int32_t POPULATION_COUNT_CAP = 10000000;
constexpr uint32_t UNIT_FLAG2_SITE_CREATURE = 1u << 30;
constexpr uint32_t UNIT_FLAG2_READYING = 1u << 2;

int32_t add_capped(int32_t a, int32_t b)
{
  // The sum is made in 64 bits so that it cannot overflow before the cap applies: 9999990 and 20
  // give 10000000.
  return int32_t(std::min<int64_t>(int64_t(a) + b, POPULATION_COUNT_CAP));
}

// The world's local record of the site's population `index`, its count
// merged from the site's own (which is emptied unless unlimited); made when
// missing.
local_populationst *merge_site_population(worldst &world, const world_sitest &site, population_entryst &population,
                                          int32_t index)
{
  for (local_populationst *local : world.local_populations) {
    // The site id and the index in the site's wild_populations together identify a record, so that
    // vector must keep its order for a later merge to find the same one.
    if (local->key.site_id != site.id || local->key.population_index != index) continue;
    // Nothing can be added to an unlimited record, and an empty site count has nothing to give.
    if (population.count == 0 || local->count == POPULATION_UNLIMITED) return local;
    if (population.count == POPULATION_UNLIMITED) {
      local->count = POPULATION_UNLIMITED;
    } else {
      // The count is moved, not copied: 5 here and 12 at the site become 17 and 0. Without the
      // reset, the next merge would add the same 12 again.
      local->count = add_capped(local->count, population.count);
      population.count = 0;
    }
    return local;
  }
  // From here on the world's list holds the new record. It starts with the site's whole count,
  // which is then emptied unless it is unlimited.
  auto *local = new local_populationst();
  local->kind = uint8_t(population.kind);
  local->race = population.race;
  local->count = population.count;
  local->key.square_x = site.pos_x, local->key.square_y = site.pos_y;
  local->key.site_id = site.id;
  local->key.population_index = index;
  local->owner_entity_id = population.owner_entity_id;
  world.local_populations.push_back(local);
  if (population.count != POPULATION_UNLIMITED) population.count = 0;
  return local;
}

// The effect a population's creatures were made by (an interaction of the
// world's instance when the population names one), or null.
interaction_effectst *population_effect(const worldst &world, const population_entryst &population)
{
  if (population.effect_index < 0) return nullptr;
  // Stays -1 when the named instance is not in the world's list, and the bounds test below then
  // returns null.
  int32_t interaction = -1;
  if (population.interaction_instance_id != -1) {
    for (const interaction_instancest *instance : world.interaction_instances)
      if (instance && instance->id == population.interaction_instance_id) interaction = instance->interaction_id;
  } else {
    interaction = population.interaction_id;
  }
  const auto &definitions = world.raws.interactions.definitions;
  if (interaction < 0 || size_t(interaction) >= definitions.size() || !definitions[size_t(interaction)]) return nullptr;
  const auto &effects = definitions[size_t(interaction)]->effects;
  if (size_t(population.effect_index) >= effects.size()) return nullptr;
  return effects[size_t(population.effect_index)];
}

// The creatures of a counted population come out onto the map, the deeper
// bands first taking the first of them; the record counts down to 0. An
// unlimited population stays in the world's record: it would never end.
void release_site_creatures(worldst &world, site_placer &placer, const dungeon_depth_recordst &depth,
                            local_populationst &local, const population_entryst &population)
{
  interaction_effectst *effect = population_effect(world, population);
  // This test also ensures that the division by c below never divides by zero.
  if (local.kind != 0 || local.count <= 0 || local.count == POPULATION_UNLIMITED) return;
  // The starting count is kept, since local.count falls during the loop and the bands must be
  // shared out over the full number.
  const int64_t c = local.count;
  while (local.count > 0) {
    const int64_t m = local.count;
    map_posst at;
    // With 4 creatures and a depth total of 200, the targets run 150, 100, 50 and 0, so the last
    // one out aims for the shallowest band.
    const int32_t band = placer.band_for((m - 1) * int64_t(depth.total) / c);
    // The tile is found before the unit is made, and the count drops only once the unit exists. If
    // either step fails, those not yet released stay counted in the record.
    if (!placer.place_by_depth(local.race, -1, band, 0, nullptr, TRIES_PER_PASS, at)) return;
    unitst *unit = begin_anonymous_unit(local.race);
    if (!unit) return;
    --local.count;
    unit->population_key = local.key;
    unit->flags2 |= UNIT_FLAG2_SITE_CREATURE;
    if (effect) {
      effect->apply_to_unit(unit, nullptr, false, std::nullopt, std::nullopt);
      unit->apply_wound_effects(false, false);
    }
    // The readying flag is held only around the two setup calls and is cleared before the unit
    // joins the active list.
    unit->flags2 |= UNIT_FLAG2_READYING;
    unit_set_up_appearance(*unit);
    unit_set_up_soul_contents(*unit, true, false, false);
    unit->flags2 &= ~UNIT_FLAG2_READYING;
    unit->add_to_active_list();
    unit->set_body_temperatures(true, true, true);
    unit->flags2 |= EMBARK_UNIT_FLAG2_PLACED_BY_BUILD;
    unit->arrival_link_id = -1;
    settle_unit(world, *unit, at);
  }
}

}  // namespace

void populate_loaded_site(worldst &world, world_sitest *site, const dungeon_depth_recordst &depth)
{
  if (!site) return;
  std::vector<site_placement_entryst> placing;
  std::vector<nemesis_recordst *> load_only;
  for (int32_t id : site->resident_nemesis_ids) {
    nemesis_recordst *record = find_record(id);
    if (!record) continue;
    // The living are listed whether or not their unit is loaded; ready_figure_unit sees to that
    // later.
    if (record->is_alive(false)) {
      placing.emplace_back().record = record;
      continue;
    }
    const history_figurest *figure = record->figure;
    // The dead who are not ghosts are loaded but given no place. A unit that already carries the
    // placed flag is passed over, so it is not loaded and listed a second time.
    if (figure && figure->died_year != -1 && !figure->flags.is_set(HISTFIG_FLAG_GHOST) &&
        (!record->unit || !(record->unit->flags1 & UNIT_FLAG1_FIGURE_PLACED)))
      load_only.push_back(record);
  }

  std::vector<armyst *> dissolved;
  // Both calls may add to placing, so they must come before its size is taken: the depth shares
  // are worked out over the whole list.
  take_in_site_armies(world, *site, placing, dissolved);
  make_site_group_units(world, *site, site->resident_groups, placing);

  site_placer placer(world, *site, depth);
  const int64_t n = int64_t(placing.size());
  for (int64_t k = 0; k < n; ++k) {
    site_placement_entryst &entry = placing[size_t(k)];
    nemesis_recordst &record = *entry.record;
    // Loading resets a ghost's haunting before anything else reads it; a
    // unit made for this load is in play already.
    unitst *unit = entry.created ? record.unit : ready_figure_unit(world, record, false);
    if (!unit) continue;
    if (entry.created) {
      unit->mark_item_claims_done();
      unit->flags1 |= UNIT_FLAG1_FIGURE_PLACED;
    }
    rejoin_army_on_site(*unit, entry);
    const bool ghost = is_placed_ghost(*unit);
    // Someone with no figure counts as living. A unit whose figure has died, and who is no ghost,
    // keeps the position it was loaded with.
    const bool placed_anew = ghost || !record.figure || record.figure->died_year == -1;
    if (placed_anew) {
      building_civzonest *arrival_zone = nullptr;
      record.assign_site_zones(site, &arrival_zone, nullptr);
      map_posst at;
      bool from_item = false;
      // Ranks are spread evenly over the depth: with 3 entries and a total of 300 the targets are
      // 0, 100 and 200, so later entries aim deeper. The product is made in 64 bits, and n is
      // above 0 whenever the loop runs.
      if (choose_place(world, *site, placer, record, *unit, arrival_zone, k * int64_t(depth.total) / n, at,
                       from_item)) {
        unit->pos.x = at.x, unit->pos.y = at.y, unit->pos.z = at.z;
        note_unit_moved(*unit);
        unit->set_target_position(at.x, at.y, at.z, 3, -1);
        // A unit inside an item marks no tile of its own.
        if (ghost) {
          if (!from_item) set_occupancy_flags(world, at.x, at.y, at.z, OCC_UNIT_PRONE);
        } else {
          // Equipping needs the chosen tile, so it waits until the place is known, and the worn
          // layers are updated after it. Ghosts skip both.
          record.equip_for_climate(at.x, at.y, at.z);
          unit->update_worn_layers();
          if (!from_item) settle_unit_occupancy(world, *unit, at);
        }
      }
    }
    finish_loaded_unit(*unit);
    if (!ghost) unit->set_body_temperatures(true, true, true);
  }

  for (nemesis_recordst *record : load_only) {
    // A dead citizen's wait before it may rise as a ghost starts again.
    if (gamemode == GAMEMODE_KEEPSTEAD) {
      std::vector<death_recordst *> &dead = plotinfo.dead_citizens;
      // The binary search relies on dead_citizens being sorted by unit_id. It returns the first
      // entry not below the id, so the match must still be confirmed.
      auto at = std::lower_bound(dead.begin(), dead.end(), record->unit_id,
                                 [](const death_recordst *r, int32_t id) { return r->unit_id < id; });
      if (at != dead.end() && (*at)->unit_id == record->unit_id) (*at)->reserved = int32_t(random_draw() / 213045u);
    }
    record->load_unit();
    unitst *unit = record->unit;
    // Loading may leave the record without a unit, so the pointer is read again after the call and
    // tested.
    if (!unit) continue;
    unit->flags1 |= UNIT_FLAG1_FIGURE_PLACED;
    unit->add_to_active_list();
    // Never placed, so the haunting does not lie in wait for a visitor.
    place_ghosts_on_new_map(*unit, false);
    finish_loaded_unit(*unit);
  }
  // The armies are dismissed only now, after every unit in the list has had its turn at
  // rejoin_army_on_site.
  dismiss_site_armies(dissolved);

  // Counting down with the decrement inside the test lets an unsigned index stop cleanly at 0. The
  // index is also the population's key, so null entries are skipped rather than closed up.
  for (size_t i = site->wild_populations.size(); i-- > 0;) {
    population_entryst *population = site->wild_populations[i];
    if (!population) continue;
    // Merging comes first so that the release also covers creatures left in the world's record
    // from before.
    local_populationst *local = merge_site_population(world, *site, *population, int32_t(i));
    release_site_creatures(world, placer, depth, *local, *population);
  }
}
