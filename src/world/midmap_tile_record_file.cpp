// The saved form of the embark-tile records. The stored fields stand on disk
// in this order: key, taken item serials, stored items, taken building
// serials, stored buildings, the engraving lists, campfires, alterations,
// the storing date, the gathered-growth lists and the spare lists.

#include <algorithm>
#include <string>

#include "core/compressed_file.h"
#include "core/errorlog.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/item.h"
#include "world/midmap_tile_record.h"
#include "world/world.h"
#include "worldgen/creation_zone_alteration.h"
#include "worldgen/world_data.h"

namespace {

// Stored x of an entry with nothing placed; reading starts every entry so.
constexpr int32_t NO_POSITION = -30000;

void log_failure(const compressed_filest &file, int32_t key)
{
  errorlog_write_string("Embark tile record " + std::to_string(key) +
                        " could not be read: " + file.error_text());
}

}  // namespace

// The record owns its alterations, so they are deleted here, the latest added first. Stored items
// and buildings are only pointed at, so just their entries go and the objects live on. The key is
// left as it was, which is why read_file can still name the record if reading fails.
void midmap_tile_recordst::clear()
{
  for (auto it = alterations.rbegin(); it != alterations.rend(); ++it) delete *it;
  alterations.clear();
  // Starts again from 0 because read_file can only raise this counter, by taking the largest
  // loaded id.
  next_alteration_id = 0;
  gone_item_numbers.clear();
  building_ids.clear();
  engraving_x.clear(), engraving_y.clear(), engraving_z.clear();
  engraving_art_chunk_id.clear(), engraving_art_index.clear();
  gathered_growth_x.clear(), gathered_growth_y.clear(), gathered_growth_z.clear();
  gathered_growth_index.clear(), gathered_growth_amount.clear(), gathered_growth_year.clear();
  for (std::vector<int16_t> &list : spare_short_lists) list.clear();
  spare_int_list.clear();
  campfires.clear();
  stored_items.clear();
  stored_buildings.clear();
  year = -1, season_count = 0;
}

// No field carries a tag, so a change to the order or width of any write here needs the same
// change in read_file. The next alteration id is not stored, since reading works it out from the
// alterations themselves.
void midmap_tile_recordst::write_file(compressed_filest &file) const
{
  file.write_int32(key);
  file.write_int_vector(gone_item_numbers);
  file.write_int32(int32_t(stored_items.size()));
  for (const midmap_tile_stored_itemst &e : stored_items) {
    // Objects are saved by id, with -1 standing for an empty pointer. The object itself is not
    // written here, so reading has to find it again among those in the world.
    file.write_int32(e.item ? e.item->id : -1);
    file.write_int32(e.x), file.write_int32(e.y), file.write_int32(e.z);
    file.write_int32(e.container_id), file.write_int32(e.building_id);
    file.write_int32(e.flags);
  }
  file.write_int_vector(building_ids);
  file.write_int32(int32_t(stored_buildings.size()));
  for (const midmap_tile_stored_buildingst &e : stored_buildings) {
    file.write_int32(e.building ? e.building->id : -1);
    file.write_int32(e.x), file.write_int32(e.y), file.write_int32(e.z);
    file.write_int32(e.value);
  }
  file.write_int_vector(engraving_x);
  file.write_int_vector(engraving_y);
  file.write_int_vector(engraving_z);
  file.write_int_vector(engraving_art_chunk_id);
  file.write_short_vector(engraving_art_index);
  file.write_int32(int32_t(campfires.size()));
  for (const midmap_tile_campfirest &c : campfires) {
    file.write_int32(c.x), file.write_int32(c.y), file.write_int32(c.z);
    file.write_int32(c.burn_time);
  }
  file.write_int32(int32_t(alterations.size()));
  for (const creation_zone_pwg_alterationst *a : alterations) {
    // The kind goes ahead of the body because the reader must create the matching alteration
    // object before that object can read its own fields.
    file.write_int16(int16_t(a->get_type()));
    a->write_file(file);
  }
  file.write_int32(year);
  file.write_int32(season_count);
  file.write_short_vector(gathered_growth_x);
  file.write_short_vector(gathered_growth_y);
  file.write_short_vector(gathered_growth_z);
  file.write_int_vector(gathered_growth_index);
  file.write_int_vector(gathered_growth_amount);
  file.write_int_vector(gathered_growth_year);
  for (const std::vector<int16_t> &list : spare_short_lists) file.write_short_vector(list);
  file.write_int_vector(spare_int_list);
}

// Items and buildings must already be in the world, as the stored ids are turned back into
// pointers here. The version only matters to the alterations, which get it passed on. When false
// comes back, the failure has been logged and the record holds whatever was read up to that point,
// still fit for clear() or deletion.
bool midmap_tile_recordst::read_file(compressed_filest &file, int32_t version)
{
  clear();
  // Captures by reference, so the log shows the key as it stands when the failure happens, which
  // is the loaded one once the first read has succeeded.
  const auto failed = [&] {
    log_failure(file, key);
    return false;
  };
  if (!file.read_int32(key) || !file.read_int_vector(gone_item_numbers)) return failed();

  // Entries grow one at a time, so a damaged count runs into the file's end
  // instead of asking for a huge allocation.
  int32_t count = 0;
  if (!file.read_record_count(count, "stored item")) return failed();
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = -1, flags = 0;
    midmap_tile_stored_itemst e;
    e.x = NO_POSITION;
    if (!file.read_int32(id) || !file.read_int32(e.x) || !file.read_int32(e.y) || !file.read_int32(e.z) ||
        !file.read_int32(e.container_id) || !file.read_int32(e.building_id) || !file.read_int32(flags))
      return failed();
    // An id of -1 skips the lookup. Any other id leaves the entry with whatever the lookup
    // returns, and the entry is kept either way, so its place in the list does not change.
    e.item = id == -1 ? nullptr : find_item_by_id(world.items.all_items, id);
    // Stored as 32 bits but held in 8, so only the low byte survives: 0x103 would come back as
    // 0x03.
    e.flags = uint8_t(flags);
    stored_items.push_back(e);
  }
  if (!file.read_int_vector(building_ids)) return failed();
  if (!file.read_record_count(count, "stored building")) return failed();
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = -1;
    midmap_tile_stored_buildingst e;
    e.x = NO_POSITION;
    if (!file.read_int32(id) || !file.read_int32(e.x) || !file.read_int32(e.y) || !file.read_int32(e.z) ||
        !file.read_int32(e.value))
      return failed();
    e.building = id == -1 ? nullptr : find_building(id);
    stored_buildings.push_back(e);
  }
  if (!file.read_int_vector(engraving_x) || !file.read_int_vector(engraving_y) ||
      !file.read_int_vector(engraving_z) || !file.read_int_vector(engraving_art_chunk_id) ||
      !file.read_short_vector(engraving_art_index))
    return failed();
  if (!file.read_record_count(count, "campfire")) return failed();
  for (int32_t i = 0; i < count; ++i) {
    midmap_tile_campfirest c;
    if (!file.read_int32(c.x) || !file.read_int32(c.y) || !file.read_int32(c.z) || !file.read_int32(c.burn_time))
      return failed();
    campfires.push_back(c);
  }
  if (!file.read_record_count(count, "alteration")) return failed();
  for (int32_t i = 0; i < count; ++i) {
    int16_t kind = -1;
    if (!file.read_int16(kind)) return failed();
    creation_zone_pwg_alterationst *a = new_creation_zone_alteration(kind);
    if (!a) {
      // The error is set on the file before failed() runs, because the log line takes its text
      // from the file. Reading cannot skip to the next alteration, since the length of an unknown
      // kind's body is not stored.
      file.fail_damaged("alteration kind " + std::to_string(kind) + " unknown");
      return failed();
    }
    // Joins the list before its body is read, so that a failure in the next line leaves it owned
    // by the record and clear() deletes it.
    alterations.push_back(a);
    if (!a->read_file(file, version)) return failed();
    // Keeps the counter one above the largest id seen. Loaded ids 4, 9 and 2 move it from 0 to 5,
    // then 10, and it stays at 10.
    next_alteration_id = std::max(next_alteration_id, a->id + 1);
  }
  if (!file.read_int32(year) || !file.read_int32(season_count) || !file.read_short_vector(gathered_growth_x) ||
      !file.read_short_vector(gathered_growth_y) || !file.read_short_vector(gathered_growth_z) ||
      !file.read_int_vector(gathered_growth_index) || !file.read_int_vector(gathered_growth_amount) ||
      !file.read_int_vector(gathered_growth_year))
    return failed();
  // How many spare lists there are is not stored, so the record must have the same number of them
  // when writing and when reading.
  for (std::vector<int16_t> &list : spare_short_lists)
    if (!file.read_short_vector(list)) return failed();
  if (!file.read_int_vector(spare_int_list)) return failed();
  return true;
}

void write_midmap_tile_records(const world_datast &data, compressed_filest &file)
{
  file.write_int32(int32_t(data.midmap_tile_records.size()));
  for (const midmap_tile_recordst *record : data.midmap_tile_records) record->write_file(file);
}

// Replaces the whole list, deleting the old records first. If a record fails, the ones read so far
// stay in the list together with the failed one, and the list is left in file order because the
// sort is not reached. After a full read, records with equal keys keep their file order.
bool read_midmap_tile_records(world_datast &data, compressed_filest &file, int32_t version)
{
  for (auto it = data.midmap_tile_records.rbegin(); it != data.midmap_tile_records.rend(); ++it) delete *it;
  data.midmap_tile_records.clear();
  int32_t count = 0;
  if (!file.read_record_count(count, "embark tile record")) {
    errorlog_write_string("Embark tile records could not be read: " + file.error_text());
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    auto *record = new midmap_tile_recordst();
    // Listed before it is read, so a failed record still has an owner and is deleted by the next
    // read.
    data.midmap_tile_records.push_back(record);
    // The record has already logged its own failure, so nothing is added here.
    if (!record->read_file(file, version)) return false;
  }
  // Lookups search the list by key.
  std::stable_sort(data.midmap_tile_records.begin(), data.midmap_tile_records.end(),
                   [](const midmap_tile_recordst *a, const midmap_tile_recordst *b) { return a->key < b->key; });
  return true;
}
