#pragma once
// The history events of a made, found or stolen artifact or item: who made
// or took it, from where, and what it was.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_ARTIFACT_CREATED = 18;
inline constexpr int32_t HISTORY_EVENT_ARTIFACT_FOUND = 20;

// Bit 0 of the created event's own flag word: the artifact came to be in play.
inline constexpr uint32_t ARTIFACT_CREATED_IN_PLAY = 1u;

struct history_event_artifact_createdst final : history_eventst {
  int32_t artifact_id = -1;
  int32_t unit_id = -1;
  int32_t hist_figure_id = -1;  // the maker or namer
  int32_t site_id = -1;
  uint32_t creation_flags = 0;

  int32_t get_type() const override { return HISTORY_EVENT_ARTIFACT_CREATED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
};

inline constexpr int32_t HISTORY_EVENT_ITEM_STOLEN = 53;

struct history_event_artifact_foundst final : history_eventst {
  int32_t artifact_id = -1;
  int32_t unit_id = -1;
  int32_t hist_figure_id = -1;  // the finder
  int32_t site_id = -1;
  int32_t site_property_id = -1;
  int32_t subregion_id = -1;
  int32_t feature_layer_id = -1;

  int32_t get_type() const override { return HISTORY_EVENT_ARTIFACT_FOUND; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_artifacts(std::vector<int32_t> &artifact_ids) const override;
  void get_related_regions(std::vector<int32_t> &region_ids) const override;
  // The finder admiring the artifact.
  void fill_art_image(art_imagest &image) const override;
};

// 0 stolen, 1 confiscated, 2 looted, 3 recovered.
enum : int32_t { THEFT_KIND_STOLEN = 0 };

struct history_event_item_stolenst final : history_eventst {
  int16_t item_type = -1;
  int16_t item_subtype = -1;
  int16_t mattype = -1;
  int32_t matindex = -1;
  int32_t item_id = -1;
  int32_t entity_id = -1;
  int32_t hist_figure_id = -1;  // the thief
  int32_t site_id = -1;
  int32_t structure_id = -1;
  int32_t subregion_id = -1;
  int32_t feature_layer_id = -1;
  int16_t world_x = -1, world_y = -1;
  int32_t brought_to_site_id = -1;
  int32_t circumstance = -1, circumstance_id = -1, reason = -1, reason_id = -1;
  int32_t theft_kind = THEFT_KIND_STOLEN;

  int32_t get_type() const override { return HISTORY_EVENT_ITEM_STOLEN; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_entities(std::vector<int32_t> &entity_ids) const override;
  void get_related_regions(std::vector<int32_t> &region_ids) const override;
  // The thief making off with the item as it was recorded.
  void fill_art_image(art_imagest &image) const override;
};

// Each makes the event dated now, files it in the history with the next
// event id and returns it; the fields not given keep their starting values.
history_event_artifact_createdst *record_artifact_created(world_historyst &history, int32_t artifact_id,
                                                          int32_t unit_id, int32_t figure_id, int32_t site_id);
history_event_artifact_foundst *record_artifact_found(world_historyst &history, int32_t artifact_id, int32_t unit_id,
                                                      int32_t figure_id, int32_t site_id);
history_event_item_stolenst *record_item_stolen(world_historyst &history, int32_t figure_id, int32_t site_id);
