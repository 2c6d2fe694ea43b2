#pragma once
// The history event of a scholar discovering a knowledge topic: the figure,
// the topic (a knowledge category and the one bit of it) and whether nobody
// in the world had discovered it before.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_KNOWLEDGE_DISCOVERED = 85;
// Saves before this version kept no fields of the event.
inline constexpr int32_t KNOWLEDGE_DISCOVERED_FIELDS_VERSION = 3558;
// Bit of the event's flag word: the first discovery of the topic anywhere.
inline constexpr uint32_t KNOWLEDGE_DISCOVERED_FIRST = 1u << 0;

struct history_event_knowledge_discoveredst final : history_eventst {
  int32_t hfid = -1;
  int32_t knowledge_category = -1;
  uint32_t knowledge_flag = 0;
  uint32_t discovery_flags = 0;

  int32_t get_type() const override { return HISTORY_EVENT_KNOWLEDGE_DISCOVERED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
};
