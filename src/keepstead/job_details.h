#pragma once
// The task details panel (`job_details_interfacest`, the interface-state
// object's `job_details`), in which the player sets the open choices of a task
// before anybody works on it; and its opener. The panel's choice lists join it
// with the workshop and work-order screens.

#include <cstdint>

struct jobst;
struct work_orderst;

struct job_details_interfacest {
  bool open = false;
  int32_t job_id = -1;     // the task shown, by id; -1 none
  int32_t work_order_id = -1;  // or the work order shown, by id; -1 none
  int32_t placement = 0;   // where the panel was opened from (1 the unit lists)
  int32_t current_kind = -1;
  int32_t current_arg = -1;
  int32_t top_scroll = 0;
  bool top_drag = false;
};

// Shows the panel for the task and asks for a redraw; the decoration screen
// lists the task's choices, and a lone image choice opens the image designer.
void open_job_details(job_details_interfacest &panel, jobst &job, int32_t placement);
// The same for a work order's details (placement 3 from a workshop's sheet).
void open_work_order_details(job_details_interfacest &panel, work_orderst &order, int32_t placement);
