/*
 * Records a figure's act on a structure and reports the figure, site and structure concerned.
 * Creation files the event in the global world at once, so the caller fills the fields on an event
 * that is already in the history. Related ids are gathered by linear search, which asks no order
 * of the caller's list.
 */
#include "history/history_event_hf_act_on_building.h"

#include <algorithm>

#include "core/compressed_file.h"
#include "world/world.h"

namespace {

void act_on_building_add_id(std::vector<int32_t> &ids, int32_t id)
{
  // A new id goes to the end, so the list keeps the order of first arrival: adding 8, 3, 8 gives
  // 8, 3.
  if (id != -1 && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

}  // namespace

void history_event_hf_act_on_buildingst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  file.write_int32(action);
  file.write_int32(hist_fig_id);
  file.write_int32(site_id);
  file.write_int32(structure_id);
}

bool history_event_hf_act_on_buildingst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // With an older save the four fields keep their -1, and the stream stays at the end of the
  // common part.
  if (file_version >= HF_ACT_ON_BUILDING_FIELDS_VERSION) {
    file.read_int32(action);
    file.read_int32(hist_fig_id);
    file.read_int32(site_id);
    file.read_int32(structure_id);
  }
  return !file.failed();
}

bool history_event_hf_act_on_buildingst::involves_figure(int32_t figure_id) const
{
  return figure_id != -1 && figure_id == hist_fig_id;
}

void history_event_hf_act_on_buildingst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  act_on_building_add_id(figure_ids, hist_fig_id);
}

void history_event_hf_act_on_buildingst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  act_on_building_add_id(site_ids, site_id);
}

void history_event_hf_act_on_buildingst::get_related_structures(std::vector<int32_t> &site_ids,
                                                                std::vector<int32_t> &structure_ids) const
{
  // The two lists run in parallel: entry i of one belongs to entry i of the other. So both ids are
  // needed, and no duplicates are dropped, since skipping a repeated site in one list alone would
  // break the pairing.
  if (site_id == -1 || structure_id == -1) return;
  site_ids.push_back(site_id);
  structure_ids.push_back(structure_id);
}

history_event_hf_act_on_buildingst *history_event_hf_act_on_buildingst::create()
{
  auto *event = new history_event_hf_act_on_buildingst();
  world.history.register_event(event);
  return event;
}
