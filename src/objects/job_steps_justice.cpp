// Blows dealt as punishment or in a rage: the beating of a convicted
// criminal, a fist fight, and the weapon blows of an execution. The doer
// walks to wherever the target is, frees it (out of its cage, off its links)
// and lands one blow a step.

#include "core/id_vector.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "history/crime.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_item_search.h"
#include "objects/job_kind_steps.h"
#include "objects/job_steps_care.h"
#include "objects/job_steps_justice.h"
#include "units/actions/conflict.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_action.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"
#include "world/world.h"

namespace justice_parts {

constexpr int32_t JOB_CANCEL_TARGET_INACCESSIBLE = 56, JOB_CANCEL_NO_TARGET = 57;
constexpr int16_t PATH_GOAL_TARGET = 105, PATH_GOAL_KIDNAP_VICTIM = 106;
constexpr uint32_t ERRAND_MARK = 1u << 21;  // first flag word: an invader on an errand
constexpr uint32_t BLOW_IN_HAND = 1u << 30;  // read by the strike: no conflict, no held weapon
constexpr uint32_t ITEM_LINK_A = 1u << 20, ITEM_LINK_B = 1u << 19;
constexpr uint32_t UNOPPOSED_BLOW = 0x40;
constexpr int32_t CIRCUMSTANCE_STARTED_FIST_FIGHT = 89, CIRCUMSTANCE_BEAT_AS_PUNISHMENT = 90,
                  CIRCUMSTANCE_BEATEN_AS_PUNISHMENT = 91;
constexpr int32_t CIRCUMSTANCE_HAMMERED = 92, CIRCUMSTANCE_HAMMERED_AS_PUNISHMENT = 93,
                  CIRCUMSTANCE_NO_HAMMER = 94;
constexpr int32_t JOB_CANCEL_NO_EXECUTION_WEAPON = 112,
                  JOB_CANCEL_NOT_APPOINTED = 113;
constexpr int16_t PATH_GOAL_EXECUTION_WEAPON = 171;
constexpr int32_t ENTITY_RESPONSIBILITY_EXECUTIONS = 13;
constexpr int32_t WEAPON_ROLE = 2;
constexpr int32_t FACET_VIOLENT = 11;
constexpr int16_t MOOD_ENRAGED = 1, MOOD_TANTRUM = 2;
// About a quarter of the range drawn from: the draw is taken modulo 2147483647, and 536870912 /
// 2147483647 is 0.25.
constexpr uint32_t ONE_IN_FOUR = 536870912;

void feel(unitst &unit, int32_t kind, int32_t subject = -1, int32_t strength = 100)
{
  thought_circumstancest thought;
  thought.kind = kind;
  thought.subject = subject;
  thought.strength = strength;
  unit.add_emotion(thought);
}

// Callers return early on true. A blow already under way would otherwise be followed by another
// start_attack, and by another blow taken off the sentence, at the next step.
bool attacking(const unitst &unit)
{
  for (const unit_actionst *a : unit.actions)
    if (a && a->kind == UNIT_ACTION_ATTACK) return true;
  return false;
}

// Out of its cage and its links, standing loose on the tile it was held at.
void free_target(unitst &target, int16_t x, int16_t y, int16_t z)
{
  // The tile is vacated first, while the target still has its old position. The x, y, z given to
  // place_at were read by the caller before the release, so they still name the place where it was
  // held.
  target.remove_occupancy();
  target.release_from_container();
  target.clear_pair_links();
  target.clear_target_link();
  if (target.flags3 & ITEM_LINK_A) target.release_item_link_a();
  if (target.flags3 & ITEM_LINK_B) target.release_item_link_b();
  target.place_at(x, y, z);
}

// Hands out the first record with the criminal's id, or null. The pointer leads into the shared
// list, so a count lowered through it is lowered for good.
punishmentst *punishment_of(const unitst &criminal)
{
  for (punishmentst *p : plotinfo.punishments)
    if (p && p->unit_id == criminal.id) return p;
  return nullptr;
}

void finish(unitst &doer)
{
  // Pay and thought come before cancel_job, because the thought takes its subject from the job
  // that is about to end.
  doer.receive_job_pay();
  feel(doer, CIRCUMSTANCE_FINISHED_WORK, doer.current_job ? doer.current_job->job_type : -1, 50);
  doer.cancel_job(true, 30, false, nullptr);
}

bool fights_back(unitst &target, const unitst &doer)
{
  if (!target.current_soul || !target.can_learn()) return false;
  const bool violent = target.current_soul->personality.roll_facet_above(FACET_VIOLENT, 60) ||
                       target.soldier_mood == MOOD_ENRAGED || target.soldier_mood == MOOD_TANTRUM;
  // The doer counts too: against a child, a baby or a doer that cannot learn, even a violent
  // target does not fight back.
  return violent && doer.not_child_or_baby() && doer.can_learn();
}

// The execution skill of the doer's seat with the EXECUTIONS
// responsibility in the keepstead's group; -2 when it holds none.
int32_t execution_skill_of(const unitst &doer)
{
  // Goes from the doer's historical figure through its position links to the entity, the
  // assignment there and the position behind it. The first position with the responsibility
  // decides, and its skill is returned unchanged, so callers compare with -2 exactly.
  const history_figurest *figure = world.history.find_figure(doer.hist_figure_id);
  if (!figure) return -2;
  for (const histfig_entity_linkst *link : figure->entity_links) {
    if (!link || link->get_type() != HISTFIG_ENTITY_LINK_POSITION) continue;
    // While no group is set (-1) this filter is off, and a seat in any entity will do.
    if (plotinfo.group_id != -1 && link->entity_id != plotinfo.group_id) continue;
    if (link->entity_id == -1) continue;
    const historical_entityst *entity = find_entity_by_id(world.entities, link->entity_id);
    if (!entity) continue;
    const entity_position_assignmentst *seat =
        find_entity_by_id(entity->positions.assignments, link->get_position_profile_id());
    if (!seat) continue;
    const entity_positionst *position = find_entity_by_id(entity->positions.own, seat->position_id);
    if (position && position->responsibilities[ENTITY_RESPONSIBILITY_EXECUTIONS]) return position->execution_skill;
  }
  return -2;
}

// The criminal's weapon blows are no longer owed.
void forfeit_weapon_blows(const unitst &criminal)
{
  // Just the weapon blows are cleared; the record stays in the list with its beating count as it
  // was.
  if (punishmentst *record = punishment_of(criminal)) record->hammerstrikes = 0;
}

}  // namespace justice_parts

// One call is one step: walk closer, or free the target and strike. A return without a cancel
// keeps the job, so the next step carries on. Punishment ends by the count in the record, a fist
// fight by chance or by the target fighting back.
void job_beat_target(unitst &doer, unit_situationst *situation)
{
  using namespace justice_parts;
  jobst *job = doer.current_job;
  if (!job) return;
  const bool punishment = job->job_type == JOB_BEAT_CRIMINAL;
  unitst *target = job->get_ref_unit(GENERAL_REF_UNIT_BEATEE);
  if (!target) {
    cancel_job_with_reason(doer, JOB_CANCEL_NO_TARGET, false);
    return;
  }
  int16_t x, y, z;
  get_unit_position(*target, x, y, z);
  if (x == -30000 || !doer.can_reach_tile(x, y, z, punishment)) {
    cancel_job_with_reason(doer, JOB_CANCEL_TARGET_INACCESSIBLE, true);
    return;
  }
  // The position is read anew at every step, so a target that moves is followed.
  if (!unit_within_reach(doer, x, y, z)) {
    doer.set_path_goal(x, y, z, PATH_GOAL_TARGET);
    return;
  }
  free_target(*target, x, y, z);
  if (attacking(doer)) return;
  // Both units carry the mark just for the length of start_attack; it must be cleared straight
  // after, or it would colour later blows.
  target->flags1 |= BLOW_IN_HAND;
  doer.flags1 |= BLOW_IN_HAND;
  doer.start_attack(*target, nullptr, punishment ? UNOPPOSED_BLOW : 0, nullptr, situation);
  doer.flags1 &= ~BLOW_IN_HAND;
  target->flags1 &= ~BLOW_IN_HAND;
  if (punishment) {
    punishmentst *record = punishment_of(*target);
    if (!record) return;
    feel(doer, CIRCUMSTANCE_BEAT_AS_PUNISHMENT);
    feel(*target, CIRCUMSTANCE_BEATEN_AS_PUNISHMENT);
    // With 3 blows owed, the steps leave 2, 1 and 0, and the third ends the job. A count already
    // at 0 is not taken below it, and the job ends after this blow.
    if (record->beating > 0) --record->beating;
    if (record->beating > 0) return;
    finish(doer);
    return;
  }
  const bool fought = fights_back(*target, doer);
  if (fought) start_conflict_between(target, &doer, 3);
  const uint32_t draw = mt_genrand() % 2147483647u;
  // A fight that got no answer goes on with three chances in four, so it lasts about four blows on
  // average. Once the target fights back, the job ends whatever was drawn, as the conflict takes
  // over.
  if (draw >= ONE_IN_FOUR && !fought) return;
  // The offence itself is for the law to note; the fight is over.
  doer.cancel_job(true, 30, false, nullptr);
  if (doer.soldier_mood == MOOD_TANTRUM) feel(doer, CIRCUMSTANCE_STARTED_FIST_FIGHT);
}

// The stage is not stored but worked out anew at each step: no job item means a weapon must be
// found, a weapon not yet hauled must be fetched, and a hauled one is carried to the target for
// the blow.
void job_execute_criminal(unitst &doer, unit_situationst *situation)
{
  using namespace justice_parts;
  jobst *job = doer.current_job;
  if (!job) return;
  unitst *target = job->get_ref_unit(GENERAL_REF_UNIT_BEATEE);
  if (!target) {
    cancel_job_with_reason(doer, JOB_CANCEL_NO_TARGET, false);
    return;
  }
  int16_t x, y, z;
  get_unit_position(*target, x, y, z);
  if (x == -30000 || !doer.can_reach_tile(x, y, z, true)) {
    cancel_job_with_reason(doer, JOB_CANCEL_TARGET_INACCESSIBLE, true);
    return;
  }
  // Asked at every step, so a doer who loses the seat midway stops here. This exit, like those for
  // no weapon and no free hand, also wipes the blows owed; an unreachable target leaves them
  // standing.
  const int32_t skill = execution_skill_of(doer);
  if (skill == -2) {
    cancel_job_with_reason(doer, JOB_CANCEL_NOT_APPOINTED, true);
    forfeit_weapon_blows(*target);
    return;
  }
  if (job->items.empty()) {
    item_match_criteriast c;
    c.item_type = ITEM_TYPE_WEAPON;
    c.candidates = item_type_list_number(ITEM_TYPE_WEAPON);
    c.searcher = &doer;
    c.origin_x = doer.pos.x, c.origin_y = doer.pos.y, c.origin_z = doer.pos.z;
    c.weapon_skill = int16_t(skill);
    itemst *found = find_nearest_item(c);
    if (!found) {
      cancel_job_with_reason(doer, JOB_CANCEL_NO_EXECUTION_WEAPON, true);
      feel(doer, CIRCUMSTANCE_NO_HAMMER);
      forfeit_weapon_blows(*target);
      return;
    }
    // Kept as the job's item, so later steps go for the same weapon instead of searching again.
    job->add_item(found, WEAPON_ROLE, -1, -1);
  }
  itemst *weapon = job->items[0]->item;
  if (itemst *hauled = doer.get_hauled_item()) {
    if (hauled != weapon) {
      // Something else in the hands is dropped, and the same step goes on to fetch the weapon.
      doer.drop_inventory_item(hauled);
    } else {
      if (!unit_within_reach(doer, x, y, z)) {
        doer.set_path_goal(x, y, z, PATH_GOAL_TARGET);
        return;
      }
      free_target(*target, x, y, z);
      if (attacking(doer)) return;
      // Here the target alone is marked, whereas the beating marks both units.
      target->flags1 |= BLOW_IN_HAND;
      doer.start_attack(*target, nullptr, UNOPPOSED_BLOW, nullptr, situation);
      target->flags1 &= ~BLOW_IN_HAND;
      punishmentst *record = punishment_of(*target);
      if (!record) return;
      feel(doer, CIRCUMSTANCE_HAMMERED);
      feel(*target, CIRCUMSTANCE_HAMMERED_AS_PUNISHMENT);
      // Counted as in the beating: 2 owed becomes 1 and the job goes on, then 0 and it finishes.
      if (record->hammerstrikes > 0) --record->hammerstrikes;
      if (record->hammerstrikes > 0) return;
      finish(doer);
      return;
    }
  }
  int16_t wx, wy, wz;
  weapon->get_map_position(wx, wy, wz);
  // The doer must stand on the weapon's very tile; being within reach is enough for the target but
  // not here.
  if (doer.pos.x != wx || doer.pos.y != wy || doer.pos.z != wz) {
    doer.set_path_goal(wx, wy, wz, PATH_GOAL_EXECUTION_WEAPON);
    return;
  }
  // Refreshed first, so that the grasps are counted from the body's present state.
  doer.update_body_capability_flags();
  if (doer.get_usable_grasp_count() < 1) {
    cancel_job_with_reason(doer, JOB_CANCEL_INCAPABLE_OF_CARRYING, false);
    forfeit_weapon_blows(*target);
    return;
  }
  weapon->remove_all_refs(2);
  // Detached before being added again, so the weapon is not listed twice. The lost-item flag is
  // cleared after that, so no such mark stays on the job.
  job->detach_item(weapon);
  job->add_item(weapon, WEAPON_ROLE, -1, -1);
  job->flags &= ~JOB_FLAG_ITEM_LOST;
  doer.add_inventory_item(weapon, INVENTORY_HAULED, -1, -1, true);
  // The path led to the weapon; the next step finds it hauled and sets the target as the goal.
  doer.clear_path();
}

void job_kidnap(unitst &kidnapper, unit_situationst *)
{
  using namespace justice_parts;
  jobst *job = kidnapper.current_job;
  if (!job) return;
  unitst *victim = job->get_ref_unit(GENERAL_REF_UNIT_KIDNAPEE);
  int16_t x = -30000, y = -30000, z = -30000;
  if (victim) get_unit_position(*victim, x, y, z);
  if (!victim || x == -30000 || !kidnapper.can_reach_tile(x, y, z, true)) {
    // The errand mark stays on here; it is taken off when there is no bag or when the victim has
    // been caught.
    kidnapper.cancel_job(false, 0, false, nullptr);
    return;
  }
  itemst *bag = nullptr;
  // Runs from the last entry to the first, for example 2, 1, 0 with three entries, and stops at
  // the first bag found. Testing before the decrement keeps the unsigned index from wrapping on an
  // empty inventory. A bag carried in another mode does not count.
  for (size_t i = kidnapper.inventory.size(); i-- > 0 && !bag;) {
    const unit_inventory_itemst *entry = kidnapper.inventory[i];
    if (entry && entry->item && entry->item->get_type() == ITEM_TYPE_BAG && entry->mode == INVENTORY_WEAPON)
      bag = entry->item;
  }
  if (!bag) {
    // Nothing to carry the victim off in: the errand is over.
    kidnapper.cancel_job(false, 0, false, nullptr);
    kidnapper.flags1 &= ~ERRAND_MARK;
    return;
  }
  if (!unit_within_reach(kidnapper, x, y, z)) {
    kidnapper.set_path_goal(x, y, z, PATH_GOAL_KIDNAP_VICTIM);
    return;
  }
  victim->put_in_cage(*bag);
  kidnapper.flags1 &= ~ERRAND_MARK;
  kidnapper.cancel_job(true, 0, false, nullptr);
}
