/*
 * Saves, loads and answers lookups for the two body events. An event begins in create with its
 * default fields, is registered with the history and handed back to be filled. After that
 * write_file and read_file carry it through a save: the shared base part first, then the event's
 * own fields in one fixed order with no names or tags, so both methods must change together. The
 * involves and get_related methods tell which figures, sites, regions, layers and entities an
 * event touches, leaving out ids of -1.
 */
#include "history/history_event_body_events.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"

namespace {

// Adds an id once, keeping the list sorted; -1 is no id.
void add_body_event_id(std::vector<int32_t> &ids, int32_t id)
{
  if (id != -1) add_unique_to_binary_vector(id, ids);
}

}  // namespace

void history_event_body_abusedst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  file.write_int_vector(bodies);
  for (int32_t v : {victim_entity_id, abuser_entity_id, abuser_hfid, site_id, subregion_id, feature_layer_id})
    file.write_int32(v);
  // These three are 16-bit in the stream, between two runs of 32-bit values; a changed width here
  // would shift the abuse_detail values that follow.
  for (int16_t v : {coords_x, coords_y, abuse_type}) file.write_int16(v);
  for (int32_t v : abuse_detail) file.write_int32(v);
}

bool history_event_body_abusedst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // A save of version 3553 ends here with the defaults kept, such as abuser_hfid -1; version 3554
  // reads on. Reading on in an older save would take bytes that belong to whatever comes next.
  if (file_version < BODY_EVENT_FIELDS_VERSION) return !file.failed();
  file.read_int_vector(bodies);
  for (int32_t *v : {&victim_entity_id, &abuser_entity_id, &abuser_hfid, &site_id, &subregion_id, &feature_layer_id})
    file.read_int32(*v);
  for (int16_t *v : {&coords_x, &coords_y, &abuse_type}) file.read_int16(*v);
  for (int32_t &v : abuse_detail) file.read_int32(v);
  return !file.failed();
}

bool history_event_body_abusedst::involves_figure(int32_t figure_id) const
{
  // abuser_hfid is -1 when there is no known abuser, so without this test a query for -1 would
  // match such an event.
  if (figure_id == -1) return false;
  // The binary search relies on bodies being ascending; an id appended out of order could go
  // unfound.
  return binary_vector_find(bodies, figure_id).found || figure_id == abuser_hfid;
}

void history_event_body_abusedst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  // The test comes before the decrement, so an empty list is skipped and three bodies are visited
  // as 2, 1, 0. The direction does not affect the result, as ids are added in sorted place.
  for (size_t i = bodies.size(); i-- > 0;) add_body_event_id(figure_ids, bodies[i]);
  add_body_event_id(figure_ids, abuser_hfid);
}

void history_event_body_abusedst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  add_body_event_id(site_ids, site_id);
}

void history_event_body_abusedst::get_related_regions(std::vector<int32_t> &region_ids) const
{
  add_body_event_id(region_ids, subregion_id);
}

void history_event_body_abusedst::get_related_layers(std::vector<int32_t> &layer_ids) const
{
  add_body_event_id(layer_ids, feature_layer_id);
}

void history_event_body_abusedst::get_related_entities(std::vector<int32_t> &entity_ids) const
{
  add_body_event_id(entity_ids, victim_entity_id);
  add_body_event_id(entity_ids, abuser_entity_id);
}

history_event_body_abusedst *history_event_body_abusedst::create(world_historyst &history)
{
  auto *event = new history_event_body_abusedst();
  // Registration comes before the caller has filled anything, so the event is filed while its own
  // fields still hold their defaults.
  history.register_event(event);
  return event;
}

void history_event_hist_figure_revivedst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  for (int32_t v : {hfid, site_id, subregion_id, feature_layer_id}) file.write_int32(v);
  file.write_int16(ghost);
  for (int32_t v : {flags, actor_hfid, interaction, interaction_effect}) file.write_int32(v);
}

bool history_event_hist_figure_revivedst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  if (file_version < BODY_EVENT_FIELDS_VERSION) return !file.failed();
  for (int32_t *v : {&hfid, &site_id, &subregion_id, &feature_layer_id}) file.read_int32(*v);
  file.read_int16(ghost);
  for (int32_t *v : {&flags, &actor_hfid, &interaction, &interaction_effect}) file.read_int32(*v);
  return !file.failed();
}

bool history_event_hist_figure_revivedst::involves_figure(int32_t figure_id) const
{
  // Both fields start at -1, so the first test keeps an event without an actor from matching -1.
  return figure_id != -1 && (figure_id == hfid || figure_id == actor_hfid);
}

void history_event_hist_figure_revivedst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  add_body_event_id(figure_ids, hfid);
  add_body_event_id(figure_ids, actor_hfid);
}

void history_event_hist_figure_revivedst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  add_body_event_id(site_ids, site_id);
}

void history_event_hist_figure_revivedst::get_related_regions(std::vector<int32_t> &region_ids) const
{
  add_body_event_id(region_ids, subregion_id);
}

void history_event_hist_figure_revivedst::get_related_layers(std::vector<int32_t> &layer_ids) const
{
  add_body_event_id(layer_ids, feature_layer_id);
}

history_event_hist_figure_revivedst *history_event_hist_figure_revivedst::create(world_historyst &history)
{
  auto *event = new history_event_hist_figure_revivedst();
  history.register_event(event);
  return event;
}
