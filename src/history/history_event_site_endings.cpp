/*
 * Saves and loads the events that end a site and reports the sites and entities they concern.
 * Destruction has its own record with an attacker, while dying out and retiring share one base
 * class and differ in their number alone.
 */
#include "history/history_event_site_endings.h"

#include <algorithm>

#include "core/compressed_file.h"

namespace {

void add_site_ending_id(std::vector<int32_t> &ids, int32_t id)
{
  // Skips unset ids and ids already listed, keeping the order of arrival.
  if (id != -1 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

void history_event_war_destroyed_sitest::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  for (int32_t v : {attacker_civ_id, defender_civ_id, site_civ_id, site_id, destroyed_flags}) file.write_int32(v);
}

bool history_event_war_destroyed_sitest::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // Older saves lack these fields, so nothing is read and the ids stay -1 and the flags 0.
  if (file_version >= SITE_ENDING_FIELDS_VERSION)
    for (int32_t *v : {&attacker_civ_id, &defender_civ_id, &site_civ_id, &site_id, &destroyed_flags})
      file.read_int32(*v);
  return !file.failed();
}

void history_event_war_destroyed_sitest::get_related_sites(std::vector<int32_t> &site_ids) const
{
  add_site_ending_id(site_ids, site_id);
}

void history_event_war_destroyed_sitest::get_related_entities(std::vector<int32_t> &entity_ids) const
{
  // With attacker 12, defender 7 and site government 7, an empty list ends as 12, 7.
  for (int32_t id : {attacker_civ_id, defender_civ_id, site_civ_id}) add_site_ending_id(entity_ids, id);
}

void history_event_site_endst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  // Same order as in read_file below; both subclasses use this layout.
  for (int32_t v : {civ_id, site_civ_id, site_id, end_flags}) file.write_int32(v);
}

bool history_event_site_endst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  if (file_version >= SITE_ENDING_FIELDS_VERSION)
    for (int32_t *v : {&civ_id, &site_civ_id, &site_id, &end_flags}) file.read_int32(*v);
  return !file.failed();
}

void history_event_site_endst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  add_site_ending_id(site_ids, site_id);
}

void history_event_site_endst::get_related_entities(std::vector<int32_t> &entity_ids) const
{
  for (int32_t id : {civ_id, site_civ_id}) add_site_ending_id(entity_ids, id);
}
