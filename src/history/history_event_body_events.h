#pragma once
// The history events of what befell a figure's body after death: its remains
// abused (impaled, piled, flayed, hung, mutilated or animated), and the figure
// brought back from the dead.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_BODY_ABUSED = 51;
inline constexpr int32_t HISTORY_EVENT_HIST_FIGURE_REVIVED = 66;
// Saves before this version kept no fields of either event.
inline constexpr int32_t BODY_EVENT_FIELDS_VERSION = 3554;

enum body_abuse_kind : int16_t {
  BODY_ABUSE_IMPALED = 0,
  BODY_ABUSE_PILED = 1,
  BODY_ABUSE_FLAYED = 2,
  BODY_ABUSE_HUNG = 3,
  BODY_ABUSE_MUTILATED = 4,
  BODY_ABUSE_ANIMATED = 5,
};

struct history_event_body_abusedst final : history_eventst {
  std::vector<int32_t> bodies;  // figure ids, ascending, once each
  int32_t victim_entity_id = -1;
  int32_t abuser_entity_id = -1;
  int32_t abuser_hfid = -1;
  int32_t site_id = -1;
  int32_t subregion_id = -1;
  int32_t feature_layer_id = -1;
  int16_t coords_x = -1, coords_y = -1;  // world square
  int16_t abuse_type = BODY_ABUSE_MUTILATED;
  // Meaning by abuse type: the impaling item's kind and material, the pile's
  // kind, the structure the skins hang over, the tree and the chain.
  int32_t abuse_detail[4] = {-1, -1, -1, -1};

  int32_t get_type() const override { return HISTORY_EVENT_BODY_ABUSED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_regions(std::vector<int32_t> &region_ids) const override;
  void get_related_layers(std::vector<int32_t> &layer_ids) const override;
  void get_related_entities(std::vector<int32_t> &entity_ids) const override;

  // A new event with its starting values, dated now and filed with the next
  // event id.
  static history_event_body_abusedst *create(world_historyst &history);
};

struct history_event_hist_figure_revivedst final : history_eventst {
  int32_t hfid = -1;
  int32_t site_id = -1;
  int32_t subregion_id = -1;
  int32_t feature_layer_id = -1;
  int16_t ghost = -1;  // the ghost kind it came back as
  int32_t flags = 0;   // bit 0 it had come back before, bit 1 it was disturbed from its rest
  int32_t actor_hfid = -1;
  int32_t interaction = -1;
  int32_t interaction_effect = -1;

  int32_t get_type() const override { return HISTORY_EVENT_HIST_FIGURE_REVIVED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_regions(std::vector<int32_t> &region_ids) const override;
  void get_related_layers(std::vector<int32_t> &layer_ids) const override;

  static history_event_hist_figure_revivedst *create(world_historyst &history);
};
