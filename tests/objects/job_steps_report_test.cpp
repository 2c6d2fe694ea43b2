// Reporting crimes: the reporter goes to a law enforcer of the player's
// group and files its reports, but never tells an officer of the officer's
// own deed it saw; an officer without the seat is no one to report to.

#include <gtest/gtest.h>

#include "history/crime.h"
#include "history/entity.h"
#include "history/incident.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/job_steps_report.h"
#include "support/job_worker.h"

namespace {

// Sends a witness to an officer and records which reports get filed. A replacement filer,
// registered by the fixture, collects incident ids here in place of real filing. The worker
// carries two reports about crime 3: incident 10 was done by unit 55, incident 11 by the officer
// itself. This list is shared between tests, so the fixture empties it each time.
std::vector<int32_t> filed;
void file_report(unitst &, const incident_reportst &report) { filed.push_back(report.incident_id); }

class reporting_crime : public job_worker_test {
protected:
  int32_t saved_group = plotinfo.group_id, saved_civ = plotinfo.civ_id;
  unitst officer;
  historical_entityst group;
  entity_position_assignmentst seat;
  incidentst seen_theft, officers_theft;
  crimest crime;

  reporting_crime()
  {
    make_walkable_floor();
    plotinfo.group_id = group.id = 30;
    plotinfo.civ_id = 4;
    world.entities.push_back(&group);
    // The officer counts as a law enforcer because this seat, listed under responsibility 1 of the
    // player's group, names its figure 77.
    seat.histfig = 77;
    group.assignments_by_responsibility[1].push_back(&seat);
    officer.id = 8, officer.civ_id = 4, officer.hist_figure_id = 77;
    officer.pos.x = 8, officer.pos.y = 2, officer.pos.z = 0;
    crime.id = 3;
    world.crimes.push_back(&crime);
    // The second participant is the doer. This is the one difference that matters between the
    // incidents, and it decides which report is held back.
    seen_theft.id = 10, seen_theft.crime_id = 3, seen_theft.participants[1].unit_id = 55;
    officers_theft.id = 11, officers_theft.crime_id = 3, officers_theft.participants[1].unit_id = officer.id;
    world.incidents = {&seen_theft, &officers_theft};
    set_up_worker(2, 2, 0, JOB_REPORT_CRIME);
    world.units_all.push_back(&officer);
    job->add_general_ref(GENERAL_REF_UNIT_REPORTEE, officer.id);
    for (int32_t id : {10, 11}) {
      auto *report = new incident_reportst();
      report->incident_id = id, report->second_id = 3;
      worker.incident_reports.push_back(report);
    }
    register_incident_report_filer(file_report);
    filed.clear();
  }
  ~reporting_crime() override
  {
    // The filer is registered globally, so it is taken out again before other tests run. The lists
    // cleared below hold addresses of fixture members.
    register_incident_report_filer(nullptr);
    for (incident_reportst *r : worker.incident_reports) delete r;
    worker.incident_reports.clear();
    world.entities.clear();
    world.crimes.clear();
    world.incidents.clear();
    plotinfo.group_id = saved_group, plotinfo.civ_id = saved_civ;
  }
};

TEST_F(reporting_crime, TheReportsAreFiledWithTheOfficerButNotItsOwnDeed)
{
  job_step_report_crime(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 8);
  EXPECT_EQ(worker.path_goal_kind, 170);
  // (7,3) is a diagonal neighbour of the officer at (8,2), close enough to report. This step files
  // incident 10, takes it off the worker's list and ends the job although incident 11 is still
  // carried.
  worker.pos.x = 7, worker.pos.y = 3;
  job_step_report_crime(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(filed, std::vector<int32_t>{10});
  ASSERT_EQ(worker.incident_reports.size(), 1u);
  EXPECT_EQ(worker.incident_reports[0]->incident_id, 11) << "the officer's own theft stays unreported";
}

TEST_F(reporting_crime, AnOfficerWithoutTheSeatIsNoOneToReportTo)
{
  // The officer is still in place and still figure 77, but the seat no longer names it. The job
  // ends before any walking, and the worker keeps both reports.
  seat.histfig = -1;
  job_step_report_crime(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(worker.path_goal.x, -30000);
  EXPECT_TRUE(filed.empty());
  EXPECT_EQ(worker.incident_reports.size(), 2u);
}

}  // namespace
