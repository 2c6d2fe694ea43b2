#pragma once
// The history event of an agreement brought to an end: which agreement,
// which of its detail entries, why, and the figure who ended it.

#include <cstdint>

#include "history/world_history.h"

inline constexpr int32_t HISTORY_EVENT_AGREEMENT_CONCLUDED = 77;
// Saves before this version kept no fields of the event.
inline constexpr int32_t AGREEMENT_CONCLUDED_FIELDS_VERSION = 3557;

struct history_event_agreement_concludedst final : history_eventst {
  int32_t agreement_id = -1;
  int32_t agreement_subject_id = -1;  // a detail entry of the agreement
  int32_t reason = -1;                // a history event reason
  int32_t concluder_hfid = -1;

  int32_t get_type() const override { return HISTORY_EVENT_AGREEMENT_CONCLUDED; }
  void write_file(compressed_filest &file) const override;
  bool read_file(compressed_filest &file, int32_t file_version) override;

  // A new event with every field -1, dated now and filed with the next
  // event id.
  static history_event_agreement_concludedst *create(world_historyst &history);
};
