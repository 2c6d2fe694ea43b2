// The world site's save record with its structures, properties, peoples and
// realized layout. What the site holds only at run time (the entities'
// links, which the entities save themselves, the cultural identities and
// the artifacts kept there) is made again by their owners after loading.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/compressed_file.h"
#include "core/id_vector.h"
#include "history/abstract_building.h"
#include "history/army.h"
#include "history/building_records.h"
#include "history/population_link_fields.h"
#include "history/site_block_plan.h"
#include "history/site_population.h"
#include "history/site_refresh.h"
#include "history/world_site.h"

namespace {

// Files from this version on keep a library's open requests for copies.
constexpr int32_t LIBRARY_REQUESTS_VERSION = 3553;
// Files from this version on keep who holds a structure and where, and a
// location's contents and a temple's deity.
constexpr int32_t LOCATION_CONTENTS_VERSION = 3554;
// Files from this version on keep the levels a site file was written with,
// the items a structure holds, and a realized layout's building tiles and
// street grid.
constexpr int32_t SITE_LEVELS_VERSION = 3555;
// Files from this version on keep the keepstead's departed units.
constexpr int32_t SITE_DEPARTED_UNITS_VERSION = 3558;
// Files from this version on keep when the site was last brought up to date,
// its weathering clocks and its waiting labour.
constexpr int32_t SITE_VISIT_CLOCKS_VERSION = 3561;
// The building plans the site's labour carries out close the record.
constexpr int32_t SITE_BLOCK_PLANS_VERSION = 3563;
// The groups staying at the site close the record from this version on.
constexpr int32_t SITE_RESIDENT_GROUPS_VERSION = 3564;
// A street point is a tile of its cell's embark tile.
constexpr int32_t STREET_POINT_LIMIT = 48;

// The goods counts a location keeps, in their saved order.
template <typename Contents>
auto location_counts(Contents &c)
{
  // Because the parameter type is deduced, the writer gets pointers to const counts and the reader
  // gets writable ones from this same list. Both directions therefore share one order. Moving,
  // adding or dropping an entry changes the file layout, and the ten values carry no count or
  // version of their own that would reveal the mismatch.
  return std::array{&c.desired_goblets, &c.desired_instruments, &c.desired_paper, &c.desired_splints,
                    &c.desired_thread,  &c.desired_cloth,       &c.desired_crutches, &c.desired_powder,
                    &c.desired_buckets, &c.desired_soap};
}

// The kinds a keepstead can make a location of keep contents in the file,
// whatever record holds them in memory.
bool kind_keeps_contents(int32_t type)
{
  // The answer depends on the kind alone and never on whether a contents record exists. The kind
  // is stored at the head of the structure, so the reader can tell from it whether the contents
  // block follows. The writer and the reader must both ask this function.
  return type == ABSTRACT_BUILDING_INN_TAVERN || type == ABSTRACT_BUILDING_TEMPLE ||
         type == ABSTRACT_BUILDING_LIBRARY || type == ABSTRACT_BUILDING_GUILDHALL || type == ABSTRACT_BUILDING_HOSPITAL;
}

// Writes the block that read_location takes back, value for value. It holds the owner, site and
// position for each structure, then the contents for the kinds that keep them, then a deity for
// temples only.
void write_location(compressed_filest &file, const abstract_buildingst &building)
{
  // Stands in for a structure whose kind keeps contents in the file but which has no contents
  // record in memory. The block is then written with default values and keeps its usual set of
  // fields, so whatever follows it stays in step.
  static const location_contentsst no_contents;
  file.write_int32(building.owner_entity_id);
  file.write_int32(building.site_id);
  file.write_int16(building.site_pos_x);
  file.write_int16(building.site_pos_y);
  if (kind_keeps_contents(building.get_type())) {
    const location_contentsst *c = building.get_contents() ? building.get_contents() : &no_contents;
    file.write_uint32(c->need_flags);
    file.write_int32(c->profession);
    for (const int32_t *v : location_counts(*c)) file.write_int32(*v);
    for (int32_t v : {c->copies_to_scribe, c->temple_level, c->location_value}) file.write_int32(v);
    file.write_int_vector(c->zone_ids);
    file.write_int32(c->recount_countdown);
    file.write_int32(c->recount_counter);
  }
  // A religion's temple is known by the religion it serves; a deity's by
  // the deity alone.
  if (building.get_type() == ABSTRACT_BUILDING_TEMPLE)
    file.write_int32(building.dedication_kind() == DEDICATION_DEITY_FIGURE ? building.dedication_id() : -1);
}

// Needs a building of the right class whose religion_id has already been read, since the temple
// branch at the end decides by it. Read failures are not reported here; read_structure checks the
// stream after the last part of the record.
void read_location(compressed_filest &file, abstract_buildingst &building)
{
  file.read_int32(building.owner_entity_id);
  file.read_int32(building.site_id);
  file.read_int16(building.site_pos_x);
  file.read_int16(building.site_pos_y);
  // Takes the contents of a structure that has no record to put them in. The values still have to
  // be read to move the stream past them, and they are dropped when this function returns.
  location_contentsst ignored;
  if (kind_keeps_contents(building.get_type())) {
    location_contentsst *c = building.get_contents() ? building.get_contents() : &ignored;
    file.read_int32(c->need_flags);
    file.read_int32(c->profession);
    for (int32_t *v : location_counts(*c)) file.read_int32(*v);
    for (int32_t *v : {&c->copies_to_scribe, &c->temple_level, &c->location_value}) file.read_int32(*v);
    file.read_int_vector(c->zone_ids);
    file.read_int32(c->recount_countdown);
    file.read_int32(c->recount_counter);
  }
  if (building.get_type() == ABSTRACT_BUILDING_TEMPLE) {
    // The number is present for each temple, with -1 meaning no deity, so it is read before
    // deciding whether to use it. For example, a temple with religion_id 12 and a stored 40 keeps
    // its religion and drops the 40; with religion_id -1 it is dedicated to figure 40.
    int32_t deity = -1;
    file.read_int32(deity);
    if (deity != -1 && building.religion_id == -1)
      static_cast<abstract_building_templest &>(building).set_dedication(DEDICATION_DEITY_FIGURE, deity);
  }
}

// The kind goes first because the reader must create an object of the matching class before it can
// fill in anything else. The order is then the common fields, the fields of a dungeon or library,
// the location, the held items and the building records.
void write_structure(compressed_filest &file, const abstract_buildingst &building)
{
  file.write_int32(building.get_type());
  file.write_int32(building.id);
  building.name.write_file(file);
  file.write_uint32(building.flags);
  file.write_int32(building.religion_id);
  write_int14_record_list(file, building.activity_records);
  file.write_int_vector(building.activity_summary);
  if (building.get_type() == ABSTRACT_BUILDING_DUNGEON) {
    file.write_int16(static_cast<const abstract_building_dungeonst &>(building).dungeon_type);
  } else if (building.get_type() == ABSTRACT_BUILDING_LIBRARY) {
    // The cast relies on the kind naming the real class, as get_type() has just been compared with
    // it. The same holds for the dungeon branch above.
    const auto &library = static_cast<const abstract_building_libraryst &>(building);
    file.write_int_vector(library.copied_artifact_ids);
    for (int32_t v : {library.lib_ref_a, library.lib_ref_b, library.lib_ref_c, library.lib_ref_d})
      file.write_int32(v);
    // The count comes before the requests, and each request is eleven plain values in a fixed
    // order. The reader lists the same members as pointers, so the two lists have to be changed
    // together.
    file.write_int32(int32_t(library.requests.size()));
    for (const library_artifact_requestst &r : library.requests)
      for (int32_t v : {r.flags, r.state, r.year, r.tick, r.ref_a, r.ref_b, r.figure_id, r.artifact_id, r.site_id,
                        r.structure_id, r.ref_c})
        file.write_int32(v);
  }
  // From here on the parts are written unconditionally, while the reader puts each behind a
  // version of its own. Another field added to the record needs a new version constant and the
  // same place in both functions.
  write_location(file, building);
  file.write_int_vector(building.held_item_ids);
  write_building_records(file, building.building_records);
}

// The structure of the stored kind, read; null, with the stream's failure
// set, for a kind no structure has or a damaged record.
std::unique_ptr<abstract_buildingst> read_structure(compressed_filest &file, int32_t version)
{
  int32_t type = -1;
  if (!file.read_int32(type)) return nullptr;
  // The factory's null result marks a kind it does not know. Reading cannot skip such a record,
  // because its length follows from its kind, so the load ends with the kind named in the failure.
  std::unique_ptr<abstract_buildingst> building = new_abstract_building(type);
  if (!building) {
    file.fail_damaged("site structure kind " + std::to_string(type));
    return nullptr;
  }
  // The results of these single reads are not tested one by one. The stream remembers a failure,
  // and the check before the return covers them together.
  file.read_int32(building->id);
  building->name.read_file(file);
  file.read_int32(building->flags);
  file.read_int32(building->religion_id);
  read_int14_record_list(file, building->activity_records);
  file.read_int_vector(building->activity_summary);
  if (type == ABSTRACT_BUILDING_DUNGEON) {
    file.read_int16(static_cast<abstract_building_dungeonst &>(*building).dungeon_type);
  } else if (type == ABSTRACT_BUILDING_LIBRARY) {
    auto &library = static_cast<abstract_building_libraryst &>(*building);
    file.read_int_vector(library.copied_artifact_ids);
    for (int32_t *v : {&library.lib_ref_a, &library.lib_ref_b, &library.lib_ref_c, &library.lib_ref_d})
      file.read_int32(*v);
    // The four references above are in files of all versions read here, the requests only in later
    // ones. For an older file nothing may be read at this point, since the next bytes already
    // belong to the following part; the new library keeps its initial request list.
    if (version >= LIBRARY_REQUESTS_VERSION) {
      int32_t count = 0;
      if (!file.read_record_count(count, "library request")) return nullptr;
      // Stopping at the first failure keeps a damaged count from growing the list past the end of
      // the data. A count of 1000 with data for three requests ends soon after the third instead
      // of appending 1000.
      for (int32_t i = 0; i < count && !file.failed(); ++i) {
        library_artifact_requestst &r = library.requests.emplace_back();
        for (int32_t *v : {&r.flags, &r.state, &r.year, &r.tick, &r.ref_a, &r.ref_b, &r.figure_id, &r.artifact_id,
                           &r.site_id, &r.structure_id, &r.ref_c})
          file.read_int32(*v);
      }
    }
  }
  // These checks follow the order in which the parts were written, not just the order of their
  // versions. A file of version 3553 has neither location nor held items, one of 3554 has the
  // location only, and one of 3555 has both.
  if (version >= LOCATION_CONTENTS_VERSION) read_location(file, *building);
  if (version >= SITE_LEVELS_VERSION) file.read_int_vector(building->held_item_ids);
  if (version >= BUILDING_RECORDS_VERSION) read_building_records(file, building->building_records);
  // A half-read structure is not handed out: returning null destroys the object held by the
  // unique_ptr, and the caller takes null as the end of the load.
  if (file.failed()) return nullptr;
  return building;
}

// The record has no version and no stored lengths. The arrays in it are written at the size the
// type gives them, so resizing one, or changing the field order, makes read_unit_group misread
// existing files.
void write_unit_group(compressed_filest &file, const site_unit_groupst &group)
{
  file.write_int32(group.id);
  file.write_int32(group.count);
  file.write_int16(group.race);
  file.write_int16(group.caste);
  file.write_byte(uint8_t(group.sex));
  for (int32_t v : group.values) file.write_int32(v);
  file.write_int32(group.x);
  file.write_int32(group.y);
  file.write_int32(group.destination);
  for (int32_t v : group.travel) file.write_int32(v);
  const population_linkst &link = group.link;
  for (int32_t v : {link.race, link.population_id, link.civ_id, link.identity, link.cultural_identity_id,
                    link.interaction_id, link.effect_index, link.entity_id, link.assignment_id, link.further,
                    link.equipment, link.extra[0], link.extra[1], link.extra[2]})
    file.write_int32(v);
  file.write_int32(group.site_building_id);
  file.write_int16(group.occupation_kind);
  for (int32_t v : group.occupation_values) file.write_int32(v);
  for (const auto &list : group.occupation_lists)
    for (int32_t v : list) file.write_int32(v);
  file.write_int16(group.occupation_count);
  file.write_int16(group.occupation_extra);
  for (int32_t v : group.occupation_extra_values) file.write_int32(v);
}

// Fills a freshly made group in the order of write_unit_group, walking each array at the size the
// group already has. It returns nothing; read_realization tests the stream once all the groups are
// read.
void read_unit_group(compressed_filest &file, site_unit_groupst &group)
{
  file.read_int32(group.id);
  file.read_int32(group.count);
  file.read_int16(group.race);
  file.read_int16(group.caste);
  file.read_byte(group.sex);
  for (int32_t &v : group.values) file.read_int32(v);
  file.read_int32(group.x);
  file.read_int32(group.y);
  file.read_int32(group.destination);
  for (int32_t &v : group.travel) file.read_int32(v);
  population_linkst &link = group.link;
  // Pointers in the order of the writer's list of values. Several of these members are plain
  // integers of one type, so a swap here would compile and silently exchange, say, the entity and
  // the assignment.
  for (int32_t *v : {&link.race, &link.population_id, &link.civ_id, &link.identity, &link.cultural_identity_id,
                     &link.interaction_id, &link.effect_index, &link.entity_id, &link.assignment_id, &link.further,
                     &link.equipment, &link.extra[0], &link.extra[1], &link.extra[2]})
    file.read_int32(*v);
  file.read_int32(group.site_building_id);
  file.read_int16(group.occupation_kind);
  for (int32_t &v : group.occupation_values) file.read_int32(v);
  for (auto &list : group.occupation_lists)
    for (int32_t &v : list) file.read_int32(v);
  file.read_int16(group.occupation_count);
  file.read_int16(group.occupation_extra);
  for (int32_t &v : group.occupation_extra_values) file.read_int32(v);
}

// The grid's side first, so that a file of another grid is refused instead
// of read askew; then each cell, and its street point where it offers one.
void write_streets(compressed_filest &file, const site_street_mapst &streets)
{
  file.write_int32(SITE_STREET_GRID);
  // Cells go out with x as the outer index and y as the inner one, and no coordinates are stored.
  // A cell's place in the sequence is its only address, so the reader must loop the same way.
  for (int32_t x = 0; x < SITE_STREET_GRID; ++x)
    for (int32_t y = 0; y < SITE_STREET_GRID; ++y) {
      file.write_uint32(streets.cell_flags[x][y]);
      file.write_byte(streets.street[x][y]);
      file.write_byte(streets.has_point[x][y] ? 1 : 0);
      // A cell has three values without a point and five with one. The flag written just before
      // tells the reader which of the two lengths to expect.
      if (streets.has_point[x][y]) {
        file.write_int32(streets.point[x][y].x);
        file.write_int32(streets.point[x][y].y);
      }
    }
}

bool read_streets(compressed_filest &file, site_street_mapst &streets)
{
  int32_t side = 0;
  if (!file.read_int32(side)) return false;
  // Tested before any cell is read. With another side the cells would land at wrong coordinates,
  // as only their sequence tells where they belong.
  if (side != SITE_STREET_GRID) return file.fail_damaged("site street grid of side " + std::to_string(side));
  for (int32_t x = 0; x < SITE_STREET_GRID; ++x)
    for (int32_t y = 0; y < SITE_STREET_GRID; ++y) {
      file.read_int32(streets.cell_flags[x][y]);
      file.read_byte(streets.street[x][y]);
      uint8_t has_point = 0;
      file.read_byte(has_point);
      streets.has_point[x][y] = has_point != 0;
      // Cleared before the flag is tested, so that a cell without a point holds the default one
      // and not whatever the map held before.
      streets.point[x][y] = site_street_pointst{};
      if (!streets.has_point[x][y]) continue;
      site_street_pointst &p = streets.point[x][y];
      file.read_int32(p.x);
      file.read_int32(p.y);
      // Tested before the range check, so that data ending early is not reported as a bad point.
      // The check that follows accepts 0 to 47 on each axis: 47,0 passes and 48,0 is refused as
      // damage.
      if (file.failed()) return false;
      // Walkers step onto the point: one off its embark tile would send
      // them off the site.
      if (p.x < 0 || p.x >= STREET_POINT_LIMIT || p.y < 0 || p.y >= STREET_POINT_LIMIT)
        return file.fail_damaged("site street point " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
  return !file.failed();
}

// The link from each realized building to its structure, abstract_building_id, is not part of this
// block. world_sitest::write_file writes those links near the end of the site record, in the order
// of the buildings list written here.
void write_realization(compressed_filest &file, const site_realizationst &realization)
{
  file.write_int32(int32_t(realization.buildings.size()));
  for (const auto &building : realization.buildings) {
    file.write_int32(building->id);
    file.write_int32(building->kind);
    building->name.write_file(file);
    file.write_int32(building->variant);
    file.write_byte(building->flags);
    for (int32_t v : {building->x1, building->y1, building->x2, building->y2}) file.write_int32(v);
  }
  file.write_int32(int32_t(realization.unit_groups.size()));
  for (const site_unit_groupst &group : realization.unit_groups) write_unit_group(file, group);
  file.write_presence(realization.streets.get());
  if (realization.streets) write_streets(file, *realization.streets);
}

// Returns false as soon as a count, the group limit or the street grid is refused. The realization
// may then be partly filled, and the caller gives up on the whole site.
bool read_realization(compressed_filest &file, site_realizationst &realization, int32_t version)
{
  int32_t count = 0;
  if (!file.read_record_count(count, "realized building")) return false;
  realization.buildings.clear();
  realization.buildings.reserve(size_t(count));
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    auto building = std::make_unique<site_realization_buildingst>();
    file.read_int32(building->id);
    file.read_int32(building->kind);
    building->name.read_file(file);
    file.read_int32(building->variant);
    file.read_byte(building->flags);
    // Older files go straight from the flags to the next building. Their buildings keep the corner
    // values a new object starts with.
    if (version >= SITE_LEVELS_VERSION)
      for (int32_t *v : {&building->x1, &building->y1, &building->x2, &building->y2}) file.read_int32(*v);
    realization.buildings.push_back(std::move(building));
  }
  if (!file.read_record_count(count, "site unit group")) return false;
  // The groups are allocated all at once below, so the limit has to be tested first. The
  // conversion to size_t also turns a negative count into a huge one, which the same comparison
  // refuses.
  if (size_t(count) > SITE_UNIT_GROUP_LIMIT) return file.fail_damaged("site unit group count " + std::to_string(count));
  realization.unit_groups.assign(size_t(count), site_unit_groupst());
  for (site_unit_groupst &group : realization.unit_groups) read_unit_group(file, group);
  realization.streets.reset();
  // The version is tested first because read_presence takes its mark from the stream. Older files
  // have no such mark, and asking for it would eat the start of the next field.
  if (version >= SITE_LEVELS_VERSION && file.read_presence()) {
    realization.streets = std::make_unique<site_street_mapst>();
    if (!read_streets(file, *realization.streets)) return false;
  }
  return !file.failed();
}

}  // namespace

// Writes the newest layout only, without a version of its own; read_file is given the version and
// skips what an older file lacks. The order below is the format, and the sections gated by later
// versions stand where read_file tests for them.
void world_sitest::write_file(compressed_filest &file) const
{
  name.write_file(file);
  file.write_int32(id);
  file.write_int16(type);
  file.write_int16(pos_x);
  file.write_int16(pos_y);
  file.write_uint32(flags);
  file.write_int32(founder_entity_id);
  file.write_int32(aux_entity_ref);
  for (int32_t v : {global_x1, global_y1, global_x2, global_y2}) file.write_int32(v);
  for (int16_t v : {local_min_x, local_max_x, local_min_y, local_max_y}) file.write_int16(v);
  for (int32_t v : seeds) file.write_int32(v);
  for (int32_t v : {growth_stage, growth_stage_limit, pending_growth, growth_steps, growth_threshold,
                    growth_threshold_base})
    file.write_int32(v);
  file.write_int32(int32_t(wild_populations.size()));
  for (const population_entryst *population : wild_populations) write_site_wild_population(file, *population);
  file.write_int32(int32_t(buildings.size()));
  for (const abstract_buildingst *building : buildings) write_structure(file, *building);
  file.write_int32(int32_t(properties.size()));
  for (const site_propertyst &property : properties) {
    file.write_int32(property.id);
    file.write_int16(property.kind);
    file.write_int32(property.index);
  }
  file.write_int_vector(resident_nemesis_ids);
  file.write_int32(int32_t(population_entries.size()));
  for (const site_population_entryst &entry : population_entries) {
    file.write_int32(entry.count);
    file.write_int16(entry.race);
    for (int32_t v : {entry.entity_population_id, entry.link_id, entry.breed_id, entry.cultural_identity_id,
                      entry.second_link_id})
      file.write_int32(v);
  }
  file.write_int16(top_layer);
  file.write_int16(bottom_layer);
  // The monument kind kept its slot from before the kind record.
  file.write_int32(type_details ? int32_t(type_details->monument_kind) : -1);
  file.write_int16(level_base);
  file.write_int16(level_top);
  // The presence mark lets read_file tell a site without a realized layout from one whose layout
  // has empty lists.
  file.write_presence(realization.get());
  if (realization) write_realization(file, *realization);
  file.write_int32(int32_t(departed_units.size()));
  for (const site_departed_unitst &d : departed_units)
    for (int32_t v : {d.unit_id, d.x, d.y, d.z, d.value}) file.write_int32(v);
  // The mark is written in either case, and its result decides whether the details follow. The
  // monument kind goes out here a second time, as part of the full record.
  if (file.write_presence(type_details.get())) {
    const site_type_detailsst &t = *type_details;
    for (int16_t v : {t.stronghold_kind, t.monument_kind, t.lair_kind}) file.write_int16(v);
    file.write_short_vector(t.list);
    for (int32_t v : {t.ref_x, t.ref_y, t.ref_z}) file.write_int32(v);
    for (int32_t v : t.values) file.write_int32(v);
  }
  file.write_int32(magnitude);
  // No count or mark is written, since the reader already knows from the block above whether a
  // layout exists and how many buildings it has. The ids are matched by position, so the buildings
  // list must keep the order it was written in.
  if (realization)
    for (const auto &building : realization->buildings) file.write_int32(building->abstract_building_id);
  const site_visit_clocksst &clocks = site_visit_clocks(*this);
  for (int32_t v : {clocks.last_visit_year_tick, clocks.last_visit_year, clocks.ageing_clock, clocks.erosion_clock,
                    clocks.labour_points, clocks.labour_race})
    file.write_int32(v);
  file.write_int32(int32_t(block_plans.size()));
  for (const site_block_planst *plan : block_plans) plan->write_file(file);
  file.write_int32(int32_t(resident_groups.size()));
  for (const population_groupst *group : resident_groups) {
    file.write_int32(group->count);
    file.write_int32(group->race_caste);
    // The link's members come from population_link_fields, which read_file uses too, so the order
    // is kept in one place for both directions.
    for (const int32_t *v : population_link_fields(group->link)) file.write_int32(*v);
  }
}

// Replaces the lists and optional records of the site, so that nothing from an earlier load is
// mixed in. On false the site may be partly filled and should not be used. The fields must be read
// in the order of write_file, with each later section behind its version.
bool world_sitest::read_file(compressed_filest &file, int32_t version)
{
  name.read_file(file);
  file.read_int32(id);
  file.read_int16(type);
  file.read_int16(pos_x);
  file.read_int16(pos_y);
  file.read_int32(flags);
  file.read_int32(founder_entity_id);
  file.read_int32(aux_entity_ref);
  for (int32_t *v : {&global_x1, &global_y1, &global_x2, &global_y2}) file.read_int32(*v);
  for (int16_t *v : {&local_min_x, &local_max_x, &local_min_y, &local_max_y}) file.read_int16(*v);
  for (int32_t &v : seeds) file.read_int32(v);
  for (int32_t *v : {&growth_stage, &growth_stage_limit, &pending_growth, &growth_steps, &growth_threshold,
                     &growth_threshold_base})
    file.read_int32(*v);

  int32_t count = 0;
  // The first place where a failure in the plain fields above can end the load. The one count
  // variable is used again for each list that follows.
  if (!file.read_record_count(count, "site population")) return false;
  clear_owned_pointer_list(wild_populations);
  wild_populations.reserve(size_t(count));
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    // The new entry joins the list before it is read, so the site owns it even if reading fails
    // halfway and clear_owned_pointer_list can free it.
    wild_populations.push_back(new population_entryst());
    read_site_wild_population(file, *wild_populations.back());
  }
  if (!file.read_record_count(count, "site structure")) return false;
  clear_owned_pointer_list(buildings);
  buildings.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    // The loop needs no test of the stream, because read_structure returns null on any failure.
    // Ownership passes to the site's list only after a complete read, by release().
    std::unique_ptr<abstract_buildingst> building = read_structure(file, version);
    if (!building) return false;
    buildings.push_back(building.release());
  }
  if (!file.read_record_count(count, "site property")) return false;
  // Lists of plain records grow as they are read, so that a damaged count
  // ends at the stream's end instead of allocating.
  properties.clear();
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    site_propertyst &property = properties.emplace_back();
    file.read_int32(property.id);
    file.read_int16(property.kind);
    file.read_int32(property.index);
  }
  file.read_int_vector(resident_nemesis_ids);
  if (!file.read_record_count(count, "site people")) return false;
  population_entries.clear();
  for (int32_t i = 0; i < count && !file.failed(); ++i) {
    site_population_entryst &entry = population_entries.emplace_back();
    file.read_int32(entry.count);
    file.read_int16(entry.race);
    for (int32_t *v : {&entry.entity_population_id, &entry.link_id, &entry.breed_id, &entry.cultural_identity_id,
                       &entry.second_link_id})
      file.read_int32(*v);
  }
  file.read_int16(top_layer);
  file.read_int16(bottom_layer);
  int32_t monument_kind = -1;
  file.read_int32(monument_kind);
  // Cleared first, so that details() below starts a fresh record. With a stored 3 the site gets a
  // record with monument_kind 3, and with -1 it gets none.
  type_details.reset();
  if (monument_kind != -1) details().monument_kind = int16_t(monument_kind);
  if (version >= SITE_LEVELS_VERSION) {
    file.read_int16(level_base);
    file.read_int16(level_top);
  }
  // Dropped before the mark is read, so a file without a layout leaves the site without one. The
  // object is created before its contents are read and stays with the site if that fails.
  realization.reset();
  if (file.read_presence()) {
    realization = std::make_unique<site_realizationst>();
    if (!read_realization(file, *realization, version)) return false;
  }
  departed_units.clear();
  if (version >= SITE_DEPARTED_UNITS_VERSION) {
    if (!file.read_record_count(count, "site departed unit")) return false;
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
      site_departed_unitst &d = departed_units.emplace_back();
      for (int32_t *v : {&d.unit_id, &d.x, &d.y, &d.z, &d.value}) file.read_int32(*v);
    }
  }
  // The value for files from before the type details, which hold no magnitude; later files
  // overwrite it below.
  magnitude = 0;
  if (version >= SITE_TYPE_DETAILS_VERSION) {
    // The record made from the monument slot gives way to the stored one. A later file without a
    // record therefore ends with none, even if the slot held a kind, while an older file keeps the
    // record made from the slot.
    type_details.reset();
    if (file.read_presence()) {
      site_type_detailsst &t = details();
      for (int16_t *v : {&t.stronghold_kind, &t.monument_kind, &t.lair_kind}) file.read_int16(*v);
      file.read_short_vector(t.list);
      for (int32_t *v : {&t.ref_x, &t.ref_y, &t.ref_z}) file.read_int32(*v);
      for (int32_t &v : t.values) file.read_int32(v);
    }
    file.read_int32(magnitude);
    // Uses the buildings list read earlier, so the layout must be loaded by now. Each building
    // takes the next id by position, and files before this version leave the ids at their initial
    // values.
    if (realization)
      for (const auto &building : realization->buildings) file.read_int32(building->abstract_building_id);
  }
  site_visit_clocksst &clocks = site_visit_clocks(*this);
  // Set back to the defaults whatever the version, so that an older file does not leave the clocks
  // of an earlier load in place.
  clocks = site_visit_clocksst{};
  if (version >= SITE_VISIT_CLOCKS_VERSION)
    for (int32_t *v : {&clocks.last_visit_year_tick, &clocks.last_visit_year, &clocks.ageing_clock,
                       &clocks.erosion_clock, &clocks.labour_points, &clocks.labour_race})
      file.read_int32(*v);
  // Emptied outside the version check, so that an older file ends with no plans instead of keeping
  // those already in memory. The resident groups below are treated the same way.
  clear_owned_pointer_list(block_plans);
  if (version >= SITE_BLOCK_PLANS_VERSION) {
    if (!file.read_record_count(count, "site block plan")) return false;
    // Each record is some 13 kB on disk: grown as read, so that a damaged
    // count ends at the stream's end.
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
      // Held by a unique_ptr until it has been read in full; a plan that fails is freed on the
      // early return and never joins the site's list.
      auto plan = std::make_unique<site_block_planst>();
      if (!plan->read_file(file)) return false;
      block_plans.push_back(plan.release());
    }
  }
  clear_owned_pointer_list(resident_groups);
  if (version >= SITE_RESIDENT_GROUPS_VERSION) {
    if (!file.read_record_count(count, "site resident group")) return false;
    for (int32_t i = 0; i < count && !file.failed(); ++i) {
      auto *group = resident_groups.emplace_back(new population_groupst());
      file.read_int32(group->count);
      file.read_int32(group->race_caste);
      for (int32_t *v : population_link_fields(group->link)) file.read_int32(*v);
    }
  }
  // The loops that stop on a failed stream do not return by themselves. The failure stays set and
  // is turned into the result here, together with that of the last plain reads.
  return !file.failed();
}
