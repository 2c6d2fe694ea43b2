// How a building leaves play: its tiles released, the links others hold to it
// cut, the jobs that depend on it deleted or stripped, its contents scattered
// or destroyed, the map around it repaired, and the object discarded.

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/id_vector.h"
#include "core/random.h"
#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/item_types.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/identity.h"
#include "history/name.h"
#include "history/world_history.h"
#include "keepstead/announcement.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/building_job_types.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_helpers.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "objects/building_siege.h"
#include "objects/building_stockpile_links.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job_lookups.h"
#include "objects/job.h"
#include "objects/machine.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/unit_lookup.h"
#include "world/calendar.h"
#include "world/environment.h"
#include "world/map_access.h"
#include "world/map_block.h"
#include "world/map_event_lists.h"
#include "world/passability.h"
#include "world/standing.h"
#include "world/standing_orders.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"
#include "world/wall_shapes.h"
#include "world/world.h"

// Optional replacement for the invasion scan in keepstead_under_siege. While it is null the scan
// decides; once set, its answer is final.
bool (*building_siege_check)() = nullptr;

namespace {

constexpr int16_t ANNOUNCEMENT_MASTER_CONSTRUCTION_LOST = 101;
// Occupancy bits 7 to 12: what lies loose on an exposed tile.
constexpr uint32_t OCC_LOOSE_BITS = 0x1F80;

// Tile types that leave a tile exposed once the building above is gone.
bool exposed_tiletype(int32_t t)
{
  return t == 2 || t == 3 || t == 35 || t == 42 || t == 67 || (t >= 70 && t <= 76) || t == 89 || t == 90 ||
         t == 259 || t == 260 || (t >= 361 && t <= 376) || (t >= 465 && t <= 472);
}

// All of these kinds are also in kind_updates_walk_groups, so releasing their tiles has already
// raised the dirty flag. remove_from_world raises it again after the links and jobs are dealt
// with.
bool kind_changes_passage(int16_t type)
{
  switch (type) {
    case BUILDING_TYPE_DOOR: case BUILDING_TYPE_FLOODGATE: case BUILDING_TYPE_BRIDGE: case BUILDING_TYPE_HATCH:
    case BUILDING_TYPE_GRATE_WALL: case BUILDING_TYPE_GRATE_FLOOR: case BUILDING_TYPE_BARS_VERTICAL:
    case BUILDING_TYPE_BARS_FLOOR:
      return true;
    default:
      return false;
  }
}

// Kinds whose tiles change how creatures move once released.
bool kind_updates_walk_groups(const buildingst &b)
{
  switch (b.get_type()) {
    case BUILDING_TYPE_FURNACE: case BUILDING_TYPE_DOOR: case BUILDING_TYPE_FLOODGATE: case BUILDING_TYPE_WORKSHOP:
    case BUILDING_TYPE_STATUE: case BUILDING_TYPE_WINDOW_GLASS: case BUILDING_TYPE_WINDOW_GEM: case BUILDING_TYPE_WELL:
    case BUILDING_TYPE_BRIDGE: case BUILDING_TYPE_ANIMALTRAP: case BUILDING_TYPE_SCREW_PUMP: case BUILDING_TYPE_HATCH:
    case BUILDING_TYPE_GRATE_WALL: case BUILDING_TYPE_GRATE_FLOOR: case BUILDING_TYPE_BARS_VERTICAL:
    case BUILDING_TYPE_BARS_FLOOR:
      return true;
    case BUILDING_TYPE_SIEGEENGINE:
      // Only the subtype that is worked from beside it counts; the other siege engines leave the
      // walk groups alone.
      return b.get_subtype() == 2;
    default:
      return false;
  }
}

// Whether the tile belongs to the building: inside its mask for the kinds
// that have one.
bool in_footprint(const buildingst &b, int32_t x, int32_t y)
{
  // Without a mask the building fills its whole rectangle, and callers only ask about tiles inside
  // that rectangle.
  if (!b.room.extents) return true;
  return b.covers_tile(x, y);
}

// Accepts null because callers pass the result of an id lookup, which finds nothing when the item
// no longer exists.
void remove_item_ref(itemst *item, int32_t kind, int32_t building_id)
{
  if (item) item->remove_general_ref(kind, building_id);
}

// Setting 1 forbids the item outright, 2 only during a siege, and other values leave it as it was.
// The flag is only ever added, so an item that is already forbidden stays so.
void apply_toppled_rule(itemst &item)
{
  switch (standingorder_forbid_toppled_building_items) {
    case 1: item.flags |= ITEM_FLAG_FORBID; break;
    case 2:
      if (keepstead_under_siege()) item.flags |= ITEM_FLAG_FORBID;
      break;
    default: break;
  }
}

// Walks the global job list once and does two separate things per job: cuts a holder reference to
// this building from jobs marked for removal at their end, and collects the jobs that make no
// sense without the building.
void delete_jobs_depending_on(buildingst &b)
{
  std::vector<jobst *> doomed;
  for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next) {
    jobst *job = link->item;
    if (!job) continue;
    // These jobs lose their link to the building here so that they don't keep pointing at it. The
    // loop stops at the first match, so one reference at most is cut per job.
    if (job->flags & (JOB_FLAG_REMOVE_ON_END | JOB_FLAG_REMOVE_ON_END_2)) {
      for (size_t i = job->general_refs.size(); i-- > 0;) {
        general_refst *ref = job->general_refs[i];
        if (ref->get_type() == GENERAL_REF_BUILDING_HOLDER && ref->get_id() == b.id) {
          delete ref;
          job->general_refs.erase(job->general_refs.begin() + (ptrdiff_t)i);
          break;
        }
      }
    }
    switch (b.get_type()) {
      case BUILDING_TYPE_BED: case BUILDING_TYPE_TRACTION_BENCH:
        // Sleep and rest jobs are matched by place, not by reference: the job must sit exactly on
        // the building's first corner and level.
        if ((job->job_type == JOB_SLEEP || job->job_type == JOB_REST) && job->pos.x == b.x1 && job->pos.y == b.y1 &&
            job->pos.z == b.z)
          doomed.push_back(job);
        break;
      case BUILDING_TYPE_DOOR: case BUILDING_TYPE_FLOODGATE: case BUILDING_TYPE_BRIDGE: case BUILDING_TYPE_SUPPORT:
      case BUILDING_TYPE_CHAIN: case BUILDING_TYPE_CAGE: case BUILDING_TYPE_WEAPON: case BUILDING_TYPE_HATCH:
      case BUILDING_TYPE_GRATE_WALL: case BUILDING_TYPE_GRATE_FLOOR: case BUILDING_TYPE_BARS_VERTICAL:
      case BUILDING_TYPE_BARS_FLOOR: case BUILDING_TYPE_GEAR_ASSEMBLY:
        // Only jobs linking this building to a trigger depend on it. The target reference is what
        // ties the job to the building, and the break after a match keeps the job from being
        // listed twice.
        if (job->job_type != JOB_LINK_BUILDING_TO_TRIGGER) break;
        for (general_refst *ref : job->general_refs)
          if (ref->get_type() == GENERAL_REF_BUILDING_TRIGGERTARGET && ref->get_id() == b.id) {
            doomed.push_back(job);
            break;
          }
        break;
      case BUILDING_TYPE_WELL:
        // The distance is the sum of the x and y steps. For a well at (10, 10) a job at (11, 10)
        // gives 1 and is deleted, while one at (11, 11) gives 2 and stays.
        if ((job->job_type == JOB_TYPE_DRINK || job->job_type == JOB_TYPE_FILL_WATERSKIN ||
             job->job_type == JOB_TYPE_CLEAN_SELF) &&
            job->pos.z == b.z && std::abs(job->pos.x - b.x1) + std::abs(job->pos.y - b.y1) <= 1)
          doomed.push_back(job);
        break;
      default:
        break;
    }
  }
  // Deletion waits until the walk is over, because delete_job during the loop could pull the
  // current link out from under it.
  for (jobst *job : doomed) delete_job(job);
}

// Must run after the footprint is released and the contents scattered, since it judges each tile
// by whether it can be stood on without the building. It covers the full rectangle and does not
// consult the mask.
void clean_up_footprint(buildingst &b)
{
  for (int32_t x = b.x1; x <= b.x2; ++x)
    for (int32_t y = b.y1; y <= b.y2; ++y) {
      const int16_t tx = (int16_t)x, ty = (int16_t)y, tz = (int16_t)b.z;
      // What the building held up, on its tiles and on top of it, may drop.
      settle_items_at_tile(tx, ty, tz);
      // Things may have rested on the building's top, which is the level above its own.
      settle_items_at_tile(tx, ty, (int16_t)(tz + 1));
      map_blockst *block = world.get_map_block(tx, ty, tz);
      if (!block) continue;
      // A tile that still has footing keeps its spatter and loose bits; only tiles without it go
      // on to the cleaning below.
      if (can_stand_at(world, tx, ty, tz, false, 0)) continue;
      const int32_t t = world.get_tiletype(tx, ty, tz);
      if (exposed_tiletype(t) || world.get_magma_level(tx, ty, tz) > 0 || world.get_water_level(tx, ty, tz) > 0) {
        // The mask turns a map coordinate into a position inside its 16 by 16 block: x 37 becomes
        // 5.
        block->clean_tile_spatter(tx & 15, ty & 15);
        remove_vermin_colony_at(world, tx, ty, tz);
        world.clear_occupancy_bits(tx, ty, tz, OCC_LOOSE_BITS);
      }
      update_column_outside_flags(world, tx, ty, false);
    }
  // Works outward from the centre: first the 3 by 3 square, then the 5 by 5 square that contains
  // it. The inner nine tiles are therefore fixed twice, the second time along with the outer ones.
  for (int32_t r : {1, 2})
    for (int32_t dx = -r; dx <= r; ++dx)
      for (int32_t dy = -r; dy <= r; ++dy)
        fix_wall_shape(world, (int16_t)(b.centerx + dx), (int16_t)(b.centery + dy), (int16_t)b.z);
}

}  // namespace

bool keepstead_under_siege()
{
  if (building_siege_check) return building_siege_check();
  for (const invasionst *invasion : plotinfo.invasions.list) {
    // Both low flag bits must be set: a value of 1 or 2 is skipped, 3 or 7 counts.
    if (!invasion || (invasion->flags & 3) != 3) continue;
    const historical_entityst *entity = get_entity_by_id(world.entities, invasion->civ_id);
    // An invasion whose civilisation can't be found still counts as a siege. Only a known entity
    // with bit 4 set is passed over, and the first one that counts ends the search.
    if (!entity || !(entity->flags & 4)) return true;
  }
  return false;
}

// The order matters: tiles are freed first so that later standing tests see the ground without the
// building, links are cut while the contents are still in place, and the object is discarded last.
void buildingst::remove_from_world(bool destroy_contents, bool announce_loss, bool toppled)
{
  // Makes a second call harmless, including one reached from within a step below: the flag is set
  // before anything else happens.
  if (flags & BUILDING_FLAG_REMOVED) return;
  flags |= BUILDING_FLAG_REMOVED;
  release_footprint(true);
  // A farm plot's contents are destroyed whatever the caller asked for.
  const bool destroy = get_type() == BUILDING_TYPE_FARMPLOT || destroy_contents;
  // Has to come before scatter_contents, because the overrides for chains and animal traps read
  // contained_items and decide where some of those items go.
  release_links(destroy, announce_loss);
  detach_from_zones();
  // Clears raw pointers that would dangle once the object is discarded.
  for (unitst *unit : world.units_active)
    if (unit && unit->target_building == this) unit->target_building = nullptr;
  std::vector<int32_t> &rooms = plotinfo.room_building_ids;
  // Walks backwards so that erasing an entry doesn't shift the ones still to be checked;
  // duplicates of the id all go.
  for (size_t i = rooms.size(); i-- > 0;)
    if (rooms[i] == id) rooms.erase(rooms.begin() + (ptrdiff_t)i);
  // The sentence itself stands; it only loses its prison.
  for (punishmentst *sentence : plotinfo.punishments)
    if (sentence && sentence->prison_building_id == id) sentence->prison_building_id = -1;
  delete_jobs_depending_on(*this);
  building_handlerst &handler = world.building_handler;
  if (kind_changes_passage(get_type())) world.walk_groups_dirty = true;
  if (get_type() == BUILDING_TYPE_BRIDGE) handler.check_bridges = true;
  // Asked for every building with machine data, whether or not it belonged to a network.
  if (get_machine_info()) handler.check_machines = true;
  scatter_contents(destroy, announce_loss, toppled);
  // Stockpiles and zones skip the repair of items, spatter and walls on their tiles.
  if (get_type() != BUILDING_TYPE_STOCKPILE && get_type() != BUILDING_TYPE_CIVZONE) clean_up_footprint(*this);
  remove_from_kind_lists();
  // A building in the middle of its own update is left in memory, marked removed, rather than
  // discarded under the running code. After a discard nothing here may touch the object again, so
  // this stays the last statement.
  if (!(flags & BUILDING_FLAG_IN_UPDATE)) discard_building(this);
}

// Frees the building's tiles on the map and then calls finish_footprint_release, which the kinds
// override for their own state. With clear_fully false the tiles get occupancy value 1 after being
// cleared instead of being left empty.
void buildingst::release_footprint(bool clear_fully)
{
  if (gamemode == GAMEMODE_ADVENTURE) updatelightstate = 1;
  // Zones leave here without touching a tile and without the finishing step; only the light update
  // above applies to them.
  if (get_type() == BUILDING_TYPE_CIVZONE) return;
  for (int32_t x = x1; x <= x2; ++x)
    for (int32_t y = y1; y <= y2; ++y) {
      if (!in_footprint(*this, x, y)) continue;
      const int16_t tx = (int16_t)x, ty = (int16_t)y, tz = (int16_t)z;
      // Tiles without a loaded block have nothing to clear, and the remaining calls are skipped
      // for them.
      if (!world.get_map_block(tx, ty, tz)) continue;
      map_clear_designation_bits(world, tx, ty, tz, DESIG_SEEN);
      world.clear_occupancy_bits(tx, ty, tz, OCC_BUILDING);
      if (!clear_fully) set_occupancy_flags(world, tx, ty, tz, 1);
      // The block update and the liquid wake-up follow the clearing, so that what reacts to them
      // finds the tile already free.
      mark_block_update_around(world, tx, ty, tz);
      wake_liquid_around(world, tx, ty, tz);
    }
  finish_footprint_release();
}

void buildingst::finish_footprint_release()
{
  if (kind_updates_walk_groups(*this)) world.walk_groups_dirty = true;
  machine_infost *info = get_machine_info();
  // A machine id of -1 means the building is in no network, and then the corner updates below are
  // skipped as well.
  if (!info || info->machine_id == -1) return;
  if (machinest *network = get_from_global_id_vector(info->machine_id, world.machine_handler.all))
    network->remove_building(id);
  const int16_t type = get_type();
  // Marks around the four corners of these kinds. On a building one tile wide some corners
  // coincide, and the same tile is simply marked again.
  if (type == BUILDING_TYPE_SCREW_PUMP || type == BUILDING_TYPE_WATER_WHEEL || type == BUILDING_TYPE_WINDMILL)
    for (auto [cx, cy] : {std::pair{x1, y1}, {x2, y1}, {x1, y2}, {x2, y2}})
      mark_block_update_around(world, (int16_t)cx, (int16_t)cy, (int16_t)z);
}

// A door or hatch still closed when its tiles go is opened; the tile is
// already free, so nothing else changes.
void building_doorst::finish_footprint_release()
{
  buildingst::finish_footprint_release();
  if (is_complete()) door_flags &= ~DOOR_FLAG_CLOSED;
}

void building_hatchst::finish_footprint_release()
{
  buildingst::finish_footprint_release();
  if (is_complete()) door_flags &= ~DOOR_FLAG_CLOSED;
}

// Same rule as for doors and hatches, with the gate's own flag word. An unfinished gate keeps its
// flags untouched.
void building_gatest::finish_footprint_release()
{
  buildingst::finish_footprint_release();
  if (is_complete()) gate_flags &= ~GATE_FLAG_CLOSED;
}

// The base step ignores both arguments; they are there for the overrides, each of which calls its
// parent's version before doing its own part.
void buildingst::release_links(bool, bool)
{
  if (building_stockpile_linksst *links = get_stockpile_links()) links->unlink_all(this);
}

void building_actualst::release_links(bool destroy_contents, bool announce_loss)
{
  buildingst::release_links(destroy_contents, announce_loss);
  // A support affects the whole column at its centre, which is brought up to date now that its
  // tile has been released.
  if (get_type() == BUILDING_TYPE_SUPPORT) update_block_column_at(world, (int16_t)centerx, (int16_t)centery);
  // From here on only the loss of a masterwork is handled: the caller must want it announced, the
  // design must name a maker, and the quality must be exactly 5. Any other building is finished at
  // this point.
  if (!announce_loss || !design || design->id1 == -1 || design->quality != 5) return;
  if (history_figurest *maker = world.history.find_figure(design->id1)) {
    std::string name;
    figure_shown_name(*maker).get_native_name(name);
    announcement_requestst request;
    request.type = ANNOUNCEMENT_MASTER_CONSTRUCTION_LOST;
    request.color = 4;
    request.bright = 0;
    request.pos.x = (int16_t)centerx;
    request.pos.y = (int16_t)centery;
    request.pos.z = (int16_t)z;
    request.display_time = 2000;
    add_announcement(world.reports, "A masterwork of " + name + " has been lost!", request);
    // The history event and the maker's own record both refer back to the event of the work's
    // creation. Without one (-1) only the announcement is made.
    if (design->id4 != -1) {
      auto *lost = new history_event_masterpiece_lostst();
      lost->creation_event = design->id4;
      lost->site = find_site_at(world, (int16_t)centerx, (int16_t)centery, (int16_t)z);
      world.history.register_event(lost);
      maker->note_lost_masterpiece(design->id4);
    }
  }
  // Looked up separately from the historical figure, so a maker who is present as a unit grieves
  // even if the figure was not found.
  if (unitst *unit = get_unit_by_figure_id(world.units_all, design->id1)) {
    thought_circumstancest grief;
    grief.kind = CIRCUMSTANCE_ARTWORK_DEFACED;
    grief.strength = 100;
    unit->add_emotion(grief);
  }
}

void building_animaltrapst::release_links(bool destroy_contents, bool announce_loss)
{
  building_actualst::release_links(destroy_contents, announce_loss);
  // Entry 0 is the trap and entry 1 the catch, so with fewer than two there is nothing caught.
  // When the contents are to be destroyed the pairing is pointless.
  if (destroy_contents || contained_items.size() < 2) return;
  itemst *first = contained_items[0]->item;
  itemst *catch_ = contained_items[1]->item;
  // The caught vermin goes into the trap item itself.
  if (first && catch_ && catch_->get_type() == ITEM_TYPE_VERMIN) {
    // The old references go first, then containment is recorded from both sides: a reference and a
    // flag on each item. The four changes belong together, or the two items would disagree about
    // which holds which.
    catch_->remove_all_refs(2);
    first->add_general_ref(GENERAL_REF_CONTAINS_ITEM, catch_->id);
    catch_->add_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, first->id);
    catch_->flags |= ITEM_FLAG_IN_CONTAINER;
    first->flags |= ITEM_FLAG_HAS_CONTENTS;
  }
}

void building_trapst::release_links(bool destroy_contents, bool announce_loss)
{
  building_actualst::release_links(destroy_contents, announce_loss);
  // Only trap types 0 and 1 have their linked items' trigger references cut; the others stop after
  // the parent's work.
  if (trap_type != 0 && trap_type != 1) return;
  // The inner loop repeats until no reference is left, so an item linked to this trap more than
  // once is fully released.
  for (itemst *item : linked_items)
    if (item)
      while (item->remove_general_ref(GENERAL_REF_BUILDING_TRIGGER, id)) {
      }
}

void building_chainst::release_links(bool destroy_contents, bool announce_loss)
{
  building_actualst::release_links(destroy_contents, announce_loss);
  unitst *unit = chained_unit;
  if (!unit) return;
  // The chains stay on the creature's upper body, unless that part is gone;
  // then the creature goes free.
  int16_t upper = -1;
  // Takes the first body part flagged as upper body. Without a body or such a part, upper stays
  // -1.
  if (unit->body)
    for (size_t i = 0; i < unit->body->body_parts.size(); ++i)
      if (unit->body->body_parts[i]->flags.is_set(BODY_PART_FLAG_UPPERBODY)) {
        upper = (int16_t)i;
        break;
      }
  // True only if the part was found, has a status entry and is marked missing. A creature with no
  // upper body part at all therefore counts as not having lost it, and the chains are attached
  // with part -1.
  const bool part_lost = upper >= 0 && (size_t)upper < unit->body_part_status.size() &&
                         (unit->body_part_status[(size_t)upper] & BODY_PART_STATUS_MISSING);
  // Collected into a separate list so that dropping the chains' references below cannot disturb a
  // loop over contained_items.
  std::vector<itemst *> chains;
  for (const building_itemst *entry : contained_items)
    if (entry->item && entry->item->get_type() == ITEM_TYPE_CHAIN) chains.push_back(entry->item);
  // If the part is gone the chains are left among the building's contents, where scatter_contents
  // deals with them.
  if (!part_lost)
    for (itemst *chain : chains) {
      chain->remove_all_refs(2);
      unit->add_inventory_item(chain, INVENTORY_WORN, upper, -1, true);
    }
  // The creature is unchained from the building in both cases, even when it goes on wearing the
  // chains.
  unit->flags1 &= ~UNIT_FLAGS1_CHAINED;
  // There is no early exit, so every chain reference to this building is deleted. The references
  // are owned by the unit's list, hence the delete before each erase.
  for (size_t i = unit->general_refs.size(); i-- > 0;) {
    general_refst *ref = unit->general_refs[i];
    if (ref->get_type() != GENERAL_REF_BUILDING_CHAIN || ref->get_id() != id) continue;
    delete ref;
    unit->general_refs.erase(unit->general_refs.begin() + (ptrdiff_t)i);
  }
  chained_unit = nullptr;
}

void building_display_furniturest::release_links(bool destroy_contents, bool announce_loss)
{
  building_actualst::release_links(destroy_contents, announce_loss);
  // The building stores item ids rather than pointers, so an id whose item has gone just finds
  // nothing and is skipped.
  for (int32_t item_id : displayed_items)
    remove_item_ref(get_from_global_id_vector(item_id, world.items.all_items), GENERAL_REF_BUILDING_DISPLAY_FURNITURE, id);
}

void building_cagest::release_links(bool destroy_contents, bool announce_loss)
{
  building_actualst::release_links(destroy_contents, announce_loss);
  for (int32_t item_id : assigned_items)
    remove_item_ref(get_from_global_id_vector(item_id, world.items.all_items), GENERAL_REF_BUILDING_CAGED, id);
}

// Sorts the surrounding tiles into two lists, then places each item on a random tile of the better
// one, or removes it from play.
void building_actualst::scatter_contents(bool destroy_contents, bool announce_loss, bool toppled)
{
  (void)announce_loss;
  std::vector<std::pair<int16_t, int16_t>> standable, other;
  if (!destroy_contents) {
    // The search reaches one tile past the footprint on each side: a 3 by 3 workshop offers 25
    // tiles to choose from.
    for (int32_t x = x1 - 1; x <= x2 + 1; ++x)
      for (int32_t y = y1 - 1; y <= y2 + 1; ++y) {
        const int16_t tx = (int16_t)x, ty = (int16_t)y, tz = (int16_t)z;
        if (can_stand_at(world, tx, ty, tz, false, 0)) {
          standable.push_back({tx, ty});
          continue;
        }
        // Second choice: tiles nobody can stand on but that are not walled off.
        if (tile_not_walled_off(tx, ty, tz)) other.push_back({tx, ty});
      }
  }
  // The second list is used only if there is no standable tile at all; the two are never mixed.
  // When the contents are to be destroyed both are empty.
  const std::vector<std::pair<int16_t, int16_t>> &tiles = standable.empty() ? other : standable;
  for (size_t i = contained_items.size(); i-- > 0;) {
    // Handling one item may take more than one entry out of contained_items. If five entries
    // shrink to two after index 4, indexes 3 and 2 are skipped and the loop resumes at 1.
    if (i >= contained_items.size()) continue;
    itemst *item = contained_items[i]->item;
    if (!item) continue;
    // With nowhere to put the items they are removed from play, even if the caller wanted them
    // kept.
    if (destroy_contents || tiles.empty()) {
      item->remove_from_play(true, -30000, -30000, -30000, false);
      continue;
    }
    // A fresh tile is drawn for each item, so the contents spread out. random_below is only
    // reached with at least one tile, since an empty list was handled above.
    const auto [tx, ty] = tiles[random_below((uint32_t)tiles.size())];
    if (toppled) apply_toppled_rule(*item);
    // The references to the building go before the item is laid down, so that it doesn't lie on
    // the ground while still counted as part of the building.
    item->remove_all_refs(2);
    item->move_to_ground(tx, ty, (int16_t)z);
  }
}

void building_wellst::scatter_contents(bool destroy_contents, bool announce_loss, bool toppled)
{
  // A lowered bucket falls where it hangs, not at the well.
  if (well_value2 != z) {
    // Runs before the parent's scatter, which would choose a tile on the well's own level. Walks
    // backwards with the same size check as there, since releasing a bucket may shorten the list.
    for (size_t i = contained_items.size(); i-- > 0;) {
      if (i >= contained_items.size()) continue;
      itemst *item = contained_items[i]->item;
      if (!item || item->get_type() != ITEM_TYPE_BUCKET) continue;
      if (toppled) apply_toppled_rule(*item);
      item->remove_all_refs(2);
      // The bucket lands straight below or above the well's first corner, on the level held in
      // well_value2, not on a random tile.
      item->move_to_ground((int16_t)x1, (int16_t)y1, well_value2);
    }
  }
  building_actualst::scatter_contents(destroy_contents, announce_loss, toppled);
}
