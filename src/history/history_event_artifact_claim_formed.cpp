// A claim laid on an artifact: its save record and what it involves.
#include "history/history_event_artifact_claim_formed.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"

// The five values are written after the base record in the order read_file expects, without names
// or a count.
void history_event_artifact_claim_formedst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  for (int32_t v : {artifact_id, hfid, claim_kind, entity_id, position_profile_id}) file.write_int32(v);
}

bool history_event_artifact_claim_formedst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // Version 3556 is the first to hold these values. For 3555 the loop is skipped and the claim
  // loads with every field -1, leaving the file just past the base record.
  if (file_version >= ARTIFACT_CLAIM_FIELDS_VERSION)
    for (int32_t *v : {&artifact_id, &hfid, &claim_kind, &entity_id, &position_profile_id}) file.read_int32(*v);
  return !file.failed();
}

bool history_event_artifact_claim_formedst::involves_figure(int32_t figure_id) const
{
  // An entity's claim may have no figure, so hfid can be -1; a query for -1 must not match it.
  return figure_id != -1 && figure_id == hfid;
}

void history_event_artifact_claim_formedst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  // An unset id is kept out of the list, as in the two methods below.
  if (hfid != -1) add_unique_to_binary_vector(hfid, figure_ids);
}

void history_event_artifact_claim_formedst::get_related_artifacts(std::vector<int32_t> &artifact_ids) const
{
  if (artifact_id != -1) add_unique_to_binary_vector(artifact_id, artifact_ids);
}

void history_event_artifact_claim_formedst::get_related_entities(std::vector<int32_t> &entity_ids) const
{
  if (entity_id != -1) add_unique_to_binary_vector(entity_id, entity_ids);
}
