#pragma once
// history_event_artifact_transformedst: the history event of a reaction that
// made a new artifact out of artifacts it used up (the new item carries their
// artifact status on): which artifacts went in, which came out, who made it
// and where.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_ARTIFACT_TRANSFORMED = 86;

struct history_event_artifact_transformedst : history_eventst {
  int32_t new_artifact_id = -1;
  std::vector<int32_t> old_artifact_id;
  int32_t unit_id = -1;
  int32_t hist_figure_id = -1;
  int32_t site_id = -1;

  int32_t get_type() const override { return HISTORY_EVENT_ARTIFACT_TRANSFORMED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override { return figure_id != -1 && figure_id == hist_figure_id; }
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  // The new artifact, then the ones it was made from.
  void get_related_artifacts(std::vector<int32_t> &artifact_ids) const override;
};

// A new event of the kind, numbered, dated now and filed in the world's
// history, with every id still -1 for the caller to fill.
history_event_artifact_transformedst *make_artifact_transformed_event();
