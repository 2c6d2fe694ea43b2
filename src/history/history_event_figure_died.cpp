// A figure's death: its save record and the figures and places involved.
#include "history/history_event_figure_died.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"

namespace {

// Adds an id once, keeping the list sorted; -1 is no id.
void add_died_id(std::vector<int32_t> &ids, int32_t id)
{
  // The insert relies on the order of the list, so a caller must pass one that is empty or already
  // ascending.
  if (id != -1) add_unique_to_binary_vector(id, ids);
}

}  // namespace

void history_event_hist_figure_diedst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  // A braced list in a range-for must hold one type, so the loops break wherever the width changes
  // between 32 and 16 bits. Together they still write the fields in one fixed order, which
  // read_file repeats; merging the loops by width would change the save layout.
  for (int32_t v : {hfid, slayer_hfid, slayer_race, slayer_caste, slayer_item_id}) file.write_int32(v);
  for (int16_t v : {slayer_item_type, slayer_item_subtype, slayer_mat_type}) file.write_int16(v);
  for (int32_t v : {slayer_mat_index, slayer_shooter_item_id}) file.write_int32(v);
  for (int16_t v : {slayer_shooter_item_type, slayer_shooter_item_subtype, slayer_shooter_mat_type})
    file.write_int16(v);
  for (int32_t v : {slayer_shooter_mat_index, site_id, subregion_id, feature_layer_id}) file.write_int32(v);
  file.write_int16(cause);
}

bool history_event_hist_figure_diedst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // There is no version test here: file_version matters to the base part alone, and these fields
  // are read from a save of whatever version. The loops must match write_file in both order and
  // width, or the later fields shift.
  for (int32_t *v : {&hfid, &slayer_hfid, &slayer_race, &slayer_caste, &slayer_item_id}) file.read_int32(*v);
  for (int16_t *v : {&slayer_item_type, &slayer_item_subtype, &slayer_mat_type}) file.read_int16(*v);
  for (int32_t *v : {&slayer_mat_index, &slayer_shooter_item_id}) file.read_int32(*v);
  for (int16_t *v : {&slayer_shooter_item_type, &slayer_shooter_item_subtype, &slayer_shooter_mat_type})
    file.read_int16(*v);
  for (int32_t *v : {&slayer_shooter_mat_index, &site_id, &subregion_id, &feature_layer_id}) file.read_int32(*v);
  file.read_int16(cause);
  // The one check comes after the last read, so on false the fields may be partly filled and
  // should not be relied on.
  return !file.failed();
}

bool history_event_hist_figure_diedst::involves_figure(int32_t figure_id) const
{
  // A death without a known killer figure has slayer_hfid -1, which a query for -1 must not match.
  return figure_id != -1 && (figure_id == hfid || figure_id == slayer_hfid);
}

void history_event_hist_figure_diedst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  // When victim and killer are the same figure, say both 7, the list gets 7 once.
  add_died_id(figure_ids, hfid);
  add_died_id(figure_ids, slayer_hfid);
}

void history_event_hist_figure_diedst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  add_died_id(site_ids, site_id);
}

void history_event_hist_figure_diedst::get_related_regions(std::vector<int32_t> &region_ids) const
{
  add_died_id(region_ids, subregion_id);
}

void history_event_hist_figure_diedst::get_related_layers(std::vector<int32_t> &layer_ids) const
{
  add_died_id(layer_ids, feature_layer_id);
}

history_event_hist_figure_diedst *history_event_hist_figure_diedst::create()
{
  // Allocates only. The event is not part of the history until the caller registers it, so its
  // fields can be filled first.
  return new history_event_hist_figure_diedst();
}

int32_t history_event_dead_figure(const history_eventst *event)
{
  // The cast yields null both for a null event and for another kind of event, so one test covers
  // the two. A death whose hfid was not set gives -1 as well.
  const auto *death = dynamic_cast<const history_event_hist_figure_diedst *>(event);
  return death ? death->hfid : -1;
}
