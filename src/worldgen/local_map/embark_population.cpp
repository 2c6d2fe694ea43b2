// The population pass of an embark tile and the replays of its persistent
// record.
#include "worldgen/local_map/embark_population.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/random.h"
#include "defs/material.h"
#include "world/block_square_events.h"
#include "world/calendar.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/midmap_tile_record.h"
#include "world/world.h"
#include "core/game_mode.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_world_lists.h"
#include "objects/job_item.h"
#include "objects/item_kinds.h"
#include "objects/building_civzone.h"
#include "history/abstract_building.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/nemesis.h"
#include "history/nemesis_making.h"
#include "history/world_history.h"
#include "objects/building_kinds.h"
#include "worldgen/creation_zone_alteration.h"
#include "history/world_site.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "units/syndromes/body_decay.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "objects/item_move_into_container.h"
#include "world/passability.h"
#include "world/settle_area.h"
#include "world/wall_shapes.h"
#include "worldgen/local_map/embark_armies.h"
#include "worldgen/local_map/embark_build.h"
#include "worldgen/local_map/embark_inhabitants.h"
#include "worldgen/local_map/embark_trails.h"
#include "worldgen/local_map/embark_roads.h"
#include "worldgen/world_constructions.h"
#include "worldgen/world_data.h"

namespace {
constexpr uint16_t CAMPFIRE = 67;
constexpr uint16_t ASHES_FIRST = 238;  // 238, 239, 240
}  // namespace

// Takes the time since the record was written, in burn units, off each fire's stored burn time.
// What is left becomes the timer of a live campfire; a fire with exactly 0 left already counts as
// burnt out.
void replay_tile_campfires(worldst &world, midmap_tile_recordst &record)
{
  if (record.campfires.empty()) return;
  // In 64 bits: the burn units of a few decades pass 32 bits, and a fire
  // left long ago must come back as ashes.
  const int64_t elapsed = (int64_t(year) * TICKS_PER_YEAR + season_count) -
                          (int64_t(record.year) * TICKS_PER_YEAR + record.season_count);
  for (const midmap_tile_campfirest &fire : record.campfires) {
    // Recorded positions are absolute, while the map wants local ones, and the region's x and y
    // count steps of 48 tiles. With region_x at 10, a fire at 500 lands on local column 20.
    const int16_t x = int16_t(fire.x - world.region_x * 48);
    const int16_t y = int16_t(fire.y - world.region_y * 48);
    const int16_t z = int16_t(fire.z - world.region_z);
    const int64_t remaining = int64_t(fire.burn_time) - elapsed * BURN_UNITS_PER_TICK;
    if (remaining > 0) {
      map_set_tiletype(world, x, y, z, CAMPFIRE);
      auto *campfire = new campfirest();
      campfire->x = x, campfire->y = y, campfire->z = z;
      campfire->timer = int32_t(remaining);
      world.campfires.push_back(campfire);
    } else {
      map_set_tiletype(world, x, y, z, uint16_t(ASHES_FIRST + random_below(3)));
    }
  }
  // Emptied so that replaying the same record again does not lay the same fires twice.
  record.campfires.clear();
}

namespace {

// Folds year and tick into one 64-bit count, so two dates can be subtracted across a change of
// year.
int64_t spoor_time(const block_square_event_spoorst &event)
{
  return int64_t(event.year) * TICKS_PER_YEAR + event.year_tick;
}

// Returns the first spoor event of the block or null. The merge below adds an event only when this
// finds none, and otherwise writes into the one found.
block_square_event_spoorst *find_spoor(map_blockst &block)
{
  for (block_square_eventst *event : block.block_events)
    if (event->get_type() == BLOCK_EVENT_SPOOR) return static_cast<block_square_event_spoorst *>(event);
  return nullptr;
}

// Sets the occupancy bit for tiles whose spoor flag is on. It only adds bits, so marks from before
// the merge stay.
void mark_spoor_tiles(map_blockst &block, const block_square_event_spoorst &event)
{
  for (int32_t x = 0; x < 16; ++x)
    for (int32_t y = 0; y < 16; ++y)
      if (event.flag_word[x][y] & 1) block.occupancy[x][y] |= OCC_SPOOR;
}

}  // namespace

// Moves the stored spoor of one 48 by 48 tile into its blocks. The coordinates tx and ty count
// 16-tile blocks, so the tile spans tx to tx + 2 and ty to ty + 2. An event in that range leaves
// the store whatever happens: it is handed to a block, merged and freed, or freed because no block
// is there.
void merge_pending_spoor(worldst &world, int32_t tx, int32_t ty)
{
  stored_spoorst &pending = world.stored_spoor;
  // Walks backwards because entries are erased on the way: an erase shifts only the entries after
  // it, which have been visited already.
  for (size_t i = pending.events.size(); i-- > 0;) {
    const int32_t bx = pending.block_x[i], by = pending.block_y[i];
    if (bx < tx || bx > tx + 2 || by < ty || by > ty + 2) continue;
    block_square_event_spoorst *p = pending.events[i];
    const int32_t lz = pending.block_z[i] - world.region_z;
    // A region step is 48 tiles, or 3 blocks. With region_x at 10, block 32 is local block 2 and
    // starts at tile 32.
    const int32_t lx = (bx - world.region_x * 3) * 16, ly = (by - world.region_y * 3) * 16;
    map_blockst *block = nullptr;
    // The range is checked in 32 bits before the casts, since a far position cut down to 16 bits
    // could land on an unrelated block.
    if (lz >= 0 && lz < world.map_size_z && lx >= 0 && ly >= 0 && lx <= INT16_MAX && ly <= INT16_MAX)
      block = world.get_map_block(int16_t(lx), int16_t(ly), int16_t(lz));
    if (block) {
      if (block_square_event_spoorst *e = find_spoor(*block)) {
        const int64_t t_block = spoor_time(*e), t_pending = spoor_time(*p);
        // Pending spoor dated before the block's own event is dropped whole; an equal date still
        // merges, with a difference of zero.
        if (t_pending >= t_block) {
          const int64_t diff = (t_pending - t_block) * BURN_UNITS_PER_TICK;
          for (int32_t x = 0; x < 16; ++x)
            for (int32_t y = 0; y < 16; ++y) {
              if (!(p->flag_word[x][y] & 1)) continue;
              // Kept within 32 bits: spoor decades old is as old as it gets.
              const int64_t shifted = std::min<int64_t>(int64_t(p->age[x][y]) + diff, INT32_MAX);
              // The pending value is first brought to the block event's date, then the larger one
              // wins and a tie keeps the block's. A pending 100 with a difference of 50 becomes
              // 150: it replaces 120 but not 150.
              if ((e->flag_word[x][y] & 1) && e->age[x][y] >= shifted) continue;
              e->flag_word[x][y] = p->flag_word[x][y];
              e->kind[x][y] = p->kind[x][y];
              for (int32_t k = 0; k < 3; ++k) e->maker[k][x][y] = p->maker[k][x][y];
              e->age[x][y] = int32_t(shifted);
            }
          mark_spoor_tiles(*block, *e);
        }
        // Its tiles were copied or passed over, so the pending event has no owner left and is
        // freed here.
        delete p;
      } else {
        // The block takes over the pointer, so this branch must not delete the event.
        block->block_events.push_back(p);
        mark_spoor_tiles(*block, *p);
      }
    } else {
      delete p;
    }
    // The four vectors run in parallel, so each must lose the same index or later events would be
    // read with another event's position.
    pending.events.erase(pending.events.begin() + ptrdiff_t(i));
    pending.block_x.erase(pending.block_x.begin() + ptrdiff_t(i));
    pending.block_y.erase(pending.block_y.begin() + ptrdiff_t(i));
    pending.block_z.erase(pending.block_z.begin() + ptrdiff_t(i));
  }
}

namespace {

// One layout call fills both the road and the tunnel record and reports through two flags which of
// them to build. The tunnel record is released at the end whether or not a tunnel was dug, so a
// new early return after its set-up would have to release it too.
void lay_out_constructions(embark_buildst &build)
{
  if (!build.extent.has_construction || !build.data.constructions) return;
  const embark_tile_requestst &request = build.request;
  road_layout_recordst road;
  init_road_layout_record(road);
  road.area_x = road.area_y = 0;
  construction_layout_recordst tunnel;
  init_construction_layout_record(tunnel);
  bool road_laid = false, tunnel_exits = false;
  const bool filled = build.extent.river_outline_filled;
  lay_out_tile_constructions(*build.data.constructions, request.square_x, request.square_y, request.mid_x,
                             request.mid_y, filled, road, tunnel, road_laid, tunnel_exits);
  // The river outline is passed on only when the survey filled it; otherwise the road builder gets
  // null.
  if (road_laid)
    place_road_in_tile(build.world, road, filled ? &build.extent.river_outline : nullptr, build.survey.origin_x,
                       build.survey.origin_y, request);
  if (tunnel_exits) dig_tunnel_in_tile(build.world, tunnel, build.survey.origin_x, build.survey.origin_y, request);
  free_construction_layout_record(tunnel);
}

}  // namespace

namespace {

// Stands for "no remembered position" in an artifact's absolute coordinates.
constexpr int32_t REMEMBERED_NONE = -1000000;
constexpr uint32_t ITEM_FLAG2_NOT_LOST = 0x10;
constexpr int32_t LOST_ARTIFACT_DRAWS = 1000;

// Sets z to the ground level of the column even when it returns false, so z is meaningful to the
// caller only after a success.
bool passable_ground(worldst &world, int32_t x, int32_t y, int16_t &z)
{
  z = get_ground_level(world, int16_t(x), int16_t(y));
  return tile_is_passable(world, int16_t(x), int16_t(y), z, 0, true);
}

}  // namespace

// Puts on the map those artifacts known to lie somewhere in this tile: their z is unset, and their
// x and y equal the absolute corner passed in. The corner x0, y0 is the same spot in local
// coordinates and is used for the placing itself.
void place_lost_artifacts(worldst &world, int32_t x0, int32_t y0, int32_t abs_x, int32_t abs_y)
{
  for (artifact_recordst *artifact : world.artifacts) {
    itemst *item = artifact->item;
    if (!item || (item->flags2 & ITEM_FLAG2_NOT_LOST)) continue;
    if (artifact->subregion_id == -1 && artifact->feature_layer_id == -1) continue;
    if (artifact->abs_tile_z != REMEMBERED_NONE || artifact->abs_tile_x != abs_x || artifact->abs_tile_y != abs_y)
      continue;
    // The draws reach one column and row past the tile, as they always have;
    // after them the tile is scanned, so a tile without a passable spot
    // cannot hold the build.
    int32_t x = 0, y = 0;
    int16_t z = 0;
    bool found = false;
    for (int32_t n = 0; n < LOST_ARTIFACT_DRAWS && !found; ++n) {
      x = x0 + int32_t(random_below(49));
      y = y0 + int32_t(random_below(49));
      found = passable_ground(world, x, y, z);
    }
    // Goes row by row through the 48 by 48 tiles: i = 100 gives column 4 of row 2. The loop is
    // skipped when a draw has already succeeded.
    for (int32_t i = 0; i < 48 * 48 && !found; ++i) {
      x = x0 + i % 48, y = y0 + i / 48;
      found = passable_ground(world, x, y, z);
    }
    if (!found) {
      errorlog_write_string("lost artifact " + std::to_string(artifact->id) + " has no passable tile to lie on");
      continue;
    }
    item->place_on_ground(false, int16_t(x), int16_t(y), z, false);
    item->add_to_world_lists(true);
    // With the item now on the map, the remembered place is wiped; otherwise the next build of
    // this tile would match the artifact and place it again.
    artifact->abs_tile_x = artifact->abs_tile_y = artifact->abs_tile_z = REMEMBERED_NONE;
    artifact->position_value = -1;
  }
}

namespace {

// The flag is tested first, which spares ordinary items the walk through all artifacts. Null also
// comes back for a flagged item that no record points to.
artifact_recordst *artifact_of(const worldst &world, const itemst *item)
{
  if (!(item->flags & ITEM_FLAG_ARTIFACT)) return nullptr;
  for (artifact_recordst *artifact : world.artifacts)
    if (artifact->item == item) return artifact;
  return nullptr;
}

// Finds a building by its exact centre and level, as a second way to it when its id leads nowhere.
buildingst *actual_building_centred_at(const worldst &world, int32_t x, int32_t y, int32_t z)
{
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_IN_PLAY])
    if (b->is_actual() && b->centerx == x && b->centery == y && b->z == z) return b;
  return nullptr;
}

}  // namespace

namespace {

constexpr int32_t ZONE_KIND_SHOP_A = 0, ZONE_KIND_SHOP_B = 4, ZONE_KIND_ANY_SITE_BUILDING = 21;
constexpr int32_t SITE_BUILDING_SHOP = 7;

// The zones of realized site buildings that keep what lies in them take the
// item in: a shop's zones (kinds 0 and 4) and kind 21 of any kept building.
void record_item_with_site_zones(worldst &world, itemst &item, int16_t x, int16_t y, int16_t z)
{
  if (!world.world_data) return;
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
    // Both ids are needed for the lookups that follow: the first finds the site, the second the
    // building within its realization.
    if (b->get_type() != BUILDING_TYPE_CIVZONE || b->site_id == -1 || b->site_building_id == -1) continue;
    auto &zone = static_cast<building_civzonest &>(*b);
    const world_sitest *site = world.world_data->find_site(zone.site_id);
    if (!site || !site->realization) continue;
    const site_realization_buildingst *kept = site->realization->find_building(zone.site_building_id);
    if (!kept || (kept->flags & 1)) continue;
    if (zone.type == ZONE_KIND_SHOP_A || zone.type == ZONE_KIND_SHOP_B) {
      if (kept->kind != SITE_BUILDING_SHOP) continue;
    } else if (zone.type != ZONE_KIND_ANY_SITE_BUILDING) {
      continue;
    }
    // The walk does not stop at a match, so an item lying where several fitting zones overlap is
    // assigned to each of them.
    if (zone.z == z && zone.covers_tile(x, y)) zone.assign_item(&item, false);
  }
}

}  // namespace

// Brings each stored item back to its container or building, or to the ground where neither
// applies. The result is true when at least one item ended on the ground, which the caller takes
// as the sign to update the doors.
bool replay_stored_items(worldst &world, midmap_tile_recordst &record)
{
  bool on_ground = false;
  for (const midmap_tile_stored_itemst &entry : record.stored_items) {
    itemst *item = entry.item;
    if (!item) continue;
    artifact_recordst *artifact = artifact_of(world, item);
    // Both sides are absolute positions, so they are compared before the conversion to local ones.
    // All three coordinates must agree.
    if (artifact && (artifact->abs_tile_x != entry.x || artifact->abs_tile_y != entry.y ||
                     artifact->abs_tile_z != entry.z))
      continue;  // the artifact lies elsewhere now
    const int16_t x = int16_t(entry.x - world.region_x * 48);
    const int16_t y = int16_t(entry.y - world.region_y * 48);
    const int16_t z = int16_t(entry.z - world.region_z);
    bool placed = false;
    if (entry.building_id == -1) {
      if (entry.container_id != -1)
        if (itemst *container = find_item_by_id(world.items.all_items, entry.container_id)) {
          move_item_into_container(*item, *container);
          placed = true;
        }
    } else {
      // The stored id is tried first. If it finds nothing, or a building that is not an actual
      // one, the building centred on the recorded tile takes the item instead.
      buildingst *building = find_building(entry.building_id);
      if (!building || !building->is_actual()) building = actual_building_centred_at(world, x, y, z);
      if (building) {
        building->add_contained_item(item);
        placed = true;
      }
    }
    // Reached by items that had no holder and by those whose container or building could not be
    // found, so a lost holder does not lose the item.
    if (!placed) {
      item->place_on_ground(false, x, y, z, false);
      on_ground = true;
    }
    if (entry.flags & 1) record_item_with_site_zones(world, *item, x, y, z);
    item->add_to_world_lists(true);
    // The item is in the world again, so the remembered position must go, or it would go on naming
    // a place the item may leave.
    if (artifact) {
      artifact->abs_tile_x = artifact->abs_tile_y = artifact->abs_tile_z = REMEMBERED_NONE;
      artifact->position_value = -1;
    }
  }
  // The items now belong to the world's lists; a second replay must not place them again.
  record.stored_items.clear();
  return on_ground;
}

namespace {

// The objects of the list made by this build (tagged with the tile index)
// whose serials the record lists as taken, their tags cleared; no more than
// the list holds.
template <typename T, typename Tag, typename Serial>
std::vector<T *> collect_taken(const std::vector<T *> &list, const std::vector<int32_t> &taken, int32_t tile_index,
                               Tag tag, Serial serial)
{
  // Matches are gathered before the callers remove anything, because removal during the walk could
  // change the very list being walked.
  std::vector<T *> collected;
  if (taken.empty()) return collected;
  for (T *object : list) {
    if (collected.size() >= taken.size()) break;
    // The tag is compared as well as the serial, since an object from another tile can carry the
    // same serial.
    if (tag(*object) != tile_index || get_index_in_binary_vector(serial(*object), taken) == -1) continue;
    // The tag is returned by reference, so this writes into the object itself, and a later pass
    // for the same tile no longer matches it.
    tag(*object) = -1;
    collected.push_back(object);
  }
  return collected;
}

}  // namespace

// Destroys the items this build made afresh although the record says they are gone. Without it,
// everything taken from the tile would be back after each rebuild.
void remove_taken_items(worldst &world, const midmap_tile_recordst &record, int32_t tile_index)
{
  for (itemst *item : collect_taken(
           world.items.all_items, record.gone_item_numbers, tile_index,
           [](itemst &i) -> int32_t & { return i.tile_record_id; }, [](const itemst &i) { return i.tile_record_number; }))
    item_list_remove_and_destroy(item, true);
}

void place_site_content_in_tile(world_datast &, const embark_tile_requestst &, world_sitest &) {}

// Chooses the decay stage from the aged flag and applies it to the corpse through its caste's body
// plan. A race and caste without a raw definition leave the corpse unchanged.
void update_corpse_body_state(worldst &world, bool aged, int16_t race, unitst &, item_body_componentst &corpse, unitst *)
{
  // A body lying here for years keeps only its hard tissue.
  if (const caste_rawst *caste = world.raws.creatures.get_caste(race, corpse.caste))
    decay_dead_body(aged ? BODY_DECAY_LONG_DEAD : BODY_DECAY_FRESH, race, caste->body_info, nullptr, &corpse);
}

namespace {

constexpr int32_t ZONE_KIND_NO_STOCK = 92;
constexpr int32_t ABSTRACT_BUILDING_INN_TAVERN = 8;
constexpr uint32_t BARREL_SKIP_FLAGS = 0x10 | 0x400 | 0x800 | 0x400000;
constexpr uint32_t DRINK_FLAGS = (1u << 14) | (1u << 31);
constexpr int32_t DRINK_UNITS_PER_STACK = 150;

// Follows zone, site, location and owner, and gives null as soon as one link is absent or the
// location is no tavern. An owner that is returned has at least one drink, and its type and index
// lists are equally long, which the caller relies on for its draw.
const historical_entityst *tavern_owner(const world_datast &data, const building_civzonest &zone)
{
  if (zone.type == ZONE_KIND_NO_STOCK || zone.location_id == -1) return nullptr;
  const world_sitest *site = data.find_site(zone.site_id);
  if (!site) return nullptr;
  const abstract_buildingst *location = find_site_building(*site, zone.location_id);
  if (!location || location->get_type() != ABSTRACT_BUILDING_INN_TAVERN) return nullptr;
  const historical_entityst *owner = get_site_owner(*site);
  if (!owner || owner->drink_mat_types.empty() || owner->drink_mat_indices.size() != owner->drink_mat_types.size())
    return nullptr;
  return owner;
}

}  // namespace

// Fills the empty barrels standing in tavern zones with drinks of the site's owner. A barrel
// filled for one zone is no longer empty, so an overlapping zone passes over it.
void stock_tavern_drinks(worldst &world)
{
  if (!world.world_data) return;
  std::vector<itemst *> *barrels = world.items.list(item_type_list_number(ITEM_TYPE_BARREL));
  if (!barrels) return;
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
    if (b->get_type() != BUILDING_TYPE_CIVZONE) continue;
    const auto &zone = static_cast<const building_civzonest &>(*b);
    const historical_entityst *owner = tavern_owner(*world.world_data, zone);
    if (!owner) continue;
    // A copy: the drinks made join the world's lists as the walk goes on.
    const std::vector<itemst *> candidates = *barrels;
    for (itemst *barrel : candidates) {
      if (barrel->flags & BARREL_SKIP_FLAGS) continue;
      int16_t x = 0, y = 0, z = 0;
      barrel->get_map_position(x, y, z);
      if (z != zone.z || !zone.covers_tile(x, y) || !item_has_no_contents(*barrel)) continue;
      // One draw picks the position in both lists, because type and index only name a material as
      // a pair.
      const size_t k = random_below(uint32_t(owner->drink_mat_types.size()));
      itemst *drink = item_handlerst_create_item(ITEM_TYPE_DRINK, -1, owner->drink_mat_types[k],
                                                 owner->drink_mat_indices[k], -1, false);
      if (!drink) continue;
      // Whole division: a capacity of 1000 gives a stack of 6.
      drink->set_stack_size(barrel->get_capacity() / DRINK_UNITS_PER_STACK);
      drink->flags |= DRINK_FLAGS;
      move_item_into_container(*drink, *barrel);
      drink->add_to_world_lists(true);
    }
  }
}

// Only the year numbers count: a body stored in 100 is aged from the first day of 105, and not on
// the last day of 104.
bool corpse_is_aged(int32_t stored_year) { return int64_t(year) - stored_year >= 5; }

// Settles the state of corpses flagged as waiting for it, using the unit each one came from.
void update_pending_corpses(worldst &world)
{
  std::vector<itemst *> *list = world.items.list(WORLD_ITEM_LIST_BODY_COMPONENTS);
  if (!list) return;
  for (itemst *item : *list) {
    auto *body = dynamic_cast<item_body_componentst *>(item);
    // The cast gives null for list entries of another class, which are passed over like bodies
    // that are not waiting.
    if (!body || !(body->corpse_flags & CORPSE_PENDING_BODY_UPDATE)) continue;
    if (unitst *unit = find_unit_by_id(world.units_all, body->unit_id)) {
      // The body keeps the year it was stored in its first unnamed value.
      update_corpse_body_state(world, corpse_is_aged(body->body_value_a), body->race, *unit, *body, nullptr);
      body->update_composition();
    }
    // Cleared even when the unit was not found, so a body is tried once and not again on each
    // later build.
    body->corpse_flags &= ~CORPSE_PENDING_BODY_UPDATE;
  }
}

namespace {

constexpr int32_t SEED_TYPE_DEAD_FIGURES = 36;
constexpr int32_t SEED_TYPE_ALTERATIONS = 37;
constexpr uint32_t OCC_DOOR_USERS = 8 | 16 | 32;
constexpr uint32_t BUILDING_FLAG_TILE_RECORD = 0x40;

}  // namespace

void apply_creation_zone_alteration(creation_zone_pwg_alterationst &, const embark_tile_requestst &) {}

// Gives a nemesis record and a unit to the historical figures named in the record's remains.
// Figures that already have a nemesis are skipped, so building the tile again does not make them
// twice.
void raise_dead_figures(worldst &world, const midmap_tile_recordst &record)
{
  bool pushed = false;
  for (creation_zone_pwg_alterationst *alteration : record.alterations) {
    const remains_recordst *remains = alteration ? alteration->get_remains_list() : nullptr;
    if (!remains) continue;
    for (int32_t id : remains->figure_ids) {
      history_figurest *figure = world.history.find_figure(id);
      if (!figure || nemesis_recordst::find_by_figure_id(world.nemesis.all, figure->global_id)) continue;
      // The seed is pushed only when the first figure needs it, and is built from the record's key
      // and that figure's id, so the same record repeats the same draws. Later figures go on with
      // the same sequence.
      if (!pushed) {
        push_typed_random_seed(uint32_t(record.key) + uint32_t(figure->global_id), SEED_TYPE_DEAD_FIGURES);
        pushed = true;
      }
      nemesis_requestst request;
      request.profession = figure->u_type;
      request.race = figure->race;
      request.caste = figure->caste;
      request.figure = figure;
      request.make_unit = true;
      nemesis_recordst *nemesis = make_nemesis_from_spec(request);
      if (nemesis && nemesis->unit) nemesis->unit->equip_from_civilization(false, true, TEMPERATURE_NONE, 0);
    }
  }
  // Popped only if pushed; an unmatched pop would take away the generator of the surrounding
  // build.
  if (pushed) pop_random_generator();
}

// The same removal as for items, with the building's own tag and its site building id as the
// serial.
void remove_taken_buildings(worldst &world, const midmap_tile_recordst &record, int32_t tile_index)
{
  for (buildingst *b : collect_taken(
           world.building_handler.all, record.building_ids, tile_index,
           [](buildingst &b) -> int32_t & { return b.tile_record_key; },
           [](const buildingst &b) { return b.site_building_id; }))
    b->remove_from_world(false, false, false);
}

// Shifts stored buildings from the position they were saved with to where the recorded absolute
// centre lies in the present map. The footprint, centre and room corner all move by one offset, so
// the shape is kept, and a second call would shift by zero.
void move_stored_buildings(worldst &world, midmap_tile_recordst &record)
{
  for (const midmap_tile_stored_buildingst &entry : record.stored_buildings) {
    buildingst *b = entry.building;
    if (!b) continue;
    // With region_x at 10, a recorded x of 500 is local 20; a building still centred at 68
    // therefore moves by -48.
    const int32_t dx = entry.x - world.region_x * 48 - b->centerx;
    const int32_t dy = entry.y - world.region_y * 48 - b->centery;
    const int32_t dz = entry.z - world.region_z - b->z;
    b->x1 += dx, b->x2 += dx, b->centerx += dx, b->room.x += dx;
    b->y1 += dy, b->y2 += dy, b->centery += dy, b->room.y += dy;
    b->z += dz;
  }
}

// Returns the stored buildings to the world's lists at their final stage. The positions must be
// right by then, so move_stored_buildings has to run first; the list is emptied only here because
// both steps need it.
void put_back_stored_buildings(worldst &world, midmap_tile_recordst &record)
{
  (void)world;
  for (const midmap_tile_stored_buildingst &entry : record.stored_buildings) {
    buildingst *b = entry.building;
    if (!b) continue;
    b->set_stage(b->get_stage_count());
    b->flags |= BUILDING_FLAG_TILE_RECORD;
    b->add_to_kind_lists(true);
    // Linking works from either side: an ordinary building looks for the zones around it, a zone
    // for the buildings in it. Entries of both sorts can thus come back in any order.
    if (b->get_type() != BUILDING_TYPE_CIVZONE)
      attach_building_to_zones(*b);
    else
      link_zone_to_buildings(static_cast<building_civzonest &>(*b));
  }
  record.stored_buildings.clear();
}

// Runs the tick of each finished door whose centre tile has any of the three occupancy bits set,
// so the door reacts to what has just been laid in it.
void update_occupied_doors(worldst &world)
{
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_DOOR]) {
    if (b->get_type() != BUILDING_TYPE_DOOR || !b->is_complete()) continue;
    if (!(world.get_occupancy(int16_t(b->centerx), int16_t(b->centery), int16_t(b->z)) & OCC_DOOR_USERS)) continue;
    b->update_tick();
  }
}

// Replays what happened on the tile over its fresh build. Things recorded as taken are removed
// before stored ones return; buildings are shifted before items go into them, and join the lists
// and zones last.
void replay_tile_record(worldst &world, midmap_tile_recordst &record, const embark_tile_requestst &request)
{
  raise_dead_figures(world, record);
  // Seeding from the record's key makes the draws of the alterations repeat on each replay. The
  // pop after the loop must stay paired with this push.
  push_typed_random_seed(uint32_t(record.key), SEED_TYPE_ALTERATIONS);
  for (creation_zone_pwg_alterationst *alteration : record.alterations)
    if (alteration) apply_creation_zone_alteration(*alteration, request);
  pop_random_generator();
  remove_taken_buildings(world, record, request.tile_index);
  remove_taken_items(world, record, request.tile_index);
  replay_tile_campfires(world, record);
  move_stored_buildings(world, record);
  if (replay_stored_items(world, record)) update_occupied_doors(world);
  put_back_stored_buildings(world, record);
}

// Fills the finished ground in a fixed order: constructions, site content and lost artifacts
// first, then the tile's own record, then drinks, armies and inhabitants.
void run_population_pass(embark_buildst &build)
{
  const embark_tile_requestst &request = build.request;
  lay_out_constructions(build);
  for (world_sitest *site : build.extent.tile_sites) place_site_content_in_tile(build.data, request, *site);
  // The last two values are the tile's absolute corner: a square is 16 tiles of 48, or 768 wide.
  // Square 2 with mid 3 gives 1536 + 144 = 1680.
  place_lost_artifacts(build.world, build.survey.origin_x, build.survey.origin_y,
                       request.square_x * 768 + request.mid_x * 48, request.square_y * 768 + request.mid_y * 48);
  if (midmap_tile_recordst *record = find_midmap_tile_record(build.data, request.tile_index))
    replay_tile_record(build.world, *record, request);
  if (gamemode == GAMEMODE_ADVENTURE) {
    // The same corner counted in blocks of 16: square 2 with mid 3 gives 96 + 9 = 105, and 105 *
    // 16 is 1680 again.
    const int32_t tx = request.square_x * 48 + request.mid_x * 3, ty = request.square_y * 48 + request.mid_y * 3;
    merge_pending_spoor(build.world, tx, ty);
    lay_tile_trails(build.world, tx, ty, build.survey.origin_x, build.survey.origin_y);
  }
  stock_tavern_drinks(build.world);
  const midmap_tile_recordst *record = find_midmap_tile_record(build.data, request.tile_index);
  // A tile without a record hands on -1 in place of a key.
  place_tile_armies(build.world, request, build.survey.origin_x, build.survey.origin_y, record ? record->key : -1);
  place_tile_inhabitants(build.world, build.extent.tile_sites, request, build.survey.origin_x, build.survey.origin_y);
  // Runs last, so corpses that the steps before it put into the world with the pending flag are
  // settled in the same build.
  update_pending_corpses(build.world);
}

void refresh_tile_area(embark_buildst &build)
{
  // The whole column after a full build, mark the walk groups for rebuilding;
  // the one level of a band without.
  const int16_t x0 = int16_t(build.survey.origin_x), y0 = int16_t(build.survey.origin_y);
  // The bounds are inclusive, so 47 covers the full 48 tiles.
  const int16_t x1 = int16_t(x0 + 47), y1 = int16_t(y0 + 47);
  if (build.request.full) {
    settle_area(build.world, x0, x1, y0, y1, -30000, -30000, true);
  } else {
    // The requested level is absolute and is made local here; passing it as both bounds limits the
    // work to that level.
    const int16_t z = int16_t(build.request.z - build.world.region_z);
    settle_area(build.world, x0, x1, y0, y1, z, z, false);
  }
}
