#pragma once
// Reporting crimes (job type 222): the reporter walks to the law enforcer
// the job names, a citizen holding a law enforcement seat of the player's
// group, and files its pending incident reports there.

struct incident_reportst;
struct unitst;
struct unit_situationst;

void job_step_report_crime(unitst &reporter, unit_situationst *situation);

// The justice's filing of one report (the crime marked reported, the report
// naming the reporter, the theft announcements); registered by the justice
// code. Without it no report is filed and the reporter keeps them all.
using incident_report_filer_fn = void (*)(unitst &reporter, const incident_reportst &report);
void register_incident_report_filer(incident_report_filer_fn filer);

inline constexpr short JOB_REPORT_CRIME = 222;
