// The treatments that put something on a patient's body: a splint, a
// dressing, a suture, a crutch and a cast, and setting a bone by hand. Each
// shares the patient checks, the work timer and the finish of patient care;
// the supply is found once, fetched, carried to the patient and used there.

#include <vector>

#include "defs/caste_body.h"
#include "defs/item_types.h"
#include "defs/material.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_kind_steps.h"
#include "objects/job_skill.h"
#include "objects/job_steps_care.h"
#include "objects/job_steps_treat.h"
#include "objects/job_substeps.h"
#include "objects/job_water.h"
#include "objects/item_world_lists.h"
#include "units/combat/health_care.h"
#include "units/combat/wound_record.h"
#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_records.h"
#include "world/material_reference.h"
#include "world/tile_material.h"
#include "world/world.h"

// Named, not anonymous: the unity build joins this file with other steps.
namespace treat_parts {

// An item with any of these flag bits set is passed over by find_supply.
constexpr uint32_t UNFREE_ITEM_FLAGS = 0xE92CB2;
constexpr uint32_t STATUS_SPLINT = 1u << 12, STATUS_BANDAGED = 1u << 13, STATUS_CAST = 1u << 14;
constexpr uint32_t WOUND_SUTURED = 1u << 4;
constexpr uint32_t PART_OVERLAPPING_FRACTURE = 1u << 31;
// Each amount is both the least a found item must hold and the size of the piece cut from it, so a
// supply that passes the search is enough for one treatment.
constexpr int32_t CLOTH_PER_DRESSING = 2000, THREAD_PER_SUTURE = 15;

// What one supplied treatment looks for and where it walks.
struct supplied_treatment {
  int16_t job_type;
  int32_t list;  // the world item list searched; -1 the item type's own
  int16_t item_type;
  int32_t min_amount;  // of dimension times stack, 0 none
  int32_t reason;
  int16_t goal_to_supply, goal_to_patient;
  int32_t skill;  // -1: no work timer
};

// One row per job type. Adding a row also needs a case in supply_wait_of, for the wait, and in
// job_supplied_treatment, for the effect; without the latter the supply is fetched and the job
// finishes with nothing applied.
constexpr supplied_treatment TREATMENTS[] = {
    {JOB_IMMOBILIZE_BREAK, -1, ITEM_TYPE_SPLINT, 0, JOB_CANCEL_NEED_SPLINT, 41, 32, SKILL_SET_BONE},
    {JOB_DRESS_WOUND, WORLD_ITEM_LIST_SMALL_GOODS, ITEM_TYPE_CLOTH, CLOTH_PER_DRESSING, JOB_CANCEL_NEED_CLOTH, 44, 160,
     SKILL_DRESS_WOUNDS},
    {JOB_SUTURE, WORLD_ITEM_LIST_SMALL_GOODS, ITEM_TYPE_THREAD, THREAD_PER_SUTURE, JOB_CANCEL_NEED_THREAD, 43, 34,
     SKILL_SUTURE},
    {JOB_BRING_CRUTCH, -1, ITEM_TYPE_CRUTCH, 0, JOB_CANCEL_NEED_CRUTCH, 42, 33, -1},
};

const supplied_treatment *treatment_of(int16_t job_type)
{
  for (const supplied_treatment &t : TREATMENTS)
    if (t.job_type == job_type) return &t;
  return nullptr;
}

// Null covers three cases alike: a slot past the end, an empty entry and an entry without an item.
// The supplied treatments use slot 0; the cast uses 0 for cloth, 1 for the powder bag and 2 for
// the bucket.
itemst *job_item(const jobst &job, size_t slot)
{
  return slot < job.items.size() && job.items[slot] ? job.items[slot]->item : nullptr;
}

// The health record's count-down that holds back a new request for the
// treatment's supply.
int16_t *supply_wait_of(unit_health_recordst &record, int16_t job_type)
{
  switch (job_type) {
    case JOB_IMMOBILIZE_BREAK: return &record.immobilize_wait;
    case JOB_DRESS_WOUND: return &record.dress_wait;
    case JOB_SUTURE: return &record.suture_wait;
    case JOB_BRING_CRUTCH: return &record.crutch_wait;
    default: return nullptr;
  }
}

// A part past the end of the status list counts as having no splint, bandage or cast.
uint32_t status_of(const unitst &u, size_t part)
{
  return part < u.body_part_status.size() ? u.body_part_status[part] : 0;
}

const caste_body_partst *part_of(const unitst &u, int32_t part)
{
  if (!u.body || part < 0 || size_t(part) >= u.body->body_parts.size()) return nullptr;
  return u.body->body_parts[size_t(part)];
}

// p.layer of a wound counts within its body part, so the part is resolved first and the index
// checked against that part's own layers.
const caste_tissue_layerst *layer_of(const unitst &u, int32_t part, int32_t layer)
{
  const caste_body_partst *p = part_of(u, part);
  if (!p || layer < 0 || size_t(layer) >= p->layers.size()) return nullptr;
  return p->layers[size_t(layer)];
}

// A dressing or suture goes on a layer linked to no other layer and still
// healing.
bool layer_takes_care(const unitst &u, const unit_wound_partst &p)
{
  // Two indexes are in play: the layer within its part finds the links, and the global layer id
  // finds the healing interval. The intervals must be current, which is why both callers run
  // update_healing_intervals first.
  const caste_tissue_layerst *layer = layer_of(u, p.body_part, p.layer);
  if (!layer || layer->subordinate_layer != -1 || layer->connecting_layer != -1) return false;
  return p.global_layer_id >= 0 && size_t(p.global_layer_id) < u.layer_healing_intervals.size() &&
         u.layer_healing_intervals[size_t(p.global_layer_id)] > 0;
}

uint32_t *part_word(unit_health_recordst &record, int32_t part)
{
  return part >= 0 && size_t(part) < record.body_part_flags.size() ? &record.body_part_flags[size_t(part)] : nullptr;
}

// Tells whether a request is still open on some part; the record-wide flag may be cleared once
// this is false.
bool any_part_has(const unit_health_recordst &record, uint32_t bit)
{
  for (uint32_t word : record.body_part_flags)
    if (word & bit) return true;
  return false;
}

// What the five values mean depends on the job type; most treatments give material type, material
// index, part and item id, with -1 for a place not used.
void record(unitst &patient, const unitst &worker, int16_t job_type, int32_t a, int32_t b, int32_t c, int32_t d,
            int32_t e)
{
  const int32_t values[5] = {a, b, c, d, e};
  patient.record_treatment(worker.id, job_type, values);
}

// The amount the supply is used by; a larger one gives a piece of exactly
// that amount and keeps the rest.
itemst *take_piece(itemst &supply, int32_t amount)
{
  // A cloth of 10000 asked for 2000 gives a new piece of 2000 and keeps 8000; one of 2000 or less
  // is handed back whole. Callers can compare the result with the supply to learn which happened.
  if (supply.get_total_dimension() <= amount) return &supply;
  itemst *piece = item_handlerst_create_item(supply.get_type(), supply.get_subtype(), supply.get_mat_type(),
                                             supply.get_mat_index(), -1, false);
  // When no piece can be made, the whole supply is used instead, so the caller need not handle
  // null.
  if (!piece) return &supply;
  piece->set_stack_size(1);
  piece->set_dimension(amount);
  supply.consume_dimension(amount);
  piece->add_to_world_lists(true);
  return piece;
}

// The nearest free item of the treatment's kind the worker can reach; on a
// tie the one met first from the list's end stays.
itemst *find_supply(const unitst &worker, const supplied_treatment &t)
{
  // A list of -1 in the table means the world list belonging to the item type. The small goods
  // list is shared, which is why the loop also compares each item's type.
  const int32_t list = t.list >= 0 ? t.list : item_type_list_number(t.item_type);
  const std::vector<itemst *> *items = world.items.list(list);
  if (!items) return nullptr;
  itemst *best = nullptr;
  // The comparison below is strict, so an item at distance 3120 or more is not taken even when
  // nothing else is found.
  int32_t best_distance = 3120;
  for (size_t i = items->size(); i-- > 0;) {
    itemst *item = (*items)[i];
    if (!item || item->get_type() != t.item_type || !item_is_loose_or_in_bin(*item) || (item->flags & UNFREE_ITEM_FLAGS))
      continue;
    // For a dressing, a cloth with 1500 left is skipped however near it lies, because 2000 is
    // needed.
    if (t.min_amount > 0 && item->get_total_dimension() < t.min_amount) continue;
    int16_t x, y, z;
    item->get_map_position(x, y, z);
    if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) continue;
    const int32_t d = compute_distance_3d(int16_t(x - worker.pos.x), int16_t(y - worker.pos.y), int16_t(z - worker.pos.z));
    if (d < best_distance) best = item, best_distance = d;
  }
  return best;
}

// No supply: the request is held back and the job is not requeued.
void give_up_for_supply(unitst &worker, jobst &job, const supplied_treatment &t)
{
  job.flags &= ~JOB_FLAG_REPEAT;
  // The wait is set before the cancellation, while the job can still name its patient. A patient
  // without a health record has nothing to hold back, and the job is cancelled all the same.
  if (unitst *patient = job.get_ref_unit(GENERAL_REF_UNIT_PATIENT))
    if (patient->health_record)
      if (int16_t *wait = supply_wait_of(*patient->health_record, t.job_type)) *wait = 200;
  cancel_job_with_reason(worker, t.reason);
}

// True while the supply is still to be found or fetched this tick.
bool fetch_supply(unitst &worker, jobst &job, const supplied_treatment &t)
{
  // Slot 0 holds the chosen supply between calls, so the search runs once and later calls go on
  // with the same item. After giving up, the true result makes the caller stop, as the job has
  // been cancelled.
  itemst *supply = job_item(job, 0);
  if (!supply) {
    if (itemst *found = find_supply(worker, t))
      job.add_item(found, 1, -1, -1);
    else
      give_up_for_supply(worker, job, t);
    return true;
  }
  itemst *hauled = worker.get_hauled_item();
  // The single way to get false: the supply is in the worker's hands. Anything else being hauled
  // is dropped first.
  if (hauled == supply) return false;
  if (hauled) worker.drop_inventory_item(hauled);
  int16_t x, y, z;
  supply->get_map_position(x, y, z);
  if (x == -30000) {
    // Lost on the way: the next tick looks for another.
    job.detach_item_at(0);
    return true;
  }
  // On the supply's tile it is detached, freed of its references, attached to the job again so the
  // next call finds it in slot 0, and then hauled. The old job position and path are cleared
  // because the next walk leads to the patient.
  if (worker.pos.x == x && worker.pos.y == y && worker.pos.z == z) {
    job.detach_item_at(0);
    supply->remove_all_refs(2);
    job.add_item(supply, 1, -1, 0);
    job.flags &= ~JOB_FLAG_ITEM_LOST;
    worker.add_inventory_item(supply, INVENTORY_HAULED, -1, -1, true);
    job.pos.x = -30000;
    worker.clear_path();
    return true;
  }
  worker.set_path_goal(x, y, z, t.goal_to_supply);
  return true;
}

// Old references go before the item enters the patient's inventory. A part of -1 means the item
// sits on no body part, as with the crutch, and a wound id of -1 ties it to no wound.
void put_on_patient(unitst &patient, itemst &item, int16_t mode, int32_t part, int32_t wound_id)
{
  item.remove_all_refs(2);
  if (unit_inventory_itemst *entry = patient.add_inventory_item(&item, mode, int16_t(part), -1, true))
    entry->wound_id = wound_id;
}

void apply_splint(unitst &worker, unitst &patient, itemst &splint)
{
  unit_health_recordst *health = patient.health_record;
  if (!health) return;
  // One splint serves one part: the highest-numbered part that is flagged and has neither splint
  // nor cast. With parts 3 and 8 flagged, part 8 gets it and part 3 keeps its flag for another
  // job.
  for (size_t part = health->body_part_flags.size(); part-- > 0;) {
    uint32_t &word = health->body_part_flags[part];
    if (!(word & HEALTH_PART_IMMOBILIZE) || (status_of(patient, part) & (STATUS_SPLINT | STATUS_CAST))) continue;
    put_on_patient(patient, splint, INVENTORY_WORN, int32_t(part), -1);
    word &= ~HEALTH_PART_IMMOBILIZE;
    // The record-wide flag has to outlast this job while another part still waits.
    if (!any_part_has(*health, HEALTH_PART_IMMOBILIZE)) health->flags &= ~HEALTH_NEEDS_IMMOBILIZE;
    record(patient, worker, JOB_IMMOBILIZE_BREAK, splint.get_mat_type(), splint.get_mat_index(), int32_t(part),
           splint.id, -1);
    return;
  }
}

void apply_dressing(unitst &worker, unitst &patient, itemst &cloth)
{
  unit_health_recordst *health = patient.health_record;
  if (!health) return;
  // All dressing requests are wiped and then rebuilt from the wounds as they stand now, so a
  // request whose wound has healed or been bandaged does not linger.
  for (uint32_t &word : health->body_part_flags) word &= ~HEALTH_PART_DRESSING;
  health->flags &= ~HEALTH_NEEDS_DRESSING;
  patient.update_healing_intervals();
  bool dressed = false;
  for (size_t w = patient.wounds.size(); w-- > 0;) {
    const unit_woundst *wound = patient.wounds[w];
    if (!wound) continue;
    for (size_t i = wound->parts.size(); i-- > 0;) {
      const unit_wound_partst *p = wound->parts[i];
      // Cuts of 25 percent and deeper qualify; 24 is passed over, as are entries without a layer
      // or body part.
      if (!p || p->layer == -1 || p->penetration_percent <= 24 || p->body_part < 0) continue;
      const size_t part = size_t(p->body_part);
      // This also covers the part bandaged a moment ago in this loop. With two wounds on part 7
      // and an earlier one on part 3, the first on part 7 is dressed, the second is skipped as
      // bandaged, and part 3 is flagged.
      if (part < patient.body_part_status.size() && (patient.body_part_status[part] & STATUS_BANDAGED)) continue;
      if (!layer_takes_care(patient, *p)) continue;
      uint32_t *word = part_word(*health, p->body_part);
      if (dressed) {
        // Another job will follow for the rest.
        if (word) *word |= HEALTH_PART_DRESSING;
        health->flags |= HEALTH_NEEDS_DRESSING;
        continue;
      }
      dressed = true;
      if (part < patient.body_part_status.size()) patient.body_part_status[part] |= STATUS_BANDAGED;
      // The piece can be the cloth itself, so the inventory and the treatment record use the piece
      // from here on.
      itemst *piece = take_piece(cloth, CLOTH_PER_DRESSING);
      put_on_patient(patient, *piece, INVENTORY_WRAPPED, p->body_part, wound->id);
      worker.add_skill_experience(SKILL_DRESS_WOUNDS, 30);
      if (word) *word &= ~HEALTH_PART_DRESSING;
      record(patient, worker, JOB_DRESS_WOUND, piece->get_mat_type(), piece->get_mat_index(), p->body_part, piece->id,
             -1);
    }
  }
}

void apply_suture(unitst &worker, unitst &patient, itemst &thread)
{
  unit_health_recordst *health = patient.health_record;
  if (!health) return;
  // The requests are rebuilt from the wounds as for dressings, but the finished mark sits on the
  // whole wound rather than on the body part.
  for (uint32_t &word : health->body_part_flags) word &= ~HEALTH_PART_SUTURES;
  health->flags &= ~HEALTH_NEEDS_SUTURES;
  patient.update_healing_intervals();
  bool sutured = false;
  for (size_t w = patient.wounds.size(); w-- > 0;) {
    unit_woundst *wound = patient.wounds[w];
    if (!wound || (wound->flags & WOUND_SUTURED)) continue;
    for (size_t i = wound->parts.size(); i-- > 0;) {
      const unit_wound_partst *p = wound->parts[i];
      // Sutures are for cuts of 75 percent and deeper, against 25 for a dressing.
      if (!p || p->layer == -1 || p->penetration_percent <= 74 || !layer_takes_care(patient, *p)) continue;
      if (sutured) {
        if (uint32_t *word = part_word(*health, p->body_part)) *word |= HEALTH_PART_SUTURES;
        health->flags |= HEALTH_NEEDS_SUTURES;
        continue;
      }
      sutured = true;
      wound->flags |= WOUND_SUTURED;
      itemst *piece = take_piece(thread, THREAD_PER_SUTURE);
      put_on_patient(patient, *piece, INVENTORY_SEWN_INTO, p->body_part, wound->id);
      worker.add_skill_experience(SKILL_SUTURE, 30);
      record(patient, worker, JOB_SUTURE, piece->get_mat_type(), piece->get_mat_index(), p->body_part, piece->id, -1);
      // One wound per job; its other parts are closed with it.
      break;
    }
    // Wounds above w need no second look: each was empty, already sutured or without a part that
    // qualifies, or it would have been chosen before this one.
    if (sutured) {
      // Deep cuts of the later (lower) wounds wait for another job.
      for (size_t v = w; v-- > 0;) {
        const unit_woundst *later = patient.wounds[v];
        if (!later || (later->flags & WOUND_SUTURED)) continue;
        for (const unit_wound_partst *p : later->parts)
          if (p && p->layer != -1 && p->penetration_percent > 74 && layer_takes_care(patient, *p)) {
            if (uint32_t *word = part_word(*health, p->body_part)) *word |= HEALTH_PART_SUTURES;
            health->flags |= HEALTH_NEEDS_SUTURES;
          }
      }
      return;
    }
  }
}

// The crutch goes into the patient's hands as a weapon, whether or not there is a health record to
// update. Its treatment entry is laid out differently: item type and subtype come first, then the
// material and the id.
void bring_crutch(unitst &worker, unitst &patient, itemst &crutch)
{
  put_on_patient(patient, crutch, INVENTORY_WEAPON, -1, -1);
  if (patient.health_record) patient.health_record->flags &= ~HEALTH_NEEDS_CRUTCH;
  record(patient, worker, JOB_BRING_CRUTCH, crutch.get_type(), crutch.get_subtype(), crutch.get_mat_type(),
         crutch.get_mat_index(), crutch.id);
}

// Each call goes as far as it can: supply in hand, patient found, within reach, work done, supply
// used. An unfinished stage returns and is tried again on the next call, so the supply comes
// before the walk to the patient.
void job_supplied_treatment(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  const supplied_treatment *t = treatment_of(job->job_type);
  if (!t || fetch_supply(worker, *job, *t)) return;
  int16_t x, y, z;
  unitst *patient = job_care_patient(worker, t->job_type != JOB_BRING_CRUTCH, true, x, y, z);
  if (!patient) return;
  if (!unit_within_reach(worker, x, y, z)) {
    worker.set_path_goal(x, y, z, t->goal_to_patient);
    return;
  }
  // The crutch has skill -1 and is handed over on arrival without any work time.
  if (t->skill >= 0 && !job_care_work_tick(worker, *job, t->skill)) return;
  // Needs no null check: fetch_supply returned false, which happens only with the item of slot 0
  // in the worker's hands.
  itemst *supply = job_item(*job, 0);
  switch (t->job_type) {
    case JOB_IMMOBILIZE_BREAK: apply_splint(worker, *patient, *supply); break;
    case JOB_DRESS_WOUND: apply_dressing(worker, *patient, *supply); break;
    case JOB_SUTURE: apply_suture(worker, *patient, *supply); break;
    case JOB_BRING_CRUTCH: bring_crutch(worker, *patient, *supply); break;
    default: break;
  }
  // The job ends even when no body part took the supply, for example when the break was splinted
  // in the meantime.
  job_care_finish(worker);
}

}  // namespace treat_parts

// The powder qualifies by its material, which must name another material it hardens into with
// water; a material that cannot be decoded counts as unfit.
bool item_is_cast_powder(const itemst &item)
{
  if (item.get_type() != ITEM_TYPE_POWDER_MISC) return false;
  const materialst *material = decode_material(world, item.get_mat_type(), item.get_mat_index());
  return material && material->hardens_with_water_mat_type != -1;
}

void job_set_bone(unitst &worker, unit_situationst *)
{
  using namespace treat_parts;
  jobst *job = worker.current_job;
  if (!job) return;
  int16_t x, y, z;
  unitst *patient = job_care_patient(worker, true, true, x, y, z);
  if (!patient) return;
  if (!unit_within_reach(worker, x, y, z)) {
    // Losing reach sets the timer back to -1, so work done before the patient moved away does not
    // count.
    job->completion_timer = -1;
    worker.set_path_goal(x, y, z, PATH_GOAL_PATIENT_FOR_CARRY);
    return;
  }
  if (!job_care_work_tick(worker, *job, SKILL_SET_BONE)) return;
  unit_health_recordst *health = patient->health_record;
  // part becomes the highest flagged part, and flagged stops at 2 because only "one" or "more"
  // matters later. With parts 3, 8 and 11 flagged, part is 11 and the loop ends after part 8.
  int32_t part = -1, flagged = 0;
  if (health && (health->flags & HEALTH_NEEDS_SET_BONE))
    for (size_t i = health->body_part_flags.size(); i-- > 0 && flagged < 2;)
      if (health->body_part_flags[i] & HEALTH_PART_SET_BONE) {
        if (flagged++ == 0) part = int32_t(i);
      }
  bool set = false;
  if (part >= 0)
    for (unit_woundst *wound : patient->wounds) {
      if (!wound) continue;
      // No early exit: all breaks on the chosen part that can be set are set in one go, across
      // every wound.
      for (unit_wound_partst *p : wound->parts) {
        // A break with loose or driven-in fragments or overlapping ends cannot be set by hand and
        // keeps its settable bit.
        if (!p || p->body_part != part || p->layer == -1 || p->penetration_percent <= 0 || p->fragment_layer_id != -1 ||
            (p->flags1 & (WOUND_PART_FRAGMENTS_DRIVEN_IN | PART_OVERLAPPING_FRACTURE)) ||
            !(p->flags2 & WOUND_PART2_SETTABLE_BROKEN))
          continue;
        p->flags2 &= ~WOUND_PART2_SETTABLE_BROKEN;
        set = true;
      }
    }
  // Paid for each finished round of work, including one in which nothing could be set.
  worker.receive_job_pay();
  if (set) {
    // health cannot be null here: set needs a part, and a part is found only through the health
    // record.
    health->body_part_flags[size_t(part)] &= ~HEALTH_PART_SET_BONE;
    worker.add_skill_experience(SKILL_SET_BONE, 30);
    record(*patient, worker, JOB_SET_BONE, part, -1, -1, -1, -1);
    // If this was the one flagged part, the request is closed and the job ends. Otherwise the
    // timer starts afresh and the same job goes on; with this part's bit cleared, the next round
    // picks the next lower flagged part.
    if (flagged == 1) {
      health->flags &= ~HEALTH_NEEDS_SET_BONE;
      worker.cancel_job(true, 0, false, nullptr);
    } else {
      job->completion_timer = get_job_work_time(*job, worker, true, 0);
    }
    return;
  }
  // A flagged part with nothing to set means the record no longer fits the wounds, so a new
  // diagnosis is asked for. With no flagged part at all, the request itself is withdrawn.
  if (part >= 0)
    health->flags |= HEALTH_NEEDS_DIAGNOSIS;
  else if (health)
    health->flags &= ~HEALTH_NEEDS_SET_BONE;
  worker.cancel_job(true, 0, false, nullptr);
}

void job_apply_cast(unitst &worker, unit_situationst *)
{
  using namespace treat_parts;
  jobst *job = worker.current_job;
  if (!job) return;
  int16_t x, y, z;
  unitst *patient = job_care_patient(worker, true, false, x, y, z);
  if (!patient) return;
  // The first helper to return true ends this call, and the chain is run from the start on the
  // next. The order fills the job's slots as read below: cloth in 0, powder bag in 1, bucket in 2.
  // Each is brought to the patient before the next is fetched, and the bucket is filled on its
  // way.
  if (job_get_cloth(worker) || job_bring_item_to_unit(worker, 0, patient) || job_get_cast_powder_bag(worker) ||
      job_bring_item_to_unit(worker, 1, patient) || job_get_bucket(worker, 2) ||
      job_fill_bucket_with_water(worker, 2) || job_bring_item_to_unit(worker, 2, patient) ||
      job_go_next_to_unit(worker, patient))
    return;
  if (!job_care_work_tick(worker, *job, SKILL_SET_BONE)) return;
  unit_health_recordst *health = patient->health_record;
  // Same choice as for a splint: the highest flagged part with neither splint nor cast.
  int32_t part = -1;
  if (health)
    for (size_t i = health->body_part_flags.size(); i-- > 0;)
      if ((health->body_part_flags[i] & HEALTH_PART_IMMOBILIZE) && !(status_of(*patient, i) & (STATUS_SPLINT | STATUS_CAST))) {
        part = int32_t(i);
        break;
      }
  itemst *cloth = job_item(*job, 0), *bag = job_item(*job, 1), *bucket = job_item(*job, 2);
  if (part >= 0 && cloth && bag && bucket) {
    // Searches a container's references from the last to the first and gives the first item inside
    // that passes the test, or null.
    auto last_content = [](itemst &container, auto test) -> itemst * {
      for (size_t i = container.general_refs.size(); i-- > 0;) {
        general_refst *ref = container.general_refs[i];
        if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
        if (itemst *inside = ref->get_item(); inside && test(*inside)) return inside;
      }
      return nullptr;
    };
    itemst *powder = last_content(*bag, [](const itemst &i) { return item_is_cast_powder(i); });
    itemst *water = last_content(*bucket, [](const itemst &i) {
      return i.get_type() == ITEM_TYPE_LIQUID_MISC && i.get_mat_type() == MAT_WATER;
    });
    if (powder && water) {
      itemst *piece = take_piece(*cloth, CLOTH_PER_DRESSING);
      // The cast is made of what the powder hardens into, not of the powder; the powder's own
      // material stays as the fallback if it cannot be decoded.
      int16_t mat_type = powder->get_mat_type();
      int32_t mat_index = powder->get_mat_index();
      if (const materialst *m = decode_material(world, mat_type, mat_index))
        mat_type = m->hardens_with_water_mat_type, mat_index = m->hardens_with_water_mat_index;
      itemst *cast = item_handlerst_create_item(ITEM_TYPE_ORTHOPEDIC_CAST, -1, mat_type, mat_index, -1, false);
      if (auto *made = dynamic_cast<item_orthopedic_castst *>(cast)) {
        // The cast's two words come from the powder's material and from the name of the body part,
        // with "body" kept when the part has no name.
        get_material_class_word(world, made->cast_word_b, powder->get_mat_type(), powder->get_mat_index(), 0, false, 0);
        made->cast_word_a = "body";
        if (const caste_body_partst *p = part_of(*patient, part); p && !p->name_singular.empty())
          made->cast_word_a = p->name_singular[0];
      }
      // Powder, water and cloth are destroyed only once the cast exists.
      if (cast) {
        cast->add_to_world_lists(true);
        // Copied now because the treatment record below names the powder's material after the
        // powder is gone.
        const int32_t powder_mat_type = powder->get_mat_type(), powder_mat_index = powder->get_mat_index();
        // When the whole cloth was used it is still attached to the job and must be detached
        // before it is destroyed; a piece cut from it was never a job item.
        if (piece == cloth) job->detach_item(cloth);
        item_list_remove_and_destroy(powder, false);
        item_list_remove_and_destroy(water, false);
        item_list_remove_and_destroy(piece, false);
        put_on_patient(*patient, *cast, INVENTORY_WRAPPED, part, -1);
        health->body_part_flags[size_t(part)] &= ~HEALTH_PART_IMMOBILIZE;
        record(*patient, worker, JOB_APPLY_CAST, powder_mat_type, powder_mat_index, part, cast->id, -1);
        if (!any_part_has(*health, HEALTH_PART_IMMOBILIZE)) health->flags &= ~HEALTH_NEEDS_IMMOBILIZE;
      }
    }
  }
  job_care_finish(worker);
}

// Gives callers outside treat_parts one entry for all four supplied treatments; the job type picks
// the row of the table.
void job_treat_with_supply(unitst &worker, unit_situationst *situation)
{
  treat_parts::job_supplied_treatment(worker, situation);
}
