// Where an item lies and how it moves: laying it on the ground, taking it off
// the ground or out of its container, taking it out of play, filing it in the
// world's lists; and what it weighs and how it wears, which decide whether a
// current carries it and when it is worn out.

#include <algorithm>

#include "core/dated_reference.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "defs/material.h"
#include "defs/item_types.h"
#include "history/entity.h"
#include "history/history_event_artifact_destroyed.h"
#include "history/incident.h"
#include "history/stale_rumours.h"
#include "keepstead/plotinfo.h"
#include "objects/artifact_record.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_actual.h"
#include "objects/item_cleanup_marks.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job_item.h"
#include "units/actions/situation_scan.h"
#include "units/unit.h"
#include "units/unit_knowledge.h"
#include "units/unit_lookup.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/material_reference.h"
#include "world/world.h"

namespace {

// Moving an item means keeping several records in step: its own flags and position, the block's
// sorted id list and occupancy bit, the world's lists, and the links between container and
// contents. The ground and container methods each handle one such move, and place_on_ground and
// remove_from_play chain them, leaving the old place before the new one is taken. An x of -30000
// stands for no place on the map and turns placing into removal from play. Weight is cached behind
// a flag that changes of stack or contents clear, and wear that passes its last level ends in
// removal.
void insert_sorted(std::vector<itemst *> *list, itemst *item)
{
  if (list && id_vector_search(*list, item->id) < 0) id_vector_insert(item, *list);
}

// The block that holds the tile, or null outside the map.
map_blockst *block_of(int16_t x, int16_t y, int16_t z) { return world.get_map_block(x, y, z); }

// Keeps the ids ascending and without duplicates. leave_ground finds its entry by binary search,
// so an id added out of order could be missed there.
void insert_id_sorted(std::vector<int32_t> &ids, int32_t id)
{
  auto at = std::lower_bound(ids.begin(), ids.end(), id);
  if (at == ids.end() || *at != id) ids.insert(at, id);
}

// Bits of a unit's third flag word for riding an item: at rest, or loose
// (flung with it).
constexpr uint32_t RIDING_AT_REST_FLAG3 = 1u << 19;
constexpr uint32_t RIDING_LOOSE_FLAG3 = 1u << 20;
// A unit whose second flag word has this bit keeps its set-out point and its
// goal with its place.
constexpr uint32_t UNIT_FLAGS2_REMEMBERS_PLACE = 1u << 14;
// How a creature dies that goes down with the container it is shut in.
constexpr int16_t DEATH_CAUSE_LOST_WITH_CONTAINER = 19;

// The building standing on a tile whose last item went: its items-in-the-way
// mark is worked out again over its footprint.
void recheck_building_items_at(int16_t x, int16_t y, int16_t z)
{
  std::vector<buildingst *> &all = world.building_handler.all;
  for (size_t i = all.size(); i-- > 0;) {
    buildingst *b = all[i];
    // Zones are skipped because they can share a tile with a real building. The first other
    // building that covers the tile ends the search, whether or not it carries the mark.
    if (!b || b->get_type() == BUILDING_TYPE_CIVZONE || b->z != z || !b->covers_tile(x, y)) continue;
    if (b->flags & BUILDING_FLAG_ITEMS_IN_WAY) {
      b->flags &= ~BUILDING_FLAG_ITEMS_IN_WAY;
      b->check_items_in_site(false);
    }
    return;
  }
}

}  // namespace

// Sets the flag, position, occupancy bit and lists together. It does not undo an earlier place, so
// an item that already lies somewhere must go through leave_ground first, while `pos` still names
// the old tile.
void itemst::lay_on_ground(int16_t x, int16_t y, int16_t z)
{
  flags |= ITEM_FLAG_ON_GROUND;
  pos.x = x;
  pos.y = y;
  pos.z = z;
  map_blockst *b = block_of(x, y, z);
  // A block is 16 tiles on a side, so the low four bits give the place within it: x = 35 gives 35
  // & 15 = 3. Outside the map there is no block, and the item is still flagged and listed.
  if (b) b->occupancy[x & 15][y & 15] |= OCC_ITEMS;
  insert_sorted(world.items.list(WORLD_ITEM_LIST_NEW_GROUND), this);
  note_item_listed_by_hand(*this, WORLD_ITEM_LIST_NEW_GROUND);
  if (b && x >= 0) {
    insert_id_sorted(b->items, id);
    b->mark_temperatures_pending();
  }
}

// Gives the arriving item to the tile first. A true result means the tile's reaction dealt with
// it, and nothing below, neither the laying down nor the move of riders and artifacts, has
// happened.
bool itemst::move_to_ground(int16_t x, int16_t y, int16_t z)
{
  if (tile_reaction_to_arriving_item(*this, x, y, z)) return true;
  lay_on_ground(x, y, z);
  if (flags2 & ITEM_FLAG2_HAS_RIDERS)
    for (general_refst *ref : general_refs) {
      if (ref->get_type() != GENERAL_REF_UNIT_RIDER) continue;
      unitst *rider = ref->get_unit();
      if (!rider) continue;
      // The displacement is prepared while the rider still has its old position, and the move is
      // noted once the new one is set.
      rider->prepare_displacement(x, y, z);
      rider->pos.x = x;
      rider->pos.y = y;
      rider->pos.z = z;
      rider->flags3 = (rider->flags3 & ~RIDING_LOOSE_FLAG3) | RIDING_AT_REST_FLAG3;
      note_unit_moved(*rider);
    }
  if (flags & ITEM_FLAG_ARTIFACT)
    if (artifact_recordst *record = artifact_record_of(*this)) place_artifact_at(*record, x, y, z);
  if (flags2 & ITEM_FLAG2_HOLDS_ARTIFACT) move_artifacts_with(x, y, z);
  return false;
}

// Must run before `pos` changes, since the block and the tile to clear are found from it.
// `leave_record` also takes the item out of its tile record; remove_from_play passes false and
// does that step itself.
void itemst::leave_ground(bool leave_record, bool drop_climbers)
{
  flags &= ~ITEM_FLAG_ON_GROUND;
  if (drop_climbers)
    for (size_t i = general_refs.size(); i-- > 0;) {
      general_refst *ref = general_refs[i];
      if (ref->get_type() != GENERAL_REF_UNIT_CLIMBER) continue;
      if (unitst *climber = ref->get_unit())
        if (climber->climb_hold.item_id == id) climber->climb_hold.item_id = -1;
      delete ref;
      general_refs.erase(general_refs.begin() + (std::ptrdiff_t)i);
    }
  map_blockst *b = block_of(pos.x, pos.y, pos.z);
  if (b) {
    auto at = std::lower_bound(b->items.begin(), b->items.end(), id);
    if (at != b->items.end() && *at == id) b->items.erase(at);
    bool others = false;
    // The occupancy bit is shared by everything on the tile, so it may go only when no other item
    // lies there. The block's list covers all its tiles, which is why the full position is
    // compared, and ids that no longer resolve are passed over.
    for (size_t i = b->items.size(); i-- > 0 && !others;) {
      const int32_t at_index = id_vector_search(world.items.all_items, b->items[i]);
      if (at_index < 0) continue;
      const itemst *other = world.items.all_items[(size_t)at_index];
      others = (other->flags & ITEM_FLAG_ON_GROUND) && other->pos.x == pos.x && other->pos.y == pos.y &&
               other->pos.z == pos.z;
    }
    if (!others) {
      b->occupancy[pos.x & 15][pos.y & 15] &= ~OCC_ITEMS;
      if ((b->occupancy[pos.x & 15][pos.y & 15] & OCC_BUILDING) == 1) recheck_building_items_at(pos.x, pos.y, pos.z);
    }
  }
  if (leave_record) {
    remove_item_from_tile_record(this);
    flags &= ~ITEM_FLAG_IN_TILE_RECORD;
  }
}

// Cuts one containment link from both ends and then stops. The item leaves its tile record even if
// it had no such link, so callers such as place_on_ground need not check first.
void itemst::remove_from_container()
{
  for (size_t i = general_refs.size(); i-- > 0;) {
    general_refst *ref = general_refs[i];
    if (ref->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
    itemst *container = ref->get_item();
    delete ref;
    general_refs.erase(general_refs.begin() + (std::ptrdiff_t)i);
    flags &= ~ITEM_FLAG_IN_CONTAINER;
    if (container) {
      container->remove_general_ref(GENERAL_REF_CONTAINS_ITEM, id);
      // The contents flag stands for all the contents together, so the links that remain are
      // looked through before it is cleared. Of two gems in a bag, taking out the first leaves the
      // flag set.
      bool still_holds = false;
      for (general_refst *left : container->general_refs)
        still_holds |= left->get_type() == GENERAL_REF_CONTAINS_ITEM;
      if (!still_holds) container->flags &= ~ITEM_FLAG_HAS_CONTENTS;
      // The cached weight still counts the item that left, so it must be worked out again.
      container->flags &= ~ITEM_FLAG_WEIGHT_VALID;
    }
    break;
  }
  remove_item_from_tile_record(this);
  flags &= ~ITEM_FLAG_IN_TILE_RECORD;
}

namespace {

// The history and the keepstead remember an artifact leaving the world: an
// event dated now naming it and the site where it was; in the keepstead
// also an incident of it that the keepstead's government knows of.
void record_artifact_destroyed(itemst &item, int16_t x, int16_t y, int16_t z)
{
  const artifact_recordst *artifact = artifact_record_of(item);
  if (!artifact) return;
  const int32_t site = x == -30000 ? -1 : find_site_at(world, x, y, z);
  history_event_artifact_destroyedst *event = make_artifact_destroyed_event();
  event->year = year;
  event->seconds = season_count;
  event->artifact_id = artifact->id;
  event->site_id = site;
  if (gamemode == GAMEMODE_ADVENTURE && event->flags.bytes) event->flags.clear_flag(0);
  // The history event is made in every mode; the incident and what the government knows of it
  // belong to keepstead play.
  if (gamemode != GAMEMODE_KEEPSTEAD) return;
  incidentst *incident = incidentst_create();
  incident->type = INCIDENT_TYPE_ARTIFACT_MOVED;
  incident->detail_key = artifact->id;
  incident->artifact_block = new incident_artifact_blockst();
  incident->artifact_block->kind = 5;
  incident->artifact_block->place[0] = site;
  incident->site = site;
  if (x != -30000) {
    // Local tiles become world-wide ones, 48 tiles to a region step: x = 10 with region_x = 3
    // gives 10 + 144 = 154. Height is added without scaling. Without a place, the incident keeps
    // its initial coordinates.
    incident->x = x + 48 * world.region_x;
    incident->y = y + 48 * world.region_y;
    incident->z = z + world.region_z;
  }
  incident->year = year;
  incident->tick = season_count;
  historical_entityst *keepers = find_entity_by_id(world.entities, plotinfo.group_id);
  // Without the keepstead's entity the incident still stands, but nobody is given knowledge of it.
  if (!keepers) return;
  dated_referencest known;
  dated_ref_init(known, RUMOUR_KIND_INCIDENT);
  known.id[1] = incident->id;
  known.year = year;
  known.tick = season_count;
  knowledge_list_add_or_update(keepers->knowledge, known, year, season_count);
}

}  // namespace

// Unties the item from everything around it, then disposes of it or, for an artifact, keeps it
// listed as lost. `contents_too` sends the contents out of play as well; otherwise they are laid
// at x, y, z. With x at -30000 the items inside go in either case.
void item_actualst::remove_from_play(bool contents_too, int16_t x, int16_t y, int16_t z, bool announce)
{
  // A corpse lets go of what its creature still had on it.
  if (get_type() == ITEM_TYPE_CORPSE) {
    int16_t race = -1, caste = -1;
    history_figurest *figure = nullptr;
    unitst *dead = nullptr;
    static_cast<const item_body_componentst *>(this)->get_creature_identity(race, caste, figure, dead);
    if (dead)
      for (size_t e = dead->inventory.size(); e-- > 0;) {
        // Removing one carried thing can shrink the inventory by more than one entry, so the index
        // is checked again before use. The same holds for the reference loop below.
        if (e >= dead->inventory.size()) continue;
        itemst *carried = dead->inventory[e]->item;
        if (!carried || carried == this) continue;
        dead->move_inventory_item(carried);
        if (contents_too || x == -30000) carried->remove_from_play(true, x, y, z, announce);
        else carried->place_on_ground(false, x, y, z, announce);
      }
  }
  // Contents first, so that a container chain that loops back is cut before
  // it is walked again.
  for (size_t i = general_refs.size(); i-- > 0;) {
    if (i >= general_refs.size()) continue;
    general_refst *ref = general_refs[i];
    const int32_t type = ref->get_type();
    if (type == GENERAL_REF_CONTAINED_IN_ITEM) {
      remove_from_container();
    } else if (type == GENERAL_REF_CONTAINS_ITEM) {
      itemst *content = ref->get_item();
      // The link is cut on both sides before the content is dealt with. Otherwise the content's
      // own removal would find its way back to this container.
      delete ref;
      general_refs.erase(general_refs.begin() + (std::ptrdiff_t)i);
      if (!content) continue;
      content->remove_general_ref(GENERAL_REF_CONTAINED_IN_ITEM, id);
      content->flags &= ~ITEM_FLAG_IN_CONTAINER;
      // Contents have nowhere to lie when the container leaves the map.
      if (contents_too || x == -30000) content->remove_from_play(true, x, y, z, announce);
      else content->move_to_ground(x, y, z);
    } else if (type == GENERAL_REF_CONTAINS_UNIT) {
      unitst *inside = ref->get_unit();
      if (!inside) continue;
      inside->release_from_container();
      // The release may have taken the link already.
      if (i < general_refs.size() && general_refs[i] == ref) {
        delete ref;
        general_refs.erase(general_refs.begin() + (std::ptrdiff_t)i);
      }
      if (contents_too) {
        // Whatever holds a creature that goes down with its container.
        if (!find_unit_by_id(world.units_all, inside->id)) continue;
        inside->pos.x = x;
        inside->pos.y = y;
        inside->pos.z = z;
        if (inside->flags2 & UNIT_FLAGS2_REMEMBERS_PLACE) {
          // Such a unit keeps a set-out point and a goal of its own, so both are moved with it and
          // do not point at the old place.
          inside->stored_pos.x = inside->path_goal.x = x;
          inside->stored_pos.y = inside->path_goal.y = y;
          inside->stored_pos.z = inside->path_goal.z = z;
        }
        inside->die(false, DEATH_CAUSE_LOST_WITH_CONTAINER, 0);
      } else if (x != -30000) {
        inside->place_at(x, y, z);
      }
    }
  }
  flags &= ~ITEM_FLAG_HAS_CONTENTS;
  if (flags & ITEM_FLAG_ON_GROUND) leave_ground(false, true);
  remove_item_from_tile_record(this);
  flags &= ~ITEM_FLAG_IN_TILE_RECORD;
  // Done while the item still has its references, which are dropped just below.
  if (announce) lose_masterworks();
  if (!(flags & ITEM_FLAG_ARTIFACT) || !artifact_record_of(*this)) {
    remove_all_refs(1);
    remove_from_world_lists();
    mark_item_for_cleanup(*this);
    return;
  }
  // An artifact outlives its loss: it stays listed, out of play, at the
  // place it was last known to be, and its record keeps that place.
  int16_t at_x, at_y, at_z;
  get_map_position(at_x, at_y, at_z);
  // The lost mark is set further down, so an artifact that leaves play a second time adds no
  // second event.
  if (!(flags2 & ITEM_FLAG2_LOST_ARTIFACT)) record_artifact_destroyed(*this, at_x, at_y, at_z);
  remove_all_refs(1);
  // The item is off the world's lists while its marks change and goes back on them afterwards, the
  // same order apply_wear keeps for a wear level.
  remove_from_world_lists();
  flags |= ITEM_FLAG_REMOVED;
  flags2 |= ITEM_FLAG2_LOST_ARTIFACT;
  if (at_x != -30000) {
    pos.x = at_x;
    pos.y = at_y;
    pos.z = at_z;
  }
  add_to_world_lists(true);
}

// Gives this item the position, marks and holder of `other`, as when one replaces the other. Marks
// are added and none are cleared. The first holder link that resolves, to a container, a unit or a
// building, ends the work.
void item_actualst::place_like(itemst &other)
{
  remove_all_refs(2);
  pos = other.pos;
  flags |= other.flags & (ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_IN_BUILDING);
  flags2 |= other.flags2 & ITEM_FLAG2_KEPT_IN_PLACE;
  if (other.flags & ITEM_FLAG_ON_GROUND) {
    flags |= ITEM_FLAG_ON_GROUND;
    if (map_blockst *b = block_of(pos.x, pos.y, pos.z)) {
      insert_id_sorted(b->items, id);
      b->mark_temperatures_pending();
    }
  }
  if (other.flags & ITEM_FLAG_REMOVED) flags |= ITEM_FLAG_REMOVED;
  for (general_refst *ref : other.general_refs) {
    const int32_t kind = ref->get_type();
    if (kind == GENERAL_REF_CONTAINED_IN_ITEM) {
      if (itemst *container = ref->get_item()) {
        move_item_into_container(*this, *container);
        return;
      }
    } else if (kind == GENERAL_REF_UNIT_HOLDER) {
      if (unitst *holder = ref->get_unit()) {
        for (unit_inventory_itemst *entry : holder->inventory)
          if (entry && entry->item == &other) {
            // The new item takes over the way the old one was carried and the body part it was on,
            // so a worn piece stays worn in the same place.
            holder->add_inventory_item(this, entry->mode, entry->body_part_id, -1, false);
            break;
          }
        return;
      }
    } else if (kind == GENERAL_REF_BUILDING_HOLDER) {
      if (buildingst *building = ref->get_building()) {
        building->add_contained_item(this);
        return;
      }
    }
  }
}

// With `recurse`, the contents are laid out on the same tile one by one, and theirs after them;
// without it they stay inside. Items awaiting deletion are left alone.
void item_actualst::place_on_ground(bool recurse, int16_t x, int16_t y, int16_t z, bool announce)
{
  if (flags & ITEM_FLAG_PENDING_DELETION) return;
  if (x == -30000) {
    remove_from_play(recurse, x, y, z, announce);
    return;
  }
  remove_from_container();
  if (flags & ITEM_FLAG_ON_GROUND) leave_ground(true, true);
  // Unit inventories and building contents let go of the item with the
  // holders themselves.
  move_to_ground(x, y, z);
  if (!recurse) return;
  // The contents are gathered first because laying one down calls remove_from_container, which
  // erases a link from the very list being walked.
  std::vector<itemst *> inside;
  for (general_refst *ref : general_refs)
    if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (itemst *content = ref->get_item()) inside.push_back(content);
  for (itemst *content : inside) content->place_on_ground(true, x, y, z, announce);
}

// A negative count takes from the stack, which stops at 0: a stack of 5 with -8 added becomes 0,
// not -3. The weight depends on the size, so its cache is dropped.
void item_actualst::add_stack_size(int32_t n)
{
  stack_size = std::max(0, stack_size + n);
  flags &= ~ITEM_FLAG_WEIGHT_VALID;
}

void item_actualst::set_stack_size(int32_t n)
{
  stack_size = std::max(0, n);
  flags &= ~ITEM_FLAG_WEIGHT_VALID;
}

// Returns the whole units; the part below one stays in weight_fraction and is not rounded in.
int32_t item_actualst::get_total_weight()
{
  if (!(flags & ITEM_FLAG_WEIGHT_VALID)) update_total_weight();
  return weight;
}

void item_actualst::calc_own_weight()
{
  weight = weight_fraction = 0;
  const materialst *m = decode_material(world, get_actual_mat_type(), get_actual_mat_index());
  const int64_t density = m ? m->solid_density : MATERIAL_VALUE_NONE;
  const int64_t volume = get_item_stack_volume(*this);
  if (volume <= 0 || density <= 0) return;
  // The product is in millionths of a weight unit: volume 60 at density 2500 gives 60 * 10 * 2500
  // = 1,500,000, so weight 1 and fraction 500,000. It is worked out in 64 bits because large
  // stacks of dense material would overflow 32.
  const int64_t millionths = volume * 10 * density;
  weight = (int32_t)std::min<int64_t>(millionths / 1000000, INT32_MAX);
  weight_fraction = (int32_t)(millionths % 1000000);
}

// Starts from the item's own weight and adds contents, creatures inside and riders, refreshing
// those whose cache is stale. Past the depth bound the contents are left out, yet the result is
// still marked valid, so every call ends with a usable weight.
void item_actualst::update_total_weight()
{
  calc_own_weight();
  // Contents add their own weight; the depth bound keeps a damaged chain that
  // loops back on itself from recursing without end.
  static thread_local int depth = 0;
  if (depth < 64) {
    ++depth;
    for (general_refst *ref : general_refs) {
      const int32_t kind = ref->get_type();
      if (kind == GENERAL_REF_CONTAINS_UNIT || kind == GENERAL_REF_UNIT_RIDER) {
        if (unitst *unit = ref->get_unit()) {
          if (!(unit->flags3 & UNIT_FLAGS3_WEIGHT_VALID)) unit->update_cached_weight();
          add_weight_amount(weight, weight_fraction, unit->weight, unit->weight_fraction);
        }
        continue;
      }
      if (kind != GENERAL_REF_CONTAINS_ITEM) continue;
      auto *content = dynamic_cast<item_actualst *>(ref->get_item());
      if (!content) continue;
      if (!(content->flags & ITEM_FLAG_WEIGHT_VALID)) content->update_total_weight();
      add_weight_amount(weight, weight_fraction, content->weight, content->weight_fraction);
    }
    --depth;
  }
  flags |= ITEM_FLAG_WEIGHT_VALID;
}

// Tells whether at least one wear level is due, but does not apply it; apply_wear takes the ticks
// off. Artifacts gather no ticks here.
bool item_actualst::add_wear_ticks(int32_t ticks)
{
  if (flags & ITEM_FLAG_ARTIFACT) return false;
  wear_timer += ticks;
  return wear_timer >= ITEM_WEAR_LEVEL_TICKS;
}

// Uses up one full level of ticks a round and keeps the rest: at wear 1, two levels and 5 ticks
// give wear 3 with 5 ticks left. A level due at wear 3 ends the item. True means it has left play,
// so the caller must stop working with it.
bool item_actualst::apply_wear(bool announce, bool quiet)
{
  while (wear_timer >= ITEM_WEAR_LEVEL_TICKS) {
    if (wear >= 3) {
      // Quiet disposal lets a worn-out organic item rot away: a fresh one is
      // made rotten first, then goes.
      if (quiet && (rot_step() || rot_step())) {
        remove_all_refs(1);
        remove_from_world_lists();
        mark_item_for_cleanup(*this);
        world.items.pending_deletion.insert(this);
        return true;
      }
      int16_t x, y, z;
      get_map_position(x, y, z);
      // Contents go with the worn-out item only when it has no place on the map; otherwise they
      // are laid where it was.
      remove_from_play(x == -30000, x, y, z, announce);
      return true;
    }
    remove_from_world_lists();
    wear_timer -= ITEM_WEAR_LEVEL_TICKS;
    ++wear;
    add_to_world_lists(true);
  }
  return false;
}

bool item_actualst::add_wear_and_check(int32_t ticks, bool announce, bool quiet)
{
  if (!add_wear_ticks(ticks)) return false;
  return apply_wear(announce, quiet);
}

// An item in no container passes at once. One that is held has the container flag but no container
// link, so it fails. A bin counts only if it stands free itself: a bin inside something fails on
// its own container flag.
bool itemst::is_loose_or_in_bin() const
{
  if (!(flags & ITEM_FLAG_IN_CONTAINER)) return true;
  constexpr uint32_t UNFREE = ITEM_FLAG_CLAIMED | ITEM_FLAG_IN_CONTAINER | ITEM_FLAG_REMOVED | ITEM_FLAG_IN_BUILDING |
                              ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED | ITEM_FLAG_FORBID | ITEM_FLAG_BURNING;
  for (size_t i = general_refs.size(); i-- > 0;) {
    if (general_refs[i]->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
    const itemst *container = general_refs[i]->get_item();
    if (!container) continue;
    if ((container->flags & UNFREE) || (container->flags2 & ITEM_FLAG2_KEPT_IN_PLACE)) return false;
    if (container->get_type() == ITEM_TYPE_BIN) return true;
  }
  return false;
}

// Both ends of each range count as inside, so the lower bound must come first. Height is not
// compared.
bool itemst::is_in_rectangle(int32_t x1, int32_t x2, int32_t y1, int32_t y2) const
{
  int16_t x, y, z;
  get_map_position(x, y, z);
  return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}
