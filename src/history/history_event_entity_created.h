#pragma once
// history_event_entity_createdst: the history event of a group formed (a
// keepstead's departing citizens, a guild, a plot's new group): the group,
// where it was formed and by whom, each -1 when unknown.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_ENTITY_CREATED = 27;
// Saves before this kept the event without its fields.
inline constexpr int32_t ENTITY_CREATED_FIELDS_VERSION = 3562;

struct history_event_entity_createdst final : history_eventst {
  int32_t entity_id = -1;
  int32_t site_id = -1;
  int32_t structure_id = -1;
  int32_t creator_hfid = -1;

  int32_t get_type() const override { return HISTORY_EVENT_ENTITY_CREATED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override { return figure_id != -1 && figure_id == creator_hfid; }
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_structures(std::vector<int32_t> &site_ids, std::vector<int32_t> &structure_ids) const override;
  void get_related_entities(std::vector<int32_t> &entity_ids) const override;

  // A new event, numbered, dated now and filed in the history, for the group
  // formed at the site (-1 none); structure and creator stay -1.
  static history_event_entity_createdst *create(world_historyst &history, int32_t entity_id, int32_t site_id);
};
