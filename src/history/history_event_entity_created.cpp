/*
 * Saves, loads and creates the event of a group being formed, and lists the ids it touches. The
 * four ids are written and read in the same order after the shared base part, and an id of -1 is
 * left out of the lists that the get_related methods add to.
 */
#include "history/history_event_entity_created.h"

#include <algorithm>

#include "core/compressed_file.h"

namespace {

void add_id(std::vector<int32_t> &ids, int32_t id)
{
  // A linear search, so the check for duplicates holds whatever order the list is in; a new id
  // goes to the end.
  if (id != -1 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

void history_event_entity_createdst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  for (int32_t v : {entity_id, site_id, structure_id, creator_hfid}) file.write_int32(v);
}

bool history_event_entity_createdst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // Version 3561 reads the shared part alone and leaves the four ids at -1; 3562 reads them.
  if (file_version >= ENTITY_CREATED_FIELDS_VERSION)
    for (int32_t *v : {&entity_id, &site_id, &structure_id, &creator_hfid}) file.read_int32(*v);
  return !file.failed();
}

void history_event_entity_createdst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  add_id(figure_ids, creator_hfid);
}

void history_event_entity_createdst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  add_id(site_ids, site_id);
}

void history_event_entity_createdst::get_related_structures(std::vector<int32_t> &site_ids,
                                                           std::vector<int32_t> &structure_ids) const
{
  // A pair only where both are known.
  if (site_id == -1 || structure_id == -1) return;
  // The two lists run in parallel, a structure id being meaningful only beside the site at the
  // same index. Dropping duplicates from one list alone would break the pairing.
  site_ids.push_back(site_id);
  structure_ids.push_back(structure_id);
}

void history_event_entity_createdst::get_related_entities(std::vector<int32_t> &entity_ids) const
{
  add_id(entity_ids, entity_id);
}

history_event_entity_createdst *history_event_entity_createdst::create(world_historyst &history, int32_t entity_id,
                                                                     int32_t site_id)
{
  auto *event = new history_event_entity_createdst();
  // Registered before the ids are set, so registration sees both still at -1.
  history.register_event(event);
  event->entity_id = entity_id;
  event->site_id = site_id;
  return event;
}
