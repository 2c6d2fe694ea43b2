#pragma once
// Parts of the keepstead play state owned by the civilisation-event code: the
// state of the running diplomat meeting and the burrow editing state, each
// with its reset.

#include <cstdint>
#include <vector>

struct plotinfo_burrowsst;

struct meeting_statest {
  std::vector<int32_t> pending_meetings;
  std::vector<int32_t> meeting_actions;
  int32_t meeting_count = 0;
  int32_t action_count = 0;
  int32_t current_meeting_id = -1;
  int32_t current_actor_id = -1;
};

// Empties the meeting lists, sets the counters to 0 and the ids to -1.
void meeting_state_reset(meeting_statest &state);

struct burrow_editingst {
  int32_t selected_burrow = -1;
  int32_t selected_unit = -1;
  uint8_t painting = 0;
  uint8_t erasing = 0;
  std::vector<int32_t> chosen_units;
  std::vector<int32_t> chosen_burrows;
  int64_t list_count = 0;
  int32_t cursor_id = -1;
  int16_t brush_x = 0;
  int16_t brush_y = -30000;
  int16_t brush_size = 1;
  uint8_t rectangle = 0;
};

// Deletes every burrow (next id 0) and puts the editing state back to its
// defaults.
void burrow_list_reset(plotinfo_burrowsst &burrows, burrow_editingst &editing);
