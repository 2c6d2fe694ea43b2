#pragma once
// The history events of schemes: an agreement formed (which agreement, and
// whether the party behind it delegated the matter), an intrigue
// relationship formed by corruption, and a failed corruption attempt (who
// tried to corrupt whom, under which identities, where).

#include <cstdint>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_AGREEMENT_FORMED = 75;
inline constexpr int32_t HISTORY_EVENT_HFS_FORMED_INTRIGUE_RELATIONSHIP = 128;
inline constexpr int32_t HISTORY_EVENT_FAILED_INTRIGUE_CORRUPTION = 129;
// Saves before this version kept none of the three kinds' fields.
inline constexpr int32_t INTRIGUE_EVENT_FIELDS_VERSION = 3564;

struct history_event_agreement_formedst final : history_eventst {
  int32_t agreement_id = -1;
  int32_t delegated = 0;  // bit 0: the influencing party delegated the matter

  int32_t get_type() const override { return HISTORY_EVENT_AGREEMENT_FORMED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;

  // A new event naming the agreement, dated now and filed with the next
  // event id.
  static history_event_agreement_formedst *create(world_historyst &history, int32_t agreement_id);
};

// The corruptor and its mark, each with the identity it was using (-1 its
// own), and where: a site, else a surface region or an underground layer.
struct history_event_corruption_fieldsst {
  int32_t corruptor_hfid = -1;
  int32_t corruptor_identity = -1;
  int32_t target_hfid = -1;
  int32_t target_identity = -1;
  int32_t site_id = -1;
  int32_t subregion_id = -1;
  int32_t feature_layer_id = -1;
};

struct history_event_hfs_formed_intrigue_relationshipst final : history_eventst, history_event_corruption_fieldsst {
  // The intrigue roles in which each now sees the other.
  int32_t target_seen_as = -1;
  int32_t corruptor_seen_as = -1;

  int32_t get_type() const override { return HISTORY_EVENT_HFS_FORMED_INTRIGUE_RELATIONSHIP; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
};

struct history_event_failed_intrigue_corruptionst final : history_eventst, history_event_corruption_fieldsst {
  int32_t get_type() const override { return HISTORY_EVENT_FAILED_INTRIGUE_CORRUPTION; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
};
