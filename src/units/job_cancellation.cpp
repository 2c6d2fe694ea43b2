// How a unit stops working on its job: a job in a strange mood is kept, work
// given up for a reason outside the worker waits suspended, interrupted map
// work gets its designation back, and the job is freed for the next worker or
// deleted when it is over.

#include <algorithm>
#include <initializer_list>

#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_job_carrying.h"
#include "units/unit_records.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/passability.h"
#include "world/tile_flags.h"
#include "world/tiletype.h"
#include "world/world.h"

namespace {

constexpr int16_t JOB_TYPE_NO_EXPERIENCE = 209;

bool one_of(uint16_t type, std::initializer_list<uint16_t> types)
{
  return std::find(types.begin(), types.end(), type) != types.end();
}

// Walls that can be smoothed or engraved, and the rough walls and floors that
// must be smoothed first.
bool smoothable_wall(uint16_t t)
{
  return (tiletype_is_wall(t) || one_of(t, {79, 80, 81, 82, 83, 491})) && !one_of(t, {65, 322, 323, 356, 432, 490});
}
bool rough_wall(uint16_t t) { return one_of(t, {215, 327, 331, 360, 436}); }
bool smooth_floor(uint16_t t) { return one_of(t, {43, 44, 45, 46, 47, 473, 474, 475, 476, 489}); }
bool rough_floor(uint16_t t)
{
  return tiletype_is_cavern_floor(t) || one_of(t, {254, 255, 256, 258, 398, 399, 400, 441});
}

void set_dig_value(int16_t x, int16_t y, int16_t z, uint32_t value)
{
  map_clear_designation_bits(world, x, y, z, DESIG_DIG);
  set_designation_flags(world, x, y, z, value << DESIG_DIG_SHIFT);
}

// The smooth or engrave mark in place of the other, without a track.
void set_work_mark(int16_t x, int16_t y, int16_t z, uint32_t mark)
{
  map_clear_designation_bits(world, x, y, z, DESIG_WORK_MARKS & ~mark);
  set_designation_flags(world, x, y, z, mark);
  world.clear_occupancy_bits(x, y, z, OCC_TRACKS);
}

// Gives an interrupted job's tile its designation back, so that the next
// designation scan posts the work again; a tile where the work no longer
// makes sense gets nothing.
void restore_job_designation(const jobst &job)
{
  const int16_t x = job.pos.x, y = job.pos.y, z = job.pos.z;
  const uint16_t t = world.get_tiletype(x, y, z);
  auto diggable = [&] { return tile_is_wall_like(world, x, y, z, true, false); };
  auto workable_below = [&] { return get_tile_work_block_reason(world, x, y, z, 1) == 0 && z > 0; };
  const int32_t depth = map_get_liquid_depth(world, x, y, z);
  const bool floor_dry_enough = depth != 3 && depth != 4 && depth != 6;
  switch (job.job_type) {
  case JOB_REMOVE_STAIRS:
    if (tile_is_wall_like(world, x, y, z, false, true)) set_dig_value(x, y, z, 1);
    break;
  case JOB_DIG:
    if (diggable()) set_dig_value(x, y, z, 1);
    break;
  case JOB_CARVE_UP_DOWN_STAIRCASE:
    if (diggable() || one_of(t, {4, 27, 38, 41, 51, 54, 57, 60, 63, 479, 513})) set_dig_value(x, y, z, 2);
    break;
  case JOB_CARVE_DOWNWARD_STAIRCASE:
    if (workable_below() && !one_of(t, {5, 6, 25, 26, 36, 37, 39, 40, 49, 50, 52, 53, 55, 56, 58, 59, 61, 62, 477,
                                        478, 511, 512}))
      set_dig_value(x, y, z, 5);
    break;
  case JOB_CARVE_UPWARD_STAIRCASE:
    if (diggable()) set_dig_value(x, y, z, 6);
    break;
  case JOB_DIG_CHANNEL:
    if (workable_below()) set_dig_value(x, y, z, 3);
    break;
  case JOB_CARVE_RAMP:
    if (diggable()) set_dig_value(x, y, z, 4);
    break;
  case JOB_FELL_TREE:
    if (tiletype_is_tree_subclass(t)) set_dig_value(x, y, z, 1);
    break;
  case JOB_SMOOTH_WALL:
  case JOB_DETAIL_WALL:
    if (world.tile_in_map(x, y, z) && smoothable_wall(t)) set_work_mark(x, y, z, DESIG_ENGRAVE);
    else if (rough_wall(t)) set_work_mark(x, y, z, DESIG_SMOOTH);
    break;
  case JOB_CARVE_FORTIFICATION:
    if (world.tile_in_map(x, y, z) && smoothable_wall(t)) set_designation_flags(world, x, y, z, DESIG_SMOOTH);
    break;
  case JOB_SMOOTH_FLOOR:
  case JOB_DETAIL_FLOOR:
    if (!floor_dry_enough) break;
    if (smooth_floor(t)) set_work_mark(x, y, z, DESIG_ENGRAVE);
    else if (rough_floor(t)) set_work_mark(x, y, z, DESIG_SMOOTH);
    break;
  default:
    break;
  }
}

void remove_refs_of_kind(jobst &job, int32_t kind)
{
  for (size_t i = job.general_refs.size(); i-- > 0;) {
    if (job.general_refs[i]->get_type() != kind) continue;
    delete job.general_refs[i];
    job.general_refs.erase(job.general_refs.begin() + std::ptrdiff_t(i));
  }
}

}  // namespace

job_cancel_reasonst &init_job_cancel_reason(job_cancel_reasonst &reason)
{
  reason.flags1 = reason.flags2 = reason.flags3 = reason.flags4 = reason.flags5 = 0;
  reason.reaction_class.clear();
  reason.reaction_product.clear();
  reason.requirement_value_a = reason.requirement_value_b = -1;
  reason.contains.clear();
  reason.tool_use = -1;
  reason.requirement_value_c = -1;
  reason.requirement_value_d = -1;
  reason.pos.x = reason.pos.y = reason.pos.z = -30000;
  return reason;
}

void destroy_job_cancel_reason(job_cancel_reasonst &reason)
{
  std::vector<int32_t>().swap(reason.contains);
  std::string().swap(reason.reaction_product);
  std::string().swap(reason.reaction_class);
}

bool job_cancel_reason_is_personal(int32_t kind)
{
  if (kind == 8 || kind == 9 || (kind >= 41 && kind <= 44) || (kind >= 46 && kind <= 50)) return true;
  if ((kind >= 53 && kind <= 55) || kind == 66 || (kind >= 69 && kind <= 74) || kind == 76) return true;
  return kind == 97 || kind == 111 || (kind >= 115 && kind <= 134);
}

void unitst::cancel_job(bool remove, int32_t experience, bool force, const job_cancel_reasonst *reason)
{
  jobst *job = current_job;
  if (!job) return;

  // A finished job teaches its skill; the chosen-work job of type 209 does
  // not.
  if (remove && experience > 0 && job->job_type != JOB_TYPE_NO_EXPERIENCE) {
    const int16_t skill = get_job_skill(*job, true);
    if (skill >= 0) add_skill_experience(skill, experience);
  }

  // A unit in a strange mood keeps its work; it only stops fetching.
  if ((flags1 & UNIT_FLAGS1_IN_STRANGE_MOOD) && !force) {
    job->flags &= ~(JOB_FLAG_FETCHING_ITEM | JOB_FLAG_WALKING_MOOD);
    return;
  }

  // Building work given up for a reason outside the worker waits until the
  // player lifts the suspension, so that the next worker does not run into
  // the same obstacle.
  if (reason && !remove && !job_cancel_reason_is_personal(reason->kind) &&
      (job->job_type == JOB_CONSTRUCT_BUILDING || job->job_type == JOB_LINK_BUILDING_TO_TRIGGER))
    job->flags |= JOB_FLAG_SUSPENDED;
  if (!remove) restore_job_designation(*job);
  // What the worker held for the job is laid down where it stands, or it
  // would stay marked as held with no one to carry it on.
  put_down_carried_units(*this);

  // A display job holds no items of its own yet, so it always goes whole.
  const bool released = remove || (job->flags & (JOB_FLAG_REMOVE_ON_END | JOB_FLAG_REMOVE_ON_END_2)) ||
                        job->job_type == JOB_PUT_ITEM_ON_DISPLAY;
  if (job->job_type == JOB_MILK) remove_refs_of_kind(*job, GENERAL_REF_UNIT_MILKEE);
  if (job->job_type == JOB_SHEAR) remove_refs_of_kind(*job, GENERAL_REF_UNIT_SHEAREE);
  remove_refs_of_kind(*job, GENERAL_REF_UNIT_WORKER);
  current_job = nullptr;
  if (released) {
    job->flags &= ~JOB_FLAG_ITEM_LOST;
    if (!(job->flags & JOB_FLAG_REPEAT)) delete_job(job);
  } else {
    // A partly released job stays where it is for the next worker.
    job->flags &= ~(JOB_FLAG_WALK_STATES);
  }
  clear_path();
}

void cancel_job_with_reason(unitst &unit, int32_t kind, bool remove, bool force)
{
  if (kind < 0) {
    unit.cancel_job(remove, 0, force, nullptr);
    return;
  }
  job_cancel_reasonst reason;
  reason.kind = (int16_t)kind;
  unit.cancel_job(remove, 0, force, &reason);
}

void cancel_job_with_reason_at(unitst &unit, int32_t kind, int16_t x, int16_t y, int16_t z, bool remove)
{
  job_cancel_reasonst reason;
  reason.kind = (int16_t)kind;
  reason.pos.x = x, reason.pos.y = y, reason.pos.z = z;
  unit.cancel_job(remove, 0, false, &reason);
}

void end_job_with_reason(unitst &unit, int32_t kind)
{
  if (unit.current_job) unit.current_job->flags &= ~JOB_FLAG_REPEAT;
  cancel_job_with_reason(unit, kind);
}
