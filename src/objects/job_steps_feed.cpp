// Caring for creatures: water brought in a bucket, food brought and eaten,
// a small pet picked up and carried off, and aquariums drained and filled.

#include <vector>

#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_actual.h"
#include "objects/job.h"
#include "objects/item_move_into_container.h"
#include "objects/job_item.h"
#include "objects/job_skill.h"
#include "objects/job_kind_steps.h"
#include "objects/job_steps_care.h"
#include "objects/job_steps_feed.h"
#include "objects/job_steps_water.h"
#include "objects/job_substeps.h"
#include "objects/job_water.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_eating.h"
#include "units/unit_food_seeking.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace feed_parts {

// Carries out jobs that bring something to a creature or a building, one step per call. Shared
// helpers check the receiver or building, fetch the bucket or food and send the worker on its way;
// when one reports that it is not ready, it has already done this call's work or ended the job, so
// the entry function just returns. The helpers must run in the order written, because the later
// ones count on the item being in hand. The job's item list, timers and flags hold the progress
// between calls. Once a job is finished, only pointers fetched beforehand are used.
constexpr uint32_t UNFREE_ITEM_FLAGS = 0xE92CB2;
constexpr uint32_t UNFREE_ITEM_FLAGS2 = 1u << 3;
constexpr int16_t PATH_GOAL_GIVE_WATER_BUCKET = 37, PATH_GOAL_GIVE_WATER_TARGET = 45;
constexpr int16_t PATH_GOAL_FOOD = 46, PATH_GOAL_FOOD_TARGET = 47;
constexpr int16_t PATH_GOAL_CAPTURE_PET = 23;
constexpr int16_t PATH_GOAL_UNFILL_BUCKET = 28, PATH_GOAL_FILL_BUCKET = 29;
constexpr int32_t JOB_CANCEL_NO_BUILDING = 32, JOB_CANCEL_INAPPROPRIATE_BUILDING = 33;
constexpr int32_t AQUARIUM_WATER_WANTED = 10;
constexpr int32_t POND_SETTING = 1;  // the pit zone is a pond
constexpr int16_t MAT_GRIME = 18, MAT_SALT = 14;
constexpr int32_t CIRCUMSTANCE_RECEIVED_WATER = 161, CIRCUMSTANCE_GAVE_WATER = 162;
constexpr int32_t CIRCUMSTANCE_RECEIVED_FOOD = 163, CIRCUMSTANCE_GAVE_FOOD = 164;
constexpr int32_t JOB_CANCEL_NOTHING_TO_CATCH = 17, JOB_CANCEL_NO_FOOD = 22, JOB_CANCEL_NOT_RESTRAINED = 30,
                  JOB_CANCEL_NO_CREATURE = 31, JOB_CANCEL_ANIMAL_INACCESSIBLE = 10, JOB_CANCEL_ITEM_LOST = 52;
constexpr int32_t ITEM_ROLE_PET = 2;

// Gives null for a missing slot as well as for an empty link, which the fetching helpers read as
// nothing chosen yet.
itemst *item_at(const jobst &job, size_t slot)
{
  return slot < job.items.size() && job.items[slot] ? job.items[slot]->item : nullptr;
}

bool stands_on(const unitst &worker, int16_t x, int16_t y, int16_t z)
{
  return worker.pos.x == x && worker.pos.y == y && worker.pos.z == z;
}

void feel_circumstance(unitst &unit, int32_t kind)
{
  thought_circumstancest thought;
  thought.kind = kind;
  thought.strength = 100;
  unit.add_emotion(thought);
}

// Turns an item lying on the worker's tile into one it hauls for the job. Old links and references
// go first, then the item is linked again as the job's own; this also works for a piece freshly
// split from a stack. The lost flag is cleared so that later checks do not end the job, and the
// path is cleared because the walk to the item is over.
void take_up(unitst &worker, jobst &job, itemst &item)
{
  job.detach_item(&item);
  item.remove_all_refs(2);
  job.add_item(&item, 1, -1, 0);
  job.flags &= ~JOB_FLAG_ITEM_LOST;
  worker.add_inventory_item(&item, INVENTORY_HAULED, -1, -1, true);
  worker.clear_path();
}

// The receiver of the job, when it is restrained and can be reached; the
// job ends otherwise.
unitst *restrained_receiver(unitst &worker, const jobst &job, int16_t &x, int16_t &y, int16_t &z)
{
  // Looked up anew on every call, so a creature that is freed, moves or becomes unreachable midway
  // is noticed. The coordinates are meaningful only when a receiver is returned; on null the job
  // has already been ended.
  unitst *receiver = job.get_ref_unit(GENERAL_REF_UNIT_FOODRECEIVER);
  if (!receiver) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_CREATURE, true);
    return nullptr;
  }
  // Being caged or chained is enough, and so is belonging to the player's civilisation; only a
  // creature that is neither is refused.
  if (!(receiver->flags1 & (UNIT_FLAGS1_CAGED | UNIT_FLAGS1_CHAINED)) && !receiver->is_player_civ_member()) {
    cancel_job_with_reason(worker, JOB_CANCEL_NOT_RESTRAINED, true);
    return nullptr;
  }
  get_unit_position(*receiver, x, y, z);
  if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) {
    cancel_job_with_reason(worker, JOB_CANCEL_ANIMAL_INACCESSIBLE, true);
    return nullptr;
  }
  return receiver;
}

// The nearest free bucket holding water only or nothing (for draining,
// nothing at all); on a tie the one earlier in the list stays.
itemst *find_bucket(const unitst &worker, bool empty)
{
  const std::vector<itemst *> *buckets = world.items.list(item_type_list_number(ITEM_TYPE_BUCKET));
  if (!buckets) return nullptr;
  itemst *best = nullptr;
  // Buckets at a distance of 3120 or more are never chosen, since a candidate must be strictly
  // nearer than the best so far.
  int32_t best_distance = 3120;
  for (itemst *bucket : *buckets) {
    // For draining, any contents rule the bucket out. For the other jobs a count of -1 does, while
    // a bucket with 0 units or more of water is accepted.
    if (!bucket || !item_is_loose_or_in_bin(*bucket) || (bucket->flags & UNFREE_ITEM_FLAGS) ||
        (bucket->flags2 & UNFREE_ITEM_FLAGS2) ||
        (empty ? (bucket->flags & ITEM_FLAG_HAS_CONTENTS) != 0 : count_water_units(*bucket) == -1))
      continue;
    int16_t x, y, z;
    bucket->get_map_position(x, y, z);
    if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) continue;
    const int32_t d = compute_distance_3d(int16_t(x - worker.pos.x), int16_t(y - worker.pos.y), int16_t(z - worker.pos.z));
    if (d < best_distance) best = bucket, best_distance = d;
  }
  return best;
}

// True while the bucket is still to be found or fetched.
bool fetch_bucket(unitst &worker, jobst &job, int16_t goal_kind)
{
  // The job type decides which buckets qualify. False is returned only when the job's bucket is in
  // the worker's hands, so callers may then use item slot 0 without a null test.
  const bool drain = job.job_type == JOB_DRAIN_AQUARIUM;
  itemst *bucket = item_at(job, 0);
  if (!bucket) {
    if (itemst *found = find_bucket(worker, drain)) {
      job.add_item(found, 1, -1, -1);
    } else {
      // The repeat flag has to be cleared before the job is ended. Without a bucket a filling job
      // is thus not repeated, whereas a draining job keeps its flag.
      if (!drain) job.flags &= ~JOB_FLAG_REPEAT;
      cancel_job_with_reason(worker, JOB_CANCEL_NEED_EMPTY_BUCKET, true);
    }
    return true;
  }
  itemst *hauled = worker.get_hauled_item();
  if (hauled == bucket) return false;
  // The hands are emptied of anything else before the worker goes for the bucket.
  if (hauled) worker.drop_inventory_item(hauled);
  // Work done without the bucket does not count: the timer goes back to its unstarted state until
  // the bucket is held.
  job.completion_timer = -1;
  int16_t x, y, z;
  bucket->get_map_position(x, y, z);
  if (stands_on(worker, x, y, z)) {
    take_up(worker, job, *bucket);
    // Only the water-giving job also forgets its stored tile when the bucket is picked up; the
    // other jobs keep theirs.
    if (goal_kind == PATH_GOAL_GIVE_WATER_BUCKET) job.pos.x = -30000;
    return true;
  }
  worker.set_path_goal(x, y, z, goal_kind);
  return true;
}

// True while the food is still to be found or fetched.
bool fetch_food(unitst &worker, jobst &job, unitst &receiver, int16_t goal_kind = PATH_GOAL_FOOD)
{
  // Works like fetch_bucket, but the choice depends on who will eat. False means that the food in
  // slot 0 is hauled. If the chosen food can no longer be reached, it is unlinked and the job goes
  // on, so another piece can be found instead of the whole job failing.
  itemst *food = item_at(job, 0);
  if (!food) {
    itemst *best = nullptr, *fallback = nullptr;
    find_food_for_unit(worker, best, fallback, true, &receiver);
    // The fallback is used only when the search found no best food; with neither, the job ends and
    // is not repeated.
    if (itemst *found = best ? best : fallback) {
      job.add_item(found, 0, -1, -1);
    } else {
      job.flags &= ~JOB_FLAG_REPEAT;
      cancel_job_with_reason(worker, JOB_CANCEL_NO_FOOD, true);
    }
    return true;
  }
  itemst *hauled = worker.get_hauled_item();
  if (hauled == food) return false;
  if (hauled) worker.drop_inventory_item(hauled);
  int16_t x, y, z;
  food->get_map_position(x, y, z);
  if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) {
    // Searched again on the next tick.
    job.detach_item_at(0);
    return true;
  }
  if (stands_on(worker, x, y, z)) {
    itemst *piece = food;
    // A stack of 6 loses one unit to the worker and the remaining 5 are released from the job.
    // When no unit can be split off, the piece stays the whole stack.
    if (food->get_stack_size() > 1) {
      if (itemst *one = food->split_off(1, false)) {
        one->add_to_world_lists(true);
        job.detach_item_at(0);
        piece = one;
      }
    }
    take_up(worker, job, *piece);
    return true;
  }
  // The walk is issued once and then left alone for 50 calls, which spares a new path request on
  // every one of them.
  if (job.wait_counter < 1) {
    worker.set_path_goal(x, y, z, goal_kind);
    job.wait_counter = 50;
  } else {
    --job.wait_counter;
  }
  return true;
}

// The holder building the aquarium job works in; the job ends without one.
buildingst *aquarium_holder(unitst &worker, jobst &job)
{
  if (job.flags & JOB_FLAG_ITEM_LOST) {
    cancel_job_with_reason(worker, JOB_CANCEL_ITEM_LOST, false);
    return nullptr;
  }
  // The building is checked on every call, so a job whose building is gone or has become
  // unsuitable ends before more work is done. Null means the job has been ended.
  buildingst *holder = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!holder) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING, true);
    return nullptr;
  }
  // What fits depends on the job: draining accepts any actual building, filling a pond needs a
  // pond zone with the pond setting on, and the remaining case needs a cage.
  bool fits = false;
  if (job.job_type == JOB_DRAIN_AQUARIUM) {
    fits = holder->is_actual();
  } else if (job.job_type == JOB_FILL_POND) {
    // The type is compared before the cast, because the holder may be any kind of building.
    const auto *zone = holder->get_type() == BUILDING_TYPE_CIVZONE ? static_cast<const building_civzonest *>(holder) : nullptr;
    fits = zone && zone->type == CIVZONE_TYPE_POND && (zone->kind_data & POND_SETTING);
  } else {
    fits = holder->get_type() == BUILDING_TYPE_CAGE;
  }
  if (!fits) {
    cancel_job_with_reason(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING, true);
    return nullptr;
  }
  return holder;
}

// The worker's goal lies in the building; false when it was sent there.
bool at_building(unitst &worker, buildingst &building)
{
  // Looks at where the worker is heading, not where it stands. A goal outside the building and its
  // neighbouring tiles means it has not been sent yet, or was sent elsewhere, for instance to the
  // bucket. Once the goal fits, the result is true only on that exact tile.
  if (!building.covers_tile_or_neighbour(worker.path_goal.x, worker.path_goal.y, worker.path_goal.z, false)) {
    building.send_unit_to_work_spot(worker);
    return false;
  }
  return stands_on(worker, worker.path_goal.x, worker.path_goal.y, worker.path_goal.z);
}

// Takes the building's first contained item as the tank; null when there is none, which callers
// have to test.
itemst *tank_of(const buildingst &building)
{
  return building.contained_items.empty() || !building.contained_items[0] ? nullptr
                                                                          : building.contained_items[0]->item;
}

// Returns a separate list, so callers can move or destroy the items while the container's own
// references change.
std::vector<itemst *> contents_of(const itemst &container)
{
  std::vector<itemst *> out;
  for (general_refst *ref : container.general_refs)
    if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (itemst *inside = ref->get_item()) out.push_back(inside);
  return out;
}

void exercise_bucket_work(unitst &worker)
{
  for (int32_t attribute : {0, 2, 3}) worker.gain_physical_attribute_exp(attribute, 1);
  for (int32_t attribute : {5, 10}) worker.gain_mental_attribute_exp(attribute, 1);
}

}  // namespace feed_parts

bool job_fetch_food_for(unitst &worker, jobst &job, unitst &receiver, int16_t goal_kind)
{
  return feed_parts::fetch_food(worker, job, receiver, goal_kind);
}

// Spills the liquid of the tank at the worker's feet after a spell of work at the building. The
// bucket must be in hand throughout, though nothing is put into it here.
void job_drain_aquarium(unitst &worker, unit_situationst *)
{
  using namespace feed_parts;
  jobst *job = worker.current_job;
  if (!job) return;
  buildingst *holder = aquarium_holder(worker, *job);
  // Evaluated from left to right, so the worker is not sent to the building until the bucket is
  // held.
  if (!holder || fetch_bucket(worker, *job, PATH_GOAL_UNFILL_BUCKET) || !at_building(worker, *holder)) return;
  // A negative timer is replaced by the work time. With 2, two calls count down and train the
  // worker, and the call after that drains the tank.
  if (job->completion_timer < 0) {
    job->completion_timer = get_job_work_time(*job, worker, true, 0);
    return;
  }
  if (job->completion_timer > 0) {
    --job->completion_timer;
    exercise_bucket_work(worker);
    return;
  }
  job_care_finish(worker);
  if (itemst *tank = tank_of(*holder); tank && (tank->flags & ITEM_FLAG_HAS_CONTENTS))
    for (itemst *inside : contents_of(*tank)) {
      // Only liquids are taken out; anything else in the tank stays there.
      if (inside->get_type() != ITEM_TYPE_LIQUID_MISC) continue;
      // The references tying the liquid to the tank are removed before it is placed on the ground.
      inside->remove_all_refs(2);
      inside->place_on_ground(true, worker.pos.x, worker.pos.y, worker.pos.z, false);
    }
  exercise_bucket_work(worker);
}

// Fetches a bucket, fills it, carries it to the cage and tips it into the tank. Unlike draining,
// there is no work timer: the transfer happens on the call in which the worker arrives.
void job_fill_aquarium(unitst &worker, unit_situationst *)
{
  using namespace feed_parts;
  jobst *job = worker.current_job;
  if (!job) return;
  buildingst *cage = aquarium_holder(worker, *job);
  if (!cage || fetch_bucket(worker, *job, PATH_GOAL_FILL_BUCKET)) return;
  itemst *bucket = item_at(*job, 0);
  // Filling comes before walking to the cage; the other order would bring an empty bucket there.
  if (!job_fill_hauled_container(worker, AQUARIUM_WATER_WANTED, *bucket) || !at_building(worker, *cage)) return;
  job_care_finish(worker);
  itemst *tank = tank_of(*cage);
  // Whatever is in the bucket is moved, without a test of its type. If there is no tank, the
  // contents stay in the bucket.
  if (tank && (bucket->flags & ITEM_FLAG_HAS_CONTENTS))
    for (itemst *inside : contents_of(*bucket)) move_item_into_container(*inside, *tank);
}

// Waters a creature from the bucket. The receiver is checked before anything is fetched, so no
// trip is made for one that cannot be served.
void job_give_water(unitst &worker, unit_situationst *)
{
  using namespace feed_parts;
  jobst *job = worker.current_job;
  if (!job) return;
  int16_t x, y, z;
  unitst *receiver = restrained_receiver(worker, *job, x, y, z);
  // The three steps are tried in order and the first one still unfinished uses up the call; the
  // walk to the receiver starts only when the bucket needs no more filling.
  if (!receiver || fetch_bucket(worker, *job, PATH_GOAL_GIVE_WATER_BUCKET) || job_fill_bucket_with_water(worker, 0)) return;
  if (!unit_within_reach(worker, x, y, z)) {
    worker.set_path_goal(x, y, z, PATH_GOAL_GIVE_WATER_TARGET);
    return;
  }
  // The bucket has to be read from the job before job_care_finish, as the job is not to be used
  // afterwards.
  itemst *bucket = item_at(*job, 0);
  job_care_finish(worker);
  // The liquids are gathered first and drunk afterwards, so that drinking cannot disturb the walk
  // through the bucket's references.
  std::vector<itemst *> water;
  for (size_t i = bucket->general_refs.size(); i-- > 0;) {
    general_refst *ref = bucket->general_refs[i];
    if (ref->get_type() != GENERAL_REF_CONTAINS_ITEM) continue;
    if (itemst *inside = ref->get_item(); inside && inside->get_type() == ITEM_TYPE_LIQUID_MISC) water.push_back(inside);
  }
  // The thoughts are given for each liquid item, not once per visit: two separate stacks of water
  // leave two thoughts with the receiver and two with the worker.
  for (itemst *liquid : water) {
    drink_item(*receiver, *liquid, true);
    feel_circumstance(*receiver, CIRCUMSTANCE_RECEIVED_WATER);
    feel_circumstance(worker, CIRCUMSTANCE_GAVE_WATER);
  }
}

// Takes the same course as giving water, with food in place of the bucket and no filling in
// between.
void job_give_food(unitst &worker, unit_situationst *)
{
  using namespace feed_parts;
  jobst *job = worker.current_job;
  if (!job) return;
  int16_t x, y, z;
  unitst *receiver = restrained_receiver(worker, *job, x, y, z);
  if (!receiver || fetch_food(worker, *job, *receiver)) return;
  if (!unit_within_reach(worker, x, y, z)) {
    worker.set_path_goal(x, y, z, PATH_GOAL_FOOD_TARGET);
    return;
  }
  // Fetched while the job still holds it; the meal itself takes place after the job has been
  // closed.
  itemst *food = item_at(*job, 0);
  job_care_finish(worker);
  eat_item(*receiver, *food);
  feel_circumstance(*receiver, CIRCUMSTANCE_RECEIVED_FOOD);
  feel_circumstance(worker, CIRCUMSTANCE_GAVE_FOOD);
}

// The pet is handled as an item of the job and is found by its role, whatever slot it occupies.
// Its position is read on every call, so the worker follows it if it is moved.
void job_recover_pet(unitst &worker, unit_situationst *)
{
  using namespace feed_parts;
  jobst *job = worker.current_job;
  if (!job) return;
  if (job->flags & JOB_FLAG_ITEM_LOST) {
    cancel_job_with_reason(worker, JOB_CANCEL_ITEM_LOST, false);
    return;
  }
  const job_item_linkst *link = job->find_item_link(ITEM_ROLE_PET);
  itemst *pet = link ? link->item : nullptr;
  if (!pet) {
    cancel_job_with_reason(worker, JOB_CANCEL_NOTHING_TO_CATCH, false);
    return;
  }
  int16_t x, y, z;
  pet->get_map_position(x, y, z);
  if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) {
    cancel_job_with_reason(worker, JOB_CANCEL_ANIMAL_INACCESSIBLE, false);
    return;
  }
  // Being within reach is enough; the worker need not stand on the pet's own tile.
  if (!unit_within_reach(worker, x, y, z)) {
    worker.set_path_goal(x, y, z, PATH_GOAL_CAPTURE_PET);
    return;
  }
  // Old references are removed before the pet enters the inventory, so it is not tied to its
  // former place as well.
  pet->remove_all_refs(2);
  worker.add_inventory_item(pet, INVENTORY_PET, -1, -1, true);
  worker.cancel_job(true, 30, false, nullptr);
}

// Fills a bucket, walks to the edge of the pond and empties it there. It ends the job after one
// bucket, whether or not anything was poured.
void job_fill_pond(unitst &worker, unit_situationst *)
{
  using namespace feed_parts;
  jobst *job = worker.current_job;
  if (!job) return;
  buildingst *holder = aquarium_holder(worker, *job);
  if (!holder || fetch_bucket(worker, *job, PATH_GOAL_FILL_BUCKET)) return;
  // The cast holds for a pond-filling job because aquarium_holder has already rejected a holder
  // that is not a pond zone.
  auto *pond = static_cast<building_civzonest *>(holder);
  itemst *bucket = item_at(*job, 0);
  if (!job_fill_hauled_container(worker, AQUARIUM_WATER_WANTED, *bucket)) return;
  const auto &goal = worker.path_goal;
  // The goal may still be the one used for the bucket or the water. Anything that is not an edge
  // tile is replaced by one, and the job ends when no edge can be reached.
  if (goal.x == -30000 || !pond->is_pond_edge_tile(goal.x, goal.y, goal.z)) {
    if (!pond->go_to_pond_edge(worker))
      cancel_job_with_reason(worker, feed_parts::JOB_CANCEL_INAPPROPRIATE_BUILDING, true);
    return;
  }
  if (!stands_on(worker, goal.x, goal.y, goal.z)) return;
  std::vector<itemst *> water;
  int32_t units = 0;
  bool grime = false, salt = false;
  // Only water is counted and collected. One tainted item is enough to mark the whole load with
  // grime or salt.
  for (itemst *inside : contents_of(*bucket)) {
    if (inside->get_type() != ITEM_TYPE_LIQUID_MISC || inside->get_mat_type() != MAT_WATER) continue;
    water.push_back(inside);
    units += inside->get_stack_size();
    if (const auto *actual = dynamic_cast<const item_actualst *>(inside))
      for (const contaminantst *c : actual->contaminants) {
        grime |= c && c->mat_type == MAT_GRIME;
        salt |= c && c->mat_type == MAT_SALT;
      }
  }
  // At least ten units are needed, counted over all stacks: 4 and 6 are poured, 4 and 5 are not
  // and stay in the bucket.
  if (units > 9) {
    if (pond->pour_water_into_pond(worker.pos.x, worker.pos.y, worker.pos.z, grime, salt)) {
      // Poured out: the water items are gone.
      for (itemst *poured : water) item_list_remove_and_destroy(poured, false);
    } else {
      // When the pond does not take the water, the bucket is emptied onto the worker's tile, and
      // this moves all its contents, not just the water.
      bucket->move_contents_to(worker.pos.x, worker.pos.y, worker.pos.z, false, nullptr);
    }
  }
  job_care_finish(worker);
}
