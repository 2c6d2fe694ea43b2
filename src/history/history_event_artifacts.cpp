// Found artifacts and stolen items: their save records and the figures who
// took part.
#include "history/history_event_artifacts.h"

#include <algorithm>

#include "core/compressed_file.h"

namespace {

// Adds an id (of a figure, site, artifact ...) once, keeping the list sorted.
void add_figure(std::vector<int32_t> &figure_ids, int32_t figure)
{
  if (figure == -1) return;
  // Binary search for the first id not below the new one, which needs a list that is already
  // sorted. Adding 5 to 3, 8 inserts it before the 8; adding 8 finds it there and changes nothing.
  auto at = std::lower_bound(figure_ids.begin(), figure_ids.end(), figure);
  if (at == figure_ids.end() || *at != figure) figure_ids.insert(at, figure);
}

}  // namespace

void history_event_artifact_createdst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  for (int32_t v : {artifact_id, unit_id, hist_figure_id, site_id}) file.write_int32(v);
  // The flag word comes last, after the four ids, and read_file takes it in the same place.
  file.write_uint32(creation_flags);
}

bool history_event_artifact_createdst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // No version test guards these fields: each save that holds the event is read as having them
  // all.
  for (int32_t *v : {&artifact_id, &unit_id, &hist_figure_id, &site_id}) file.read_int32(*v);
  file.read_int32(creation_flags);
  return !file.failed();
}

bool history_event_artifact_createdst::involves_figure(int32_t figure_id) const
{
  // The test is on the event's own figure, which also settles a query for -1: an event with no
  // maker answers false to it.
  return hist_figure_id != -1 && hist_figure_id == figure_id;
}

void history_event_artifact_createdst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  add_figure(figure_ids, hist_figure_id);
}

void history_event_artifact_foundst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  // Seven ids in a fixed order, with nothing in the record to mark which is which. The list in
  // read_file has to change along with this one.
  for (int32_t v : {artifact_id, unit_id, hist_figure_id, site_id, site_property_id, subregion_id, feature_layer_id})
    file.write_int32(v);
}

bool history_event_artifact_foundst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  for (int32_t *v : {&artifact_id, &unit_id, &hist_figure_id, &site_id, &site_property_id, &subregion_id,
                     &feature_layer_id})
    file.read_int32(*v);
  return !file.failed();
}

bool history_event_artifact_foundst::involves_figure(int32_t figure_id) const
{
  return hist_figure_id != -1 && hist_figure_id == figure_id;
}

void history_event_artifact_foundst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  add_figure(figure_ids, hist_figure_id);
}

void history_event_artifact_foundst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  // add_figure does nothing particular to figures, so sites, artifacts, regions and entities go
  // through it too, with the same sorting and the same skipping of -1.
  add_figure(site_ids, site_id);
}

void history_event_artifact_foundst::get_related_artifacts(std::vector<int32_t> &artifact_ids) const
{
  add_figure(artifact_ids, artifact_id);
}

void history_event_artifact_foundst::get_related_regions(std::vector<int32_t> &region_ids) const
{
  add_figure(region_ids, subregion_id);
}

void history_event_item_stolenst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  // The item's type, subtype and material type are 16 bits wide, unlike the ids that follow.
  // Writing one at another width would put each later field out of step when read back.
  file.write_int16(item_type);
  file.write_int16(item_subtype);
  file.write_int16(mattype);
  for (int32_t v : {matindex, item_id, entity_id, hist_figure_id, site_id, structure_id, subregion_id, feature_layer_id})
    file.write_int32(v);
  // The map position is a second 16-bit pair between two runs of 32-bit values, which is why the
  // fields cannot go out in a single loop.
  file.write_int16(world_x);
  file.write_int16(world_y);
  for (int32_t v : {brought_to_site_id, circumstance, circumstance_id, reason, reason_id, theft_kind})
    file.write_int32(v);
}

bool history_event_item_stolenst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // Mirrors write_file step by step: three 16-bit values, eight 32-bit, two 16-bit, then six
  // 32-bit.
  file.read_int16(item_type);
  file.read_int16(item_subtype);
  file.read_int16(mattype);
  for (int32_t *v : {&matindex, &item_id, &entity_id, &hist_figure_id, &site_id, &structure_id, &subregion_id,
                     &feature_layer_id})
    file.read_int32(*v);
  file.read_int16(world_x);
  file.read_int16(world_y);
  for (int32_t *v : {&brought_to_site_id, &circumstance, &circumstance_id, &reason, &reason_id, &theft_kind})
    file.read_int32(*v);
  // The single reads are not checked one by one; the state of the file after the last of them
  // decides the result.
  return !file.failed();
}

bool history_event_item_stolenst::involves_figure(int32_t figure_id) const
{
  return hist_figure_id != -1 && hist_figure_id == figure_id;
}

void history_event_item_stolenst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  add_figure(figure_ids, hist_figure_id);
}

void history_event_item_stolenst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  add_figure(site_ids, site_id);
  // A theft can concern two sites, the one robbed and the one the item was taken to. If both are
  // the same, the site is listed once; if the second is unset, it is skipped.
  add_figure(site_ids, brought_to_site_id);
}

void history_event_item_stolenst::get_related_entities(std::vector<int32_t> &entity_ids) const
{
  add_figure(entity_ids, entity_id);
}

void history_event_item_stolenst::get_related_regions(std::vector<int32_t> &region_ids) const
{
  add_figure(region_ids, subregion_id);
}

history_event_artifact_createdst *record_artifact_created(world_historyst &history, int32_t artifact_id,
                                                          int32_t unit_id, int32_t figure_id, int32_t site_id)
{
  auto *event = new history_event_artifact_createdst();
  event->artifact_id = artifact_id;
  event->unit_id = unit_id;
  event->hist_figure_id = figure_id;
  event->site_id = site_id;
  // Filed only after the ids are set, so register_event already sees the artifact, maker and site.
  // The creation flags are still 0 at this point, and a caller who wants the in-play bit sets it
  // on the returned event.
  history.register_event(event);
  return event;
}

history_event_artifact_foundst *record_artifact_found(world_historyst &history, int32_t artifact_id, int32_t unit_id,
                                                      int32_t figure_id, int32_t site_id)
{
  auto *event = new history_event_artifact_foundst();
  event->artifact_id = artifact_id;
  event->unit_id = unit_id;
  event->hist_figure_id = figure_id;
  event->site_id = site_id;
  // As with a created artifact, the four ids are in place before filing. The property, region and
  // layer are not parameters, so they stay -1 unless the caller sets them afterwards.
  history.register_event(event);
  return event;
}

history_event_item_stolenst *record_item_stolen(world_historyst &history, int32_t figure_id, int32_t site_id)
{
  auto *event = new history_event_item_stolenst();
  event->hist_figure_id = figure_id;
  event->site_id = site_id;
  // Only the thief and the site are known to the event when it is filed. The item, its material,
  // the entity and the destination are still -1 and the kind is plain theft, until the caller
  // changes them through the returned pointer.
  history.register_event(event);
  return event;
}
