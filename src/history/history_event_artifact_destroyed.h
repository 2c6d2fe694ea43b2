#pragma once
// history_event_artifact_destroyedst: the history event of an artifact that
// left the world for good (worn away, burnt, melted, dissolved): which one
// and at which site, if any.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_ARTIFACT_DESTROYED = 87;
// Saves before this kept the event without its fields.
inline constexpr int32_t ARTIFACT_DESTROYED_FIELDS_VERSION = 3561;

struct history_event_artifact_destroyedst final : history_eventst {
  int32_t artifact_id = -1;
  int32_t site_id = -1;

  int32_t get_type() const override { return HISTORY_EVENT_ARTIFACT_DESTROYED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_artifacts(std::vector<int32_t> &artifact_ids) const override;
};

// A new event of the kind, numbered, dated now and filed in the world's
// history, with both ids still -1 for the caller to fill.
history_event_artifact_destroyedst *make_artifact_destroyed_event();
