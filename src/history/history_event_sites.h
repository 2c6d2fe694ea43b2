#pragma once
// The history events of a site founded (built or created) and of a site
// reclaimed or returned to: the civilisation, the site's government and the
// site, and for a founding the entity it was founded for and its builder.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_CREATED_SITE = 2;
inline constexpr int32_t HISTORY_EVENT_RECLAIM_SITE = 23;
// Bit of history_event_reclaim_sitest::reclaim_flags: the player returned to a
// retired keepstead rather than reclaiming a lost one.
inline constexpr int32_t RECLAIM_SITE_UNRETIRE = 1;

struct history_event_created_sitest final : history_eventst {
  int32_t civ_id = -1;
  int32_t site_civ_id = -1;
  int32_t resident_civ_id = -1;
  int32_t site_id = -1;
  int32_t builder_hfid = -1;

  int32_t get_type() const override { return HISTORY_EVENT_CREATED_SITE; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_entities(std::vector<int32_t> &entity_ids) const override;
};

struct history_event_reclaim_sitest final : history_eventst {
  int32_t civ_id = -1;
  int32_t site_civ_id = -1;
  int32_t site_id = -1;
  int32_t reclaim_flags = 0;  // RECLAIM_SITE_UNRETIRE

  int32_t get_type() const override { return HISTORY_EVENT_RECLAIM_SITE; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  void get_related_sites(std::vector<int32_t> &site_ids) const override;
  void get_related_entities(std::vector<int32_t> &entity_ids) const override;
};

// Each makes the event dated now, files it in the history with the next
// event id and returns it; the ids not given stay -1.
history_event_created_sitest *record_site_created(world_historyst &history, int32_t civ_id, int32_t site_civ_id,
                                                  int32_t site_id);
history_event_reclaim_sitest *record_site_reclaimed(world_historyst &history, int32_t civ_id, int32_t site_civ_id,
                                                    int32_t site_id, bool unretire);
