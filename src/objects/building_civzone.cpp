// Activity zones: kinds and settings, owners, assignments, the links with the
// buildings of their area, and their save record.

#include "objects/building_civzone.h"

#include <algorithm>
#include <string>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/id_vector.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/building_handler.h"
#include "objects/building_names.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

// Zone links and ownership are plain pointers held on two sides: a zone in a building's relations
// and the building in the zone's contained_buildings, or a zone in its owner's owned_buildings.
// Cutting one therefore means erasing from the far list too. A pointer that is not in the list is
// passed over, so callers need not check first, and only one entry goes per call.
void erase_first(std::vector<buildingst *> &list, const buildingst *b)
{
  auto it = std::find(list.begin(), list.end(), b);
  if (it != list.end()) list.erase(it);
}

void append_unique(std::vector<buildingst *> &list, buildingst *b)
{
  if (std::find(list.begin(), list.end(), b) == list.end()) list.push_back(b);
}

unitst *spouse_of(const unitst &unit)
{
  return find_unit_by_id(world.units_all, unit.relationship_ids[1]);
}

// Whether the zone's mask covers the building's north-west corner.
bool zone_covers(const building_civzonest &zone, const buildingst &building)
{
  return building.z == zone.z && zone.room.extents &&
         get_map_tile_byte(zone, (int16_t)building.x1, (int16_t)building.y1, (int16_t)building.z) != 0;
}

// Tells the keepstead's periodic updates that zone and building links changed.
void raise_links_changed() { plotinfo.update_requests |= PLOTINFO_UPDATE_ZONE_LINKS; }

// Writes both halves of the link and does not look for an existing one, so a pair linked twice
// would be listed twice on both sides.
void link(building_civzonest &zone, buildingst &building)
{
  building.relations.push_back(&zone);
  zone.contained_buildings.push_back(&building);
}

// Removes one reference, the last that matches, and deletes it, since the unit's list owns its
// references. assign_unit adds one per assignment, so one goes per removal.
void remove_unit_ref(unitst &unit, int32_t zone_id)
{
  for (size_t i = unit.general_refs.size(); i-- > 0;) {
    general_refst *ref = unit.general_refs[i];
    if (ref->get_type() == GENERAL_REF_BUILDING_CIVZONE_ASSIGNED && ref->get_id() == zone_id) {
      delete ref;
      unit.general_refs.erase(unit.general_refs.begin() + (ptrdiff_t)i);
      return;
    }
  }
}

void write_ids(compressed_filest &file, const std::vector<int32_t> &ids)
{
  file.write_int_vector(ids);
}

}  // namespace

uint8_t get_map_tile_byte(const buildingst &building, int16_t x, int16_t y, int16_t z)
{
  const building_extentsst &r = building.room;
  if (z != building.z || !r.extents) return 0;
  // The bounds test must come before the lookup, because the mask is a flat array stored row by
  // row. With x = 10, y = 20 and width 4, tile (12, 21) reads index 1 * 4 + 2 = 6.
  if (x < r.x || x >= r.x + r.width || y < r.y || y >= r.y + r.height) return 0;
  return r.extents[(y - r.y) * r.width + (x - r.x)];
}

bool buildingst::joins_zones() const
{
  switch (get_type()) {
    case BUILDING_TYPE_CHAIR: case BUILDING_TYPE_CABINET: case BUILDING_TYPE_DOOR:
    case BUILDING_TYPE_DISPLAY_FURNITURE: case BUILDING_TYPE_BOX: case BUILDING_TYPE_BED: case BUILDING_TYPE_HATCH:
    case BUILDING_TYPE_TABLE: case BUILDING_TYPE_WEAPON: case BUILDING_TYPE_CAGE: case BUILDING_TYPE_CHAIN:
    case BUILDING_TYPE_WEAPONRACK: case BUILDING_TYPE_ARCHERYTARGET: case BUILDING_TYPE_SLAB: case BUILDING_TYPE_TRAP:
    case BUILDING_TYPE_OFFERING_PLACE: case BUILDING_TYPE_WELL: case BUILDING_TYPE_ARMORSTAND:
    case BUILDING_TYPE_TRACTION_BENCH: case BUILDING_TYPE_BOOKCASE: case BUILDING_TYPE_COFFIN:
    case BUILDING_TYPE_SUPPORT: case BUILDING_TYPE_STATUE: case BUILDING_TYPE_INSTRUMENT:
      return true;
    default:
      return false;
  }
}

// A plain building has no owner of its own here; it counts as owned when at least one zone it is
// linked to has an owner.
bool buildingst::is_owned() const
{
  for (const building_civzonest *zone : relations)
    if (zone->owner_id != -1) return true;
  return false;
}

void buildingst::detach_from_zones()
{
  // The zones must drop their pointers to this building before relations is cleared, because
  // relations is the only record here of which zones hold one.
  for (building_civzonest *zone : relations) erase_first(zone->contained_buildings, this);
  relations.clear();
  raise_links_changed();
}

void link_zone_to_buildings(building_civzonest &zone)
{
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_IN_PLAY]) {
    if (b == &zone || !b->joins_zones()) continue;
    if (!zone_covers(zone, *b)) continue;
    link(zone, *b);
    raise_links_changed();
  }
}

// The counterpart of link_zone_to_buildings, starting from the building. It tests only the area,
// not joins_zones, so the choice of kind rests with the caller.
void attach_building_to_zones(buildingst &building)
{
  bool linked = false;
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
    auto &zone = static_cast<building_civzonest &>(*b);
    if (!zone_covers(zone, building)) continue;
    link(zone, building);
    linked = true;
  }
  // The links are made in any game mode, but the keepstead's update is requested only in keepstead
  // mode and only if something was linked.
  if (linked && gamemode == GAMEMODE_KEEPSTEAD) raise_links_changed();
}

building_civzonest::~building_civzonest()
{
  // The zone leaves every unit's list of owned buildings, not only its
  // owner's: a spouse may list it too.
  for (unitst *unit : world.units_all)
    unit->owned_buildings.erase(std::remove(unit->owned_buildings.begin(), unit->owned_buildings.end(), this),
                                unit->owned_buildings.end());
  // Buildings in the area still point at this zone through relations, so those pointers have to go
  // before the zone's memory does. The next call does the same for zones this one is itself linked
  // to.
  detach_contained_buildings();
  detach_from_zones();
  clear_owned_pointer_list(squad_uses);
}

// Resets only the fields the new kind uses. A pen or tomb leaves kind_data2 alone, just as its
// save record omits it, and kinds without a case keep both values as they were.
void building_civzonest::set_zone_type(int32_t kind)
{
  type = kind;
  switch (kind) {
    case CIVZONE_TYPE_POND: kind_data = 0; kind_data2 = 0; break;
    case CIVZONE_TYPE_PEN: kind_data = 0; break;
    case CIVZONE_TYPE_PLANT_GATHERING: kind_data = 7; kind_data2 = 0; break;
    case CIVZONE_TYPE_ARCHERY_RANGE: kind_data = 1; kind_data2 = 0; break;
    case CIVZONE_TYPE_TOMB: kind_data = 1; break;
    default: break;
  }
}

void building_civzonest::set_setting(int32_t key, int32_t value)
{
  // Other keys are ignored. The value is cut to 16 bits, the width write_file uses for a pond's
  // delay, so what is set here reads back unchanged.
  if (key == CIVZONE_SETTING_FILL_DELAY) kind_data2 = (int16_t)value;
}

bool building_civzonest::can_have_owner() const
{
  switch (type) {
    case CIVZONE_TYPE_DINING_HALL: case CIVZONE_TYPE_MEETING_HALL: case CIVZONE_TYPE_BEDROOM:
    case CIVZONE_TYPE_OFFICE: case CIVZONE_TYPE_TOMB:
      return true;
    default:
      return false;
  }
}

bool building_civzonest::is_owned() const
{
  return owner_id != -1 || buildingst::is_owned();
}

// Also sets an owner: a unit passed in becomes the new owner, while null leaves the zone without
// one. The old owner's lists are cleaned first, then the ids change, then the new owner's lists
// are filled. Kinds that cannot have an owner are left untouched.
void building_civzonest::remove_owner(unitst *unit)
{
  if (!can_have_owner()) return;
  if (owner_id != -1) {
    if (unitst *owner = find_unit_by_id_hint(world.units_all, owner_id, owner_index)) {
      erase_first(owner->owned_buildings, this);
      // Whoever shares the zone through the owner lists it too, so it has to leave both lists.
      if (unitst *spouse = spouse_of(*owner); spouse && shared_with_spouse()) erase_first(spouse->owned_buildings, this);
    } else {
      owner_id = -1;
    }
  }
  if (unit) {
    owner_id = unit->id;
    // The index is only a hint for finding the owner, and the old one belonged to the previous
    // unit.
    owner_index = -1;
    if (owner_exclusive()) {
      for (buildingst *other : unit->owned_buildings)
        if (other != this && other->get_subtype() == get_subtype()) {
          other->remove_owner(nullptr);
          // The nested call can erase the other zone from the very list this loop walks, so the
          // loop must stop at once rather than step on. At most one earlier zone of the same
          // subtype is given up.
          break;
        }
    }
  } else {
    owner_id = -1;
    owner_index = -1;
  }
  // Sets the two lowest bits whether an owner was given or taken away; a new tomb's value of 1
  // becomes 3.
  if (type == CIVZONE_TYPE_TOMB) kind_data |= 0x3;
  if (unit) {
    append_unique(unit->owned_buildings, this);
    if (unitst *spouse = spouse_of(*unit); spouse && shared_with_spouse()) append_unique(spouse->owned_buildings, this);
  }
}

// Records the assignment on both sides: the id in the zone and a reference owned by the unit.
// Repeated calls add a further pair each time, and unassign_unit takes one pair away.
void building_civzonest::assign_unit(unitst *unit)
{
  if (!unit) return;
  assigned_units.push_back(unit->id);
  general_refst *ref = make_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED);
  ref->set_id(id);
  unit->general_refs.push_back(ref);
}

void building_civzonest::assign_item(itemst *item, bool recursive)
{
  if (!item) return;
  assigned_items.push_back(item->id);
  item->add_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, id);
  if (!recursive || !(item->flags & ITEM_FLAG_HAS_CONTENTS)) return;
  // Walks a copy of the references, so a change to the item's own list during the recursion cannot
  // invalidate the loop. Contents are followed to any depth: a bag holding a pouch that holds a
  // coin assigns all three.
  for (general_refst *ref : std::vector<general_refst *>(item->general_refs))
    if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (itemst *content = ref->get_item()) assign_item(content, true);
}

void building_civzonest::unassign_item(itemst *item, bool recursive)
{
  if (!item) return;
  // Only one entry goes per call, the last that matches, together with one reference. An item that
  // is not assigned falls through, and its contents are still visited when recursive is set.
  for (size_t i = assigned_items.size(); i-- > 0;) {
    if (assigned_items[i] != item->id) continue;
    assigned_items.erase(assigned_items.begin() + (ptrdiff_t)i);
    // The first reference to this zone goes.
    for (size_t r = 0; r < item->general_refs.size(); ++r) {
      general_refst *ref = item->general_refs[r];
      if (ref->get_type() == GENERAL_REF_BUILDING_CIVZONE_ASSIGNED && ref->get_id() == id) {
        delete ref;
        item->general_refs.erase(item->general_refs.begin() + (ptrdiff_t)r);
        break;
      }
    }
    break;
  }
  if (!recursive || !(item->flags & ITEM_FLAG_HAS_CONTENTS)) return;
  for (general_refst *ref : std::vector<general_refst *>(item->general_refs))
    if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (itemst *content = ref->get_item()) unassign_item(content, true);
}

void building_civzonest::unassign_unit(unitst *unit)
{
  if (!unit) return;
  for (size_t i = assigned_units.size(); i-- > 0;) {
    if (assigned_units[i] != unit->id) continue;
    assigned_units.erase(assigned_units.begin() + (ptrdiff_t)i);
    // The reference is dropped only when the zone really listed the unit, which keeps ids and
    // references paired.
    remove_unit_ref(*unit, id);
    return;
  }
}

// Cuts the links from the zone's side, as detach_from_zones does from the building's. Each
// building forgets the zone before the zone forgets its buildings.
void building_civzonest::detach_contained_buildings()
{
  for (buildingst *b : contained_buildings) {
    auto &rel = b->relations;
    auto it = std::find(rel.begin(), rel.end(), this);
    if (it != rel.end()) rel.erase(it);
  }
  contained_buildings.clear();
  raise_links_changed();
}

void building_civzonest::release_links(bool, bool)
{
  detach_contained_buildings();
  // By this point contained_buildings is already empty, so the rebuild sees the zone without its
  // contents.
  rebuild_room_sharing();
  for (int32_t item_id : assigned_items)
    if (itemst *item = get_from_global_id_vector(item_id, world.items.all_items))
      item->remove_general_ref(GENERAL_REF_BUILDING_CIVZONE_ASSIGNED, id);
  for (int32_t unit_id : assigned_units)
    if (unitst *unit = find_unit_by_id(world.units_all, unit_id)) remove_unit_ref(*unit, id);
  // The figures that made the zone their home lose that link; no event
  // records it.
  for (int32_t figure_id : home_figures) {
    history_figurest *figure = world.history.find_figure(figure_id);
    // The id may no longer name a figure; such entries are skipped and go with the clear below.
    if (!figure) continue;
    // Runs backwards because removing link i shifts the later ones down, and those have already
    // been looked at. There is no break, so every matching link goes.
    for (size_t i = figure->site_links.size(); i-- > 0;) {
      const histfig_site_linkst *home = figure->site_links[i];
      if (home->get_type() == HISTFIG_SITE_LINK_HOME_SITE_SAVED_CIVZONE &&
          (site_id == -1 || home->site_id == site_id) && home->sub_id == id)
        figure->remove_site_link(i);
    }
  }
  home_figures.clear();
}

// The order and width of the fields must match read_file exactly. The type comes before the kind
// data because it decides which of those fields follow.
void building_civzonest::write_file(compressed_filest &file) const
{
  buildingst::write_file(file);
  file.write_int32(type);
  write_ids(file, assigned_units);
  write_ids(file, assigned_items);
  file.write_int32(site_structure_id);
  file.write_int32(aux_value);
  file.write_int32(zone_flags);
  file.write_int32(zone_num);
  switch (type) {
    case CIVZONE_TYPE_POND:
      file.write_int32(kind_data);
      file.write_int16((int16_t)kind_data2);
      break;
    case CIVZONE_TYPE_PEN: case CIVZONE_TYPE_TOMB:
      file.write_int32(kind_data);
      break;
    case CIVZONE_TYPE_PLANT_GATHERING: case CIVZONE_TYPE_ARCHERY_RANGE:
      file.write_int32(kind_data);
      file.write_int32(kind_data2);
      break;
    default:
      break;
  }
  write_ids(file, home_figures);
  file.write_int32((int32_t)contained_buildings.size());
  for (const buildingst *b : contained_buildings) file.write_int32(b->id);
  // A zone whose area is stored away keeps the owner it had.
  file.write_int32(owner_id != -1 ? owner_id : saved_owner_id);
  file.write_int32((int32_t)squad_uses.size());
  for (const civzone_squad_usest *use : squad_uses) {
    file.write_int32(use->squad_id);
    file.write_int32(use->flags);
  }
}

// Returns false at the first field that cannot be read, leaving the zone partly filled.
// Assignments are checked against the world only after the whole record is in.
bool building_civzonest::read_file(compressed_filest &file, int32_t version)
{
  if (!buildingst::read_file(file, version) || !file.read_int32(type) || !file.read_int_vector(assigned_units) ||
      !file.read_int_vector(assigned_items) || !file.read_int32(site_structure_id) || !file.read_int32(aux_value) ||
      !file.read_int32(zone_flags) || !file.read_int32(zone_num))
    return false;
  switch (type) {
    case CIVZONE_TYPE_POND: {
      // The pond's delay is stored in 16 bits, so it is read into a variable of that width and
      // then widened into kind_data2.
      int16_t delay = 0;
      if (!file.read_int32(kind_data) || !file.read_int16(delay)) return false;
      kind_data2 = delay;
      break;
    }
    case CIVZONE_TYPE_PEN: case CIVZONE_TYPE_TOMB:
      if (!file.read_int32(kind_data)) return false;
      break;
    case CIVZONE_TYPE_PLANT_GATHERING: case CIVZONE_TYPE_ARCHERY_RANGE:
      if (!file.read_int32(kind_data) || !file.read_int32(kind_data2)) return false;
      break;
    default:
      break;
  }
  if (!file.read_int_vector(home_figures)) return false;
  int32_t count = 0;
  if (!file.read_record_count(count, "Zone building")) return false;
  for (int32_t i = 0; i < count; ++i) {
    int32_t building_id = -1;
    if (!file.read_int32(building_id)) return false;
    // An id that finds no building is dropped without a message. This loop fills only the zone's
    // side and does not touch the building's relations.
    if (buildingst *b = find_building(building_id)) contained_buildings.push_back(b);
  }
  // The record holds a single owner, so an owner that was saved from saved_owner_id comes back in
  // owner_id.
  if (!file.read_int32(owner_id) || !file.read_record_count(count, "Zone squad use")) return false;
  // The hint is not part of the record, so it starts out unset.
  owner_index = -1;
  for (int32_t i = 0; i < count; ++i) {
    auto *use = new civzone_squad_usest();
    // The zone takes the record before its fields are read, so a failed read leaves it in
    // squad_uses for the destructor to clear rather than losing it.
    squad_uses.push_back(use);
    if (!file.read_int32(use->squad_id) || !file.read_int32(use->flags)) return false;
  }
  std::string prefix = "Civ Zone ";
  get_civzone_type_name(type, prefix);
  prefix += " " + std::to_string(id);
  // Ids that name no unit are logged and dropped. Going backwards keeps the index valid: with ids
  // 4, 9, 12 and 9 missing, 12 slides into slot 1 after it has been checked, and slot 0 comes
  // next.
  for (size_t i = assigned_units.size(); i-- > 0;)
    if (!find_unit_by_id(world.units_all, assigned_units[i])) {
      errorlog_write_string(prefix + ": Null Unit Assignment (Id " + std::to_string(assigned_units[i]) + ")");
      assigned_units.erase(assigned_units.begin() + (ptrdiff_t)i);
    }
  // Items get the same treatment, so after a successful read both assignment lists hold only ids
  // that could be found.
  for (size_t i = assigned_items.size(); i-- > 0;)
    if (!get_from_global_id_vector(assigned_items[i], world.items.all_items)) {
      errorlog_write_string(prefix + ": Null Item Assignment (Id " + std::to_string(assigned_items[i]) + ")");
      assigned_items.erase(assigned_items.begin() + (ptrdiff_t)i);
    }
  return true;
}
