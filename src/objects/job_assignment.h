#pragma once
// The job assignment pass: once every 100 ticks the keepstead hands its open
// jobs (those holding a posting) to idle units. Up to 500 able workers of
// the player's civilisation are gathered; every live posting is scored for
// every worker, each worker keeping its three best applications; the
// applications go into the job handler's heap and are taken best first, each
// job to the first worker that reaches it while still without a new job.

#include <cstdint>

struct unitst;
struct worldst;

inline constexpr int32_t JOB_ASSIGNMENT_MAX_WORKERS = 500;
// The pass runs when the season tick modulo 100 is this.
inline constexpr int32_t JOB_ASSIGNMENT_PHASE = 35;

// Path goal kinds the hand-out gives.
enum : int16_t {
  PATH_GOAL_ASSIGNED_BUILDING_JOB = 128,
  PATH_GOAL_START_BED_CARRY = 132,
  PATH_GOAL_START_MEDICAL_AID = 134,
  PATH_GOAL_REMOVE_CONSTRUCTION = 144,
  PATH_GOAL_CHOP = 145,
  PATH_GOAL_DETAIL = 146,
  PATH_GOAL_GATHER_PLANT = 147,
  PATH_GOAL_DIG = 148,
};

// Whether the unit may be gathered as a worker of a pass.
bool unit_is_job_candidate(const unitst &unit);

// One pass over the world's active units and the job postings.
void handle_job_applications(worldst &world);
