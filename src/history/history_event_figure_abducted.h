#pragma once
// The history event of a figure's abduction: who was taken, by whom and from
// where.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_HIST_FIGURE_ABDUCTED = 52;
// Saves before this version kept no fields of the event.
inline constexpr int32_t ABDUCTION_FIELDS_VERSION = 3554;

struct history_event_hist_figure_abductedst final : history_eventst {
  int32_t target_hfid = -1;
  int32_t snatcher_hfid = -1;
  int32_t site_id = -1;
  int32_t subregion_id = -1;
  int32_t feature_layer_id = -1;

  int32_t get_type() const override { return HISTORY_EVENT_HIST_FIGURE_ABDUCTED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_regions(std::vector<int32_t> &region_ids) const override;
  void get_related_layers(std::vector<int32_t> &layer_ids) const override;
};

// A new abduction dated now and filed in the history with the next event id.
history_event_hist_figure_abductedst *record_figure_abducted(world_historyst &history, int32_t target_hfid,
                                                             int32_t snatcher_hfid, int32_t site_id);
