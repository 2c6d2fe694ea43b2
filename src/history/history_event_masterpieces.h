#pragma once
// The history events of a masterwork made: who made it, for which group and
// site, at what skill, and what was made (a building, an item, a dyed item or
// a meal). Kinds 40 and 42 (a decoration, an engraving) keep only the shared
// fields for now (history/history_event_kinds.h).

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_MASTERPIECE_CREATED_ARCH_CONSTRUCT = 37;
inline constexpr int32_t HISTORY_EVENT_MASTERPIECE_CREATED_ITEM = 38;
inline constexpr int32_t HISTORY_EVENT_MASTERPIECE_CREATED_DYE_ITEM = 39;
inline constexpr int32_t HISTORY_EVENT_MASTERPIECE_CREATED_FOOD = 41;

struct history_event_masterpiece_createdst : history_eventst {
  int32_t hfid = -1;       // the maker
  int32_t entity_id = -1;  // the group credited
  int32_t site_id = -1;
  int32_t skill_at_time = 10;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override { return figure_id != -1 && figure_id == hfid; }
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_entities(std::vector<int32_t> &entity_ids) const override;
};

// A masterful building: which kind it is and which building.
struct history_event_masterpiece_created_arch_constructst final : history_event_masterpiece_createdst {
  int16_t building_type = -1;
  int16_t building_subtype = -1;
  int32_t building_custom = -1;  // the custom building definition, -1 for a built-in kind
  int32_t building_id = -1;

  int32_t get_type() const override { return HISTORY_EVENT_MASTERPIECE_CREATED_ARCH_CONSTRUCT; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
};

struct history_event_masterpiece_created_itemst final : history_event_masterpiece_createdst {
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t mat_type = -1;
  int16_t mat_index = -1;  // the item's index, kept in its low 16 bits
  int32_t item_id = -1;

  int32_t get_type() const override { return HISTORY_EVENT_MASTERPIECE_CREATED_ITEM; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
};

struct history_event_masterpiece_created_dye_itemst final : history_event_masterpiece_createdst {
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t mat_type = -1;
  int32_t mat_index = -1;
  int32_t item_id = -1;
  int16_t dye_mat_type = -1;
  int32_t dye_mat_index = -1;

  int32_t get_type() const override { return HISTORY_EVENT_MASTERPIECE_CREATED_DYE_ITEM; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  // A new event numbered, dated now and filed in the world's history, its
  // fields at their first values for the caller to fill.
  static history_event_masterpiece_created_dye_itemst *create();
};

struct history_event_masterpiece_created_foodst final : history_event_masterpiece_createdst {
  int16_t item_subtype = -1;
  int32_t item_id = -1;

  int32_t get_type() const override { return HISTORY_EVENT_MASTERPIECE_CREATED_FOOD; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
};

// New building, made-item and meal events, numbered, dated now and filed in the
// world's history, their fields at their first values.
history_event_masterpiece_created_arch_constructst *make_masterpiece_building_event();
history_event_masterpiece_created_itemst *make_masterpiece_item_event();
history_event_masterpiece_created_foodst *make_masterpiece_food_event();
