// Eating, provisions, waterskins and sand: the steps of jobs that carry one
// item. Built so far: collecting sand into a bag, eating (seated at a chair and a table when one is
// free, else standing), putting provisions into the backpack, and filling
// the waterskins a unit carries from a drink.

#include <algorithm>
#include <cstdlib>

#include "defs/attributes.h"
#include "defs/item_types.h"
#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_job_types.h"
#include "objects/building_kinds.h"
#include "objects/building_users.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_item.h"
#include "objects/job_kind_steps.h"
#include "objects/job_skill.h"
#include "objects/job_substeps.h"
#include "objects/zone_tile_tests.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/tile_chooser.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_eating.h"
#include "units/unit_positions.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Moves each of three jobs forward one small step per call: an entry function reads the worker's
// current job, does the first thing still outstanding and returns. Progress is therefore kept
// outside the functions, in the job's item list, position, timers and building reference, and in
// what the worker hauls. An item is first walked to, then unlinked, linked again and taken in
// hand, and the following calls act on the item in hand. The order of the checks matters, since
// later steps rely on earlier ones having ruled out a lost item, an empty list or a missing
// position. The value -30000 in an x coordinate stands for no tile.
constexpr int32_t FLASK_UNITS = 3;
constexpr int16_t PATH_GOAL_FETCH_DRINK = 56;

// True means the job has just been ended and the caller must return at once. False guarantees that
// the job has at least one item, which is what lets the callers read items[0] without a test. The
// lost flag is looked at first, so a job whose item was lost and whose list is empty too reports
// the loss.
bool leave_for_lost_item(unitst &worker, jobst &job)
{
  int32_t kind = -1;
  if (job.flags & JOB_FLAG_ITEM_LOST) kind = JOB_CANCEL_JOB_ITEM_LOST;
  else if (job.items.empty()) kind = JOB_CANCEL_NO_ITEM;
  if (kind < 0) return false;
  cancel_job_with_reason(worker, kind, false);
  return true;
}

// A walk re-issued at most once every 51 steps while the unit has not
// arrived.
void walk_with_patience(unitst &worker, jobst &job, int16_t x, int16_t y, int16_t z, int16_t goal)
{
  // While the counter runs, the path goal is left alone even if the target tile passed in has
  // changed; the new tile is taken up when the counter reaches 0.
  if (job.wait_counter > 0) {
    --job.wait_counter;
    return;
  }
  worker.set_path_goal(x, y, z, goal);
  job.wait_counter = 50;
}

// Adds up the stack sizes of the drinks inside the flask, not the number of items: stacks of 1 and
// 2 give 3. Contents of other types are ignored, and an empty flask gives 0.
int32_t drink_units_in(const itemst &flask)
{
  int32_t units = 0;
  for (general_refst *ref : flask.general_refs)
    if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM)
      if (const itemst *inside = ref->get_item())
        if (inside->get_type() == ITEM_TYPE_DRINK) units += inside->get_stack_size();
  return units;
}

constexpr int16_t JOB_TYPE_GET_PROVISIONS = 18;
constexpr int16_t PATH_GOAL_FETCH_FOOD = 57;
constexpr int16_t PATH_GOAL_TO_CHAIR = 58;
constexpr int16_t PATH_GOAL_SIT_DOWN = 59;
constexpr int32_t JOB_CANCEL_BUILDING_UNREACHABLE = 80;
constexpr int32_t HUNGER_TOO_GREAT_TO_SIT = 75000;
constexpr int16_t USE_AS_CHAIR = 0, USE_AS_TABLE = 1;
constexpr int16_t STATUS_NO_DINING_COMPLAINT = 8;
constexpr int32_t ATE_WITHOUT_TABLE = 104, ATE_AT_CROWDED_TABLE = 105, DINING_ROOM_QUALITY = 106,
                  NO_DINING_ROOM = 107, ATE_STANDING = 108;

// The severity is carried in subject2 and may be negative: judge_dining_room passes -1 to -5 for a
// hall below the expected tier.
void feel(unitst &eater, int32_t kind, int32_t severity = 0, int32_t strength = 100)
{
  thought_circumstancest thought;
  thought.kind = kind;
  thought.subject2 = severity;
  thought.strength = strength;
  eater.add_emotion(thought);
}

// Built, its own item not forbidden, and nobody using it yet.
bool seat_is_free(buildingst &building)
{
  if (!building.is_complete()) return false;
  if (const auto *actual = dynamic_cast<const building_actualst *>(&building))
    if (actual->first_item_has_flag19()) return false;
  const building_use_listsst *lists = building.get_use_lists();
  // A building that has no use lists at all counts as free; otherwise a single user is enough to
  // make it taken.
  return !lists || lists->ids.empty();
}

bool at_centre(const unitst &u, const buildingst &b)
{
  return u.pos.x == b.centerx && u.pos.y == b.centery && u.pos.z == b.z;
}

// The best free table beside the seat the eater sits on (the first on
// ties); none that the eater may not use.
buildingst *table_beside(unitst &eater)
{
  buildingst *best = nullptr;
  int32_t best_value = 0;
  for (buildingst *table : world.building_handler.lists[BUILDING_LIST_TABLE]) {
    // The seat test is applied to tables as well, so a table with a registered user is passed over
    // even if it has room on another side.
    if (!seat_is_free(*table) || table->z != eater.pos.z) continue;
    // A difference of at most 1 on both axes takes in the eight surrounding tiles, diagonals
    // included, measured from the table's centre.
    if (std::abs(table->centerx - eater.pos.x) > 1 || std::abs(table->centery - eater.pos.y) > 1) continue;
    const int32_t value = table->get_use_score(&eater, JOB_TYPE_EAT);
    // Starting from 0 with a strict comparison rejects scores of 0 or less and keeps the earlier
    // table when two score the same.
    if (value > best_value) best = table, best_value = value;
  }
  return best;
}

// What the eater thinks of the hall it eats in, against what its offices
// ask for.
void judge_dining_room(unitst &eater, buildingst &table)
{
  const int32_t required = get_held_position_room_requirements(eater).dining;
  int32_t value = 0;
  // Several dining halls may cover the same table; the most valuable one counts. The value stays 0
  // when there is none.
  for (building_civzonest *zone : table.relations)
    if (zone->type == CIVZONE_TYPE_DINING_HALL) value = std::max(value, zone->get_room_value(&eater));
  // The status silences the complaints only; a hall above the expected tier still pleases an
  // excused eater.
  const bool excused = eater.get_status_counter(STATUS_NO_DINING_COMPLAINT) != nullptr;
  // The complaint grows with the requirement: 2500 asked for gives a strength of 2500 / 100 + 10 =
  // 35. With nothing required and nothing found, both tiers below are equal, d is 0 and nothing is
  // felt.
  if (value == 0 && required > 0) {
    if (!excused) feel(eater, NO_DINING_ROOM, 0, required / 100 + 10);
    return;
  }
  const int32_t d = value_tier_of(value) - value_tier_of(required);
  // The severity is capped at 5 but the strength is not: a hall 7 tiers above the requirement
  // gives severity 5 and strength 70.
  if (d >= 1) feel(eater, DINING_ROOM_QUALITY, std::min(d, 5), d * 10);
  else if (d <= -1 && !excused) feel(eater, DINING_ROOM_QUALITY, std::max(d, -5), d * 10);
}

void take_out_of_inventory(unitst &eater, itemst &item)
{
  // Walked from the end so that an entry removed at i can only shift entries already visited. The
  // index is unsigned, hence the test before the decrement takes effect.
  for (size_t i = eater.inventory.size(); i-- > 0;)
    if (eater.inventory[i]->item == &item) eater.drop_inventory_entry((int32_t)i, false);
}

// Seated: the food goes onto a table beside the seat, and the meal goes on.
void eat_seated(unitst &eater, itemst &food)
{
  // Laying the food on the table empties the hands, so the search and the thoughts about the hall
  // are skipped on later calls and the meal simply continues. While the food is still in hand, a
  // table is looked for again.
  if (eater.get_hauled_item()) {
    if (buildingst *table = table_beside(eater)) {
      judge_dining_room(eater, *table);
      // Counted before the food is added, so the eater's own meal does not make the table crowded.
      if (table->contained_items.size() > 1) feel(eater, ATE_AT_CROWDED_TABLE);
      // The food leaves the inventory before the table takes it, so that it is never held in both
      // places.
      take_out_of_inventory(eater, food);
      table->add_contained_item(&food);
      add_building_user(world.buildings_in_use, table, eater.id, USE_AS_TABLE);
    }
    // Asked a second time because the branch above may just have put the food down; only an eater
    // that found no table still hauls here.
    if (eater.get_hauled_item()) feel(eater, ATE_WITHOUT_TABLE);
  }
  eat_step(eater, food);
}

// The best free chair the eater can reach: a higher use value wins, a
// nearer one on equal values; a chair of value 1 must be nearer than 3120.
buildingst *choose_chair(unitst &eater)
{
  buildingst *best = nullptr;
  // The starting pair acts as an imaginary chair to beat. A chair of value 1 at distance 3000 wins
  // on distance, one of value 1 at 3200 does not, and one of value 2 wins at any distance. Values
  // of 0 or less can never win.
  int32_t best_value = 1, best_distance = 3120;
  for (buildingst *chair : world.building_handler.lists[BUILDING_LIST_CHAIR]) {
    if (!seat_is_free(*chair)) continue;
    if (!eater.can_reach_tile((int16_t)chair->centerx, (int16_t)chair->centery, (int16_t)chair->z, true)) continue;
    const int32_t value = chair->get_use_score(&eater, JOB_TYPE_EAT);
    const int32_t distance = compute_distance_3d((int16_t)(chair->centerx - eater.pos.x),
                                                 (int16_t)(chair->centery - eater.pos.y),
                                                 (int16_t)(chair->z - eater.pos.z));
    if (value > best_value || (value == best_value && distance < best_distance))
      best = chair, best_value = value, best_distance = distance;
  }
  return best;
}


constexpr int16_t PATH_GOAL_FETCH_BAG = 19, PATH_GOAL_TO_SAND = 20;
constexpr int32_t JOB_CANCEL_NEED_EMPTY_BAG = 5, JOB_CANCEL_NO_SAND_ZONE = 88, JOB_CANCEL_SAND_VANISHED = 89;
constexpr int32_t CIVZONE_TYPE_SAND_COLLECTION = 84;
// Tested as one mask: a single matching bit is enough to rule a bag out.
constexpr uint32_t UNFREE_BAG_FLAGS = 0xE92CB2;

// Decides whether the worker may take this bag: it must be loose or in a bin, carry none of the
// barred flags, lie on a reachable tile, and hold neither an item nor a unit.
bool usable_bag(const unitst &worker, const itemst &bag)
{
  if (!item_is_loose_or_in_bin(bag) || (bag.flags & UNFREE_BAG_FLAGS) || (bag.flags2 & ITEM_FLAG2_KEPT_IN_PLACE))
    return false;
  int16_t x, y, z;
  bag.get_map_position(x, y, z);
  // The missing position is tested first, so that -30000 is never handed to the reachability check
  // as if it were a tile.
  if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) return false;
  return !bag.has_general_ref_kind(GENERAL_REF_CONTAINS_ITEM) && !bag.has_general_ref_kind(GENERAL_REF_CONTAINS_UNIT);
}

// The nearest usable bag closer than 3120; the earlier one on a tie.
itemst *nearest_empty_bag(const unitst &worker)
{
  const std::vector<itemst *> *bags = world.items.list(item_type_list_number(ITEM_TYPE_BAG));
  // There may be no list for bags, which is treated like having no bag.
  if (!bags) return nullptr;
  itemst *best = nullptr;
  int32_t best_distance = 3120;
  for (itemst *bag : *bags) {
    if (!usable_bag(worker, *bag)) continue;
    int16_t x, y, z;
    bag->get_map_position(x, y, z);
    const int32_t d = compute_distance_3d((int16_t)(x - worker.pos.x), (int16_t)(y - worker.pos.y),
                                          (int16_t)(z - worker.pos.z));
    if (d < best_distance) best = bag, best_distance = d;
  }
  return best;
}

// The tile of an active sand collection zone nearest the worker, searched
// from the last zone in the list.
bool choose_sand_site(unitst &worker, jobst &job)
{
  // The chooser gathers the candidates: the zones offer their tiles to it one after another, and
  // its x stays at -30000 when none was accepted.
  tile_chooserst chooser;
  chooser.unit = &worker;
  chooser.use_burrows = true;
  const std::vector<buildingst *> &zones = world.building_handler.lists[BUILDING_LIST_ZONE_TYPE_0 + CIVZONE_TYPE_SAND_COLLECTION];
  for (size_t i = zones.size(); i-- > 0;) {
    // The cast is unchecked and depends on this list holding nothing but civzones.
    const auto *zone = static_cast<const building_civzonest *>(zones[i]);
    if (zone->zone_flags & CIVZONE_FLAG_ACTIVE) zone->offer_sand_tiles(chooser);
  }
  if (chooser.x == -30000) return false;
  // The choice is stored in the job, so later calls walk to the same tile instead of searching
  // again.
  job.pos.x = chooser.x, job.pos.y = chooser.y, job.pos.z = chooser.z;
  return true;
}

// Creates the sand, puts it in the bag and closes the job. The new item is not deleted here: it is
// entered in the world lists first and then moved into the container. The job's type has to be
// read for the thought before cancel_job, after which the job must not be touched.
void fill_bag_with_sand(unitst &worker, jobst &job, itemst &bag, int32_t sand)
{
  auto *powder = new item_powder_miscst(false);
  powder->mat_type = 0;
  powder->mat_index = sand;
  powder->add_to_world_lists(true);
  move_item_into_container(*powder, bag);
  worker.receive_job_pay();
  thought_circumstancest done;
  done.kind = 112;
  done.subject = job.job_type;
  done.strength = 50;
  worker.add_emotion(done);
  worker.cancel_job(true, 30, false, nullptr);
}

}  // namespace

// Runs through fixed stages, at most one per call: choose a bag, fetch it, choose a site, walk
// there, work, fill. A stage is recognised by what is still missing, so a worker that loses hold
// of the bag falls back to fetching it.
void job_collect_sand(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  if (job->flags & JOB_FLAG_ITEM_LOST) return cancel_job_with_reason(worker, JOB_CANCEL_JOB_ITEM_LOST, false);
  if (job->items.empty()) {
    if (itemst *bag = nearest_empty_bag(worker)) job->add_item(bag, 1, -1, -1);
    else end_job_with_reason(worker, JOB_CANCEL_NEED_EMPTY_BAG);
    return;
  }
  itemst *bag = job->items[0]->item;
  itemst *hauled = worker.get_hauled_item();
  if (hauled != bag) {
    if (hauled) worker.move_inventory_item(hauled);
    // A negative timer means the work has not started; resetting it here makes the work time be
    // computed afresh once the bag is in hand.
    job->completion_timer = -1;
    int16_t x, y, z;
    bag->get_map_position(x, y, z);
    if (worker.pos.x != x || worker.pos.y != y || worker.pos.z != z) {
      worker.set_path_goal(x, y, z, PATH_GOAL_FETCH_BAG);
      return;
    }
    // The old link and references are dropped before the bag is linked anew and hauled. The lost
    // flag is cleared afterwards, as the check at the top of the next call would otherwise end the
    // job.
    job->detach_item(bag);
    bag->remove_all_refs(2);
    job->add_item(bag, 1, -1, -1);
    job->flags &= ~JOB_FLAG_ITEM_LOST;
    worker.add_inventory_item(bag, INVENTORY_HAULED, -1, -1, true);
    // Forgets any earlier site, so the next call chooses one near the place where the bag was
    // picked up.
    job->pos.x = -30000;
    worker.clear_path();
    return;
  }
  if (job->pos.x == -30000) {
    if (!choose_sand_site(worker, *job)) end_job_with_reason(worker, JOB_CANCEL_NO_SAND_ZONE);
    return;
  }
  if (worker.pos.x != job->pos.x || worker.pos.y != job->pos.y || worker.pos.z != job->pos.z) {
    worker.set_path_goal(job->pos.x, job->pos.y, job->pos.z, PATH_GOAL_TO_SAND);
    return;
  }
  // Looked up again on every call at the site, so sand that disappears during the work ends the
  // job before the bag is filled.
  const int32_t sand = find_sand_near(job->pos.x, job->pos.y, job->pos.z);
  if (sand < 0) {
    cancel_job_with_reason(worker, JOB_CANCEL_SAND_VANISHED);
    return;
  }
  // With a work time of 3, one call sets the timer to 3, three calls train the worker and count
  // down to 0, and the next call fills the bag. The training is gained only on the counting calls.
  if (job->completion_timer > 0) {
    for (int32_t a : {PHYSICAL_ATTRIBUTE_STRENGTH, PHYSICAL_ATTRIBUTE_TOUGHNESS, PHYSICAL_ATTRIBUTE_ENDURANCE})
      worker.gain_physical_attribute_exp(a, 1);
    for (int32_t a : {MENTAL_ATTRIBUTE_PATIENCE, MENTAL_ATTRIBUTE_KINESTHETIC_SENSE}) worker.gain_mental_attribute_exp(a, 1);
    --job->completion_timer;
    return;
  }
  if (job->completion_timer < 0) {
    job->completion_timer = get_job_work_time(*job, worker, true, 0);
    return;
  }
  fill_bag_with_sand(worker, *job, *bag, sand);
}

// Serves both eating and provisioning. Until the food is in hand the lower half fetches it; from
// then on the upper half finds a chair, walks there and eats. The chair is remembered as a
// building reference in the job, so it is chosen once and found again on later calls.
void job_eat_or_take_provisions(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job || leave_for_lost_item(worker, *job)) return;
  itemst *food = job->items[0]->item;
  itemst *hauled = worker.get_hauled_item();
  if (hauled && hauled != food) worker.move_inventory_item(hauled);
  int16_t x, y, z;
  food->get_map_position(x, y, z);
  buildingst *seat = job->get_ref_building(GENERAL_REF_BUILDING_USE_TARGET_1);
  const bool adjacent = std::abs(x - worker.pos.x) < 2 && std::abs(y - worker.pos.y) < 2 && z == worker.pos.z;
  // A starving eater takes the food wherever it can stand and eats at once.
  const bool strict = worker.hunger_timer >= HUNGER_TOO_GREAT_TO_SIT && job->job_type == JOB_TYPE_EAT;
  // Read again rather than taken from the earlier variable, because the hauled item may just have
  // been put away.
  const bool hauls_food = worker.get_hauled_item() == food;
  // Food already laid on a table is no longer hauled; the second condition keeps a seated eater in
  // this branch instead of sending it to fetch the food again.
  if (hauls_food || (seat && adjacent)) {
    if (seat) {
      if (at_centre(worker, *seat)) return eat_seated(worker, *food);
      if (worker.can_reach_tile((int16_t)seat->centerx, (int16_t)seat->centery, (int16_t)seat->z, true))
        worker.set_path_goal((int16_t)seat->centerx, (int16_t)seat->centery, (int16_t)seat->z, PATH_GOAL_SIT_DOWN);
      else cancel_job_with_reason(worker, JOB_CANCEL_BUILDING_UNREACHABLE, false);
      return;
    }
    // A starving eater skips the search, and so does everyone when no chair exists; both then eat
    // standing below.
    if (!strict && !world.building_handler.lists[BUILDING_LIST_CHAIR].empty())
      if (buildingst *chair = choose_chair(worker)) {
        job->pos.x = (int16_t)chair->centerx, job->pos.y = (int16_t)chair->centery, job->pos.z = (int16_t)chair->z;
        // The chair is recorded twice: the worker becomes its user, and the job gets the reference
        // that is read back as the seat on the next call.
        add_building_user(world.buildings_in_use, chair, worker.id, USE_AS_CHAIR);
        job->add_general_ref(GENERAL_REF_BUILDING_USE_TARGET_1, chair->id);
        worker.set_path_goal(job->pos.x, job->pos.y, job->pos.z, PATH_GOAL_TO_CHAIR);
        return;
      }
    eat_step(worker, *food);
    feel(worker, ATE_STANDING);
    return;
  }
  if (x == -30000 || !worker.can_reach_tile(x, y, z, !strict))
    return cancel_job_with_reason_at(worker, JOB_CANCEL_ITEM_INACCESSIBLE, x, y, z, false);
  if (worker.pos.x != x || worker.pos.y != y || worker.pos.z != z)
    return walk_with_patience(worker, *job, x, y, z, PATH_GOAL_FETCH_FOOD);
  // Must come before usable_grasp_count is read, so that the count reflects the current state of
  // the body.
  worker.update_body_capability_flags();
  const bool military = is_special_profession(worker.profession);
  // A worker with no usable grasp cannot carry the food to a seat and eats it on the spot. The
  // listed professions do so too unless they are collecting provisions, and they do not mind
  // standing.
  if (worker.usable_grasp_count == 0 || (military && job->job_type != JOB_TYPE_GET_PROVISIONS)) {
    eat_step(worker, *food);
    if (!military) feel(worker, ATE_STANDING);
    return;
  }
  // Only one unit is taken: from a stack of 5, one is split off and 4 stay behind, released from
  // the job. If the split yields nothing, the whole stack is used.
  if (food->get_stack_size() > 1)
    if (itemst *one = food->split_off(1, false)) {
      one->add_to_world_lists(true);
      job->detach_item_at(0);
      food = one;
    }
  job->detach_item(food);
  food->remove_all_refs(2);
  job->add_item(food, 1, -1, -1);
  job->flags &= ~JOB_FLAG_ITEM_LOST;
  if (job->job_type == JOB_TYPE_GET_PROVISIONS) {
    // The loop must stop at the first worn backpack, or the same food would be moved on into a
    // second one.
    for (const unit_inventory_itemst *entry : worker.inventory)
      if (entry->mode == INVENTORY_WORN && entry->item && entry->item->get_type() == ITEM_TYPE_BACKPACK) {
        move_item_into_container(*food, *entry->item);
        break;
      }
    worker.cancel_job(true, 0, false, nullptr);
    worker.clear_path();
    return;
  }
  worker.add_inventory_item(food, INVENTORY_HAULED, -1, -1, true);
  worker.clear_path();
}

// Walks to the drink and then tops up the carried flasks in a single pass, after which the job
// ends even if some of them are not full.
void job_fill_waterskin(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job || leave_for_lost_item(worker, *job)) return;
  itemst *drink = job->items[0]->item;
  itemst *holder = drink->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM);
  itemst *hauled = worker.get_hauled_item();
  // The container holding the drink may stay in the hands; putting it away would carry off the
  // very drink that is wanted.
  if (hauled && hauled != drink && hauled != holder) worker.move_inventory_item(hauled);
  int16_t x, y, z;
  drink->get_map_position(x, y, z);
  if (worker.pos.x != x || worker.pos.y != y || worker.pos.z != z) {
    walk_with_patience(worker, *job, x, y, z, PATH_GOAL_FETCH_DRINK);
    return;
  }
  for (const unit_inventory_itemst *entry : worker.inventory) {
    if (entry->mode != INVENTORY_FLASK || entry->item->get_type() != ITEM_TYPE_FLASK) continue;
    const int32_t held = drink_units_in(*entry->item);
    if (held >= FLASK_UNITS) continue;
    // With a drink of 10 units, a flask holding 1 gets 2 split off and an empty one then gets 3,
    // leaving 5. Once the rest fits entirely, the drink itself is moved in and the loop must stop,
    // as nothing is left to share out.
    if (held + drink->get_stack_size() <= FLASK_UNITS) {
      move_item_into_container(*drink, *entry->item);
      break;
    }
    if (itemst *part = drink->split_off(FLASK_UNITS - held, false)) move_item_into_container(*part, *entry->item);
  }
  worker.clear_path();
  worker.cancel_job(true, 0, false, nullptr);
}
