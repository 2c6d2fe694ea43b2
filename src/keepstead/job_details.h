#pragma once
// The task details panel (`job_details_interfacest`, the interface-state
// object's `job_details`), in which the player sets the open choices of a task
// before anybody works on it; and its opener. The panel's choice lists join it
// with the workshop and work-order screens.

#include <cstdint>

struct jobst;

struct job_details_interfacest {
  bool open = false;
  int32_t job_id = -1;     // the task shown, by id; -1 none
  int32_t placement = 0;   // where the panel was opened from (1 the unit lists)
  int32_t current_kind = -1;
  int32_t current_arg = -1;
  int32_t top_scroll = 0;
  bool top_drag = false;
};

// Shows the panel for the task and asks for a redraw.
void open_job_details(job_details_interfacest &panel, const jobst &job, int32_t placement);
