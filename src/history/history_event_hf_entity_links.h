#pragma once
// The history events of a figure gaining or losing a tie to an entity: the
// entity, the figure, the kind of tie and, for an office, the position and
// who appointed the figure or was promised the appointment.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_ADD_HF_ENTITY_LINK = 4;
inline constexpr int32_t HISTORY_EVENT_REMOVE_HF_ENTITY_LINK = 5;
// Saves before this version kept no fields of either event.
inline constexpr int32_t HF_ENTITY_LINK_FIELDS_VERSION = 3558;


struct history_event_hf_entity_linkst : history_eventst {
  int32_t civ_id = -1;
  int32_t hfid = -1;
  int16_t link_type = -1;  // histfig_entity_link_type
  int32_t position_id = -1;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_entities(std::vector<int32_t> &entity_ids) const override;
};

struct history_event_add_hf_entity_linkst final : history_event_hf_entity_linkst {
  int32_t appointer_hfid = -1;
  int32_t promise_to_hfid = -1;

  int32_t get_type() const override { return HISTORY_EVENT_ADD_HF_ENTITY_LINK; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;

  // A new event with no fields set, dated now and filed with the next event id.
  static history_event_add_hf_entity_linkst *create(world_historyst &history);
};

struct history_event_remove_hf_entity_linkst final : history_event_hf_entity_linkst {
  int32_t get_type() const override { return HISTORY_EVENT_REMOVE_HF_ENTITY_LINK; }

  static history_event_remove_hf_entity_linkst *create(world_historyst &history);
};
