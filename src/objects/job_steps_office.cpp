// Office work and the depot. The manager and the bookkeeper work seated at a
// chair of an office zone they own; the manager validates one work order per
// work time, the bookkeeper adds a roll of its skill to the records each
// tick until the asked precision is reached. A broker (or anyone, when the
// depot lets anyone trade) keeps itself at the depot until trading is over.

#include "objects/job_steps_office.h"

#include <cstdlib>

#include "core/random.h"
#include "core/shared_helpers.h"
#include "defs/skills.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_order.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_skill.h"
#include "objects/job_steps_care.h"
#include "objects/meeting_request_office.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_positions.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int32_t RESPONSIBILITY_TRADE = 5, RESPONSIBILITY_ACCOUNTING = 6;
constexpr int32_t OFFICE_PRIORITY = 75;
constexpr int16_t PATH_GOAL_RECORDS_CHAIR = 126, PATH_GOAL_WORK_ORDERS_CHAIR = 127, PATH_GOAL_DEPOT = 125;
constexpr uint32_t WORK_ORDER_VALIDATED = 1u << 0;
constexpr int32_t DEPOT_ANYONE_TRADES_BIT = 0x2;

bool is_office(const buildingst *b)
{
  const auto *zone = dynamic_cast<const building_civzonest *>(b);
  return zone && zone->type == CIVZONE_TYPE_OFFICE;
}

bool owns_office(const unitst &u)
{
  for (const buildingst *b : u.owned_buildings)
    if (is_office(b)) return true;
  return false;
}

// The static_cast below relies on is_office, whose dynamic_cast has just proved the building to be
// a civzone.
template <class F>
void for_each_office_chair(const unitst &u, F visit)
{
  for (const buildingst *b : u.owned_buildings) {
    if (!is_office(b)) continue;
    for (buildingst *inside : static_cast<const building_civzonest *>(b)->contained_buildings)
      if (inside && inside->get_type() == BUILDING_TYPE_CHAIR) visit(*inside);
  }
}

// Callers go on only when seated. After cancelled the job has been ended, so the step must leave
// it alone.
enum class seat_state { seated, on_the_way, cancelled };

// Seats the worker at the nearest reachable chair of its offices, or finds
// it seated or on its way; without a chair the job ends with "Need office".
seat_state find_office_chair(unitst &worker, int16_t goal_kind)
{
  bool seated = false, on_the_way = false;
  for_each_office_chair(worker, [&](const buildingst &chair) {
    if (worker.pos.x == chair.centerx && worker.pos.y == chair.centery && worker.pos.z == chair.z) seated = true;
    // Only the position is compared, not the goal kind, so any walk that ends at an office chair
    // counts. Keeping that goal stops the worker from choosing a chair anew each tick.
    if (worker.path_goal.x == chair.centerx && worker.path_goal.y == chair.centery && worker.path_goal.z == chair.z)
      on_the_way = true;
  });
  if (seated) return seat_state::seated;
  if (on_the_way) return seat_state::on_the_way;
  const buildingst *best = nullptr;
  int32_t best_distance = 0;
  for_each_office_chair(worker, [&](const buildingst &chair) {
    if (!worker.can_reach_tile(int16_t(chair.centerx), int16_t(chair.centery), int16_t(chair.z), true)) return;
    // Levels add to the flat distance: a chair 4 away and 2 levels up scores 6 and loses to one 5
    // away on the same level. Ties keep the first found.
    const int32_t d = distance_2d(int16_t(chair.centerx - worker.pos.x), int16_t(chair.centery - worker.pos.y)) +
                      std::abs(chair.z - worker.pos.z);
    if (!best || d < best_distance) best = &chair, best_distance = d;
  });
  if (!best) {
    cancel_job_with_reason(worker, JOB_CANCEL_NEED_OFFICE, true);
    return seat_state::cancelled;
  }
  worker.set_path_goal(int16_t(best->centerx), int16_t(best->centery), int16_t(best->z), goal_kind);
  return seat_state::on_the_way;
}

// Must run before cancel_job, since the thought takes its subject from the current job; with no
// job the subject is -1.
void finished_work(unitst &worker)
{
  thought_circumstancest thought;
  thought.kind = CIRCUMSTANCE_FINISHED_WORK;
  thought.subject = worker.current_job ? worker.current_job->job_type : -1;
  thought.strength = 50;
  worker.add_emotion(thought);
}

work_orderst *first_unvalidated(size_t from)
{
  for (size_t i = from; i < world.work_orders.size(); ++i)
    if (world.work_orders[i] && !(world.work_orders[i]->status & WORK_ORDER_VALIDATED)) return world.work_orders[i];
  return nullptr;
}

bool goal_in_building(const unitst &u, const buildingst &b)
{
  const int32_t x = u.path_goal.x, y = u.path_goal.y;
  if (u.path_goal.z != b.z) return false;
  if (b.room.extents) {
    // Extents are stored row by row from the room's corner. With the room at 10,20 and width 5,
    // goal 12,21 gives rx 2, ry 1 and index 1 * 5 + 2 = 7. The range tests must come before the
    // lookup.
    const int32_t rx = x - b.room.x, ry = y - b.room.y;
    return rx >= 0 && ry >= 0 && rx < b.room.width && ry < b.room.height &&
           b.room.extents[ry * b.room.width + rx] != 0;
  }
  return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2;
}

}  // namespace

// Lies below records_done_threshold for the same precision, which leaves a margin between jobs: at
// precision 2 work ends at 3000 and is offered again only below 2000.
int32_t records_call_threshold(int32_t precision)
{
  switch (precision) {
  case 1: return 200;
  case 2: return 2000;
  case 3: return 20000;
  case 4: return 200000;
  default: return 0;
  }
}

int32_t records_done_threshold(int32_t precision)
{
  switch (precision) {
  case 1: return 300;
  case 2: return 3000;
  case 3: return 30000;
  case 4: return 300000;
  default: return 0;
  }
}

void propose_office_duty(unitst &unit, unit_behaviour_choicest &choice)
{
  if (choice.priority >= OFFICE_PRIORITY) return;
  if (holds_responsibility(unit, RESPONSIBILITY_MANAGE_PRODUCTION, plotinfo.group_id) &&
      plotinfo.manager_call_timer == 0 && unit.urgent_needs_met()) {
    // Called even when nothing waits, so the next look is a period away.
    plotinfo.manager_call_timer = OFFICE_CALL_TIME;
    // A unit with both posts gets the manager's work first; the bookkeeper's part below is reached
    // only when no such offer was made.
    if (first_unvalidated(0) && owns_office(unit)) {
      choice.offer(BEHAVIOUR_MANAGE_WORK_ORDERS_JOB, OFFICE_PRIORITY);
      return;
    }
  }
  if (holds_responsibility(unit, RESPONSIBILITY_ACCOUNTING, plotinfo.group_id) && unit.urgent_needs_met()) {
    plotinfo.bookkeeper_call_timer = OFFICE_CALL_TIME;
    if (plotinfo.records_progress < records_call_threshold(plotinfo.bookkeeper_precision) && owns_office(unit))
      choice.offer(BEHAVIOUR_UPDATE_STOCKPILE_RECORDS_JOB, OFFICE_PRIORITY);
  }
}

void job_step_manage_work_orders(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job || find_office_chair(worker, PATH_GOAL_WORK_ORDERS_CHAIR) != seat_state::seated) return;
  // Being seated clears the call timer, which propose_office_duty needs at 0 before it calls a
  // manager.
  plotinfo.manager_call_timer = 0;
  // The timer carries the state between ticks: negative means no work time chosen yet, positive
  // counts down, and 0 validates one order. A work time of 3 takes one tick to set, three to count
  // down and a fifth to validate.
  if (job->completion_timer > 0) {
    --job->completion_timer;
    worker.exercise_skill_attributes(SKILL_ORGANIZATION, 1);
    return;
  }
  if (job->completion_timer < 0) {
    job->completion_timer = get_job_work_time(*job, worker, true, 0);
    return;
  }
  size_t at = 0;
  for (; at < world.work_orders.size(); ++at)
    if (world.work_orders[at] && !(world.work_orders[at]->status & WORK_ORDER_VALIDATED)) {
      world.work_orders[at]->status |= WORK_ORDER_VALIDATED;
      worker.add_skill_experience(SKILL_ORGANIZATION, 100);
      break;
    }
  // Everything before `at` is null or validated and the order at `at` was just marked, so the
  // search can start there. With orders validated, waiting, waiting, `at` stops at 1 and the
  // search finds 2. If none waited, `at` equals the size and the job ends.
  if (first_unvalidated(at)) {
    // The next order takes a work time of its own.
    job->completion_timer = -1;
    return;
  }
  worker.receive_job_pay();
  finished_work(worker);
  worker.cancel_job(true, 0, false, nullptr);
}

void job_step_update_stockpile_records(unitst &worker, unit_situationst *)
{
  if (!worker.current_job || find_office_chair(worker, PATH_GOAL_RECORDS_CHAIR) != seat_state::seated) return;
  plotinfo.bookkeeper_call_timer = 0;
  // 429496730 is a tenth of 2^32 rounded up, so with draws spread evenly over 32 bits the award is
  // 1 about once in ten ticks.
  const int32_t award = random_draw() < 429496730u ? 1 : 0;
  plotinfo.records_progress +=
      worker.compute_skill_roll(25, 3, 1, 1, award, nullptr, nullptr, 2, SKILL_RECORD_KEEPING, -1);
  worker.receive_job_pay();
  // The precision is read on each tick, so a change made during the job moves its end. At
  // precision 1 the job ends once progress reaches 300.
  if (plotinfo.records_progress < records_done_threshold(plotinfo.bookkeeper_precision)) return;
  finished_work(worker);
  worker.cancel_job(true, 0, false, nullptr);
}

void job_step_trade_at_depot(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  buildingst *holder = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!holder) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING, true);
    return;
  }
  auto *depot = holder->get_type() == BUILDING_TYPE_TRADEDEPOT ? static_cast<building_tradedepotst *>(holder) : nullptr;
  if (!depot) {
    cancel_job_with_reason(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING, true);
    return;
  }
  // Tested on every step, so a trader who loses the post while waiting is stopped too, unless the
  // depot lets anyone trade.
  if (!(depot->depot_value1 & DEPOT_ANYONE_TRADES_BIT) &&
      !holds_responsibility(worker, RESPONSIBILITY_TRADE, plotinfo.group_id)) {
    cancel_job_with_reason(worker, JOB_CANCEL_NOT_RESPONSIBLE_FOR_TRADE, false);
    return;
  }
  // Now and then a waiting trader takes a fresh place at the depot.
  if (goal_in_building(worker, *depot) && random_draw() >= 21474837u) return;
  // Reached when the goal lies outside the depot or, with evenly spread 32-bit draws, about once
  // in 200 steps (21474837 is 2^32 / 200 rounded up). No path here ends the job as done.
  worker.set_path_goal(int16_t(depot->centerx), int16_t(depot->centery + 1), int16_t(depot->z), PATH_GOAL_DEPOT);
}
