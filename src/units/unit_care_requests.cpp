// Units that cannot look after themselves ask for help: a confined unit for
// water and food, a wounded one to be carried to care, and the dead are given
// a free tomb.
#include <algorithm>

#include "core/game_mode.h"
#include "core/random.h"
#include "defs/item_types.h"
#include "defs/creature_flags.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_requirements.h"
#include "objects/job_item.h"
#include "objects/job_item_search.h"
#include "units/care_list.h"
#include "units/treatment_requests.h"
#include "units/unit_records.h"
#include "units/unit_carried_items.h"
#include "units/combat/health_care.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

constexpr int16_t COUNTER_WATER_PAUSE = 0, COUNTER_FOOD_PAUSE = 1, COUNTER_RECOVERY_PAUSE = 2;
// A pause of 200 holds back the next 200 calls that reach the counter; the call after those gets
// through.
constexpr int32_t REQUEST_PAUSE = 200;
constexpr int16_t JOB_RECOVER_WOUNDED = 164, JOB_GIVE_WATER = 176, JOB_GIVE_FOOD = 177, JOB_GIVE_WATER_2 = 178,
                  JOB_GIVE_FOOD_2 = 179;
constexpr uint32_t JOB_FLAG_BIT_4 = 1u << 4;
constexpr int16_t BUILDING_TYPE_COFFIN_KIND = 3;

// Covers the recovery job 164 and each type treatment_counter knows, so a standing job of one kind
// holds back a request for another.
bool is_care_job(int16_t type) { return (type >= 164 && type <= 172) || type == 207 || type == 208; }

// The item holding the unit, or null.
itemst *container_of(const unitst &u)
{
  for (general_refst *ref : u.general_refs)
    if (ref && ref->get_type() == GENERAL_REF_CONTAINED_IN_ITEM) return ref->get_item();
  return nullptr;
}

// Where the unit is: its container's place when it is inside one.
bool place_of(const unitst &u, int16_t &x, int16_t &y, int16_t &z)
{
  // The container is asked for its place, so u.pos is not consulted for a held unit. On false the
  // coordinates may be unset or -30000, and callers must not use them.
  if (itemst *c = container_of(u)) {
    if (c->flags & ITEM_FLAG_REMOVED) return false;
    c->get_map_position(x, y, z);
  } else {
    x = u.pos.x, y = u.pos.y, z = u.pos.z;
  }
  return x != -30000;
}

// Whether some job of the types already names the unit through a reference
// of the kind.
bool job_exists_for(const unitst &u, int32_t ref_kind, bool (*type_matches)(int16_t))
{
  // The walk starts behind the list's head and may pass over the whole list, and links without a
  // job are skipped.
  for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next) {
    const jobst *job = link->item;
    if (job && type_matches(job->job_type) && job->has_general_ref(ref_kind, u.id)) return true;
  }
  return false;
}

// A paused request counts its pause down and ends; true when paused.
bool paused(unitst &u, int16_t counter)
{
  // A missing counter and one at zero both mean not paused. The countdown happens only here, so a
  // pause is measured in calls that ask about it.
  int32_t *value = u.get_status_counter(counter);
  if (value && *value > 0) {
    --*value;
    return true;
  }
  return false;
}

// The type and the unit reference are set before the item requirements are made, and the finished
// job is then handed to the world's job handler.
void post_care_job(unitst &u, int16_t type, int32_t ref_kind)
{
  jobst *job = new_job();
  job->job_type = type;
  job->add_general_ref(ref_kind, u.id);
  job->flags |= JOB_FLAG_BIT_4;
  make_item_requirements(*job);
  assign_job_slot(world.job_handler, job);
}

bool counts_as_animal(const unitst &u)
{
  // An undead unit lands on the animal side even when it can speak and its caste is no pet.
  return caste_has_flag_bit(u.race, u.caste) || u.undead_info != nullptr || !u.can_speak();
}

}  // namespace

bool get_care_place(const unitst &unit, int16_t &x, int16_t &y, int16_t &z) { return place_of(unit, x, y, z); }

std::vector<int32_t> &care_list()
{
  // One list serves all callers. It holds ids, not pointers, so an entry can outlast its unit and
  // has to be looked up again before use.
  static std::vector<int32_t> list;
  return list;
}

void note_care_request(int32_t unit_id)
{
  std::vector<int32_t> &list = care_list();
  // Taking the id out first keeps it unique and moves it to the newest end: with 4, 7, 9 in the
  // list, noting 7 gives 4, 9, 7.
  list.erase(std::remove(list.begin(), list.end(), unit_id), list.end());
  list.push_back(unit_id);
}

void unitst::update_confined_unit()
{
  itemst *container = container_of(*this);
  int16_t x, y, z;
  // The place has to be read while the unit still refers to its container; once that link is gone,
  // place_of would fall back to the unit's own position.
  if (container && place_of(*this, x, y, z) && container->releases_contained_units()) {
    container->remove_general_ref(GENERAL_REF_CONTAINS_UNIT, id);
    // Both ends of the link must go. Walking backwards lets an entry be erased without shifting
    // those still to be checked.
    for (size_t i = general_refs.size(); i-- > 0;) {
      if (general_refs[i]->get_type() != GENERAL_REF_CONTAINED_IN_ITEM) continue;
      delete general_refs[i];
      general_refs.erase(general_refs.begin() + std::ptrdiff_t(i));
    }
    flags1 &= ~UNIT_FLAGS1_CAGED;
    place_at(x, y, z);
    return;
  }
  request_water_or_food();
}

void unitst::request_water_or_food()
{
  int16_t x, y, z;
  if (!place_of(*this, x, y, z)) return;
  // The very hungry are fed before the merely thirsty drink.
  bool water = false, food = false;
  // At most one need is picked per call. Thirst 30000 with hunger 80000 gives food; thirst 60000
  // with the same hunger gives water; thirst 30000 with hunger 60000 gives water as well.
  if (thirst_timer >= 50000) water = true;
  else if (hunger_timer >= 75000) food = true;
  else if (thirst_timer >= 25000) water = true;
  else if (hunger_timer >= 50000) food = true;
  if (!water && !food) return;
  // Just the chosen need's pause is tested and counted down. While water is chosen and paused, the
  // call ends without turning to food.
  if (paused(*this, water ? COUNTER_WATER_PAUSE : COUNTER_FOOD_PAUSE)) return;
  // Either water job type blocks a new one, though only JOB_GIVE_WATER is posted below.
  if (water && job_exists_for(*this, GENERAL_REF_UNIT_FOODRECEIVER,
                              [](int16_t t) { return t == JOB_GIVE_WATER || t == JOB_GIVE_WATER_2; }))
    water = false;
  if (food && job_exists_for(*this, GENERAL_REF_UNIT_FOODRECEIVER,
                             [](int16_t t) { return t == JOB_GIVE_FOOD || t == JOB_GIVE_FOOD_2; }))
    food = false;
  if (!water && !food) return;
  // The pause and the list entry come before the danger check, so a unit on a dangerous tile is
  // still listed but gets no job, and tries again after the pause.
  set_status_counter(water ? COUNTER_WATER_PAUSE : COUNTER_FOOD_PAUSE, REQUEST_PAUSE);
  note_care_request(id);
  if (is_tile_dangerous(x, y, z)) return;
  post_care_job(*this, water ? JOB_GIVE_WATER : JOB_GIVE_FOOD, GENERAL_REF_UNIT_FOODRECEIVER);
}

void unitst::request_wounded_recovery(bool &already_cared_for)
{
  // False does not prove that the unit lacks care: a paused call or one without a valid place
  // returns before the hospital and traction are checked.
  already_cared_for = false;
  int16_t x, y, z;
  if (!place_of(*this, x, y, z)) return;
  if (paused(*this, COUNTER_RECOVERY_PAUSE)) return;
  // Set ahead of the checks below, so each outcome, including being cared for already, costs a
  // full pause.
  set_status_counter(COUNTER_RECOVERY_PAUSE, REQUEST_PAUSE);
  if (position_in_hospital(x, y, z) || is_in_traction(*this)) {
    already_cared_for = true;
    return;
  }
  note_care_request(id);
  if (job_exists_for(*this, GENERAL_REF_UNIT_PATIENT, is_care_job)) return;
  if (is_tile_dangerous(x, y, z)) return;
  post_care_job(*this, JOB_RECOVER_WOUNDED, GENERAL_REF_UNIT_PATIENT);
}

void unitst::claim_tomb()
{
  // Without a recorded corpse item there is nothing to lay in a tomb.
  if (!counts_as_person() || corpse_item_ids.empty()) return;
  for (const buildingst *owned : owned_buildings)
    if (owned && owned->get_type() == BUILDING_TYPE_CIVZONE && owned->get_subtype() == CIVZONE_TYPE_TOMB) return;
  // A unit can pass the person test above and still be matched as an animal here, as an undead one
  // is.
  const bool animal = counts_as_animal(*this);
  for (buildingst *b : world.building_handler.lists[BUILDING_LIST_ACTIVITY_ZONE]) {
    auto *zone = dynamic_cast<building_civzonest *>(b);
    if (!zone || zone->type != CIVZONE_TYPE_TOMB || !(zone->zone_flags & CIVZONE_FLAG_ACTIVE)) continue;
    // Bit 0 of the tomb's settings refuses animals, bit 1 persons.
    if ((zone->kind_data & 0x3) == 0x3) continue;
    // With kind_data 1 an animal is turned away and a person goes on; with 2 it is the reverse.
    if (animal ? (zone->kind_data & 0x1) : (zone->kind_data & 0x2)) continue;
    const bool has_coffin = std::any_of(zone->contained_buildings.begin(), zone->contained_buildings.end(),
                                        [](const buildingst *c) { return c && c->get_type() == BUILDING_TYPE_COFFIN_KIND; });
    if (!has_coffin) continue;
    zone->remove_owner(this);
    return;
  }
}

namespace {

constexpr int16_t COUNTER_TREATMENT_PAUSE = 3;
constexpr int16_t REST_JOB = 50;
constexpr int32_t TREATMENT_HOLD = 2000;
constexpr int16_t JOB_IMMOBILIZE_BREAK = 166, JOB_APPLY_CAST = 208, SURGERY_JOB = 169;
constexpr uint32_t CRITERIA_MAY_TAKE_KEPT = 1u << 10;

// The status counter that marks a treatment as asked for; -1 for none.
int16_t treatment_counter(int16_t job_type)
{
  // Jobs and counters do not run in step (166 has 37, 208 has 36), hence the table. Counter 31 is
  // also read directly by request_patient_treatments, so the two must agree.
  switch (job_type) {
    case 165: return 29;
    case 166: return 37;
    case 167: return 30;
    case 168: return 31;
    case 169: return 32;
    case 170: return 33;
    case 171: return 34;
    case 172: return 35;
    case 207: return 38;
    case 208: return 36;
    default: return -1;
  }
}

bool cast_makings_at_hand(const unitst &u)
{
  // Only tells whether a match exists, searching from the unit's own position; nothing is reserved
  // for the job.
  auto lying_about = [&](int16_t type, uint32_t flags1, int32_t amount) {
    item_match_criteriast c;
    c.item_type = type;
    c.flags1 = flags1;
    c.flags3 = CRITERIA_MAY_TAKE_KEPT;
    c.use_flags3 = true;
    c.min_dimension = amount;
    c.origin_x = u.pos.x, c.origin_y = u.pos.y, c.origin_z = u.pos.z;
    return find_nearest_item(c) != nullptr;
  };
  return lying_about(ITEM_TYPE_BUCKET, 0x8000000, -1) && lying_about(ITEM_TYPE_CLOTH, 0, 2000) &&
         lying_about(ITEM_TYPE_BAG, 0x400000, -1);
}

}  // namespace

void request_treatment(unitst &u, int16_t job_type)
{
  int16_t x, y, z;
  if (!u.health_record || !place_of(u, x, y, z)) return;
  // All treatments share this pause, so asking for a cleaning also delays a following surgery
  // request.
  if (paused(u, COUNTER_TREATMENT_PAUSE)) return;
  u.set_status_counter(COUNTER_TREATMENT_PAUSE, REQUEST_PAUSE);
  note_care_request(u.id);
  if (job_exists_for(u, GENERAL_REF_UNIT_PATIENT, is_care_job) || u.is_tile_dangerous(x, y, z)) return;
  unit_health_recordst &record = *u.health_record;
  // The search for makings runs only when supply_wait has run out, and the wait restarts whatever
  // it finds. At 0 with all three items found, job 166 becomes 208; at 150 it stays 166.
  if (job_type == JOB_IMMOBILIZE_BREAK && record.supply_wait < 1) {
    record.supply_wait = 200;
    if (cast_makings_at_hand(u)) job_type = JOB_APPLY_CAST;
  }
  // Looked up after the possible switch to a cast, so that the counter belongs to the job really
  // posted.
  const int16_t counter = treatment_counter(job_type);
  // Here the mere presence of the counter blocks the request, even at zero, unlike in paused().
  if (counter < 0 || u.get_status_counter(counter)) return;
  u.set_status_counter(counter, TREATMENT_HOLD);
  jobst *job = new_job();
  job->job_type = job_type;
  if (job_type == SURGERY_JOB) job->stage = 0;  // the kind of surgery is settled at the table
  // The same no-place marker that place_of tests for; the patient is found through the reference.
  job->pos.x = job->pos.y = job->pos.z = -30000;
  job->add_general_ref(GENERAL_REF_UNIT_PATIENT, u.id);
  job->flags |= JOB_FLAG_BIT_4;
  make_item_requirements(*job);
  assign_job_slot(world.job_handler, job);
}

void request_patient_treatments(unitst &u)
{
  if ((u.flags1 & UNIT_FLAGS1_CAGED) || u.webbed >= 10 || u.paralysis >= 100) return;
  // Stale needs are worked out anew before the flags are read below; otherwise the choice would
  // rest on old needs.
  if (u.flags3 & UNIT_FLAGS3_BODY_CACHES_STALE) {
    u.update_treatment_needs();
    u.flags3 &= ~UNIT_FLAGS3_BODY_CACHES_STALE;
  } else if (u.health_record && !(u.health_record->flags & HEALTH_NEEDS_ANY_CARE)) {
    u.health_record->flags &= ~HEALTH_NEEDS_REST;
  }
  const jobst *job = u.current_job;
  if (!job || job->job_type != REST_JOB || !u.health_record) return;
  // Treatment is asked for only once the patient lies at the rest job's own spot, not on the way
  // there.
  if (u.pos.x != job->pos.x || u.pos.y != job->pos.y || u.pos.z != job->pos.z) return;
  unit_health_recordst &r = *u.health_record;
  const uint32_t f = r.flags;
  const bool traction = is_in_traction(u);
  // The most pressing first; one request per step.
  const struct {
    bool wanted;
    int16_t job_type;
  } order[] = {
      {(f & HEALTH_NEEDS_DIAGNOSIS) != 0, 165},
      {(f & HEALTH_NEEDS_CLEANING) && !u.get_status_counter(31), 168},
      {(f & HEALTH_NEEDS_SURGERY) != 0, 169},
      {(f & HEALTH_NEEDS_SUTURES) && r.suture_wait < 1, 170},
      {(f & HEALTH_NEEDS_SET_BONE) != 0, 171},
      {(f & HEALTH_NEEDS_DRESSING) && r.dress_wait < 1, 167},
      {(f & HEALTH_NEEDS_TRACTION) != 0, 172},
  };
  for (const auto &o : order)
    if (o.wanted) {
      // The step ends here even if request_treatment turns the request down; less pressing needs
      // are not tried.
      request_treatment(u, o.job_type);
      return;
    }
  if ((f & HEALTH_NEEDS_IMMOBILIZE) && r.immobilize_wait < 1) {
    request_treatment(u, 166);
  } else if (!traction) {
    if ((f & HEALTH_NEEDS_CRUTCH) && r.crutch_wait < 1) request_treatment(u, 207);
  } else if (r.traction_review < 1) {
    // A patient on the bench is looked at again now and then.
    r.flags |= HEALTH_NEEDS_DIAGNOSIS;
    // The flag raised above puts a diagnosis first on a later call, and this wait keeps the branch
    // shut until it falls below 1.
    r.traction_review = 8400;
  }
}
