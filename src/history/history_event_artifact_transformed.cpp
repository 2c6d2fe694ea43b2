/*
 * Saves, loads and creates the event of artifacts turned into a new one, and lists the figure,
 * site and artifacts involved. The creating function files the event before it is filled in.
 */
#include "history/history_event_artifact_transformed.h"

#include "core/compressed_file.h"
#include "world/world.h"

void history_event_artifact_transformedst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  file.write_int32(new_artifact_id);
  // The list of used-up artifacts sits between the new id and the other three, so read_file has to
  // read it at the same point.
  file.write_int_vector(old_artifact_id);
  for (int32_t v : {unit_id, hist_figure_id, site_id}) file.write_int32(v);
}

bool history_event_artifact_transformedst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // These fields are read whatever the file version, so file_version matters only to the base
  // record.
  file.read_int32(new_artifact_id);
  file.read_int_vector(old_artifact_id);
  for (int32_t *v : {&unit_id, &hist_figure_id, &site_id}) file.read_int32(*v);
  return !file.failed();
}

void history_event_artifact_transformedst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  if (hist_figure_id != -1) figure_ids.push_back(hist_figure_id);
}

void history_event_artifact_transformedst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  if (site_id != -1) site_ids.push_back(site_id);
}

void history_event_artifact_transformedst::get_related_artifacts(std::vector<int32_t> &artifact_ids) const
{
  if (new_artifact_id != -1) artifact_ids.push_back(new_artifact_id);
  // The new id was added above, so it is skipped here: new 9 with old 4, 9, -1, 6 gives 9, 4, 6.
  for (int32_t id : old_artifact_id)
    if (id != -1 && id != new_artifact_id) artifact_ids.push_back(id);
}

history_event_artifact_transformedst *make_artifact_transformed_event()
{
  auto *event = new history_event_artifact_transformedst();
  world.history.register_event(event);
  return event;
}
