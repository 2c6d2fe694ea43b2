#pragma once
// The history event of a figure's death: who died, who (or what kind of
// creature) killed it, the weapon and the launcher that dealt it, where, and
// the cause.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_HIST_FIGURE_DIED = 3;

struct history_event_hist_figure_diedst final : history_eventst {
  int32_t hfid = -1;
  int32_t slayer_hfid = -1;
  int32_t slayer_race = -1;   // known even when the killer was no figure
  int32_t slayer_caste = -1;
  // The item that dealt the death (a weapon or a missile), with its kind and
  // material kept beside it so the text can name it after it is gone.
  int32_t slayer_item_id = -1;
  int16_t slayer_item_type = -1;
  int16_t slayer_item_subtype = -1;
  int16_t slayer_mat_type = -1;
  int32_t slayer_mat_index = -1;
  // The item that shot the missile (a bow, a crossbow ...).
  int32_t slayer_shooter_item_id = -1;
  int16_t slayer_shooter_item_type = -1;
  int16_t slayer_shooter_item_subtype = -1;
  int16_t slayer_shooter_mat_type = -1;
  int32_t slayer_shooter_mat_index = -1;
  int32_t site_id = -1;
  int32_t subregion_id = -1;
  int32_t feature_layer_id = -1;
  int16_t cause = -1;  // a death cause

  int32_t get_type() const override { return HISTORY_EVENT_HIST_FIGURE_DIED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_regions(std::vector<int32_t> &region_ids) const override;
  void get_related_layers(std::vector<int32_t> &layer_ids) const override;

  // A new death event with every field unset; the caller fills it and files
  // it with world_historyst::register_event.
  static history_event_hist_figure_diedst *create();
};

// The figure the event names as the one who died: a death event's victim;
// -1 for other kinds and for no event.
int32_t history_event_dead_figure(const history_eventst *event);
