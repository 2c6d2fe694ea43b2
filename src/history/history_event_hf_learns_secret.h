#pragma once
// The history event of a figure learning the secret of an interaction, from
// a teacher or from a written work it read: the student, the teacher (-1 when
// a work alone taught it), the artifact it was read in (-1 none) and the
// interaction whose secret it is.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_HF_LEARNS_SECRET = 67;
// Saves before this version kept no fields of the event.
inline constexpr int32_t HF_LEARNS_SECRET_FIELDS_VERSION = 3557;

struct history_event_hf_learns_secretst final : history_eventst {
  int32_t student_hfid = -1;
  int32_t teacher_hfid = -1;
  int32_t artifact_id = -1;
  int32_t interaction = -1;
  int32_t reserved = -1;  // kept with the rest, always -1

  int32_t get_type() const override { return HISTORY_EVENT_HF_LEARNS_SECRET; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_artifacts(std::vector<int32_t> &artifact_ids) const override;
};
