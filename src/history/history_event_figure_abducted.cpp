/*
 * Saves and loads an abduction and tells which figures, sites, regions and layers it touches. The
 * five ids start at -1, and that value is written to the save like the others but kept out of the
 * related lists. A new event gets its two figures and its site before it is registered, while
 * region and layer stay -1 unless the caller sets them.
 */
#include "history/history_event_figure_abducted.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"

namespace {

// Adds an id once, keeping the list sorted; -1 is no id.
void add_abduction_id(std::vector<int32_t> &ids, int32_t id)
{
  if (id != -1) add_unique_to_binary_vector(id, ids);
}

}  // namespace

void history_event_hist_figure_abductedst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  // The order here is the save format: read_file takes the ids back in this same order, so a
  // change to one loop must be made in both.
  for (int32_t v : {target_hfid, snatcher_hfid, site_id, subregion_id, feature_layer_id}) file.write_int32(v);
}

bool history_event_hist_figure_abductedst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // A save of version 3553 holds just the common part, so reading the ids would eat into the data
  // that follows; they keep their -1.
  if (file_version >= ABDUCTION_FIELDS_VERSION)
    for (int32_t *v : {&target_hfid, &snatcher_hfid, &site_id, &subregion_id, &feature_layer_id}) file.read_int32(*v);
  return !file.failed();
}

bool history_event_hist_figure_abductedst::involves_figure(int32_t figure_id) const
{
  // An unset snatcher is also -1, so without the first test a query for -1 would match it.
  return figure_id != -1 && (figure_id == target_hfid || figure_id == snatcher_hfid);
}

void history_event_hist_figure_abductedst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  add_abduction_id(figure_ids, target_hfid);
  add_abduction_id(figure_ids, snatcher_hfid);
}

void history_event_hist_figure_abductedst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  add_abduction_id(site_ids, site_id);
}

void history_event_hist_figure_abductedst::get_related_regions(std::vector<int32_t> &region_ids) const
{
  add_abduction_id(region_ids, subregion_id);
}

void history_event_hist_figure_abductedst::get_related_layers(std::vector<int32_t> &layer_ids) const
{
  add_abduction_id(layer_ids, feature_layer_id);
}

history_event_hist_figure_abductedst *record_figure_abducted(world_historyst &history, int32_t target_hfid,
                                                             int32_t snatcher_hfid, int32_t site_id)
{
  auto *event = new history_event_hist_figure_abductedst();
  event->target_hfid = target_hfid;
  event->snatcher_hfid = snatcher_hfid;
  event->site_id = site_id;
  history.register_event(event);
  return event;
}
