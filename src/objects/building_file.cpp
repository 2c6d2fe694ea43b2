// The save record of a building: the base part that every kind writes first,
// then the part of the physical kinds (stage, items, design record).

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "core/id_vector.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref_file.h"
#include "objects/item.h"
#include "objects/job.h"
#include "world/material_reference.h"
#include "persist/records/reference_lists.h"
#include "persist/specific_ref.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

// The save version from which a design record carries its material.
constexpr int32_t VERSION_DESIGN_MATERIAL = 3507;

}  // namespace

// Fields carry no tags, so their order and widths are the format: a change here needs the same
// change in read_file, with a version test for older saves. Jobs, zones and units are written as
// ids, since pointers mean nothing in a later run.
void buildingst::write_file(compressed_filest &file) const
{
  for (int32_t v : {x1, y1, x2, y2, centerx, centery, z}) file.write_int32(v);
  file.write_int32((int32_t)flags);
  file.write_int16(mat_type);
  file.write_int32(mat_index);
  for (int32_t v : {room.x, room.y, room.width, room.height}) file.write_int32(v);
  // The byte tells the reader whether mask bytes follow. Their number is not stored; the reader
  // takes it from the room width and height written just before.
  file.write_byte(room.extents ? 1 : 0);
  if (room.extents)
    for (int32_t i = 0; i < room.width * room.height; ++i) file.write_byte(room.extents[i]);
  file.write_int32(age);
  file.write_int32(id);
  file.write_int32(tile_record_key);
  file.write_int32(tile_record_aux);
  file.write_int32(site_building_id);
  // A building keeps no direct links of its own: its specific list is empty.
  write_specific_refs(file, {});
  write_general_refs(file, general_refs);
  file.write_int32((int32_t)jobs.size());
  for (const jobst *job : jobs) file.write_int32(job->id);
  file.write_int32((int32_t)relations.size());
  for (const building_civzonest *zone : relations) file.write_int32(zone->id);
  file.write_int32((int32_t)users.size());
  for (const building_userst &user : users) {
    file.write_int32(user.unit_id);
    file.write_int32(user.role);
  }
  file.write_int16(race);
  file.write_string(name);
  file.write_int32((int32_t)id_pairs.size());
  for (const building_id_pairst &pair : id_pairs) {
    file.write_int32(pair.first);
    file.write_int32(pair.second);
  }
  file.write_int32(site_id);
  int32_t written_location = location_id;
  // A zone with no location at present writes the id it holds in stored_location_id, so that id is
  // not lost when the game is saved again.
  if (written_location == -1 && get_type() == BUILDING_TYPE_CIVZONE)
    written_location = static_cast<const building_civzonest *>(this)->stored_location_id;
  file.write_int32(written_location);
}

// Expects a freshly made building, because the lists are appended to and not cleared first. Jobs,
// units and linked zones are looked up by id while reading, so they must already be loaded to be
// found. On false the building is left partly filled.
bool buildingst::read_file(compressed_filest &file, int32_t version)
{
  for (int32_t *v : {&x1, &y1, &x2, &y2, &centerx, &centery, &z})
    if (!file.read_int32(*v)) return false;
  if (!file.read_int32(flags) || !file.read_int16(mat_type) || !file.read_int32(mat_index)) return false;
  for (int32_t *v : {&room.x, &room.y, &room.width, &room.height})
    if (!file.read_int32(*v)) return false;
  uint8_t present = 0;
  if (!file.read_byte(present)) return false;
  // Drops any mask the object already had. The pointer is cleared at once, so a failure before the
  // new mask is made leaves no dangling one for a later delete.
  delete[] room.extents;
  room.extents = nullptr;
  if (present) {
    // Checked before the product is formed: the largest area, 4096 * 4096 = 16777216, fits in 32
    // bits, while unchecked sizes could overflow or ask for a huge block.
    if (room.width <= 0 || room.height <= 0 || room.width > 4096 || room.height > 4096)
      return file.fail_damaged("Building " + std::to_string(id) + " area " + std::to_string(room.width) + "x" +
                               std::to_string(room.height) + " out of range");
    const int32_t size = room.width * room.height;
    room.extents = new uint8_t[(size_t)size];
    if (!file.read_data(room.extents, size)) return false;
  }
  if (!file.read_int32(age) || !file.read_int32(id) || !file.read_int32(tile_record_key) ||
      !file.read_int32(tile_record_aux) || !file.read_int32(site_building_id))
    return false;
  // Direct links are resolved and dropped (an old building link becomes a
  // general reference): the building keeps none of its own.
  std::vector<specific_refst *> specific;
  // The result is kept so that the temporary links are cleared on failure too, before the early
  // return.
  const bool specific_read = read_specific_refs(file, specific, version, &general_refs);
  clear_specific_refs(specific);
  if (!specific_read) return false;
  if (!read_general_refs(file, general_refs, version)) return false;
  // Jobs that no longer exist are dropped.
  int32_t job_count = 0;
  if (!file.read_record_count(job_count, "Building job")) return false;
  for (int32_t i = 0; i < job_count; ++i) {
    int32_t job_id = -1;
    if (!file.read_int32(job_id)) return false;
    if (jobst *job = world.job_handler.find_job(job_id)) jobs.push_back(job);
  }
  // Zones that no longer exist are dropped.
  int32_t zone_count = 0;
  if (!file.read_record_count(zone_count, "Building zone")) return false;
  for (int32_t i = 0; i < zone_count; ++i) {
    int32_t zone_id = -1;
    if (!file.read_int32(zone_id)) return false;
    // The type is tested before the cast, so an id that now belongs to another kind of building is
    // dropped as well.
    buildingst *zone = find_building(zone_id);
    if (zone && zone->get_type() == BUILDING_TYPE_CIVZONE) relations.push_back(static_cast<building_civzonest *>(zone));
  }
  int32_t count = 0;
  if (!file.read_record_count(count, "Building unit entry")) return false;
  for (int32_t i = 0; i < count; ++i) {
    building_userst user;
    // Both numbers are read before the unit is looked up, so a dropped entry still leaves the file
    // at the start of the next one.
    if (!file.read_int32(user.unit_id) || !file.read_int32(user.role)) return false;
    // A unit that did not come back loses its link, with a line.
    if (find_unit_by_id(world.units_all, user.unit_id))
      users.push_back(user);
    else
      errorlog_write_string("Building " + std::to_string(id) + ": Null Unit Link (Id " + std::to_string(user.unit_id) +
                            ")");
  }
  if (!file.read_int16(race) || !file.read_string(name)) return false;
  if (!file.read_record_count(count, "Building id pair")) return false;
  for (int32_t i = 0; i < count; ++i) {
    building_id_pairst pair;
    if (!file.read_int32(pair.first) || !file.read_int32(pair.second)) return false;
    id_pairs.push_back(pair);
  }
  return file.read_int32(site_id) && file.read_int32(location_id);
}

building_actualst::~building_actualst()
{
  // Removed first, so that losing a structural item below does not start a
  // second removal. Stripping an item's holder reference takes its record off
  // this list; records it could not reach go with the base part.
  flags |= BUILDING_FLAG_REMOVED;
  // Walks backwards and tests the index again because each call can shorten the list, by more than
  // one entry perhaps. If the list falls from 3 entries to 1 at i = 2, then i = 1 is skipped and i
  // = 0 still handled.
  for (size_t i = contained_items.size(); i-- > 0;)
    if (i < contained_items.size() && contained_items[i]->item) contained_items[i]->item->remove_all_refs(2);
  delete design;
}

// Adds up the items with use_mode 2; other contents do not count. A forbidden first item makes the
// whole building worth 0.
int32_t building_actualst::get_value() const
{
  if (!contained_items.empty() && contained_items.front()->item &&
      (contained_items.front()->item->flags & ITEM_FLAG_FORBID))
    return 0;
  int32_t sum = 0;
  for (const building_itemst *entry : contained_items)
    if (entry->use_mode == 2 && entry->item) sum += entry->item->get_value(nullptr);
  // Quality raises the value once the building is complete and has a design record.
  if (!design || !is_complete()) return sum;
  const int16_t q = design->quality;
  if (q <= 0) return sum;
  // Quality 1 to 4 multiplies by 2 to 5, and 5 or more jumps to 12. A sum of 100 becomes 400 at
  // quality 3 and 1200 at quality 5.
  return sum * (q >= 5 ? 12 : q + 1);
}

// The base record comes first, as read_file expects. The design part ends the record, so a
// building without one stops after a zero byte.
void building_actualst::write_file(compressed_filest &file) const
{
  buildingst::write_file(file);
  file.write_int16(construction_stage);
  file.write_int32((int32_t)contained_items.size());
  for (const building_itemst *entry : contained_items) {
    // A missing item is written as -1 to keep the entry count true; the reader then drops the
    // entry.
    file.write_int32(entry->item ? entry->item->id : -1);
    file.write_int16(entry->use_mode);
  }
  file.write_byte(design ? 1 : 0);
  if (!design) return;
  const building_designst &d = *design;
  file.write_int32(d.id1);
  file.write_int16(d.design_value_a);
  file.write_int16(d.design_value_b);
  file.write_int32(d.design_id_c);
  file.write_int16(d.design_count);
  file.write_int16(d.quality);
  file.write_int32(d.design_flags);
  file.write_int32(d.integrity_max);
  file.write_int32(d.integrity);
  file.write_int32(d.id4);
  file.write_int16(d.mat_type);
  file.write_int32(d.mat_index);
}

bool building_actualst::read_file(compressed_filest &file, int32_t version)
{
  if (!buildingst::read_file(file, version)) return false;
  int32_t count = 0;
  if (!file.read_int16(construction_stage) || !file.read_record_count(count, "Building item")) return false;
  for (int32_t i = 0; i < count; ++i) {
    auto *entry = new building_itemst();
    // Added to the list before its fields are read, so a failed read leaves the entry with an
    // owner and not leaked.
    contained_items.push_back(entry);
    int32_t item_id = -1;
    if (!file.read_int32(item_id) || !file.read_int16(entry->use_mode)) return false;
    // Found by id among the loaded items, so items must be loaded before buildings.
    entry->item = get_from_global_id_vector(item_id, world.items.all_items);
  }
  // Contents that did not come back are dropped, so no later code meets an
  // empty entry.
  for (size_t i = contained_items.size(); i-- > 0;) {
    if (contained_items[i]->item) continue;
    errorlog_write_string("Building " + std::to_string(id) + ": Null Contained Item");
    delete contained_items[i];
    contained_items.erase(contained_items.begin() + std::ptrdiff_t(i));
  }
  uint8_t present = 0;
  if (!file.read_byte(present)) return false;
  if (!present) return true;
  // Replaces a record that the object may already hold; deleting null is harmless.
  delete design;
  design = new building_designst();
  building_designst &d = *design;
  if (!file.read_int32(d.id1) || !file.read_int16(d.design_value_a) || !file.read_int16(d.design_value_b) ||
      !file.read_int32(d.design_id_c) || !file.read_int16(d.design_count) || !file.read_int16(d.quality) ||
      !file.read_int32(d.design_flags) || !file.read_int32(d.integrity_max) || !file.read_int32(d.integrity) ||
      !file.read_int32(d.id4))
    return false;
  // Older records end before the material, so reading on would take bytes of whatever follows. The
  // material and both integrity values are worked out from the items instead, which is why the
  // contents are read first.
  if (version < VERSION_DESIGN_MATERIAL) {
    derive_design_integrity();
    return true;
  }
  return file.read_int16(d.mat_type) && file.read_int32(d.mat_index);
}

// Replaces both integrity values, and takes the material from the use_mode 2 item with the highest
// impact yield. Does nothing without a design record.
void building_actualst::derive_design_integrity()
{
  if (!design) return;
  building_designst &d = *design;
  int32_t parts = 0;
  const itemst *hardest = nullptr;
  int32_t hardest_yield = 0;
  for (const building_itemst *entry : contained_items) {
    if (entry->use_mode != 2 || !entry->item) continue;
    const int16_t type = entry->item->get_type();
    // Bars, blocks and boulders count towards the strength; other items can still supply the
    // material.
    if (type == ITEM_TYPE_BAR || type == ITEM_TYPE_BLOCKS || type == ITEM_TYPE_BOULDER) ++parts;
    const materialst *m = decode_material(world, entry->item->get_mat_type(), entry->item->get_mat_index());
    // The strict comparison keeps the first item on a tie and passes over materials with a yield
    // of 0.
    if (m && m->yield[STRAIN_TYPE_IMPACT] > hardest_yield) {
      hardest_yield = m->yield[STRAIN_TYPE_IMPACT];
      hardest = entry->item;
    }
  }
  // Kept in 64 bits and capped: many parts of a large design would overflow.
  int64_t integrity = 806400;
  // Multiplies before dividing, or (1 + 5) / 5 would be cut to 1. A count of 5 doubles the base to
  // 1612800, and 3 parts then make it 4838400.
  if (d.design_count > 0) integrity = integrity * (d.design_count + 5) / 5;
  if (parts > 0) integrity *= parts;
  // 3000 parts alone would give 2419200000, more than 32 bits signed can hold, so the cap must
  // come before the cast.
  d.integrity_max = (int32_t)std::min<int64_t>(integrity, INT32_MAX);
  d.integrity = d.integrity_max;
  // With no item of a known material and a yield above 0, the material fields keep the values they
  // had.
  if (hardest) {
    d.mat_type = hardest->get_mat_type();
    d.mat_index = hardest->get_mat_index();
  }
}
