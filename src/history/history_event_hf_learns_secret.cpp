// A secret learned: its save record and what it involves.
#include "history/history_event_hf_learns_secret.h"

#include "core/compressed_file.h"
#include "core/id_vector.h"

void history_event_hf_learns_secretst::write_file(compressed_filest &file) const
{
  history_eventst::write_file(file);
  // The reserved value is written too, so it holds a place in the save; dropping it from one side
  // alone would shift what follows.
  for (int32_t v : {student_hfid, teacher_hfid, artifact_id, interaction, reserved}) file.write_int32(v);
}

bool history_event_hf_learns_secretst::read_file(compressed_filest &file, int32_t file_version)
{
  history_eventst::read_file(file, file_version);
  // Saves before 3557 lack all five values, which then keep their -1.
  if (file_version >= HF_LEARNS_SECRET_FIELDS_VERSION)
    for (int32_t *v : {&student_hfid, &teacher_hfid, &artifact_id, &interaction, &reserved}) file.read_int32(*v);
  return !file.failed();
}

bool history_event_hf_learns_secretst::involves_figure(int32_t figure_id) const
{
  // With no teacher the field is -1, and a query for -1 must not match it.
  return figure_id != -1 && (figure_id == student_hfid || figure_id == teacher_hfid);
}

void history_event_hf_learns_secretst::get_related_figures(std::vector<int32_t> &figure_ids) const
{
  // The insert needs an ascending list; an unset teacher is skipped.
  for (int32_t id : {student_hfid, teacher_hfid})
    if (id != -1) add_unique_to_binary_vector(id, figure_ids);
}

void history_event_hf_learns_secretst::get_related_artifacts(std::vector<int32_t> &artifact_ids) const
{
  if (artifact_id != -1) add_unique_to_binary_vector(artifact_id, artifact_ids);
}
