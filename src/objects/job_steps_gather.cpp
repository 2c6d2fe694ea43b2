// Gather plants (12): fruit in the trees above the zone is picked from a
// stepladder the gatherer fetches, carries to the job's tile, sets down and
// climbs; then the gatherer works at the tile itself. After the harvest the
// job ends and the gatherer looks for its next tile in the zone it stands in.

#include <cstdlib>

#include "defs/item_types.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_skill.h"
#include "objects/plant_gathering_zone.h"
#include "units/personality.h"
#include "units/plant_gathering.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_put_away.h"
#include "units/unit_records.h"
#include "world/environment.h"
#include "world/map_block.h"
#include "world/world.h"

namespace {

// Runs one step of the job per call and keeps the progress in the job itself: the bits of
// item_category say which part is due, and completion_timer how much work is left.
// job_gather_plants runs ladder_part until the done bit is set, then the work on the ground, and
// both go through harvest_work_done and harvest. Walking is left to the path goal, and each later
// call looks again at where unit and ladder stand. Once the job is cancelled,
// look_for_next_gathering seeks a new one or has the unit put away what it hauls.
constexpr int16_t SKILL_HERBALISM_ = 22;
constexpr int16_t GOAL_GATHER_PLANTS = 147, GOAL_CLIMB_LADDER = 182, GOAL_FETCH_LADDER = 183, GOAL_CARRY_LADDER = 184;
constexpr uint32_t GATHER_NEEDS_LADDER = 1u << 1, GATHER_LADDER_CLAIMED = 1u << 4, GATHER_LADDER_DONE = 1u << 5;
// Bits 2, 3 and 6 (4 + 8 + 64 = 76, or 0x4c); one of them is enough to call for work on the
// ground. They share no bit with the ladder's three, bits 1, 4 and 5, so one field can hold both.
constexpr uint32_t GATHER_GROUND_WORK = 0x4cu;  // shrubs, fallen fruit, trees
constexpr int16_t TOOL_USE_STAND_AND_WORK_ABOVE = 17;
constexpr int32_t ROLE_LADDER = 1;
constexpr uint32_t LADDER_BLOCKING = 0xe92c92, LADDER_BLOCKING2 = 1u << 3;
constexpr uint32_t DESIG_LIE_DOWN_TO_PASS = 1u << 3;
constexpr uint32_t UNIT_FLAGS1_LYING = 1u << 15;
constexpr int32_t CIVZONE_TYPE_GATHERING_LIST = int32_t(BUILDING_LIST_ZONE_TYPE_0) + int32_t(CIVZONE_TYPE_PLANT_GATHERING);

void reward_harvest(unitst &u, int16_t job_type)
{
  thought_circumstancest done;
  done.kind = 112;
  done.subject = job_type;
  done.strength = 50;
  u.add_emotion(done);
  u.add_skill_experience(SKILL_HERBALISM_, 30);
}

// One tick of the harvest's work; true once it is done.
bool harvest_work_done(unitst &u, jobst &job)
{
  // The timer has three states: below zero no work time is set yet, above zero it counts down, and
  // zero is done. With a work time of 3, the first call sets 3, the next three count it down to 0,
  // and the fifth returns true.
  if (job.completion_timer > 0) {
    --job.completion_timer;
    u.exercise_skill_attributes(SKILL_HERBALISM_, 1);
    return false;
  }
  if (job.completion_timer < 0) {
    job.completion_timer = get_job_work_time(job, u, true, 0);
    return false;
  }
  return true;
}

void harvest(unitst &u, int16_t job_type)
{
  if (gather_plants(u)) reward_harvest(u, job_type);
}

// Asks the question of the upper tile: callers pass z + 1 to learn whether the ladder's top opens
// onto the job's tile.
bool floor_open(int16_t x, int16_t y, int16_t z)
{
  return tile_is_open_downward(world, x, y, z, true, false, false, false, 0);
}

// Steps between the ground and the ladder's top: a tight spot is crawled
// through lying down.
void climb_to(unitst &u, int16_t x, int16_t y, int16_t z)
{
  if ((get_tile_designation(world, x, y, z) & DESIG_LIE_DOWN_TO_PASS) && !(u.flags1 & UNIT_FLAGS1_LYING)) {
    u.remove_occupancy();
    u.knock_down();
  }
  u.move_to_tile(x, y, z, true);
  u.clear_path();
}

bool is_free_stepladder(const unitst &u, const itemst &item)
{
  if (item.get_type() != ITEM_TYPE_TOOL || !item_is_loose_or_in_bin(item)) return false;
  if ((item.flags & (LADDER_BLOCKING | ITEM_FLAG_IN_BUILDING)) || (item.flags2 & LADDER_BLOCKING2)) return false;
  if (!static_cast<const item_toolst &>(item).has_tool_use(TOOL_USE_STAND_AND_WORK_ABOVE)) return false;
  int16_t x, y, z;
  item.get_map_position(x, y, z);
  return x != -30000 && u.can_reach_tile(x, y, z, true);
}

itemst *nearest_stepladder(const unitst &u)
{
  itemst *best = nullptr;
  // Ladders at a distance of 3120 or more are passed over, and on a tie the first in the list
  // stays.
  int32_t best_distance = 3120;
  for (itemst *item : world.items.play_items) {
    if (!item || !is_free_stepladder(u, *item)) continue;
    int16_t x, y, z;
    item->get_map_position(x, y, z);
    const int32_t d = compute_distance_3d(int16_t(x - u.pos.x), int16_t(y - u.pos.y), int16_t(z - u.pos.z));
    if (d < best_distance) best = item, best_distance = d;
  }
  return best;
}

// Callers return or turn to the unit afterwards and leave the job reference alone, since the job
// has been cancelled.
void end_gathering(unitst &u)
{
  u.clear_path();
  u.cancel_job(true, 0, false, nullptr);
}

// The stepladder part of the job; true when the step ends here.
bool ladder_part(unitst &u, jobst &job)
{
  const int16_t x = job.pos.x, y = job.pos.y, z = job.pos.z;
  // The ladder has to be the job's first item. If it is gone after being claimed, no other is
  // looked for: the ladder part is marked done and the next call goes on with the rest of the job.
  if (job.items.empty() || !job.items[0]->item) {
    if (job.item_category & GATHER_LADDER_CLAIMED) {
      job.item_category |= GATHER_LADDER_DONE;
      return true;
    }
    itemst *ladder = nearest_stepladder(u);
    if (!ladder) {
      job.item_category |= GATHER_LADDER_DONE;
      return true;
    }
    job.add_item(ladder, ROLE_LADDER, -1, -1);
    job.item_category |= GATHER_LADDER_CLAIMED;
    return false;
  }
  itemst *ladder = job.items[0]->item;
  if ((ladder->flags & ITEM_FLAG_ON_GROUND) && ladder->pos.x == x && ladder->pos.y == y && ladder->pos.z == z) {
    if (u.pos.x == x && u.pos.y == y && u.pos.z == z + 1 && u.climb_hold.item_id == ladder->id) {
      if (!harvest_work_done(u, job)) return true;
      harvest(u, job.job_type);
      // The ladder's reference and the unit's hold were set as a pair on the way up, so both are
      // undone here, before the closed-floor case below can end the job.
      ladder->remove_general_ref(GENERAL_REF_UNIT_CLIMBER, u.id);
      u.climb_hold.item_id = -1;
      if (!floor_open(x, y, int16_t(z + 1))) {
        end_gathering(u);
        return true;
      }
      climb_to(u, x, y, z);
      job.item_category |= GATHER_LADDER_DONE;
      job.detach_item_at(0);
      return true;
    }
    if (u.pos.x == x && u.pos.y == y && u.pos.z == z) {
      if (!floor_open(x, y, int16_t(z + 1))) {
        end_gathering(u);
        return true;
      }
      climb_to(u, x, y, int16_t(z + 1));
      u.climb_hold.item_id = ladder->id;
      ladder->add_general_ref(GENERAL_REF_UNIT_CLIMBER, u.id);
      return true;
    }
    u.set_path_goal(x, y, z, GOAL_CLIMB_LADDER);
    return true;
  }
  if (itemst *hauled = u.get_hauled_item()) {
    if (hauled == ladder) {
      if (u.pos.x == x && u.pos.y == y && u.pos.z == z)
        u.drop_inventory_item(ladder);
      else
        u.set_path_goal(x, y, z, GOAL_CARRY_LADDER);
      return true;
    }
    u.drop_inventory_item(hauled);
  }
  int16_t lx, ly, lz;
  ladder->get_map_position(lx, ly, lz);
  if (u.pos.x == lx && u.pos.y == ly && u.pos.z == lz) {
    ladder->remove_all_refs(2);
    job.detach_item(ladder);
    job.add_item(ladder, ROLE_LADDER, -1, -1);
    job.flags &= ~JOB_FLAG_ITEM_LOST;
    u.add_inventory_item(ladder, 0, -1, -1, true);
  } else {
    u.set_path_goal(lx, ly, lz, GOAL_FETCH_LADDER);
  }
  return true;
}

bool zone_covers(const building_civzonest &zone, int16_t x, int16_t y, int16_t z)
{
  // The rectangle is inclusive and is tested first; the zone's own tile map then decides, since a
  // tile inside the rectangle may still not belong to the zone.
  return z == zone.z && x >= zone.x1 && x <= zone.x2 && y >= zone.y1 && y <= zone.y2 &&
         get_map_tile_byte(zone, x, y, z) != 0;
}

}  // namespace

void look_for_next_gathering(unitst &u)
{
  if (u.urgent_needs_met()) {
    if (u.current_job) return;
    for (buildingst *b : world.building_handler.lists[CIVZONE_TYPE_GATHERING_LIST]) {
      if (u.current_job) break;
      if (!b || b->get_type() != BUILDING_TYPE_CIVZONE) continue;
      auto &zone = static_cast<building_civzonest &>(*b);
      if (!(zone.zone_flags & CIVZONE_FLAG_ACTIVE) || !zone_covers(zone, u.pos.x, u.pos.y, u.pos.z)) continue;
      // Tiles are tried column by column from the low corner, and the first that yields a job
      // wins, not the nearest: with x from 10 to 12 and y from 5 to 6 the order is 10,5 then 10,6
      // then 11,5.
      for (int32_t tx = zone.x1; tx <= zone.x2 && !u.current_job; ++tx)
        for (int32_t ty = zone.y1; ty <= zone.y2 && !u.current_job; ++ty) {
          jobst *job = make_gathering_job_at(zone, int16_t(tx), int16_t(ty));
          if (!job) continue;
          u.assign_job(job);
          u.set_path_goal(job->pos.x, job->pos.y, job->pos.z, GOAL_GATHER_PLANTS);
        }
    }
    if (!u.current_job) u.seek_job(false, true, false);
  }
  if (!u.current_job) {
    u.clear_path();
    put_away_hauled_item(u, nullptr);
  }
}

void job_gather_plants(unitst &u, unit_situationst *)
{
  jobst *job = u.current_job;
  if (!job) return;
  if ((job->item_category & GATHER_NEEDS_LADDER) && !(job->item_category & GATHER_LADDER_DONE))
    if (ladder_part(u, *job)) return;
  if (job->item_category & GATHER_GROUND_WORK) {
    if (u.pos.x != job->pos.x || u.pos.y != job->pos.y || u.pos.z != job->pos.z) {
      u.set_path_goal(job->pos.x, job->pos.y, job->pos.z, GOAL_GATHER_PLANTS);
      return;
    }
    if (!harvest_work_done(u, *job)) return;
    harvest(u, job->job_type);
  }
  // Pay comes while the job is still the unit's current one. The cancel has to come before the
  // search, which returns at once for a unit that still has a job.
  u.receive_job_pay();
  end_gathering(u);
  look_for_next_gathering(u);
}
