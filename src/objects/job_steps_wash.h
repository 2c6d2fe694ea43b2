#pragma once
// Washing a unit with a bucket of water (and soap when there is some): the
// washing sub-step of a job and the wash itself; and the Clean patient step
// (168), which fills a bucket, brings it and any soap to a resting patient and
// washes it.

struct itemst;
struct unitst;
struct unit_situationst;

// True while the worker is still busy: it works for 20 ticks beside the
// unit, then washes it with the water of the job's bucket (item 0) and the
// job's soap (item 1, when there is one); a bucket without water washes
// nothing but still finishes.
bool job_wash_unit(unitst &worker, unitst *unit);
// The washed unit is soaked; with soap the soil of its parts (wounded ones
// first) is washed down to the soap's level, one unit of soap per part. The
// water is used up, the health record's cleaning needs cleared.
void wash_unit(unitst &washer, itemst *water, itemst *soap, unitst &washed);
void job_clean_patient(unitst &worker, unit_situationst *situation);

inline constexpr short JOB_CLEAN_PATIENT = 168;
