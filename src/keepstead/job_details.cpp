/*
 * Points the details panel at one job or one work order, then hands the same subject to the
 * decoration screen. Either opener leaves exactly one of the two ids taken from its subject and
 * the other at -1.
 */
#include "keepstead/job_details.h"

#include "keepstead/game.h"
#include "keepstead/play_screens/decoration_screen.h"
#include "keepstead/work_order.h"
#include "objects/job.h"
#include "render/screen.h"

void open_job_details(job_details_interfacest &panel, jobst &job, int32_t placement) {
  gps.request_redraw(2);
  panel.open = true;
  panel.placement = placement;
  panel.job_id = job.id;
  panel.work_order_id = -1;
  panel.current_kind = -1;
  panel.current_arg = -1;
  panel.top_scroll = 0;
  panel.top_drag = false;
  game_interfacest &gi = game.main_interface;
  open_decoration_specification(gi.decoration_spec, gi.image_designer, &job, nullptr, placement);
}

void open_work_order_details(job_details_interfacest &panel, work_orderst &order, int32_t placement) {
  gps.request_redraw(2);
  // Resetting the whole panel also returns job_id to -1, so a job shown earlier does not linger
  // beside the order.
  panel = job_details_interfacest{};
  panel.open = true;
  panel.placement = placement;
  panel.work_order_id = order.id;
  game_interfacest &gi = game.main_interface;
  open_decoration_specification(gi.decoration_spec, gi.image_designer, nullptr, &order, placement);
}
