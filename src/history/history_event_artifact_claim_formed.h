#pragma once
// The history event of a figure or an entity laying claim to an artifact:
// which artifact, who claims it and as what (0 a symbol of a position, 1 an
// heirloom, 2 a treasure, 3 a holy relic).

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_ARTIFACT_CLAIM_FORMED = 95;
// Saves before this version kept no fields of the event.
inline constexpr int32_t ARTIFACT_CLAIM_FIELDS_VERSION = 3556;

struct history_event_artifact_claim_formedst final : history_eventst {
  int32_t artifact_id = -1;
  int32_t hfid = -1;
  int32_t claim_kind = -1;
  int32_t entity_id = -1;
  int32_t position_profile_id = -1;

  int32_t get_type() const override { return HISTORY_EVENT_ARTIFACT_CLAIM_FORMED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_artifacts(std::vector<int32_t> &artifact_ids) const override;
  void get_related_entities(std::vector<int32_t> &entity_ids) const override;
};
