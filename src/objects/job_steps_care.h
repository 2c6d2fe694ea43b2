#pragma once
// The rules every patient-care step shares: finding the patient and checking
// it rests and can be reached, whether a tile is within the worker's reach,
// the work timer of a treatment, and the finish of a done treatment.

#include <cstdint>

#include "defs/skills.h"

struct jobst;
struct unitst;
struct unit_situationst;

// On the same level and at most one tile away, diagonals included.
bool unit_within_reach(const unitst &worker, int16_t x, int16_t y, int16_t z);

// The patient of the worker's job, after the checks asked for; when one
// fails the job ends with its reason and the answer is null. The patient's
// position (that of its cage when it sits in one) is given back.
unitst *job_care_patient(unitst &worker, bool must_rest, bool must_reach, int16_t &x, int16_t &y, int16_t &z);

// One tick of the work timer while the worker is at its target: an unset
// timer is set from the job's work time, a running one counts down and
// trains the skill's attributes. True once the work is done.
bool job_care_work_tick(unitst &worker, jobst &job, int32_t skill);

// Pay, the satisfaction of finished work, and the job's end with its
// experience.
void job_care_finish(unitst &worker);

// Diagnosing a resting patient (165): the doctor goes beside it, works, and
// the patient's wounds and illnesses become known, with the treatment noted.
void job_diagnose_patient(unitst &worker, unit_situationst *situation);

inline constexpr int32_t JOB_CANCEL_PATIENT_INACCESSIBLE = 12;
inline constexpr int32_t JOB_CANCEL_NO_PATIENT = 18;
inline constexpr int32_t JOB_CANCEL_PATIENT_NOT_RESTING = 19;
inline constexpr int32_t JOB_CANCEL_NO_FLOOR_SPACE = 35;
inline constexpr int32_t JOB_CANCEL_NO_TRACTION_BENCH = 62;

inline constexpr int32_t CIRCUMSTANCE_RESCUED = 110;
inline constexpr int32_t CIRCUMSTANCE_BROUGHT_TO_REST = 111;
inline constexpr int32_t CIRCUMSTANCE_FINISHED_WORK = 112;

