/*
 * Creates structures of each kind, finds and inserts them in a site's lists, and saves and loads
 * their handed-over records. Site structures are kept in ascending id order: next_site_location_id
 * picks a free id and insert_site_location puts the structure in its place. Kinds with data of
 * their own get a derived type, and callers reach location data through get_contents.
 */
#include "history/abstract_building.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/building_records.h"
#include "history/world_site.h"

abstract_buildingst::~abstract_buildingst()
{
  clear_owned_pointer_list(activity_records);
  clear_owned_pointer_list(building_records);
}

// Writes the count, then six 32-bit values a record, so two records make 13 values.
// read_building_records must take the fields in this same order.
void write_building_records(compressed_filest &file, const std::vector<building_recordst *> &records)
{
  file.write_int32(int32_t(records.size()));
  for (const building_recordst *r : records)
    for (int32_t v : {r->site_id, r->building_id, r->pos_x, r->pos_y, r->year, r->tick}) file.write_int32(v);
}

// Appends to the list without clearing it. On false, the records made so far, including a partly
// read last one, stay in the list for its owner to free.
bool read_building_records(compressed_filest &file, std::vector<building_recordst *> &records)
{
  int32_t count = 0;
  if (!file.read_record_count(count, "structure record")) return false;
  // Each record is read before the next is made, so a damaged count ends at
  // the first short read.
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    auto *r = new building_recordst();
    for (int32_t *v : {&r->site_id, &r->building_id, &r->pos_x, &r->pos_y, &r->year, &r->tick}) file.read_int32(*v);
    records.push_back(r);
  }
  return !file.failed();
}

// The early return keeps a reference of -1, meaning none, from matching a structure whose id is
// still the default -1.
const abstract_buildingst *find_site_building(const world_sitest &site, int32_t structure_id)
{
  if (structure_id < 0) return nullptr;
  for (const abstract_buildingst *building : site.buildings)
    if (building && building->id == structure_id) return building;
  return nullptr;
}

// The binary search needs the properties in ascending id order. The result points into the site's
// own list, so it should not be kept across changes to that list.
const site_propertyst *find_site_property(const world_sitest &site, int32_t property_id)
{
  auto it = std::lower_bound(site.properties.begin(), site.properties.end(), property_id,
                             [](const site_propertyst &p, int32_t id) { return p.id < id; });
  return it != site.properties.end() && it->id == property_id ? &*it : nullptr;
}

// The cast to const selects the other overload; without it this function would call itself without
// end.
abstract_buildingst *find_site_building(world_sitest &site, int32_t structure_id)
{
  return const_cast<abstract_buildingst *>(find_site_building(static_cast<const world_sitest &>(site), structure_id));
}

// Ids 0, 2 and 5 give 6, as gaps are not filled; a site without structures gives 0.
int32_t next_site_location_id(const world_sitest &site)
{
  int32_t next = 0;
  for (const abstract_buildingst *building : site.buildings)
    if (building && building->id >= next) next = building->id + 1;
  return next;
}

// With ids 1, 3 and 7, a location of id 5 goes in before 7, and another 3 is refused. A refused
// location is still held by the parameter, which deletes it.
bool insert_site_location(world_sitest &site, std::unique_ptr<abstract_buildingst> location)
{
  if (!location) return false;
  auto at = std::lower_bound(site.buildings.begin(), site.buildings.end(), location->id,
                             [](const abstract_buildingst *b, int32_t id) { return b && b->id < id; });
  if (at != site.buildings.end() && *at && (*at)->id == location->id) return false;
  site.buildings.insert(at, location.release());
  return true;
}

// Compares addresses, not values, so the field must belong to this very contents object. Three
// shown units of thread are stored as 45000; a field of another object would get 1.
int32_t desired_count_units(const location_contentsst &contents, const int32_t *field)
{
  if (field == &contents.desired_thread) return THREAD_COUNT_UNIT;
  if (field == &contents.desired_cloth) return CLOTH_COUNT_UNIT;
  if (field == &contents.desired_powder) return POWDER_COUNT_UNIT;
  if (field == &contents.desired_soap) return SOAP_COUNT_UNIT;
  return 1;
}

const location_contentsst *abstract_buildingst::get_tier_record() const
{
  if (type_ != ABSTRACT_BUILDING_TEMPLE && type_ != ABSTRACT_BUILDING_GUILDHALL) return nullptr;
  return get_contents();
}

// A religion takes precedence over a deity figure, and dedication_id tests in the same order so
// that kind and id agree.
int32_t abstract_building_templest::dedication_kind() const
{
  if (religion_id != -1) return DEDICATION_RELIGION;
  return deity_figure_id_ != -1 ? DEDICATION_DEITY_FIGURE : DEDICATION_NONE;
}

int32_t abstract_building_templest::dedication_id() const
{
  if (religion_id != -1) return religion_id;
  return deity_figure_id_;
}

// Assigns both fields on each call, so a former dedication never lingers beside the new one;
// DEDICATION_NONE clears both.
void abstract_building_templest::set_dedication(int32_t kind, int32_t id)
{
  religion_id = kind == DEDICATION_RELIGION ? id : -1;
  deity_figure_id_ = kind == DEDICATION_DEITY_FIGURE ? id : -1;
}

std::unique_ptr<abstract_building_inn_tavernst> new_inn_tavern()
{
  return std::make_unique<abstract_building_inn_tavernst>();
}
std::unique_ptr<abstract_building_templest> new_temple() { return std::make_unique<abstract_building_templest>(); }
std::unique_ptr<abstract_building_libraryst> new_library() { return std::make_unique<abstract_building_libraryst>(); }
std::unique_ptr<abstract_building_guildhallst> new_guildhall()
{
  return std::make_unique<abstract_building_guildhallst>();
}
std::unique_ptr<abstract_building_hospitalst> new_hospital() { return std::make_unique<abstract_building_hospitalst>(); }

bool is_location_kind(int32_t type)
{
  return type == ABSTRACT_BUILDING_TEMPLE || type == ABSTRACT_BUILDING_INN_TAVERN ||
         type == ABSTRACT_BUILDING_LIBRARY || type == ABSTRACT_BUILDING_GUILDHALL ||
         type == ABSTRACT_BUILDING_HOSPITAL;
}

// Kinds without a type of their own, such as a tower (12), become plain structures whose
// get_contents answers null. The range check relies on the mead hall (0) and hospital (13) being
// the lowest and highest kinds, so -1 and 14 give null.
std::unique_ptr<abstract_buildingst> new_abstract_building(int32_t type)
{
  switch (type) {
    case ABSTRACT_BUILDING_DUNGEON: return std::make_unique<abstract_building_dungeonst>();
    case ABSTRACT_BUILDING_LIBRARY: return new_library();
    case ABSTRACT_BUILDING_TEMPLE: return new_temple();
    case ABSTRACT_BUILDING_INN_TAVERN: return new_inn_tavern();
    case ABSTRACT_BUILDING_GUILDHALL: return new_guildhall();
    case ABSTRACT_BUILDING_HOSPITAL: return new_hospital();
    default:
      if (type >= ABSTRACT_BUILDING_MEAD_HALL && type <= ABSTRACT_BUILDING_HOSPITAL)
        return std::make_unique<abstract_buildingst>(type);
      return nullptr;
  }
}
