#pragma once
// The history events of a settlement's end: destroyed by an attacker, died
// out or abandoned, or retired by its people. Each names the civilisation,
// the site's government and the site (the destruction also the attacker),
// with one flag word.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_WAR_DESTROYED_SITE = 1;
inline constexpr int32_t HISTORY_EVENT_SITE_DIED = 25;
inline constexpr int32_t HISTORY_EVENT_SITE_RETIRED = 26;
// Saves before this version kept no fields of the three events.
inline constexpr int32_t SITE_ENDING_FIELDS_VERSION = 3558;
// history_event_war_destroyed_sitest::flags: no battle to report.
inline constexpr int32_t WAR_DESTROYED_SITE_NO_DEFEAT_MENTION = 1;
// history_event_site_diedst::flags: abandoned rather than withered.
inline constexpr int32_t SITE_DIED_ABANDONED = 1;
// history_event_site_retiredst::flags: the keepstead's first retirement.
inline constexpr int32_t SITE_RETIRED_FIRST = 1;

struct history_event_war_destroyed_sitest final : history_eventst {
  int32_t attacker_civ_id = -1;
  int32_t defender_civ_id = -1;
  int32_t site_civ_id = -1;
  int32_t site_id = -1;
  int32_t destroyed_flags = 0;

  int32_t get_type() const override { return HISTORY_EVENT_WAR_DESTROYED_SITE; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_entities(std::vector<int32_t> &entity_ids) const override;
};

// The settlement's own end, died out or retired: the same four fields.
struct history_event_site_endst : history_eventst {
  int32_t civ_id = -1;
  int32_t site_civ_id = -1;
  int32_t site_id = -1;
  int32_t end_flags = 0;

  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_entities(std::vector<int32_t> &entity_ids) const override;
};

struct history_event_site_diedst final : history_event_site_endst {
  int32_t get_type() const override { return HISTORY_EVENT_SITE_DIED; }
};

struct history_event_site_retiredst final : history_event_site_endst {
  int32_t get_type() const override { return HISTORY_EVENT_SITE_RETIRED; }
};
