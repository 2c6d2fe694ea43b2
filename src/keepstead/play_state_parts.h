#pragma once
// Parts of the keepstead play state owned by the civilisation-event code: the
// state of the running diplomat meeting with the meeting pairs of units and
// officials, and the burrow editing state, each with its reset.

#include <cstdint>
#include <map>
#include <vector>

struct plotinfo_burrowsst;
struct unit_delivery_requestst;
struct unit_visit_recordst;

// Bits of `meeting_pairst::flags`.
inline constexpr uint16_t MEETING_PAIR_ROOM_CHOSEN = 1u << 0;
inline constexpr uint16_t MEETING_PAIR_PLAIN_REQUEST = 4;

// A requester and the position holder it meets. Owned by the play state's
// pair list; both units (and the chosen room) link to it until it is removed.
struct meeting_pairst {
  int32_t requester_id = -1;
  int32_t partner_id = -1;  // the holder of the wanted position
  int32_t room_id = -1;     // the meeting room, -1 until chosen
  uint16_t flags = 0;
  int16_t value = 3;
  int32_t value2 = 0;
  int32_t value3 = -1;
};

struct meeting_statest {
  // The pairs of units meeting an official (owned), the units waiting for a
  // holder already met by someone else (ids, in order of arrival), and the
  // countdowns of pairs whose meeting runs out (parallel lists). Saved
  // after the keepstead record (persist/records/meeting_state_section.h).
  std::vector<meeting_pairst *> pairs;
  std::vector<int32_t> waiting_ids;
  std::vector<meeting_pairst *> countdown_pairs;
  std::vector<int32_t> countdown_counts;
  // By unit id: what the unit must hand over, oldest first, and a visitor's
  // stay (both owned). Kept beside the units, whose record has no room.
  std::map<int32_t, std::vector<unit_delivery_requestst *>> delivery_requests;
  std::map<int32_t, unit_visit_recordst *> visit_records;
  std::vector<int32_t> pending_meetings;
  std::vector<int32_t> meeting_actions;
  int32_t meeting_count = 0;
  int32_t action_count = 0;
  int32_t current_meeting_id = -1;
  int32_t current_actor_id = -1;
};

// Empties the meeting lists (deleting the pairs), sets the counters to 0 and
// the ids to -1.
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
