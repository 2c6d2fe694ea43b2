#pragma once
// The job assignment pass: once every 100 ticks the keepstead hands its open
// jobs (those holding a posting) to idle units. Up to 500 able workers of
// the player's civilisation are gathered; every live posting is scored for
// the workers, each keeping its three best applications (workers too far
// away for the posting to enter their three best are passed over untouched);
// the applications go into the job handler's heap and are taken best first,
// each job to the first worker that reaches it while still without a new job.

#include <cstdint>
#include <vector>

#include "world/map_pos.h"

struct buildingst;
struct jobst;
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

// How a pass finds the workers a posting is scored for: by place, passing
// over those whose three applications it could not change, or every worker
// (the plain form, which hands out the same jobs).
enum class job_scan { indexed, every_worker };

// One pass over the world's active units and the job postings.
void handle_job_applications(worldst &world, job_scan scan = job_scan::indexed);

// A tile a worker may stand on to do a designation job, with its walk group.
struct job_work_spotst {
  uint32_t group;
  map_posst pos;
};
// The work spots of a designation job (types 0-13, 200, 225), in the order
// the rules of its type give them; passed_over is set for a construction to
// remove while a citizen stands on it (with check_citizens).
void collect_job_work_spots(worldst &world, const jobst &job, bool check_citizens, bool &passed_over,
                            std::vector<job_work_spotst> &out);
// The bonus of the tile's designation priority: (7 - level) x 1000, level 4
// where its block has no priority event.
int32_t designation_priority_bonus(worldst &world, int16_t x, int16_t y, int16_t z);
// The path goal kind of a designation job's work spot.
int16_t designation_goal_kind(int16_t job_type);
// Where a worker heads for a building job: the job's tile on a farm plot or
// stockpile, a random reachable tile of some areas, the nearest reachable
// tile around a construction, else the building's centre (x -30000: none).
map_posst building_job_goal(worldst &world, const unitst &unit, const jobst &job, buildingst &building);
