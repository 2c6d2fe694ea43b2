#pragma once
// history_event_hf_act_on_buildingst: the history event of a figure acting on
// a structure of a site: profaning it, disturbing it (a unit that set off a
// guarded vault) or praying inside it.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_HF_ACT_ON_BUILDING = 69;
// Saves before this kept the event without its fields.
inline constexpr int32_t HF_ACT_ON_BUILDING_FIELDS_VERSION = 3562;

enum : int32_t {
  HF_ACT_ON_BUILDING_PROFANED = 0,
  HF_ACT_ON_BUILDING_DISTURBED = 1,
  HF_ACT_ON_BUILDING_PRAYED_INSIDE = 2,
};

struct history_event_hf_act_on_buildingst final : history_eventst {
  int32_t action = -1;
  int32_t hist_fig_id = -1;
  int32_t site_id = -1;
  int32_t structure_id = -1;

  int32_t get_type() const override { return HISTORY_EVENT_HF_ACT_ON_BUILDING; }
  // Action, figure, site, structure, after the common fields.
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_structures(std::vector<int32_t> &site_ids, std::vector<int32_t> &structure_ids) const override;

  // A new event of the kind, numbered, dated now and filed in the world's
  // history, every field -1 for the caller to fill.
  static history_event_hf_act_on_buildingst *create();
};
