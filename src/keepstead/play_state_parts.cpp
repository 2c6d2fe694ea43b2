/*
 * Puts the meeting state and the burrow editing state back to their defaults, deleting the records
 * that the meeting lists and maps own before those containers are emptied.
 */
#include "keepstead/play_state_parts.h"

#include "keepstead/plotinfo_records.h"
#include "units/unit_records.h"

void meeting_state_reset(meeting_statest &state)
{
  for (meeting_pairst *pair : state.pairs) delete pair;
  state.pairs.clear();
  state.waiting_ids.clear();
  // These pointers belong to `pairs` and were deleted above, so here they are only dropped.
  state.countdown_pairs.clear();
  state.countdown_counts.clear();
  for (auto &[id, requests] : state.delivery_requests)
    for (unit_delivery_requestst *request : requests) delete request;
  state.delivery_requests.clear();
  for (auto &[id, record] : state.visit_records) delete record;
  state.visit_records.clear();
  state.pending_meetings.clear();
  state.meeting_actions.clear();
  state.meeting_count = 0;
  state.action_count = 0;
  state.current_meeting_id = -1;
  state.current_actor_id = -1;
}

void burrow_list_reset(plotinfo_burrowsst &burrows, burrow_editingst &editing)
{
  // Burrow ids held in the editing state would name deleted burrows, so both are reset together.
  plotinfo_clear_burrows(burrows);
  editing.selected_burrow = -1;
  editing.selected_unit = -1;
  editing.painting = 0;
  editing.erasing = 0;
  editing.chosen_units.clear();
  editing.chosen_burrows.clear();
  editing.list_count = 0;
  editing.cursor_id = -1;
  editing.brush_x = 0;
  editing.brush_y = -30000;
  editing.brush_size = 1;
  editing.rectangle = 0;
}
