#pragma once
// The rules every patient-care step shares: finding the patient and checking
// it rests and can be reached, whether a tile is within the worker's reach,
// the work timer of a treatment, and the finish of a done treatment.

#include <cstdint>

#include "defs/skills.h"

struct buildingst;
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

// Carrying a patient: the worker lifts it off its tile (out of a cage, off a
// chain, out of its links, its hauled items dropped) and holds it; while
// held it stays on the worker's tile.
void job_pick_up_patient(unitst &worker, unitst &patient);
bool job_carries_patient(const unitst &worker, const unitst &patient);
// A held patient is moved onto its carrier's tile.
void job_keep_patient_with_carrier(unitst &worker, unitst &patient);
// Lays the patient down at the site, gives up its own job (ended with
// `end_own_job`), and puts it to rest there: an existing Rest or Sleep job
// moves to the site, otherwise a rest job is made (using the building with
// the use kind when there is one). True when a rest job was made.
bool job_put_patient_down(unitst &worker, unitst &patient, int16_t x, int16_t y, int16_t z, buildingst *building,
                          int32_t use_kind, bool end_own_job);
// The second half of laying down: the patient's own job is given up and it
// is put to rest at (x, y, z).
bool job_settle_patient(unitst &patient, int16_t x, int16_t y, int16_t z, buildingst *building, int32_t use_kind,
                        bool end_own_job);

// Diagnosing a resting patient (165): the doctor goes beside it, works, and
// the patient's wounds and illnesses become known, with the treatment noted.
void job_diagnose_patient(unitst &worker, unit_situationst *situation);

// Recovering the wounded (164): the worker carries the patient to the job's
// place of rest (with its bed or table, when named) and puts it to bed.
void job_recover_wounded(unitst &worker, unit_situationst *situation);
// Placing a resting patient in traction (172): the nearest free traction
// bench of a hospital is named, the patient carried there and, after the
// work, laid on it for its traction time.
void job_place_in_traction(unitst &worker, unit_situationst *situation);

inline constexpr short JOB_RECOVER_WOUNDED = 164;
inline constexpr short JOB_PLACE_IN_TRACTION = 172;
inline constexpr short TRACTION_TICKS = 8400;

inline constexpr int32_t JOB_CANCEL_PATIENT_INACCESSIBLE = 12;
inline constexpr int32_t JOB_CANCEL_NO_PATIENT = 18;
inline constexpr int32_t JOB_CANCEL_PATIENT_NOT_RESTING = 19;
inline constexpr int32_t JOB_CANCEL_NO_FLOOR_SPACE = 35;
inline constexpr int32_t JOB_CANCEL_NO_TRACTION_BENCH = 62;

inline constexpr int16_t PATH_GOAL_PATIENT_FOR_CARRY = 30;
inline constexpr int16_t PATH_GOAL_CARRY_PATIENT_TO_BED = 36;
inline constexpr int16_t PATH_GOAL_REST_RECOVERED = 151;
inline constexpr int32_t BUILDING_USE_BED_OR_TABLE = 3;

inline constexpr int32_t CIRCUMSTANCE_RESCUED = 110;
inline constexpr int32_t CIRCUMSTANCE_BROUGHT_TO_REST = 111;
inline constexpr int32_t CIRCUMSTANCE_FINISHED_WORK = 112;

