/*
 * Implements the events of a figure gaining or losing a tie to an entity. The shared base saves,
 * loads and reports the entity, figure, kind of tie and position; the gain event calls the base
 * first and then handles its two extra figures, while the loss event uses the base as it is. Both
 * create functions register an empty event in the history they are given, and the caller fills it
 * afterwards.
 */
#include "history/history_event_hf_entity_links.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"

namespace {

void add_link_event_id(std::vector<int32_t> &ids, int32_t id)
{
  // The list must already be ascending for the insert to find duplicates and the right place.
  if (id != -1) add_unique_to_binary_vector(id, ids);
}

}  // namespace

void history_event_hf_entity_linkst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  file.write_int32(civ_id);
  file.write_int32(hfid);
  // The kind of tie is the one 16-bit field in this record; read_file must use the same width, or
  // position_id is read from the wrong bytes.
  file.write_int16(link_type);
  file.write_int32(position_id);
}

bool history_event_hf_entity_linkst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // Returns true for an old save that read well, so a true result does not mean that the fields
  // were present.
  if (file_version < HF_ENTITY_LINK_FIELDS_VERSION) return !file.failed();
  file.read_int32(civ_id);
  file.read_int32(hfid);
  file.read_int16(link_type);
  file.read_int32(position_id);
  return !file.failed();
}

bool history_event_hf_entity_linkst::involves_figure(int32_t figure_id) const
{
  return figure_id != -1 && figure_id == hfid;
}

void history_event_hf_entity_linkst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  add_link_event_id(figure_ids, hfid);
}

void history_event_hf_entity_linkst::get_related_entities(std::vector<int32_t> &entity_ids) const
{
  add_link_event_id(entity_ids, civ_id);
}

void history_event_add_hf_entity_linkst::write_file(compressed_filest &file) const
{
  // The base part goes first, so both kinds of event share the same opening layout and the extra
  // ids come last.
  history_event_hf_entity_linkst::write_file(file);
  file.write_int32(appointer_hfid);
  file.write_int32(promise_to_hfid);
}

bool history_event_add_hf_entity_linkst::read_file(compressed_filest &file, int32_t file_version)
{
  if (!history_event_hf_entity_linkst::read_file(file, file_version)) return false;
  // The version is tested again because the base also returns true for saves without fields.
  // Without this line, a save of version 3557 would have two ids read out of the data after the
  // event.
  if (file_version < HF_ENTITY_LINK_FIELDS_VERSION) return true;
  file.read_int32(appointer_hfid);
  file.read_int32(promise_to_hfid);
  return !file.failed();
}

bool history_event_add_hf_entity_linkst::involves_figure(int32_t figure_id) const
{
  // The base answers for the figure itself; the -1 test is repeated because appointer and promised
  // figure are often unset.
  return history_event_hf_entity_linkst::involves_figure(figure_id) ||
         (figure_id != -1 && (figure_id == appointer_hfid || figure_id == promise_to_hfid));
}

void history_event_add_hf_entity_linkst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  // The base adds the tied figure, and the sorted insert drops an appointer who is that same
  // figure.
  history_event_hf_entity_linkst::get_related_figures(figure_ids);
  add_link_event_id(figure_ids, appointer_hfid);
  add_link_event_id(figure_ids, promise_to_hfid);
}

history_event_add_hf_entity_linkst *history_event_add_hf_entity_linkst::create(world_historyst &history)
{
  auto *event = new history_event_add_hf_entity_linkst();
  history.register_event(event);
  return event;
}

history_event_remove_hf_entity_linkst *history_event_remove_hf_entity_linkst::create(world_historyst &history)
{
  // No field is set yet, so the caller must supply the entity and figure through the returned
  // pointer.
  auto *event = new history_event_remove_hf_entity_linkst();
  history.register_event(event);
  return event;
}
