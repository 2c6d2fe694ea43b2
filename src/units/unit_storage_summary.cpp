// Summaries of a unit's storage furniture and the spot each belonging goes to.
#include "units/unit_storage_summary.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "keepstead/squad.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "units/unit.h"
#include "world/map_block.h"
#include "world/standing.h"
#include "world/world.h"

namespace {

// One of these bits is enough to keep an owned item out of the unstored count, since the test
// against this mask asks whether the two share a bit.
constexpr uint32_t UNPLACED_ITEM_FLAGS = ITEM_FLAG_CLAIMED | ITEM_FLAG_IN_CONTAINER | ITEM_FLAG_REMOVED |
                                         ITEM_FLAG_IN_BUILDING | ITEM_FLAG_IN_CONSTRUCTION | ITEM_FLAG_ENCASED |
                                         ITEM_FLAG_FORBID | ITEM_FLAG_DUMP | ITEM_FLAG_BURNING | ITEM_FLAG_MELT;

// Returns null for an empty list. A lone entry is taken without calling random_below, so a choice
// that is no choice uses up no random number.
template <class T>
T *pick_one(const std::vector<T *> &list)
{
  if (list.empty()) return nullptr;
  return list[list.size() == 1 ? 0 : random_below(uint32_t(list.size()))];
}

storage_tilest centre_of(const buildingst &b)
{
  return {int16_t(b.centerx), int16_t(b.centery), int16_t(b.z)};
}

// Usable: not out of use (its first construction item not forbidden) and
// finished.
const building_actualst *usable(const buildingst *b)
{
  // The cast also covers a null argument, which comes back as null, so callers may pass list
  // entries unchecked.
  const auto *actual = dynamic_cast<const building_actualst *>(b);
  if (!actual || actual->first_item_has_flag19() || !actual->is_complete()) return nullptr;
  return actual;
}

// One kind of furniture: each building counted once, the best free value
// and the buildings that offer it.
struct best_pickst {
  // Ids already looked at. The same building can be reached both as an owned room and through a
  // zone that contains it.
  std::set<int32_t> seen;
  int32_t count = 0;
  int16_t best = 0;
  std::vector<const buildingst *> candidates;

  bool first_sight(const buildingst &b)
  {
    if (!seen.insert(b.id).second) return false;
    ++count;
    return true;
  }
  // Keeps the buildings that tie for the highest value. Offers of 30, 50, 50 and 20 end with best
  // at 50 and two candidates: the first 50 clears the list, the second joins it, and 20 is
  // dropped. A value of zero or less is ignored, so a full building is still counted by
  // first_sight but can't be picked.
  void offer(const buildingst &b, int32_t value)
  {
    if (value <= 0) return;
    if (value > best) {
      // The clamp comes before the narrowing to 16 bits: 40000 is stored as 32767 instead of
      // turning negative.
      best = int16_t(value > INT16_MAX ? INT16_MAX : value);
      candidates.clear();
    }
    if (value >= best) candidates.push_back(&b);
  }
  storage_tilest pick() const
  {
    const buildingst *b = pick_one(candidates);
    return b ? centre_of(*b) : storage_tilest{};
  }
};

struct stand_picksst {
  std::set<int32_t> seen;
  int32_t count = 0;
  // One list per armour kind. A stand with several free slots appears in several lists, yet adds
  // one to count.
  std::vector<const buildingst *> lists[STORAGE_ARMOUR_KINDS];
};

// Sorts one building into the tallies of its kind (others are skipped).
struct furniture_tallyst {
  best_pickst chests, cabinets, racks;
  stand_picksst stands;

  // Null, unusable and unrelated buildings are dropped here, so callers can pass whatever they
  // walk over.
  void look_at(const buildingst *b)
  {
    const building_actualst *actual = usable(b);
    if (!actual) return;
    switch (actual->get_type()) {
    case BUILDING_TYPE_BOX:
      // first_sight must come before offer: a building met twice would otherwise enter the
      // candidates twice and double its chance in the random pick.
      if (chests.first_sight(*actual)) chests.offer(*actual, actual->get_free_volume(false));
      break;
    case BUILDING_TYPE_CABINET:
      if (cabinets.first_sight(*actual)) cabinets.offer(*actual, actual->get_free_volume(false));
      break;
    case BUILDING_TYPE_WEAPONRACK:
      if (racks.first_sight(*actual)) racks.offer(*actual, weapon_rack_free_units(*actual, 0, false));
      break;
    case BUILDING_TYPE_ARMORSTAND:
      if (!stands.seen.insert(actual->id).second) break;
      ++stands.count;
      for (int32_t k = 0; k < STORAGE_ARMOUR_KINDS; ++k)
        if (armor_stand_slot_free(*actual, k, false)) stands.lists[k].push_back(actual);
      break;
    default:
      break;
    }
  }

  // A template because the two summary structs share these field names but no base type. Each call
  // draws the picks afresh, so a second call on the same tally may name other buildings of equal
  // worth.
  template <class Summary>
  void fill(Summary &s) const
  {
    s.chest_pick = chests.pick();
    s.chest_best_free = chests.best;
    s.chest_count = chests.count;
    s.cabinet_pick = cabinets.pick();
    s.cabinet_best_free = cabinets.best;
    s.cabinet_count = cabinets.count;
    s.rack_pick = racks.pick();
    s.rack_best_free = racks.best;
    s.rack_count = racks.count;
    s.stand_count = stands.count;
    for (int32_t k = 0; k < STORAGE_ARMOUR_KINDS; ++k) {
      s.stand_accepts[k] = stands.lists[k].empty() ? 0 : 1;
      const buildingst *b = pick_one(stands.lists[k]);
      s.stand_pick[k] = b ? centre_of(*b) : storage_tilest{};
    }
  }
};

// With -1 every building passes, plain furniture included. Any other value lets through only
// civzones of that type.
bool zone_kind_matches(const buildingst &room, int32_t zone_kind)
{
  if (zone_kind == -1) return true;
  const auto *zone = dynamic_cast<const building_civzonest *>(&room);
  return zone && zone->type == zone_kind;
}

bool is_clothing_type(int16_t type)
{
  return type == ITEM_TYPE_ARMOR || type == ITEM_TYPE_PANTS || type == ITEM_TYPE_SHOES || type == ITEM_TYPE_HELM ||
         type == ITEM_TYPE_GLOVES;
}

// The spot a summary offers the item by its kind; none when the deciding
// line's condition fails.
template <class Summary>
storage_tilest spot_by_kind(const itemst &item, const Summary &s)
{
  // The first kind that matches decides, with no falling back to other furniture: a weapon gets no
  // spot when the racks are full, even if a chest has room.
  const int16_t type = item.get_type();
  if (type == ITEM_TYPE_WEAPON || type == ITEM_TYPE_TRAPCOMP)
    return s.rack_best_free > 0 ? s.rack_pick : storage_tilest{};
  // Siege ammunition needs the top of the 0 to 5 range, so a best rack with 4 free units is
  // refused here though a weapon would still get it.
  if (type == ITEM_TYPE_SIEGEAMMO) return s.rack_best_free == 5 ? s.rack_pick : storage_tilest{};
  // Only clothing with an armour level below 1 goes to cabinets; higher levels go on to the stand
  // test below. A volume equal to the free space still fits.
  if (is_clothing_type(type) && item.get_armor_level() < 1)
    return item.get_storage_volume() <= s.cabinet_best_free ? s.cabinet_pick : storage_tilest{};
  // A negative slot means no stand kind, and the item is then tried against the chests. Other
  // values index the stand arrays directly, so they must stay below STORAGE_ARMOUR_KINDS.
  const int32_t kind = item_armor_slot(item);
  if (kind >= 0) return s.stand_accepts[kind] ? s.stand_pick[kind] : storage_tilest{};
  return item.get_storage_volume() <= s.chest_best_free ? s.chest_pick : storage_tilest{};
}

bool is_owned_room(const unitst &unit, const buildingst *b)
{
  return b && std::find(unit.owned_buildings.begin(), unit.owned_buildings.end(), b) != unit.owned_buildings.end();
}

}  // namespace

// Null and buildings already listed are ignored, which keeps owned_buildings free of repeats.
void unitst::add_owned_room(buildingst *building)
{
  if (building && !is_owned_room(*this, building)) owned_buildings.push_back(building);
}

void unitst::pick_free_tile_in_owned_room(int16_t &x, int16_t &y, int16_t &z, int32_t zone_kind)
{
  // Set first so that every early exit reports "none". In that case y and z keep what the caller
  // passed in, so x is the one to test.
  x = -30000;
  const uint32_t move_flags = get_movement_flags(false, false);
  std::vector<std::vector<storage_tilest>> rooms;
  for (const buildingst *room : owned_buildings) {
    if (!room || !zone_kind_matches(*room, zone_kind) || !room->room.extents) continue;
    std::vector<storage_tilest> free;
    const building_extentsst &r = room->room;
    for (int32_t ty = r.y; ty < r.y + r.height; ++ty)
      for (int32_t tx = r.x; tx < r.x + r.width; ++tx) {
        const auto ax = int16_t(tx), ay = int16_t(ty), az = int16_t(room->z);
        if (!get_map_tile_byte(*room, ax, ay, az)) continue;
        const uint32_t occ = world.get_occupancy(ax, ay, az);
        if ((occ & OCC_ITEMS) || (occ & OCC_BUILDING)) continue;
        if (is_beyond_chain_reach(ax, ay, az) || !can_stand_at(world, ax, ay, az, true, move_flags)) continue;
        free.push_back({ax, ay, az});
      }
    // Rooms without a free tile are left out, so the draw below never meets an empty tile list.
    if (!free.empty()) rooms.push_back(std::move(free));
  }
  if (rooms.empty()) return;
  // The draw is by room first, then by tile. With one room of 2 free tiles and one of 200, each
  // room has an even chance, so a tile in the small room is far likelier to be chosen.
  const auto &tiles = rooms[rooms.size() == 1 ? 0 : random_below(uint32_t(rooms.size()))];
  const storage_tilest &t = tiles[tiles.size() == 1 ? 0 : random_below(uint32_t(tiles.size()))];
  x = t.x;
  y = t.y;
  z = t.z;
}

void unitst::summarize_owned_rooms_and_items(room_storage_summaryst &summary, int32_t zone_kind)
{
  summary = room_storage_summaryst{};
  pick_free_tile_in_owned_room(summary.free_tile.x, summary.free_tile.y, summary.free_tile.z, zone_kind);
  for (size_t i = owned_item_ids.size(); i-- > 0;) {
    const itemst *item = find_item_by_id(world.items.all_items, owned_item_ids[i]);
    if (!item) continue;
    // Every owned item carries the owned bit, so that bit is no reason to
    // leave one out of the count.
    if ((item->flags & UNPLACED_ITEM_FLAGS) || (item->flags2 & ITEM_FLAG2_KEPT_IN_PLACE)) continue;
    const auto *actual = dynamic_cast<const item_actualst *>(item);
    // A room claim of 2 is the one result that counts as stored; items that aren't item_actualst
    // count as unstored.
    if (!actual || actual->get_room_claim(*this) != 2) ++summary.unstored_item_count;
  }
  furniture_tallyst tally;
  for (const buildingst *room : owned_buildings) {
    if (!room || !zone_kind_matches(*room, zone_kind)) continue;
    // The owned building may itself be a piece of furniture, so it is looked at before the
    // contents of a zone.
    tally.look_at(room);
    if (const auto *zone = dynamic_cast<const building_civzonest *>(room))
      for (const buildingst *inside : zone->contained_buildings) tally.look_at(inside);
  }
  tally.fill(summary);
}

void unitst::summarize_squad_storage(squad_storage_summaryst &summary)
{
  // Reset before the squad lookup, so a unit without a squad gets an empty summary and not the
  // previous contents.
  summary = squad_storage_summaryst{};
  const squadst *squad = squad_id == -1 ? nullptr : find_in_id_vector(world.squads, squad_id);
  if (!squad) return;
  // The furniture names the squad (and the position) it is given to.
  furniture_tallyst tally;
  const auto &racks = world.building_handler.lists[BUILDING_LIST_WEAPON_RACK];
  // Racks are matched by squad alone, whereas the boxes, stands and cabinets below must also carry
  // the unit's position.
  for (size_t i = racks.size(); i-- > 0;)
    if (racks[i] && racks[i]->get_type() == BUILDING_TYPE_WEAPONRACK && racks[i]->get_squad_id() == squad->id)
      tally.look_at(racks[i]);
  if (squad_position != -1)
    for (const building_list kind : {BUILDING_LIST_BOX, BUILDING_LIST_ARMOR_STAND, BUILDING_LIST_CABINET}) {
      const auto &list = world.building_handler.lists[kind];
      for (size_t i = list.size(); i-- > 0;) {
        const buildingst *b = list[i];
        if (b && b->get_squad_id() == squad->id && b->get_squad_position() == squad_position) tally.look_at(b);
      }
    }
  tally.fill(summary);
}

void unitst::choose_storage_spot(itemst &item, int16_t &x, int16_t &y, int16_t &z, const room_storage_summaryst &rooms,
                                 const squad_storage_summaryst *squad, bool no_floor)
{
  storage_tilest spot;
  if (squad) {
    const squadst *own = squad_id == -1 ? nullptr : find_in_id_vector(world.squads, squad_id);
    const squad_positionst *position =
        own && squad_position >= 0 && size_t(squad_position) < own->positions.size() ? own->positions[size_t(squad_position)]
                                                                                    : nullptr;
    // The binary search relies on assigned_items being sorted by ascending id.
    if (position && std::binary_search(position->assigned_items.begin(), position->assigned_items.end(), item.id)) {
      spot = spot_by_kind(item, *squad);
      // An assigned item the unit doesn't own ends here, even with no spot found: it is never sent
      // to the unit's own rooms or floor.
      if (!item.has_general_ref(GENERAL_REF_UNIT_ITEMOWNER, id)) {
        x = spot.x, y = spot.y, z = spot.z;
        return;
      }
    }
  }
  const auto *actual = dynamic_cast<const item_actualst *>(&item);
  const int32_t placement = actual ? actual->get_room_claim(*this) : 0;
  if (placement != 2 && item.is_free_of_holders()) {
    // A spot in the unit's rooms replaces the squad's, but only if there is one. The floor tile is
    // the last resort, used when neither gave a spot, the claim is 0 and no_floor is false.
    if (const storage_tilest room_spot = spot_by_kind(item, rooms); room_spot.set()) spot = room_spot;
    if (!spot.set() && placement == 0 && !no_floor) spot = rooms.free_tile;
  }
  x = spot.x, y = spot.y, z = spot.z;
}
