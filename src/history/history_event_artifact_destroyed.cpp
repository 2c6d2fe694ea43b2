/*
 * Saves, loads and creates the event of a destroyed artifact, and reports the artifact and site it
 * concerns. The creating function files an empty event in the world's history, and the caller then
 * sets the two ids.
 */
#include "history/history_event_artifact_destroyed.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "world/world.h"

namespace {

// Searches from the start and appends at the end, so the list needs no sorting and keeps the order
// it had; -1 and ids already present are dropped.
void destroyed_event_add_id(std::vector<int32_t> &ids, int32_t id)
{
  if (id != -1 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

void history_event_artifact_destroyedst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  file.write_int32(artifact_id);
  file.write_int32(site_id);
}

bool history_event_artifact_destroyedst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // A version 3560 save has nothing after the base record, so both ids stay -1.
  if (file_version >= ARTIFACT_DESTROYED_FIELDS_VERSION) {
    file.read_int32(artifact_id);
    file.read_int32(site_id);
  }
  return !file.failed();
}

void history_event_artifact_destroyedst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  destroyed_event_add_id(site_ids, site_id);
}

void history_event_artifact_destroyedst::get_related_artifacts(std::vector<int32_t> &artifact_ids) const
{
  destroyed_event_add_id(artifact_ids, artifact_id);
}

history_event_artifact_destroyedst *make_artifact_destroyed_event()
{
  auto *event = new history_event_artifact_destroyedst();
  world.history.register_event(event);
  return event;
}
