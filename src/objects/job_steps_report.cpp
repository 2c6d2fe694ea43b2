/*
 * Runs one step of a report job at a time: it checks the officer anew, walks towards where the
 * officer now is, and once beside it hands the pending reports to a registered callback. A report
 * that was filed is deleted and leaves the reporter's list; one that is skipped stays there, and
 * the job ends as done either way.
 */
#include "objects/job_steps_report.h"

#include <cmath>

#include "core/id_vector.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/incident.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "units/unit.h"
#include "units/unit_position.h"
#include "world/world.h"

namespace {

constexpr int16_t GOAL_SEEK_SHERIFF = 170;
constexpr int32_t RESPONSIBILITY_LAW_ENFORCEMENT = 1;

incident_report_filer_fn report_filer = nullptr;

void stop_silently(unitst &unit) { unit.cancel_job(false, 0, false, nullptr); }

bool holds_law_enforcement_seat(const unitst &unit)
{
  // Without this test a unit with no historical figure would match any seat whose histfig is also
  // -1.
  if (unit.hist_figure_id == -1) return false;
  const historical_entityst *group = find_entity_by_id(world.entities, plotinfo.group_id);
  if (!group) return false;
  for (const entity_position_assignmentst *seat : group->assignments_by_responsibility[RESPONSIBILITY_LAW_ENFORCEMENT])
    if (seat && seat->histfig == unit.hist_figure_id) return true;
  return false;
}

}  // namespace

void register_incident_report_filer(incident_report_filer_fn filer) { report_filer = filer; }

void job_step_report_crime(unitst &reporter, unit_situationst *)
{
  jobst *job = reporter.current_job;
  if (!job) return;
  unitst *officer = job->get_ref_unit(GENERAL_REF_UNIT_REPORTEE);
  if (!officer) {
    stop_silently(reporter);
    return;
  }
  int16_t x, y, z;
  get_unit_position(*officer, x, y, z);
  if (x == -30000 || !reporter.can_reach_tile(x, y, z, true) || (officer->flags1 & UNIT_FLAGS1_INACTIVE) ||
      !officer->is_player_civ_member() || !holds_law_enforcement_seat(*officer)) {
    stop_silently(reporter);
    return;
  }
  const int32_t dx = x - reporter.pos.x, dy = y - reporter.pos.y;
  // The root is cut to a whole number, so a diagonal neighbour (1.41, cut to 1) is close enough,
  // while two tiles away is not.
  if (reporter.pos.z != z || (int32_t)std::sqrt(float(dx * dx + dy * dy)) > 1) {
    reporter.set_path_goal(x, y, z, GOAL_SEEK_SHERIFF);
    return;
  }
  auto &pending = reporter.incident_reports;
  // Runs from the back so that erasing an entry does not shift those still to be visited. The
  // filer gets the report before it is deleted and must not keep the reference.
  for (size_t i = pending.size(); report_filer && i-- > 0;) {
    incident_reportst *report = pending[i];
    if (!report) continue;
    const incidentst *incident = find_entity_by_id(world.incidents, report->incident_id);
    const crimest *crime = find_entity_by_id(world.crimes, report->second_id);
    if (!incident || !crime) continue;
    // An officer is not told of what it was seen doing itself.
    if (incident->participants[1].unit_id == officer->id && report->kind == 0) continue;
    report_filer(reporter, *report);
    delete report;
    pending.erase(pending.begin() + (ptrdiff_t)i);
  }
  reporter.cancel_job(true, 0, false, nullptr);
}
