#pragma once
// history_event_hf_convictedst: an entity convicted a figure of a crime and
// sentenced it. The keepstead's justice fills the convict, the entity, the
// crime and the sentence; the people who brought the conviction about
// (interrogator, plotter, framer and the rest) come from the world's own
// justice and stay -1 otherwise.

#include <cstdint>
#include <vector>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_HF_CONVICTED = 130;
// Saves before this version kept no fields of the event.
inline constexpr int32_t HF_CONVICTED_FIELDS_VERSION = 3562;

// Bits of `flags`.
enum : int32_t {
  HF_CONVICTED_WRONGFUL = 1 << 0,  // the convict was not the culprit
};

struct history_event_hf_convictedst final : history_eventst {
  int32_t convicted_hfid = -1;
  int32_t convicter_enid = -1;
  int32_t confessed_after_apb_arrest_enid = -1;
  int32_t interrogator_hfid = -1;
  std::vector<int32_t> implicated_hfid;
  int32_t corrupt_convicter_hfid = -1;
  int32_t plotter_hfid = -1;
  int32_t fooled_hfid = -1;
  int32_t framer_hfid = -1;
  int32_t contact_hfid = -1;
  int32_t coconspirator_hfid = -1;
  int32_t target_hfid = -1;
  int32_t crime = -1;
  int32_t hammerstrokes = 0;
  int32_t prison_months = 0;
  int32_t punishment_flags = 0;  // bit 0 beating, 1 exiled, 2 death, 3 no prison to hold it
  int32_t flags = 0;

  int32_t get_type() const override { return HISTORY_EVENT_HF_CONVICTED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;
  bool involves_figure(int32_t figure_id) const override;
  void get_related_figures(std::vector<int32_t> &figure_ids) const override;
  void get_related_entities(std::vector<int32_t> &entity_ids) const override;
};

// A new event of the kind, numbered and filed in the world's history, with
// its fields at their starting values for the caller to fill.
history_event_hf_convictedst *make_hf_convicted_event();
