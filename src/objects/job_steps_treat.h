#pragma once
// The treatments that put something on a patient: a splint (166), a dressing
// (167), a suture (170), a crutch (207) and a cast (208), and setting a bone
// by hand (171). The supply is found once, fetched, carried to the patient
// and used there after the work; none found holds the request back.

struct itemst;
struct unitst;
struct unit_situationst;

// The splint, dressing, suture and crutch steps: one entry, by job type.
void job_treat_with_supply(unitst &worker, unit_situationst *situation);
void job_set_bone(unitst &worker, unit_situationst *situation);
void job_apply_cast(unitst &worker, unit_situationst *situation);

// A powder whose material hardens with water into a cast.
bool item_is_cast_powder(const itemst &item);

inline constexpr short JOB_IMMOBILIZE_BREAK = 166;
inline constexpr short JOB_DRESS_WOUND = 167;
inline constexpr short JOB_SUTURE = 170;
inline constexpr short JOB_SET_BONE = 171;
inline constexpr short JOB_BRING_CRUTCH = 207;
inline constexpr short JOB_APPLY_CAST = 208;

inline constexpr int JOB_CANCEL_NEED_SPLINT = 98;
inline constexpr int JOB_CANCEL_NEED_THREAD = 99;
inline constexpr int JOB_CANCEL_NEED_CRUTCH = 101;
