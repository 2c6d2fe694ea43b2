/*
 * Creates, stores and restores the alteration records of an embark tile. A reader first picks the
 * object by its kind number through the factory, then lets the object read its own fields; the
 * kind itself is not among them. The field order is the file format: each writer has a reader that
 * takes the same values in the same order, and reading stops at the first failure. Remains are a
 * nested record that owns its groups through raw pointers.
 */
#include "worldgen/creation_zone_alteration.h"

#include "core/compressed_file.h"

// Frees the owned groups. Copying is deleted in the type, so two records cannot come to free the
// same group.
remains_recordst::~remains_recordst()
{
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) delete *it;
}

creation_zone_pwg_alteration_location_deathst *new_location_death_alteration()
{
  return new creation_zone_pwg_alteration_location_deathst();
}

creation_zone_pwg_alteration_campst *new_camp_alteration() { return new creation_zone_pwg_alteration_campst(); }

creation_zone_pwg_alteration_srb_ruinedst *new_srb_ruined_alteration()
{
  return new creation_zone_pwg_alteration_srb_ruinedst();
}

creation_zone_pwg_alteration_srp_ruinedst *new_srp_ruined_alteration()
{
  return new creation_zone_pwg_alteration_srp_ruinedst();
}

// The caller owns the result and must check it for null, since an unknown kind number from a file
// has no object to read it.
creation_zone_pwg_alterationst *new_creation_zone_alteration(int32_t kind)
{
  switch (kind) {
  case CREATION_ZONE_ALTERATION_LOCATION_DEATH: return new_location_death_alteration();
  case CREATION_ZONE_ALTERATION_CAMP: return new_camp_alteration();
  case CREATION_ZONE_ALTERATION_SRB_RUINED: return new_srb_ruined_alteration();
  case CREATION_ZONE_ALTERATION_SRP_RUINED: return new_srp_ruined_alteration();
  default: return nullptr;
  }
}

// Pointers in groups must not be null here, as they are followed without a test.
void remains_recordst::write_file(compressed_filest &file) const
{
  file.write_int32(int32_t(groups.size()));
  for (const remains_groupst *g : groups) {
    file.write_int32(g->count);
    file.write_int32(g->race);
    file.write_int32(g->detail_a);
    file.write_int32(g->detail_b);
    file.write_int32(g->first_year);
    file.write_int32(g->last_year);
    file.write_int32(g->total);
    file.write_int32(g->kind_code);
  }
  file.write_int_vector(figure_ids);
}

bool remains_recordst::read_file(compressed_filest &file)
{
  // The old groups must be deleted before the vector is cleared, because clearing drops just the
  // pointers.
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) delete *it;
  groups.clear();
  figure_ids.clear();
  int32_t count = 0;
  if (!file.read_record_count(count, "remains group")) return false;
  // Grown one group at a time: a damaged count ends at the file's end, not
  // in one huge allocation.
  for (int32_t i = 0; i < count; ++i) {
    auto *g = new remains_groupst();
    // Stored before its fields are read, so that after a failed read the record still owns the
    // group and its destructor frees it.
    groups.push_back(g);
    if (!file.read_int32(g->count) || !file.read_int32(g->race) || !file.read_int32(g->detail_a) ||
        !file.read_int32(g->detail_b) || !file.read_int32(g->first_year) || !file.read_int32(g->last_year) ||
        !file.read_int32(g->total) || !file.read_int32(g->kind_code))
      return false;
  }
  return file.read_int_vector(figure_ids);
}

void creation_zone_pwg_alterationst::write_file(compressed_filest &file) const { file.write_int32(id); }

bool creation_zone_pwg_alterationst::read_file(compressed_filest &file, int32_t) { return file.read_int32(id); }

void creation_zone_pwg_alteration_location_deathst::write_file(compressed_filest &file) const
{
  creation_zone_pwg_alterationst::write_file(file);
  remains.write_file(file);
  file.write_int32(entity_id);
}

bool creation_zone_pwg_alteration_location_deathst::read_file(compressed_filest &file, int32_t version)
{
  return creation_zone_pwg_alterationst::read_file(file, version) && remains.read_file(file) &&
         file.read_int32(entity_id);
}

void creation_zone_pwg_alteration_campst::write_file(compressed_filest &file) const
{
  // The base part must come first, because the reader takes the id before the rectangle.
  creation_zone_pwg_alterationst::write_file(file);
  file.write_int32(x1);
  file.write_int32(x2);
  file.write_int32(y1);
  file.write_int32(y2);
  file.write_int32(flags);
  file.write_int32(member_count);
  file.write_int16(item_type);
  file.write_int16(item_subtype);
  file.write_int16(mat_type);
  file.write_int32(mat_index);
}

bool creation_zone_pwg_alteration_campst::read_file(compressed_filest &file, int32_t version)
{
  // The chain ends at the first read that fails. Fields read before that keep their new values, so
  // after a false result the object may be partly filled.
  return creation_zone_pwg_alterationst::read_file(file, version) && file.read_int32(x1) && file.read_int32(x2) &&
         file.read_int32(y1) && file.read_int32(y2) && file.read_int32(flags) && file.read_int32(member_count) &&
         file.read_int16(item_type) && file.read_int16(item_subtype) && file.read_int16(mat_type) &&
         file.read_int32(mat_index);
}

namespace {

// Ruined buildings and plots store the same three values: the id, the site
// and the building or plot within it.
void write_ruin(compressed_filest &file, int32_t id, int32_t site_id, int32_t part_id)
{
  file.write_int32(id);
  file.write_int32(site_id);
  file.write_int32(part_id);
}

bool read_ruin(compressed_filest &file, int32_t &id, int32_t &site_id, int32_t &part_id)
{
  return file.read_int32(id) && file.read_int32(site_id) && file.read_int32(part_id);
}

}  // namespace

void creation_zone_pwg_alteration_srb_ruinedst::write_file(compressed_filest &file) const
{
  // Writes the id itself instead of calling the base, which gives the same layout with the id in
  // front.
  write_ruin(file, id, site_id, building_id);
}

bool creation_zone_pwg_alteration_srb_ruinedst::read_file(compressed_filest &file, int32_t)
{
  return read_ruin(file, id, site_id, building_id);
}

void creation_zone_pwg_alteration_srp_ruinedst::write_file(compressed_filest &file) const
{
  write_ruin(file, id, site_id, plot_id);
}

bool creation_zone_pwg_alteration_srp_ruinedst::read_file(compressed_filest &file, int32_t)
{
  return read_ruin(file, id, site_id, plot_id);
}
