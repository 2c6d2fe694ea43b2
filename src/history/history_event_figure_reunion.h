#pragma once
// The history event of a reunion: the figures who found each other again,
// the one through whose efforts they did, and where.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_HIST_FIGURE_REUNION = 59;
// Saves before this version kept no fields of the event.
inline constexpr int32_t REUNION_FIELDS_VERSION = 3556;

struct history_event_hist_figure_reunionst final : history_eventst {
  std::vector<int32_t> group_1_hfid;  // ascending
  std::vector<int32_t> group_2_hfid;  // ascending
  int32_t assistant_hfid = -1;
  int32_t site_id = -1;
  int32_t subregion_id = -1;
  int32_t feature_layer_id = -1;

  int32_t get_type() const override { return HISTORY_EVENT_HIST_FIGURE_REUNION; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_regions(std::vector<int32_t> &region_ids) const override;
  void get_related_layers(std::vector<int32_t> &layer_ids) const override;

  // A new event with empty groups and no places, dated now and filed with
  // the next event id.
  static history_event_hist_figure_reunionst *create(world_historyst &history);
};
