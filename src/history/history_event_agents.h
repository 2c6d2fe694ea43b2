#pragma once
// The history events of agents at work: two figures forming reputations of
// each other (a spy and the source it cultivates), and a figure taking on an
// assumed identity.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_ASSUME_IDENTITY = 63;
inline constexpr int32_t HISTORY_EVENT_HFS_FORMED_REPUTATION_RELATIONSHIP = 99;
// Saves before this version kept no fields of these events.
inline constexpr int32_t AGENT_EVENT_FIELDS_VERSION = 3556;

struct history_event_assume_identityst final : history_eventst {
  int32_t trickster_hfid = -1;
  int32_t identity_id = -1;
  int32_t target_entity_id = -1;  // the civilisation the identity claims

  int32_t get_type() const override { return HISTORY_EVENT_ASSUME_IDENTITY; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_entities(std::vector<int32_t> &entity_ids) const override;
};

struct history_event_hfs_formed_reputation_relationshipst final : history_eventst {
  int32_t hfid1 = -1, identity_id1 = -1;
  int32_t hfid2 = -1, identity_id2 = -1;
  int32_t hf_rep_1_of_2 = -1;  // the reputation the first forms of the second
  int32_t hf_rep_2_of_1 = -1;
  int32_t site_id = -1;
  int32_t subregion_id = -1;
  int32_t feature_layer_id = -1;

  int32_t get_type() const override { return HISTORY_EVENT_HFS_FORMED_REPUTATION_RELATIONSHIP; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
};
