#include "keepstead/job_details.h"

#include "objects/job.h"
#include "render/screen.h"

void open_job_details(job_details_interfacest &panel, const jobst &job, int32_t placement) {
  gps.request_redraw(2);
  panel.open = true;
  panel.placement = placement;
  panel.job_id = job.id;
  panel.current_kind = -1;
  panel.current_arg = -1;
  panel.top_scroll = 0;
  panel.top_drag = false;
}
