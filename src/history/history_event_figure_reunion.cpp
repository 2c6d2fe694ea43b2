/*
 * Keeps the record of a reunion between two groups of figures, with an optional helper and a
 * place. The groups are saved as whole lists ahead of the single ids, and loading follows the same
 * order. Lookups by figure use binary search, so whoever fills the groups must keep them
 * ascending. A new event is registered while still empty and filled afterwards through the
 * returned pointer.
 */
#include "history/history_event_figure_reunion.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"

namespace {

// Adds an id once, keeping the list sorted; -1 is no id.
void add_reunion_id(std::vector<int32_t> &ids, int32_t id)
{
  if (id != -1) add_unique_to_binary_vector(id, ids);
}

}  // namespace

void history_event_hist_figure_reunionst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  file.write_int_vector(group_1_hfid);
  file.write_int_vector(group_2_hfid);
  for (int32_t v : {assistant_hfid, site_id, subregion_id, feature_layer_id}) file.write_int32(v);
}

bool history_event_hist_figure_reunionst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // Older saves end after the common part; returning here leaves the groups as they were and the
  // ids at -1.
  if (file_version < REUNION_FIELDS_VERSION) return !file.failed();
  file.read_int_vector(group_1_hfid);
  file.read_int_vector(group_2_hfid);
  for (int32_t *v : {&assistant_hfid, &site_id, &subregion_id, &feature_layer_id}) file.read_int32(*v);
  return !file.failed();
}

bool history_event_hist_figure_reunionst::involves_figure(int32_t figure_id) const
{
  if (figure_id == -1) return false;
  // An id appended out of order could be missed here though it is in the group: in 5, 9, 3 a
  // search for 3 may look only to the left of 9.
  return binary_vector_find(group_1_hfid, figure_id).found || binary_vector_find(group_2_hfid, figure_id).found ||
         figure_id == assistant_hfid;
}

void history_event_hist_figure_reunionst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  // A figure found in both groups, or also named as the helper, is added once.
  for (int32_t id : group_1_hfid) add_reunion_id(figure_ids, id);
  for (int32_t id : group_2_hfid) add_reunion_id(figure_ids, id);
  add_reunion_id(figure_ids, assistant_hfid);
}

void history_event_hist_figure_reunionst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  add_reunion_id(site_ids, site_id);
}

void history_event_hist_figure_reunionst::get_related_regions(std::vector<int32_t> &region_ids) const
{
  add_reunion_id(region_ids, subregion_id);
}

void history_event_hist_figure_reunionst::get_related_layers(std::vector<int32_t> &layer_ids) const
{
  add_reunion_id(layer_ids, feature_layer_id);
}

history_event_hist_figure_reunionst *history_event_hist_figure_reunionst::create(world_historyst &history)
{
  auto *event = new history_event_hist_figure_reunionst();
  // Registration comes before the caller has set anything, so code that runs inside it sees empty
  // groups and -1 ids.
  history.register_event(event);
  return event;
}
