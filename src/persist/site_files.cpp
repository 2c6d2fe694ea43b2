/*
 * Writes the part of the running map that belongs to a site into a file of its own, and builds it
 * into a later map again. An export collects the objects on the site's area, makes their
 * coordinates relative, writes an index, the map columns and then the bodies, and finally moves
 * the objects back. A load creates blank objects from the index, fills them in the same order,
 * places them and renews their links. Both directions share `site_file_lists()` and
 * `world.plants_site_file`, so one site is handled at a time, and the writers and readers must
 * keep the same order.
 */
#include "persist/site_files.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <string>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/init.h"
#include "core/paths.h"
#include "core/version.h"
#include "history/art_image.h"
#include "history/figure_inventory_profile.h"
#include "history/histfig.h"
#include "history/history_collection.h"
#include "history/history_event_site_endings.h"
#include "history/nemesis.h"
#include "history/name.h"
#include "history/world_site.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/item.h"
#include "objects/item_cleanup_marks.h"
#include "objects/item_kinds.h"
#include "objects/item_load.h"
#include "objects/item_world_lists.h"
#include "objects/machine.h"
#include "persist/load/load_fixups.h"
#include "persist/out_of_play.h"
#include "units/unit.h"
#include "units/vehicle.h"
#include "units/unit_lookup.h"
#include "ui/modals.h"
#include "world/calendar.h"
#include "world/constructions.h"
#include "world/block_square_events.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/plant.h"
#include "world/support_columns.h"
#include "world/tile_flags.h"
#include "world/world.h"
#include "world/world_section_parts.h"
#include "worldgen/world_data.h"

namespace {

// Marks an object without a place on the map. Shifting it would hide that: -30000 + 48 gives
// -29952, which no later test would recognise.
constexpr int16_t NOWHERE = -30000;
// Map tiles along one side of a step in the global coordinates of sites and regions.
constexpr int32_t EMBARK_TILE = 48;

// Moves every object of the site lists by (dx, dy, dz), each kind by its
// own rule: undoes the export's relative coordinates, or places what a load
// read.
void shift_site_objects(worldst &world, site_file_listsst &lists, int32_t dx, int32_t dy, int32_t dz)
{
  // Most positions are 16 bits wide, so the sum is narrowed back; buildings and zone boxes use the
  // 32-bit version below.
  auto add = [](int16_t &v, int32_t d) { v = int16_t(v + d); };
  auto add32 = [](int32_t &v, int32_t d) { v += d; };
  for (itemst *item : lists.items) {
    // Testing x is enough here, as an item without a place is marked in x.
    if (item->pos.x == NOWHERE) continue;
    add(item->pos.x, dx), add(item->pos.y, dy), add(item->pos.z, dz);
  }
  for (buildingst *b : lists.buildings) {
    if (b->x1 == NOWHERE) continue;
    add32(b->x1, dx), add32(b->x2, dx), add32(b->centerx, dx);
    add32(b->y1, dy), add32(b->y2, dy), add32(b->centery, dy);
    add32(b->z, dz);
    // The room rectangle is moved only when the building has room extents.
    if (b->room.extents) add32(b->room.x, dx), add32(b->room.y, dy);
  }
  for (machinest *machine : lists.machines) machine->shift_position(int16_t(dx), int16_t(dy), int16_t(dz));
  for (glowing_barrierst *r : lists.glowing_barriers) add(r->pos.x, dx), add(r->pos.y, dy), add(r->pos.z, dz);
  // These records keep their tiles as three separate lists of x, y and z, and each list is moved
  // on its own.
  auto shift_tiles = [&](auto &records) {
    for (auto *r : records) {
      for (int16_t &x : r->x) add(x, dx);
      for (int16_t &y : r->y) add(y, dy);
      for (int16_t &z : r->z) add(z, dz);
    }
  };
  shift_tiles(lists.underworld_breaches);
  shift_tiles(lists.treasure_pockets);
  shift_tiles(lists.horror_pockets);
  // The trigger has a position of its own and a set of boxes with two corners each; all of them
  // move together.
  for (tomb_triggerst *r : lists.tomb_triggers) {
    add(r->pos.x, dx), add(r->pos.y, dy), add(r->pos.z, dz);
    for (zone_boxst *box : r->boxes) {
      add32(box->x1, dx), add32(box->y1, dy), add32(box->z1, dz);
      add32(box->x2, dx), add32(box->y2, dy), add32(box->z2, dz);
    }
  }
  for (engravingst *r : lists.engravings) add(r->x, dx), add(r->y, dy), add(r->z, dz);
  for (constructionst *r : lists.constructions) add(r->x, dx), add(r->y, dy), add(r->z, dz);
  // The plants of the site are kept in the world and not in `lists`, so both have to be current
  // when this runs.
  for (plantst *plant : world.plants_site_file) {
    if (plant->pos.x == NOWHERE) continue;
    add(plant->pos.x, dx), add(plant->pos.y, dy), add(plant->pos.z, dz);
  }
  for (column_span_recordst *r : lists.placement_records) {
    // Each coordinate of these records can be missing on its own, so each is tested separately.
    if (r->x != NOWHERE) add(r->x, dx);
    if (r->y != NOWHERE) add(r->y, dy);
    if (r->z_low != NOWHERE) add(r->z_low, dz);
    if (r->z_high != NOWHERE) add(r->z_high, dz);
  }
  for (wave_sourcest *r : lists.ocean_wave_sources) {
    add(r->x, dx), add(r->y, dy), add(r->z, dz);
    for (int16_t &v : r->from_x) add(v, dx);
    for (int16_t &v : r->from_y) add(v, dy);
    for (int16_t &v : r->to_x) add(v, dx);
    for (int16_t &v : r->to_y) add(v, dy);
  }
  for (marked_areast *r : lists.liquid_search_boxes)
    add(r->x1, dx), add(r->y1, dy), add(r->x2, dx), add(r->y2, dy), add(r->z, dz);
}

// The local-map records whose first tile lies on the area (a record without
// tiles is never taken).
template <class T> bool first_tile_inside(const T &record, const site_local_areast &area)
{
  // The first tile alone decides. A record that spreads over the border therefore goes with one
  // site and is not written twice.
  return !record.x.empty() && !record.y.empty() && area.contains(record.x[0], record.y[0]);
}

// Gathers the records of a world list that lie on the area into the site
// list and writes its count.
template <class T, class Inside>
void gather(compressed_filest &file, const std::vector<T *> &all, std::vector<T *> &site, Inside inside)
{
  // The site list keeps the order of the world's list. The bodies are written later in that same
  // order, which is how a reader pairs them with the blank records.
  site.clear();
  for (T *record : all)
    if (inside(*record)) site.push_back(record);
  file.write_int32(int32_t(site.size()));
}

// Takes the global coordinates unscaled and the levels from the site. An export therefore has to
// set `level_base` and `level_top` first; a load uses the values left by that export.
site_map_rectst site_map_rect(const world_sitest &site)
{
  site_map_rectst rect;
  rect.x1 = int16_t(site.global_x1);
  rect.x2 = int16_t(site.global_x2);
  rect.y1 = int16_t(site.global_y1);
  rect.y2 = int16_t(site.global_y2);
  rect.z1 = site.level_base;
  rect.z2 = site.level_top;
  return rect;
}

// The list has to be sorted already. The id goes in at its place, and one that is present is not
// added again.
void insert_id_in_block(std::vector<int32_t> &ids, int32_t id)
{
  auto at = std::lower_bound(ids.begin(), ids.end(), id);
  if (at == ids.end() || *at != id) ids.insert(at, id);
}

std::string error_of(const std::exception *failure)
{
  // A null pointer stands for something thrown that is not a std::exception; an empty text is
  // treated alike.
  return failure && *failure->what() ? std::string(failure->what()) : std::string("Unknown exception");
}

void report(const std::string &text)
{
  errorlog_write_string(text);
  warning_modal_ok(text, {});
}

// Reads count records of one local-map kind, each appended to the world's
// list and to the site's; false for a damaged record.
template <class T, class Read>
bool read_records(compressed_filest &file, int32_t count, std::vector<T *> *all, std::vector<T *> &site, Read read)
{
  // Creates `count` records and hands each to `read`. The index passes a function that reads
  // nothing, which makes blank records to be filled later.
  site.clear();
  for (int32_t i = 0; i < count; ++i) {
    T *record = new T();
    // Entered in the world's list before it is read, so on a failure the world already owns the
    // record and it is not deleted below.
    if (all) all->push_back(record);
    site.push_back(record);
    if (!read(*record)) {
      // Owned by no world list, so it must not be left in the site list.
      if (!all) {
        site.pop_back();
        delete record;
      }
      return false;
    }
  }
  return !file.failed();
}

// The keepstead's passing marks stay behind: spatter, item spatter and dig
// priorities leave every block, and the tiles lose their transient
// occupancy bits (3, 4, 18 to 21 and 24).
void clear_map_marks_for_export(worldst &world)
{
  constexpr uint32_t TRANSIENT_OCCUPANCY = (1u << 3) | (1u << 4) | (0xFu << 18) | (1u << 24);
  // Covers all blocks of the map, not just those on the site's area.
  for (map_blockst *block : world.map_blocks) {
    // Walks backwards, so that erasing an entry does not move those still to be looked at.
    for (size_t i = block->block_events.size(); i-- > 0;) {
      block_square_eventst *event = block->block_events[i];
      // A null entry gets type -1, matches none of the three kinds and stays in the list.
      const int16_t type = event ? event->get_type() : int16_t(-1);
      if (type != BLOCK_EVENT_MATERIAL_SPATTER && type != BLOCK_EVENT_ITEM_SPATTER &&
          type != BLOCK_EVENT_DESIGNATION_PRIORITY)
        continue;
      delete event;
      block->block_events.erase(block->block_events.begin() + std::ptrdiff_t(i));
    }
    for (auto &row : block->occupancy)
      for (uint32_t &word : row) word &= ~TRANSIENT_OCCUPANCY;
  }
}

// A zone that came back with its site is its owner's again, and its
// owner's spouse's when the zone is one spouses share.
void give_zone_back_to_owner(building_civzonest &zone)
{
  if (zone.owner_id == -1) return;
  // The stored index is a hint for the search. An owner who is not found leaves the zone without a
  // change to any unit.
  unitst *owner = find_unit_by_id_hint(zone.owner_id, zone.owner_index);
  if (!owner) return;
  // Adds the zone unless the unit lists it already, so that giving it back twice does no harm.
  auto add_to = [&zone](unitst &unit) {
    if (std::find(unit.owned_buildings.begin(), unit.owned_buildings.end(), &zone) == unit.owned_buildings.end())
      unit.owned_buildings.push_back(&zone);
  };
  add_to(*owner);
  // Entry 1 of the relationship ids is the spouse, with -1 for none.
  if (owner->relationship_ids[1] == -1 || !zone.shared_with_spouse()) return;
  if (unitst *spouse = get_from_global_id_vector(owner->relationship_ids[1], world.units_all)) add_to(*spouse);
}

// The history remembers how the keepstead ended: its people died out, fell
// to the conqueror, retired or abandoned it.
// Bit 0 of the flag arrays of the map columns from (cx1, cy1) to (cx2, cy2)
// and of the world's: what the site's file filled in is refreshed before
// those columns are next used.
void mark_columns_for_refresh(worldst &world, int32_t cx1, int32_t cx2, int32_t cy1, int32_t cy2)
{
  // Both ends are inclusive. Columns that do not exist, for example where the site reaches past
  // the map, are skipped.
  for (int32_t cx = cx1; cx <= cx2; ++cx)
    for (int32_t cy = cy1; cy <= cy2; ++cy)
      if (map_block_columnst *column = get_block_column(cx, cy)) column->flags.set_flag_growing(0);
  world.world_values.world_flags.set_flag_growing(0);
}

// What the keepstead took part in ends with it.
void end_ongoing_collections(worldst &world)
{
  // An id whose collection is gone from history is passed over; the list is emptied in either
  // case.
  for (int32_t id : plotinfo.ongoing_collection_ids)
    if (history_event_collectionst *collection = get_from_global_id_vector(id, world.history.collections)) {
      collection->end_year = year;
      collection->end_seconds72 = season_count;
    }
  plotinfo.ongoing_collection_ids.clear();
}

// A destroyed keepstead gets its own kind of event, which is also filed with the war. The other
// endings share one base event. In each case the ongoing collections are closed last.
void record_keepstead_end(worldst &world)
{
  const int16_t ending = plotinfo.section_values.end_kind;
  if (ending == KEEPSTEAD_END_DESTROYED) {
    auto *event = new history_event_war_destroyed_sitest();
    event->attacker_civ_id = plotinfo.section_values.conqueror_entity_id;
    event->defender_civ_id = plotinfo.civ_id;
    event->site_civ_id = plotinfo.group_id;
    event->site_id = plotinfo.site_id;
    world.history.register_event(event);
    // The war that took the keepstead files the event: the latest of the
    // keepstead's ongoing collections that history still holds.
    const std::vector<int32_t> &ongoing = plotinfo.ongoing_collection_ids;
    // Searches from the newest id down and stops at the first collection found. With ids 4, 9 and
    // 12, of which 12 is gone, the event goes to 9.
    for (size_t i = ongoing.size(); i-- > 0;)
      if (history_event_collectionst *war = get_from_global_id_vector(ongoing[i], world.history.collections)) {
        // The collection keeps its event ids sorted, so the new one is put in its place and not at
        // the end.
        auto at = std::lower_bound(war->events.begin(), war->events.end(), event->id);
        if (at == war->events.end() || *at != event->id) war->events.insert(at, event->id);
        break;
      }
    // Has to follow the search above: `ongoing` refers to the list that this call empties.
    end_ongoing_collections(world);
    return;
  }
  history_event_site_endst *event = nullptr;
  if (ending == KEEPSTEAD_END_RETIRED) {
    event = new history_event_site_retiredst();
    if (gametype == 0) event->end_flags |= SITE_RETIRED_FIRST;
  } else {
    // Any ending that is neither destroyed nor retired counts as a site that died; abandoning it
    // adds a flag.
    event = new history_event_site_diedst();
    if (ending == KEEPSTEAD_END_ABANDONED) event->end_flags |= SITE_DIED_ABANDONED;
  }
  event->civ_id = plotinfo.civ_id;
  event->site_civ_id = plotinfo.group_id;
  event->site_id = plotinfo.site_id;
  world.history.register_event(event);
  end_ongoing_collections(world);
}

}  // namespace

// One shared set of lists for the whole program. The pointers are borrowed from the world, and a
// call that collects or reads a site overwrites what the previous one left.
site_file_listsst &site_file_lists()
{
  static site_file_listsst lists;
  return lists;
}

// Site 7 gives "site-7.dat". Export and load both use this name, so they have to agree on it.
std::string site_file_name(int32_t site_id) { return "site-" + std::to_string(site_id) + ".dat"; }

// Gives the site's area in tiles of the current map, both ends included. For a site at global x 10
// on a map starting at 9, x1 is 48 and x2 is 48 + 47 = 95. The result changes when the map's
// origin does.
site_local_areast site_local_area(const worldst &world, const world_sitest &site)
{
  site_local_areast area;
  area.x1 = (site.global_x1 - world.region_x) * EMBARK_TILE;
  area.x2 = (site.global_x2 - world.region_x) * EMBARK_TILE + EMBARK_TILE - 1;
  area.y1 = (site.global_y1 - world.region_y) * EMBARK_TILE;
  area.y2 = (site.global_y2 - world.region_y) * EMBARK_TILE + EMBARK_TILE - 1;
  return area;
}

void prepare_site_departure(worldst &world, world_sitest &site)
{
  // The list is built anew from what lies on the area now; artifacts listed earlier but gone since
  // are dropped.
  site.artifacts.clear();
  const site_local_areast area = site_local_area(world, site);
  for (itemst *item : world.items.play_items) {
    if (!(item->flags & ITEM_FLAG_ARTIFACT) || (item->flags & ITEM_FLAG_REMOVED)) continue;
    int16_t x = NOWHERE, y = NOWHERE, z = NOWHERE;
    // Asks for the place on the map instead of using `pos`, so an artifact inside something or
    // carried by someone is found too.
    item->get_map_position(x, y, z);
    if (x == NOWHERE || !area.contains(x, y)) continue;
    artifact_recordst *record = artifact_record_of(*item);
    // An artifact that belongs to a historical figure stays with that figure.
    if (!record || record->holder_hfid != -1) continue;
    // The artifact is kept by this site alone from now on.
    if (world.world_data)
      for (world_sitest *other : world.world_data->sites)
        other->artifacts.erase(std::remove(other->artifacts.begin(), other->artifacts.end(), record),
                               other->artifacts.end());
    // The figures' inventories must not go on naming an artifact that now stays at the site.
    for (nemesis_recordst *nemesis : world.nemesis.all) {
      history_figurest *figure = nemesis ? nemesis->figure : nullptr;
      if (!figure || !figure->info || !figure->info->inventory) continue;
      std::vector<artifact_recordst *> &held = figure->info->inventory->held_artifacts;
      held.erase(std::remove(held.begin(), held.end(), record), held.end());
    }
    site.artifacts.push_back(record);
    // The site becomes the one recorded place; the other location fields are set to -1 so that
    // none contradicts it.
    record->site_id = site.id;
    record->structure_local_id = -1;
    record->location_value = -1;
    record->subregion_id = -1;
    record->feature_layer_id = -1;
    record->holder_hfid = -1;
  }
  // Only the keepstead's own site ends with it; a neighbour written out at
  // the same time keeps its people and its history.
  if (gamemode != GAMEMODE_KEEPSTEAD || site.id != plotinfo.site_id) return;
  record_keepstead_end(world);
  // The peoples' ties to a keepstead that is not merely retired become
  // former ties: their holding and living bits move to the second word.
  if (plotinfo.section_values.end_kind != KEEPSTEAD_END_RETIRED) {
    // The bits that move to the second word: 0, 1, 2 and 9.
    constexpr int32_t FORMER_TIES = (1 << 0) | (1 << 1) | (1 << 2) | (1 << 9);
    for (entity_site_linkst *link : site.entity_links) {
      if (!link) continue;
      // Copied before it is cleared. A link with bits 0 and 4 set gains bit 0 in `value_e` and
      // keeps only bit 4 in `flags`.
      link->value_e |= link->flags & FORMER_TIES;
      link->flags &= ~FORMER_TIES;
    }
  }
}

void write_site_object_index(worldst &world, const world_sitest &site, compressed_filest &file)
{
  site_file_listsst &lists = site_file_lists();
  const site_local_areast area = site_local_area(world, site);

  lists.items.clear();
  // Emptied together with the items, since a load fills the two lists side by side.
  lists.item_values.clear();
  for (itemst *item : world.items.play_items) {
    // Removed items may still stand in the play list; they must not come back with the site.
    if (item->flags & ITEM_FLAG_REMOVED) continue;
    // A held item goes where its holder stands.
    int16_t x = NOWHERE, y = NOWHERE, z = NOWHERE;
    item->get_map_position(x, y, z);
    if (x != NOWHERE && area.contains(x, y)) lists.items.push_back(item);
  }
  file.write_int32(int32_t(lists.items.size()));
  // The index holds an id and a type for each item. A reader needs the type to create the right
  // object before its body can be read.
  for (const itemst *item : lists.items) {
    file.write_int32(item->id);
    file.write_int32(item->get_type());
  }

  lists.buildings.clear();
  // The centre decides, so a building that crosses the border of the site belongs to one side
  // only.
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_IN_PLAY])
    if (area.contains(b->centerx, b->centery)) lists.buildings.push_back(b);
  file.write_int32(int32_t(lists.buildings.size()));
  for (const buildingst *b : lists.buildings) {
    file.write_int32(b->id);
    file.write_int32(b->get_type());
  }

  lists.machines.clear();
  for (machinest *machine : world.machine_handler.all)
    if (area.contains(machine->x, machine->y)) lists.machines.push_back(machine);
  file.write_int32(int32_t(lists.machines.size()));
  for (const machinest *machine : lists.machines) {
    file.write_int32(machine->id);
    file.write_int32(machine->get_type());
  }

  // Three ways to tell where a record lies: by its position, by its plain x and y, or by its first
  // tile.
  auto at_pos = [&](const auto &r) { return area.contains(r.pos.x, r.pos.y); };
  auto at_xy = [&](const auto &r) { return area.contains(r.x, r.y); };
  auto by_tiles = [&](const auto &r) { return first_tile_inside(r, area); };
  // Each call writes one count. Their order is fixed by read_site_object_index(), which reads the
  // counts in the same sequence.
  gather(file, world.glowing_barriers, lists.glowing_barriers, at_pos);
  gather(file, world.reveal_triggers, lists.underworld_breaches, by_tiles);
  gather(file, world.tile_sets, lists.treasure_pockets, by_tiles);
  gather(file, world.extended_tile_sets, lists.horror_pockets, by_tiles);
  gather(file, world.zone_box_records, lists.tomb_triggers, at_pos);
  gather(file, world.engravings, lists.engravings, at_xy);
  gather(file, world.constructions, lists.constructions, at_xy);
  gather(file, world.plants, world.plants_site_file, at_pos);
  gather(file, world.column_span_records, lists.placement_records, at_xy);
  gather(file, world.wave_sources, lists.ocean_wave_sources, at_xy);
  gather(file, world.marked_areas, lists.liquid_search_boxes,
         [&](const marked_areast &r) { return area.contains(r.x1, r.y1); });

  // Everything the file names is written relative to the site.
  shift_site_objects(world, lists, -area.x1, -area.y1, -site.level_base);
}

bool read_site_object_index(worldst &world, compressed_filest &file, int32_t version)
{
  site_file_listsst &lists = site_file_lists();
  int32_t n = 0;

  lists.items.clear();
  lists.item_values.clear();
  if (!file.read_record_count(n, "site item")) return false;
  for (int32_t i = 0; i < n; ++i) {
    int32_t id = -1;
    if (!file.read_int32(id)) return false;
    // Reads the type written after the id and creates an empty item of it; the body follows much
    // later in the file.
    itemst *item = load_item_by_type(file);
    if (!item) return false;
    // Checked before the item enters a list, so that a refused one can simply be deleted.
    if (find_item_by_id(world.items.all_items, id)) {
      delete item;
      return file.fail_damaged("site item id " + std::to_string(id) + " already in the world");
    }
    // The id has to be set before the insertions, because both lists are sorted by it.
    item->id = id;
    insert_item_sorted_by_id(item, world.items.all_items);
    insert_item_sorted_by_id(item, world.items.play_items);
    lists.items.push_back(item);
    // Kept at the same length as `items`, with -1 as the starting value.
    lists.item_values.push_back(-1);
  }

  lists.buildings.clear();
  if (!file.read_record_count(n, "site building")) return false;
  for (int32_t i = 0; i < n; ++i) {
    int32_t id = -1;
    if (!file.read_int32(id)) return false;
    buildingst *building = create_building_for_load(file);
    if (!building) return false;
    building->id = id;
    // Puts the building in at its sorted place and answers false, changing nothing, when the id is
    // there already.
    auto sorted_insert = [&](std::vector<buildingst *> &list) {
      auto at = std::lower_bound(list.begin(), list.end(), id,
                                 [](const buildingst *b, int32_t key) { return b->id < key; });
      if (at != list.end() && (*at)->id == id) return false;
      list.insert(at, building);
      return true;
    };
    // The full list is tried first. If it refuses, no list holds the building yet and it is
    // deleted here.
    if (!sorted_insert(world.building_handler.all)) {
      delete building;
      return file.fail_damaged("site building id " + std::to_string(id) + " already in the world");
    }
    sorted_insert(world.building_handler.lists[BUILDING_LIST_IN_PLAY]);
    lists.buildings.push_back(building);
  }

  lists.machines.clear();
  if (!file.read_record_count(n, "site machine")) return false;
  for (int32_t i = 0; i < n; ++i) {
    int32_t id = -1;
    if (!file.read_int32(id)) return false;
    // An unknown kind fails the read here, so the site is built fresh.
    machinest *machine = load_machine(file);
    if (!machine) return false;
    machine->id = id;
    std::vector<machinest *> &all = world.machine_handler.all;
    // The machine list is sorted by id as well, so one search gives both the duplicate test and
    // the place for the insertion.
    auto at = std::lower_bound(all.begin(), all.end(), id, [](const machinest *m, int32_t key) { return m->id < key; });
    if (at != all.end() && (*at)->id == id) {
      delete machine;
      return file.fail_damaged("site machine id " + std::to_string(id) + " already in the world");
    }
    all.insert(at, machine);
    lists.machines.push_back(machine);
  }

  // The local-map records are made blank here and filled with the bodies.
  const bool pockets = version >= SITE_FILE_POCKETS_VERSION;
  // Reads one count and makes that many blank records. For a kind that the file's version does not
  // have, the site list is emptied and nothing is read from the stream.
  auto blank = [&](auto *all, auto &site, bool present) {
    site.clear();
    if (!present) return true;
    int32_t count = 0;
    if (!file.read_record_count(count, "site map record")) return false;
    return read_records(file, count, all, site, [](auto &) { return true; });
  };
  // The chain stops at the first failure, which keeps a bad count from being followed by more
  // reads. It has to name the kinds in the order of the gather() calls in the writer.
  return blank(&world.glowing_barriers, lists.glowing_barriers, true) &&
         blank(&world.reveal_triggers, lists.underworld_breaches, true) &&
         blank(&world.tile_sets, lists.treasure_pockets, pockets) &&
         blank(&world.extended_tile_sets, lists.horror_pockets, pockets) &&
         blank(&world.zone_box_records, lists.tomb_triggers, true) &&
         blank(&world.engravings, lists.engravings, true) &&
         // Constructions join the sorted world list once they are placed.
         blank(static_cast<std::vector<constructionst *> *>(nullptr), lists.constructions, true) &&
         blank(&world.plants, world.plants_site_file, true) &&
         blank(&world.column_span_records, lists.placement_records, true) &&
         blank(&world.wave_sources, lists.ocean_wave_sources, true) &&
         blank(&world.marked_areas, lists.liquid_search_boxes, true);
}

void write_site_local_objects(const worldst &world, compressed_filest &file)
{
  // Writes the bodies for the counts given in the index. It relies on the lists being unchanged
  // since then and still relative to the site.
  const site_file_listsst &lists = site_file_lists();
  for (const glowing_barrierst *r : lists.glowing_barriers) r->write_file(file);
  for (const underworld_breachst *r : lists.underworld_breaches) r->write_file(file);
  for (const treasure_pocketst *r : lists.treasure_pockets) r->write_file(file);
  for (const horror_pocketst *r : lists.horror_pockets) r->write_file(file);
  for (const tomb_triggerst *r : lists.tomb_triggers) r->write_file(file);
  for (const engravingst *r : lists.engravings) r->write_file(file);
  for (const constructionst *r : lists.constructions) r->write(file);
  for (const plantst *r : world.plants_site_file) r->write(file);
  for (const column_span_recordst *r : lists.placement_records) r->write(file);
  for (const wave_sourcest *r : lists.ocean_wave_sources) r->write(file);
  for (const marked_areast *r : lists.liquid_search_boxes) r->write(file);
}

bool read_site_local_objects(worldst &world, compressed_filest &file, int32_t version)
{
  site_file_listsst &lists = site_file_lists();
  // Fills the blank records of one kind and stops at the first that cannot be read. An empty list,
  // such as the pockets of an older file, takes nothing from the stream.
  auto each = [&](auto &list, auto read) {
    for (auto *r : list)
      if (!read(*r)) return false;
    return !file.failed();
  };
  return each(lists.glowing_barriers, [&](glowing_barrierst &r) { return r.read_file(file); }) &&
         each(lists.underworld_breaches, [&](underworld_breachst &r) { return r.read_file(file); }) &&
         each(lists.treasure_pockets, [&](treasure_pocketst &r) { return r.read_file(file); }) &&
         each(lists.horror_pockets, [&](horror_pocketst &r) { return r.read_file(file, version); }) &&
         each(lists.tomb_triggers, [&](tomb_triggerst &r) { return r.read_file(file); }) &&
         each(lists.engravings, [&](engravingst &r) { return r.read_file(file); }) &&
         each(lists.constructions, [&](constructionst &r) { return r.read(file, version); }) &&
         each(world.plants_site_file, [&](plantst &r) { return r.read(file); }) &&
         each(lists.placement_records, [&](column_span_recordst &r) { return r.read(file); }) &&
         each(lists.ocean_wave_sources, [&](wave_sourcest &r) { return r.read(file); }) &&
         each(lists.liquid_search_boxes, [&](marked_areast &r) {
           // Field by field in the order x1, y1, x2, y2, z, with both corners sharing the one
           // level.
           return file.read_int16(r.x1) && file.read_int16(r.y1) && file.read_int16(r.x2) && file.read_int16(r.y2) &&
                  file.read_int16(r.z);
         });
}

void repair_door_occupancy(worldst &world)
{
  // Goes through all buildings of the world, not only those of the site just loaded; kinds other
  // than doors and hatches are passed over.
  for (buildingst *b : world.building_handler.all) {
    uint16_t state = 0;
    if (auto *door = dynamic_cast<building_doorst *>(b)) state = door->door_flags;
    else if (auto *hatch = dynamic_cast<building_hatchst *>(b)) state = hatch->door_flags;
    else continue;
    const int16_t x = int16_t(b->centerx), y = int16_t(b->centery), z = int16_t(b->z);
    map_blockst *block = world.get_map_block(x, y, z);
    if (!block) continue;
    // Both flags have to be set for the solid occupancy; one alone still counts as open.
    const bool shut = (state & (DOOR_FLAG_CLOSED | DOOR_FLAG_MECHANISM)) == (DOOR_FLAG_CLOSED | DOOR_FLAG_MECHANISM);
    const int32_t kind = shut ? b->get_solid_occupancy() : b->get_open_occupancy();
    // The low three bits hold the building's occupancy and are emptied first, so the old value
    // does not mix with the new one. Within a block the lower four bits of a coordinate select the
    // tile: x = 35 gives 3.
    block->occupancy[x & 15][y & 15] &= ~7u;
    set_occupancy_flags(world, x, y, z, uint32_t(kind));
    if (kind != 6) wake_liquid_around(world, x, y, z);
  }
}

void export_site(worldst &world, world_sitest &site)
{
  if (site.flags & WORLD_SITE_FLAG_NO_SITE_FILE) return;
  create_folder(relative_pathst("save/current"));
  const std::string name = site_file_name(site.id);
  const std::string path = "save/current/" + name;

  // Has to run before the map columns are written, or the marks would end up in the file.
  if (gamemode == GAMEMODE_KEEPSTEAD) clear_map_marks_for_export(world);
  // Comes before the contents leave play, because it looks for the artifacts in the list of items
  // in play.
  prepare_site_departure(world, site);
  move_contents_out_of_play(world, OUT_OF_PLAY_SITE, &site);
  // Set before the index is written, since the shift and the map rectangle both use these levels.
  // The top level is inclusive: an origin of 100 with 50 levels gives 149.
  site.level_base = int16_t(world.region_z);
  site.level_top = int16_t(world.region_z + world.map_size_z - 1);
  const namest name_copy = site.name;

  site_file_listsst &lists = site_file_lists();
  const site_local_areast area = site_local_area(world, site);
  compressed_filest file;
  file.use_save_buffers();
  // Tells whether the objects have been shifted. It turns true only after the index is complete,
  // so an exception thrown before the shift does not cause a shift back.
  bool indexed = false;
  try {
    // Without a file the writes fall through and the objects are still put
    // back where they stood.
    if (file.open(path_preferred(relative_pathst(path)).string(), false)) {
      // The flag goes on the stream and, two lines on, into the file, so that a load can decode
      // what follows.
      file.compressed = init.media_flags.is_set(INIT_MEDIA_FLAG_COMPRESSED_SAVES);
      file.write_file_int32(CURRENT_SAVE_VERSION);
      file.write_file_int32(file.compressed ? 1 : 0);
    } else {
      file.fail_damaged("could not open " + path + " for writing");
    }
    // A mark, the site's id and its name stand in front of the index; a load reads them in the
    // same order.
    file.write_int16(1);
    file.write_int32(site.id);
    name_copy.write_file(file);
    write_site_object_index(world, site, file);
    indexed = true;
    write_site_map_columns(world, file, site_map_rect(site));
    // The bodies carry no ids. They are matched to the index by order alone, so the lists must not
    // change between the two.
    for (const itemst *item : lists.items) item->write_file(file);
    for (const buildingst *b : lists.buildings) b->write_file(file);
    for (const machinest *machine : lists.machines) machine->write_file(file);
    write_site_local_objects(world, file);
    write_site_settings(plotinfo, file);
    if (file.failed()) report(file.error_text() + " while exporting site " + path);
  } catch (const std::exception &failure) {
    report(error_of(&failure) + " while exporting site " + path);
  } catch (...) {
    report(error_of(nullptr) + " while exporting site " + path);
  }
  // A close that fails is reported only if no earlier stream failure was, to spare the player a
  // second box for the same trouble.
  if (file.is_open() && !file.close() && !file.failed()) report("could not close " + path);
  // The exact opposite of the shift in the index writer, done after failed writes too, since the
  // objects may still be in use.
  if (indexed) shift_site_objects(world, lists, area.x1, area.y1, site.level_base);
}

bool load_site(worldst &world, world_sitest &site)
{
  if (site.flags & WORLD_SITE_FLAG_NO_SITE_FILE) return false;
  const std::string name = site_file_name(site.id);
  // The file in save/current comes first, as that is where export_site() writes; the copy in the
  // save's own folder is the fallback.
  std::vector<relative_pathst> candidates = {relative_pathst(std::filesystem::path("save/current") / name)};
  if (!world.art_images.save_folder.empty())
    candidates.push_back(relative_pathst(std::filesystem::path("save") / world.art_images.save_folder / name));
  compressed_filest file;
  file.use_save_buffers();
  bool opened = false;
  for (const relative_pathst &candidate : candidates) {
    const resolved_pathst resolved = path_resolve_existing(candidate);
    // A file that exists but cannot be opened does not end the search; the next candidate is
    // tried.
    if (resolved.found && file.open(resolved.full_path.string(), true)) {
      opened = true;
      break;
    }
  }
  // A site without a file is no error, so nothing is reported and the caller just gets false.
  if (!opened) return false;

  // The lists still name what the last export wrote, which the world may
  // have freed since.
  site_file_listsst &lists = site_file_lists();
  lists = site_file_listsst{};
  world.plants_site_file.clear();
  int32_t version = 0;
  bool ok = false;
  try {
    int32_t compressed = 0;
    int16_t mark = 0;
    int32_t stored_id = -1;
    namest scratch;
    ok = file.read_file_int32(version) && file.read_file_int32(compressed);
    if (ok && version > CURRENT_SAVE_VERSION)
      ok = file.fail_damaged("written by a newer version (" + std::to_string(version) + ")");
    // Set before anything past the two leading numbers is read, because the rest depends on it.
    file.compressed = compressed != 0;
    ok = ok && file.read_int16(mark) && file.read_int32(stored_id);
    if (ok) {
      // The stored name is read only to bring the stream to the index; the site keeps the name it
      // has.
      scratch.read_file(file);
      ok = !file.failed() && read_site_object_index(world, file, version) &&
           read_site_map_columns(world, file, version, site_map_rect(site));
    }
    // The condition on `ok` ends this loop and the next ones at the first failure, so no later
    // body is read from a wrong position.
    for (size_t i = 0; ok && i < lists.items.size(); ++i)
      ok = lists.items[i]->read_file(file, version) && !file.failed();
    for (size_t i = 0; ok && i < lists.buildings.size(); ++i)
      ok = lists.buildings[i]->read_file(file, version) && !file.failed();
    for (size_t i = 0; ok && i < lists.machines.size(); ++i)
      ok = lists.machines[i]->read_file(file, version) && !file.failed();
    // The map records and the keepstead settings close the file, in the order in which the export
    // wrote them.
    ok = ok && read_site_local_objects(world, file, version) && read_site_settings(plotinfo, file, version) &&
         !file.failed();
    if (!ok) {
      const std::string text = file.error_text().empty() ? std::string("Unknown exception") : file.error_text();
      report(text + " while loading site " + name);
    }
  } catch (const std::exception &failure) {
    ok = false;
    report(error_of(&failure) + " while loading site " + name);
  } catch (...) {
    ok = false;
    report(error_of(nullptr) + " while loading site " + name);
  }
  file.close();
  if (!ok) {
    // Constructions never reached the world's list.
    for (constructionst *record : lists.constructions) delete record;
    lists.constructions.clear();
    return false;
  }

  // Every object takes its world level minus the map's current level
  // origin, wherever the map's origin now is.
  const site_local_areast area = site_local_area(world, site);
  // The file holds the old local level minus `level_base`. Local level 20 at base 100 was written
  // as -80; with the origin now at 90, dz is 200 - 90 = 110 and the object lands on 30. Its world
  // level is 120 both times.
  const int32_t dz = int16_t(2 * site.level_base - world.region_z);
  shift_site_objects(world, lists, area.x1, area.y1, dz);
  // Done after the shift, since a construction is entered by its place on the map.
  for (constructionst *record : lists.constructions) add_construction(world, record);
  // The world's list has them now; clearing this one keeps a later use of the site lists from
  // touching them.
  lists.constructions.clear();

  // The plants already stand in the world's list; this ties them to the map, for which they need
  // their final coordinates.
  for (plantst *plant : world.plants_site_file) add_plant_to_map(world, *plant);
  for (artifact_recordst *record : site.artifacts) {
    if (!record) {
      errorlog_write("NULL artifact on site adoption, skipping");
      continue;
    }
    if (record->item) {
      // The artifact items did not come from the site's file. They are put back into play here,
      // and the note keeps the item's record of its lists in step.
      insert_item_sorted_by_id(record->item, world.items.play_items);
      note_item_listed_by_hand(*record->item, WORLD_ITEM_LIST_PLAY);
    }
  }
  // The hauling routes' vehicle lists named the carts of the map as it was.
  for (plotinfo_owned_recordst *record : plotinfo.hauling_routes.list)
    if (auto *route = dynamic_cast<hauling_routest *>(record)) {
      route->first_ids.clear();
      route->second_ids.clear();
    }
  // The routes have just lost their vehicles, so the vehicles must not go on naming a route.
  for (vehiclest *vehicle : world.vehicles)
    if (vehicle) vehicle->route_id = -1;
  for (buildingst *b : lists.buildings) {
    // The kind lists come first; the bridge and zone steps after it work on a building that is
    // registered.
    b->add_to_kind_lists(false);
    if (auto *bridge = dynamic_cast<building_bridgest *>(b)) bridge->update_anchored_flag();
    if (b->get_type() == BUILDING_TYPE_CIVZONE) give_zone_back_to_owner(static_cast<building_civzonest &>(*b));
  }
  // A loop of its own, so that the links between items and units are restored for all items before
  // any of them joins the world's lists.
  for (itemst *item : lists.items)
    if (!(item->flags & ITEM_FLAG_PENDING_DELETION)) item->relink_unit_item_lists();
  for (itemst *item : lists.items) {
    if (!(item->flags & ITEM_FLAG_PENDING_DELETION)) {
      // A claim made before the export does not carry over to the new map.
      item->flags &= ~ITEM_FLAG_CLAIMED;
      item->add_to_world_lists(false);
    }
    // Only items lying on the ground are listed in their block. The position has been shifted by
    // now, and a place without a block is skipped.
    if (item->flags & ITEM_FLAG_ON_GROUND)
      if (map_blockst *block = world.get_map_block(item->pos.x, item->pos.y, item->pos.z))
        insert_id_in_block(block->items, item->id);
  }
  // Columns are 16 tiles wide: an area from tile 48 to 95 marks columns 3 to 5.
  mark_columns_for_refresh(world, area.x1 / 16, area.x2 / 16, area.y1 / 16, area.y2 / 16);
  world.tile_stamp_generation = 1;
  world.tile_stamp_reset_pending = true;
  // The loaded ground changes where one can walk, so the groups have to be worked out again.
  world.walk_groups_dirty = true;
  // Clears bit 3 of the designation on all tiles of the map, not just on those of the site.
  for (map_blockst *block : world.map_blocks)
    for (auto &row : block->designation)
      for (uint32_t &word : row) word &= ~(1u << 3);
  // Picks the first alert, or -1 when there is none, so the index always fits the list just
  // loaded.
  plotinfo.current_civ_alert = plotinfo.civ_alerts.empty() ? -1 : 0;
  // Asks the building handler to look at bridges and machines again, now that new ones stand on
  // the map.
  world.building_handler.check_bridges = true;
  world.building_handler.check_machines = true;
  clear_extra_item_occupancy(world);
  drop_null_building_links(world);
  // Comes last, when the buildings have their final places and the blocks are there to be
  // corrected. The limit is inclusive.
  if (version <= SITE_FILE_DOOR_REPAIR_LAST_VERSION) repair_door_occupancy(world);
  return true;
}
