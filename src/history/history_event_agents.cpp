// Agents' events: their save records and what they involve.
#include "history/history_event_agents.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"

namespace {

// Adds an id once, keeping the list sorted; -1 is no id.
void add_agent_event_id(std::vector<int32_t> &ids, int32_t id)
{
  if (id != -1) add_unique_to_binary_vector(id, ids);
}

}  // namespace

// The three ids follow the base record as bare values in a fixed order, with no names or count, so
// read_file must take them back in this same order.
void history_event_assume_identityst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  for (int32_t v : {trickster_hfid, identity_id, target_entity_id}) file.write_int32(v);
}

bool history_event_assume_identityst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // A save of version 3555 holds only the base record here, so nothing more is read and the three
  // ids keep their starting -1. Reading them anyway would eat into whatever the save holds next.
  if (file_version >= AGENT_EVENT_FIELDS_VERSION)
    for (int32_t *v : {&trickster_hfid, &identity_id, &target_entity_id}) file.read_int32(*v);
  return !file.failed();
}

bool history_event_assume_identityst::involves_figure(int32_t figure_id) const
{
  // Without the first test, asking about figure -1 would match an event whose trickster was not
  // set.
  return figure_id != -1 && figure_id == trickster_hfid;
}

void history_event_assume_identityst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  add_agent_event_id(figure_ids, trickster_hfid);
}

void history_event_assume_identityst::get_related_entities(std::vector<int32_t> &entity_ids) const
{
  add_agent_event_id(entity_ids, target_entity_id);
}

void history_event_hfs_formed_reputation_relationshipst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  // Nine values, each side's figure and identity together. A new field has to be added at the same
  // place here and in read_file, behind a version test of its own.
  for (int32_t v : {hfid1, identity_id1, hfid2, identity_id2, hf_rep_1_of_2, hf_rep_2_of_1, site_id, subregion_id,
                    feature_layer_id})
    file.write_int32(v);
}

bool history_event_hfs_formed_reputation_relationshipst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // The pointers are listed in the order write_file puts the values out; swapping two would load
  // without an error and mix up the two sides.
  if (file_version >= AGENT_EVENT_FIELDS_VERSION)
    for (int32_t *v : {&hfid1, &identity_id1, &hfid2, &identity_id2, &hf_rep_1_of_2, &hf_rep_2_of_1, &site_id,
                       &subregion_id, &feature_layer_id})
      file.read_int32(*v);
  return !file.failed();
}

bool history_event_hfs_formed_reputation_relationshipst::involves_figure(int32_t figure_id) const
{
  return figure_id != -1 && (figure_id == hfid1 || figure_id == hfid2);
}

void history_event_hfs_formed_reputation_relationshipst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  add_agent_event_id(figure_ids, hfid1);
  // When both sides name the same figure, the second call leaves the list as it is.
  add_agent_event_id(figure_ids, hfid2);
}

void history_event_hfs_formed_reputation_relationshipst::get_related_sites(std::vector<int32_t> &site_ids) const
{
  add_agent_event_id(site_ids, site_id);
}
