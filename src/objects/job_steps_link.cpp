// The link job carries the target's mechanism first and the trigger's
// second; job flag bit 5 marks the target's as installed and, unlike other
// jobs, stays set while the worker walks (the driver leaves it alone for
// this type).

#include "objects/job_steps_link.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "core/game_mode.h"
#include "defs/item_types.h"
#include "keepstead/announcement.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/building_worked_from_beside.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "objects/job_skill.h"
#include "objects/job_steps_care.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/path_reach.h"
#include "world/tile_flags.h"
#include "world/world.h"

namespace {

// Picks the half of the job each step works on: target_side while the bit is clear, trigger_side
// once it is set. target_side sets it after installing its mechanism and nothing here clears it
// again, so the trigger is only worked when the target is finished.
constexpr uint32_t PHASE_TRIGGER = 1u << 5;
// In the job's item list only the role tells the two mechanisms apart, so any code that detaches
// one and adds it again must give it the same role.
constexpr int32_t ROLE_TRIGGER_MECHANISM = 3, ROLE_TARGET_MECHANISM = 4;
constexpr int16_t GOAL_FETCH_TARGET_MECHANISM = 108, GOAL_TO_TARGET = 109, GOAL_FETCH_TRIGGER_MECHANISM = 110,
                  GOAL_TO_TRIGGER = 111;
constexpr int32_t SKILL_MECHANICS = 54;
constexpr int32_t REASON_CANNOT_REACH_SITE = 0, REASON_NO_TARGET_MECHANISM = 58, REASON_NO_TARGET = 59,
                  REASON_NO_TRIGGER_MECHANISM = 60, REASON_NO_TRIGGER = 61;
constexpr int16_t TRAP_LEVER = 0, TRAP_PRESSURE_PLATE = 1;
constexpr uint32_t PLATE_RESETS = 0x10;
constexpr int16_t ANNOUNCEMENT_MISCHIEF_LEVER = 75, ANNOUNCEMENT_MISCHIEF_PLATE = 76, ANNOUNCEMENT_MISCHIEF_CAGE = 77,
                  ANNOUNCEMENT_MISCHIEF_CHAIN = 78;
constexpr uint32_t ITEM_NOT_FREE = (1u << 3) | (1u << 4);

bool fully_built(const buildingst &b) { return b.get_stage() >= b.get_stage_count(); }

// The root is cut down to a whole number, so a diagonal neighbour counts as 1 away: dx 1, dy 1
// gives 1.41 and so 1, while dx 2, dy 0 gives 2.
int32_t planar(int32_t dx, int32_t dy) { return (int32_t)std::sqrt(float(dx * dx + dy * dy)); }

// Accepts the centre tile and the eight around it on the same level, because planar rounds the
// diagonal down to 1.
bool beside_centre(const unitst &unit, const buildingst &b)
{
  return unit.pos.z == b.z && planar(unit.pos.x - b.centerx, unit.pos.y - b.centery) <= 1;
}

// Null both when the job has no link of that role and when the link has lost its item; callers
// treat the two alike.
itemst *job_item_of_role(const jobst &job, int32_t role)
{
  const job_item_linkst *link = job.find_item_link(role);
  return link ? link->item : nullptr;
}

bool held_by_building(const buildingst &b, const itemst *item)
{
  for (const building_itemst *entry : b.contained_items)
    if (entry && entry->item == item) return true;
  return false;
}

// The timer of the work at a building; true once it is done.
bool work_done(unitst &worker, jobst &job)
{
  // A negative timer means the work has not begun. With a work time of 3, the first call stores 3,
  // the next three count it down to 0 and train the worker, and the fifth returns true. The timer
  // then stays at 0, so whoever starts another piece of work on the same job must set it back to
  // -1.
  if (job.completion_timer < 0) {
    job.completion_timer = get_job_work_time(job, worker, true, 0);
    return false;
  }
  if (job.completion_timer > 0) {
    --job.completion_timer;
    worker.exercise_skill_attributes(SKILL_MECHANICS, 1);
    return false;
  }
  return true;
}

// The hauled mechanism goes into the building (or it is there already) and
// is marked as built in.
void install(unitst &worker, buildingst &b, itemst &mechanism, bool hauled)
{
  // The mechanism leaves the worker's inventory before the building takes it, so it is never
  // listed in both. The walk runs from the end so that a removal does not upset the indices still
  // to come.
  if (hauled) {
    for (int32_t i = int32_t(worker.inventory.size()); i-- > 0;)
      if (worker.inventory[size_t(i)]->item == &mechanism) worker.remove_inventory_item(i);
    b.add_contained_item(&mechanism);
  }
  // Runs for a mechanism that was already in the building as well as for one just added, so both
  // end up marked the same way.
  for (size_t i = b.contained_items.size(); i-- > 0;) {
    building_itemst *entry = b.contained_items[i];
    if (!entry || entry->item != &mechanism) continue;
    mechanism.flags |= ITEM_FLAG_IN_BUILDING;
    entry->use_mode = 2;
    break;
  }
}

// Going for the mechanism: walking to it, then taking it up.
void fetch_mechanism(unitst &worker, jobst &job, itemst &mechanism, int32_t role, int16_t goal_kind)
{
  int16_t x, y, z;
  mechanism.get_map_position(x, y, z);
  // An x of -30000 means the item has no place on the map, so it is tested before the reach check.
  if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) {
    cancel_job_with_reason_at(worker, JOB_CANCEL_ITEM_INACCESSIBLE, x, y, z);
    return;
  }
  if (worker.pos.x != x || worker.pos.y != y || worker.pos.z != z) {
    worker.set_path_goal(x, y, z, goal_kind);
    return;
  }
  // The capability flags are brought up to date before the grasps are counted. A worker without a
  // usable grasp gives up here, while the item and its job link are still untouched.
  worker.update_body_capability_flags();
  if (worker.get_usable_grasp_count() <= 0) {
    cancel_job_with_reason(worker, JOB_CANCEL_INCAPABLE_OF_CARRYING, false);
    return;
  }
  // The link is taken off and made again with the same role, so that job_item_of_role still finds
  // the mechanism on the next step. The lost flag has to be clear by the end, since
  // job_link_building_to_trigger cancels the job when it sees it.
  mechanism.remove_all_refs(2);
  job.detach_item(&mechanism);
  job.add_item(&mechanism, role, -1, -1);
  job.flags &= ~JOB_FLAG_ITEM_LOST;
  worker.add_inventory_item(&mechanism, 0, -1, -1, true);
  worker.clear_path();
}

// Linking a door or a hatch: it is worked by the mechanism now, and a closed
// one seals its tile at once.
void adjust_linked_door(buildingst &target)
{
  // Stays null for anything but a door or a hatch, and such a target is left as it is.
  uint16_t *flags = nullptr;
  if (target.get_type() == BUILDING_TYPE_DOOR) flags = &static_cast<building_doorst &>(target).door_flags;
  if (target.get_type() == BUILDING_TYPE_HATCH) flags = &static_cast<building_hatchst &>(target).door_flags;
  if (!flags) return;
  *flags = uint16_t((*flags & ~(DOOR_FLAG_TAKEN_BY_INVADERS | DOOR_FLAG_USED_BY_INTRUDER)) | DOOR_FLAG_MECHANISM);
  // An open door only has its flag bits changed; the tile is touched only for a closed one.
  if (!(*flags & DOOR_FLAG_CLOSED)) return;
  *flags |= DOOR_FLAG_FORBIDDEN;
  const int16_t x = int16_t(target.centerx), y = int16_t(target.centery), z = int16_t(target.z);
  map_clear_designation_bits(world, x, y, z, DESIG_LIQUID_DEPTH);
  // The door itself supplies the occupancy bits for its tile. For every value but 6 the liquid
  // around is woken, and the walk groups are marked as out of date in either case, since the tile
  // can no longer be passed as before.
  const int32_t kind = target.get_open_occupancy();
  set_occupancy_flags(world, x, y, z, uint32_t(kind));
  if (kind != 6) wake_liquid_around(world, x, y, z);
  world.walk_groups_dirty = true;
}

// Each call does one thing: cancel, fetch the mechanism, walk, or work. The checks run in that
// order every time, so a mechanism or building that disappears between steps is noticed before the
// worker acts on it.
void target_side(unitst &worker, jobst &job, itemst *hauled)
{
  itemst *mechanism = job_item_of_role(job, ROLE_TARGET_MECHANISM);
  if (!mechanism) {
    cancel_job_with_reason(worker, REASON_NO_TARGET_MECHANISM);
    return;
  }
  // Another item in hand is dropped first. Clearing the pointer keeps the later in_hand test
  // honest and lets the step go on with nothing hauled.
  if (hauled && hauled != mechanism) {
    worker.drop_inventory_item(hauled);
    hauled = nullptr;
  }
  buildingst *target = job.get_ref_building(GENERAL_REF_BUILDING_TRIGGERTARGET);
  if (!target) {
    cancel_job_with_reason(worker, REASON_NO_TARGET);
    return;
  }
  // A mechanism counts as delivered when it is in hand or already among the building's items; only
  // when neither holds is it fetched.
  const bool in_hand = hauled == mechanism;
  if (!in_hand && !held_by_building(*target, mechanism)) {
    fetch_mechanism(worker, job, *mechanism, ROLE_TARGET_MECHANISM, GOAL_FETCH_TARGET_MECHANISM);
    return;
  }
  if (beside_centre(worker, *target)) {
    worker.clear_path();
    if (!work_done(worker, job)) return;
    install(worker, *target, *mechanism, in_hand);
    // trigger_side uses the same timer. Left at 0, it would make work_done report the second piece
    // of work as finished at once.
    job.completion_timer = -1;
    job.flags |= PHASE_TRIGGER;
    return;
  }
  // The goal is the centre, but the test above already accepts a neighbouring tile, so the work
  // can begin one tile short of it.
  if (!building_is_worked_from_beside(*target)) {
    worker.set_path_goal(int16_t(target->centerx), int16_t(target->centery), int16_t(target->z), GOAL_TO_TARGET);
    return;
  }
  // The rectangle is the centre tile alone, not the whole footprint. Around a 3 by 3 building the
  // border lies 2 from the centre, and beside_centre would never accept a worker standing there.
  tile_rectst centre;
  centre.x1 = centre.x2 = int16_t(target->centerx);
  centre.y1 = centre.y2 = int16_t(target->centery);
  centre.z = int16_t(target->z);
  const map_posst from{worker.pos.x, worker.pos.y, worker.pos.z};
  if (!rect_border_has_reachable_tile(world, centre, from, false)) {
    cancel_job_with_reason(worker, REASON_CANNOT_REACH_SITE, false);
    return;
  }
  // A goal already set within one tile of the footprint is kept, which saves searching for a new
  // spot at every step of the walk.
  const auto &goal = worker.path_goal;
  if (goal.x != -30000 && goal.z == target->z && goal.x >= target->x1 - 1 && goal.x <= target->x2 + 1 &&
      goal.y >= target->y1 - 1 && goal.y <= target->y2 + 1)
    return;
  const map_posst spot = find_nearest_reachable_border_tile(world, centre, from, false);
  worker.set_path_goal(spot.x, spot.y, spot.z, GOAL_TO_TARGET);
}

// Follows the same order as target_side, but the worker must stand exactly on the trigger's
// centre, and the end of the work ties the two buildings together and finishes the job.
void trigger_side(unitst &worker, jobst &job, itemst *hauled)
{
  itemst *mechanism = job_item_of_role(job, ROLE_TRIGGER_MECHANISM);
  if (!mechanism) {
    cancel_job_with_reason(worker, REASON_NO_TRIGGER_MECHANISM);
    return;
  }
  if (hauled && hauled != mechanism) {
    worker.drop_inventory_item(hauled);
    hauled = nullptr;
  }
  buildingst *trigger = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!trigger) {
    cancel_job_with_reason(worker, REASON_NO_TRIGGER);
    return;
  }
  const bool in_hand = hauled == mechanism;
  if (!in_hand && !held_by_building(*trigger, mechanism)) {
    fetch_mechanism(worker, job, *mechanism, ROLE_TRIGGER_MECHANISM, GOAL_FETCH_TRIGGER_MECHANISM);
    return;
  }
  if (worker.pos.x != trigger->centerx || worker.pos.y != trigger->centery || worker.pos.z != trigger->z) {
    worker.set_path_goal(int16_t(trigger->centerx), int16_t(trigger->centery), int16_t(trigger->z), GOAL_TO_TRIGGER);
    return;
  }
  if (!work_done(worker, job)) return;
  install(worker, *trigger, *mechanism, in_hand);
  // The references cross over: the trigger's mechanism names the target building and the target's
  // mechanism names the trigger. With trigger id 12 and target id 40, the role 3 item gets 40 and
  // the role 4 item gets 12. A trigger of the trap type also lists the target's mechanism among
  // its linked items.
  for (job_item_linkst *link : job.items) {
    if (!link || !link->item) continue;
    if (link->role == ROLE_TRIGGER_MECHANISM) {
      if (buildingst *target = job.get_ref_building(GENERAL_REF_BUILDING_TRIGGERTARGET)) {
        link->item->add_general_ref(GENERAL_REF_BUILDING_TRIGGERTARGET, target->id);
        adjust_linked_door(*target);
      }
    } else if (link->role == ROLE_TARGET_MECHANISM) {
      link->item->add_general_ref(GENERAL_REF_BUILDING_TRIGGER, trigger->id);
      if (trigger->get_type() == BUILDING_TYPE_TRAP)
        static_cast<building_trapst *>(trigger)->linked_items.push_back(link->item);
    }
  }
  // Comes after the loop, which still needs the job's item links.
  job_care_finish(worker);
}

void announce_mischief(int16_t type, const char *text, int16_t x, int16_t y, int16_t z)
{
  announcement_requestst request;
  request.type = type;
  request.color = 5;
  request.bright = 1;
  request.pos.x = x, request.pos.y = y, request.pos.z = z;
  add_announcement(world.reports, text, request);
}

// Only the centre matches; standing on another tile of a larger building is not enough.
bool centred_on(const buildingst &b, int16_t x, int16_t y, int16_t z)
{
  return b.centerx == x && b.centery == y && b.z == z;
}

// Accepts null so that list entries can be passed straight in. The building type is tested before
// the cast, and traps of other kinds in the same list are refused.
bool is_trigger(const buildingst *b)
{
  if (!b || b->get_type() != BUILDING_TYPE_TRAP || !fully_built(*b)) return false;
  const int16_t kind = static_cast<const building_trapst *>(b)->trap_type;
  return kind == TRAP_LEVER || kind == TRAP_PRESSURE_PLATE;
}

// A true result also promises that chained_unit is set, which operate_mechanism_at relies on when
// it unchains the creature.
bool is_occupied_chain(const buildingst *b)
{
  return b && b->get_type() == BUILDING_TYPE_CHAIN && static_cast<const building_chainst *>(b)->chained_unit &&
         fully_built(*b);
}

bool cage_lies_free(const itemst &cage)
{
  return cage.get_type() == ITEM_TYPE_CAGE && !(cage.flags & ITEM_NOT_FREE);
}

}  // namespace

// Runs one step of the job. The lost-item check stands before the choice of side, so it covers
// both mechanisms; the hauled item may be null and both sides allow for that.
void job_link_building_to_trigger(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  if (job->flags & JOB_FLAG_ITEM_LOST) {
    cancel_job_with_reason(worker, JOB_CANCEL_JOB_ITEM_LOST);
    return;
  }
  itemst *hauled = worker.get_hauled_item();
  if (job->flags & PHASE_TRIGGER)
    trigger_side(worker, *job, hauled);
  else
    target_side(worker, *job, hauled);
}

bool operate_mechanism_at(int16_t x, int16_t y, int16_t z)
{
  const auto &traps = world.building_handler.lists[BUILDING_LIST_TRAP];
  for (size_t i = traps.size(); i-- > 0;) {
    if (!is_trigger(traps[i]) || !centred_on(*traps[i], x, y, z)) continue;
    auto *trap = static_cast<building_trapst *>(traps[i]);
    // The signal goes out first because a plate that does not reset is taken out of the world just
    // below.
    trap->signal_linked_buildings();
    if (trap->trap_type == TRAP_PRESSURE_PLATE) {
      announce_mischief(ANNOUNCEMENT_MISCHIEF_PLATE, "Something has triggered a pressure plate!", x, y, z);
      if (uint32_t(trap->trap_setting_flags) & PLATE_RESETS)
        trap->trap_byte = gamemode == GAMEMODE_ADVENTURE ? 5 : 101;
      else
        trap->remove_from_world(true, false, false);
    } else {
      announce_mischief(ANNOUNCEMENT_MISCHIEF_LEVER, "Something has pulled a lever!", x, y, z);
      // Flips the lever between 0 and 1: 1 - 0 gives 1, and 1 - 1 gives 0.
      trap->trap_byte = int8_t(1 - trap->trap_byte);
    }
    return true;
  }
  const auto &items = world.items.play_items;
  for (size_t i = items.size(); i-- > 0;) {
    itemst *cage = items[i];
    if (!cage || !cage_lies_free(*cage) || cage->pos.x != x || cage->pos.y != y || cage->pos.z != z) continue;
    // An empty cage is passed over rather than ending the search, so a filled one on the same tile
    // is still found.
    if (!cage->has_general_ref_kind(GENERAL_REF_CONTAINS_UNIT) && !cage->has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM))
      continue;
    announce_mischief(ANNOUNCEMENT_MISCHIEF_CAGE, "Something has emptied a cage!", x, y, z);
    cage->move_contents_to(x, y, z, true, nullptr);
    return true;
  }
  const auto &chains = world.building_handler.lists[BUILDING_LIST_CHAIN];
  for (size_t i = chains.size(); i-- > 0;) {
    if (!is_occupied_chain(chains[i]) || !centred_on(*chains[i], x, y, z)) continue;
    announce_mischief(ANNOUNCEMENT_MISCHIEF_CHAIN, "Something has unchained a creature!", x, y, z);
    static_cast<building_chainst *>(chains[i])->chained_unit->unchain();
    return true;
  }
  return false;
}

void choose_mechanism_to_operate(unitst &unit)
{
  // Cleared first, so that an old goal does not survive when no candidate qualifies.
  unit.path_goal.x = -30000;
  int32_t best = 3120;
  auto consider = [&](int32_t x, int32_t y, int32_t z) {
    // Distance on the level plus the number of levels between: dx 3, dy 4 and two levels down
    // score 5 + 2 = 7. Only a strictly lower score replaces the best, so on a tie within one list
    // the later entry wins, as the lists are walked from the end.
    const int32_t score =
        int16_t(planar(x - unit.pos.x, y - unit.pos.y) + std::abs(z - unit.pos.z));
    if (score >= best) return;
    best = score;
    unit.path_goal.x = int16_t(x), unit.path_goal.y = int16_t(y), unit.path_goal.z = int16_t(z);
  };
  // The three searches share their tests with operate_mechanism_at, so a tile picked here is one
  // it will accept if nothing changes on the way.
  const auto &traps = world.building_handler.lists[BUILDING_LIST_TRAP];
  for (size_t i = traps.size(); i-- > 0;) {
    const buildingst *b = traps[i];
    if (is_trigger(b) && unit.can_reach_tile(int16_t(b->centerx), int16_t(b->centery), int16_t(b->z), false))
      consider(b->centerx, b->centery, b->z);
  }
  const auto &items = world.items.play_items;
  for (size_t i = items.size(); i-- > 0;) {
    const itemst *cage = items[i];
    if (!cage || !cage_lies_free(*cage) || cage->pos.x == -30000) continue;
    if (!cage->has_general_ref_kind(GENERAL_REF_CONTAINS_UNIT) && !cage->has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM))
      continue;
    if (unit.can_reach_tile(cage->pos.x, cage->pos.y, cage->pos.z, false)) consider(cage->pos.x, cage->pos.y, cage->pos.z);
  }
  const auto &chains = world.building_handler.lists[BUILDING_LIST_CHAIN];
  for (size_t i = chains.size(); i-- > 0;) {
    const buildingst *b = chains[i];
    if (is_occupied_chain(b) && unit.can_reach_tile(int16_t(b->centerx), int16_t(b->centery), int16_t(b->z), false))
      consider(b->centerx, b->centery, b->z);
  }
}
