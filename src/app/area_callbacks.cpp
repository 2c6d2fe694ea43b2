#include "app/area_callbacks.h"

#include "history/callbacks.h"
#include "input/callbacks.h"
#include "objects/job_assignment.h"
#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "keepstead/callbacks.h"
#include "objects/callbacks.h"
#include "render/callbacks.h"
#include "ui/callbacks.h"
#include "units/callbacks.h"
#include "units/unit.h"
#include "world/callbacks.h"
#include "world/designation_jobs.h"
#include "world/world.h"

#include <vector>

void register_area_callbacks()
{
    register_render_callbacks();
    register_input_callbacks();
    register_ui_callbacks();
    register_world_callbacks();
    register_units_callbacks();
    register_objects_callbacks();
    register_history_callbacks();
    register_keepstead_callbacks();
    register_job_kind_steps();
    register_job_passes(keepstead_hooks);
}

void register_job_passes(keepstead_hooksst &hooks)
{
    hooks.passes[PASS_ASSIGN_IDLE_JOBS] = [](worldst &w) { handle_job_applications(w); };
    hooks.passes[PASS_ASSIGN_DESIGNATION_JOBS] = [](worldst &w) { scan_designations_for_jobs(w); };
    auto earlier = hooks.passes[PASS_UPDATE_UNITS];
    hooks.passes[PASS_UPDATE_UNITS] = [earlier](worldst &w) {
        if (earlier) earlier(w);
        // A step may end a job, kill a unit or move it off the active list:
        // work from a copy, and only with units still holding a job.
        const std::vector<unitst *> units = w.units_active;
        for (unitst *unit : units)
            if (unit && unit->current_job) do_job_step(*unit, nullptr);
    };
}
