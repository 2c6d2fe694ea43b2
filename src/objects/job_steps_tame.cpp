// The civilisation's knowledge of training each creature is not kept yet,
// so trainers work as a civilisation that knows nothing of it, as the
// training jobs do.

#include "objects/job_steps_tame.h"

#include <array>
#include <cmath>
#include <vector>

#include "core/id_vector.h"
#include "core/record_utils.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/animal_training.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "objects/job_skill.h"
#include "objects/job_steps_feed.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_eating.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/calendar.h"
#include "world/unit_pair_cache.h"
#include "world/world.h"

namespace {

// Skill number used both for the attribute exercise while the work runs and for the roll that
// decides the training result.
constexpr int16_t TAME_SKILL = 5;
constexpr int16_t GOAL_TAME_FETCH_FOOD = 54, GOAL_TAME_TO_TRAINEE = 55;
constexpr int16_t TAME_TRAINING_TIME = 50;
constexpr int32_t TAME_RECEIVED_FOOD = 163, TAME_FINISHED_WORK = 112, TAME_FORMED_BOND = 109;
// Tamings of one creature by one worker past which the two bond.
constexpr int32_t TAME_BOND_AFTER = 3;
constexpr int32_t TAME_BOND_STRENGTH = 100;
constexpr int32_t REASON_ANIMAL_INACCESSIBLE = 10, REASON_NOT_RESTRAINED = 30, REASON_NO_CREATURE = 31,
                  REASON_NO_LONGER_REQUESTED = 114;
constexpr uint32_t FLAGS1_IN_CONTAINER = 1u << 25, FLAGS1_CHAINED = 1u << 27;
// Wild-state bits in the three flag words; join_keepstead clears each set in one step and leaves
// the other bits of those words alone.
constexpr uint32_t FLAGS1_WILD_MARKS = (1u << 4) | (1u << 7) | (1u << 18);
constexpr uint32_t FLAGS2_WILD_MARKS = (1u << 19) | (1u << 22);
constexpr uint32_t FLAGS4_WILD_MARK = 1u << 12;

void feel(unitst &unit, int32_t kind, int32_t subject, int32_t strength)
{
  thought_circumstancest c;
  c.kind = kind;
  c.subject = subject;
  c.strength = strength;
  unit.add_emotion(c);
}

// The training assignment of the creature, sorted by animal id; null when
// there is none.
const std::array<int32_t, 3> *training_assignment(int32_t animal_id)
{
  const auto &list = plotinfo.section_values.training_assignments;
  // Lower-bound search, so it relies on the ascending order. With ids 4, 9 and 12 and a search for
  // 9, hi drops to 1, lo rises to 1, and entry 1 matches. If all ids are smaller, lo ends at the
  // list size and the bounds test gives null. The result points into the list itself.
  size_t lo = 0, hi = list.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (list[mid][0] < animal_id)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo < list.size() && list[lo][0] == animal_id ? &list[lo] : nullptr;
}

// One direction only: the record that `from` keeps about `to`. Passing false looks up an existing
// record, where count_taming passes true. Null when either unit has no historical figure.
histfig_relationshipst *relationship(const unitst &from, const unitst &to)
{
  if (from.hist_figure_id == -1 || to.hist_figure_id == -1) return nullptr;
  history_figurest *figure = world.history.find_figure(from.hist_figure_id);
  return figure ? figure->get_relationship(to.hist_figure_id, false) : nullptr;
}

// Accepts null, so a lookup result from relationship() can be passed on unchecked.
void note_meeting(histfig_relationshipst *record, const unitst &seen)
{
  if (!record) return;
  ++record->meeting_count;
  record->last_meeting_year = year;
  record->last_meeting_tick = season_count;
  // An x of -30000 marks a unit without a map position. It must not go through the region
  // conversion below, so all three coordinates get -1000000 instead.
  if (seen.pos.x == -30000) {
    record->last_seen_x = record->last_seen_y = record->last_seen_z = -1000000;
    return;
  }
  // Local tiles become world tiles at 48 to a region step: x 10 with region_x 3 gives 154. The z
  // offset is added unscaled.
  record->last_seen_x = seen.pos.x + 48 * world.region_x;
  record->last_seen_y = seen.pos.y + 48 * world.region_y;
  record->last_seen_z = seen.pos.z + world.region_z;
}

// The fed creature becomes the keepstead's own.
void join_keepstead(unitst &animal)
{
  // Leadership is handed over first, while the animal still carries its old invasion and
  // civilisation ids.
  animal.hand_over_group_leadership();
  // Out of the invasion it came with.
  if (animal.flags1 & UNIT_FLAGS1_INVADER_A) animal.invasion_id = -1;
  animal.flags1 &= ~FLAGS1_WILD_MARKS;
  animal.flags2 &= ~FLAGS2_WILD_MARKS;
  animal.flags4 &= ~FLAGS4_WILD_MARK;
  animal.remove_figure_entity_links(-1);
  animal.civ_id = plotinfo.civ_id;
  // Values cached for pairs with this animal date from before its change of side, so both its row
  // and its column are set to -1. The range test keeps an animal without a slot from indexing
  // outside the table.
  const int32_t slot = animal.pair_cache_slot;
  if (slot >= 0 && slot < UNIT_PAIR_SLOTS)
    for (int32_t i = 0; i < UNIT_PAIR_SLOTS; ++i)
      world.unit_pair_cache.cells[slot][i] = world.unit_pair_cache.cells[i][slot] = -1;
}

// One more taming of the creature by the worker. Past the third, the
// creature gets a figure of its own and the two bond; while either side's
// relationship record is missing the count stays to try again.
void count_taming(unitst &worker, unitst &animal)
{
  bool present = false;
  // tamed_animal_ids and tamed_animal_counts run in parallel: a new id at position `at` needs its
  // count inserted at the same position, and both are erased together once the bond forms.
  const int32_t at = add_unique_to_binary_vector_always_index(animal.id, worker.tamed_animal_ids, present);
  std::vector<int32_t> &counts = worker.tamed_animal_counts;
  if (!present) {
    counts.insert(counts.begin() + at, 1);
    return;
  }
  // The first taming inserts 1, the second and third raise it to 2 and 3 and return here, and the
  // fourth goes on to the bond.
  if (++counts[size_t(at)] <= TAME_BOND_AFTER) return;
  // Must come before the figure check, since this call can give the animal its figure. The worker
  // gets none here, so a worker without one returns below with the raised count kept.
  animal.get_or_make_nemesis(false, true, false);
  if (worker.hist_figure_id == -1 || animal.hist_figure_id == -1) return;
  history_figurest *worker_figure = world.history.find_figure(worker.hist_figure_id);
  history_figurest *animal_figure = world.history.find_figure(animal.hist_figure_id);
  histfig_relationshipst *worker_side =
      worker_figure ? worker_figure->get_relationship(animal.hist_figure_id, true) : nullptr;
  histfig_relationshipst *animal_side =
      animal_figure ? animal_figure->get_relationship(worker.hist_figure_id, true) : nullptr;
  // Both records are checked before either counter changes, so a bond is not written on one side
  // alone.
  if (!worker_side || !animal_side) return;
  counter_map_add(worker_side->counters, FIGURE_COUNTER_TRAINING_BOND, TAME_BOND_STRENGTH);
  counter_map_add(animal_side->counters, FIGURE_COUNTER_TRAINING_BOND, TAME_BOND_STRENGTH);
  feel(worker, TAME_FORMED_BOND, -1, 100);
  worker.tamed_animal_ids.erase(worker.tamed_animal_ids.begin() + at);
  counts.erase(counts.begin() + at);
}

}  // namespace

// Called again and again while the job lasts; each call repeats the checks and then does one step:
// fetch food, walk, work or finish. An animal that is released, reassigned or cut off midway
// therefore cancels the job.
void job_tame_animal(unitst &worker, unit_situationst *)
{
  jobst *job = worker.current_job;
  if (!job) return;
  unitst *animal = job->get_ref_unit(GENERAL_REF_UNIT_TRAINEE);
  if (!animal) {
    cancel_job_with_reason(worker, REASON_NO_CREATURE);
    return;
  }
  if (!(animal->flags1 & (FLAGS1_IN_CONTAINER | FLAGS1_CHAINED))) {
    cancel_job_with_reason(worker, REASON_NOT_RESTRAINED);
    return;
  }
  const std::array<int32_t, 3> *assignment = training_assignment(animal->id);
  // Entry 1 of the assignment is the trainer's unit id; -1 leaves the animal open to any worker.
  if (!assignment || ((*assignment)[1] != -1 && (*assignment)[1] != worker.id)) {
    cancel_job_with_reason(worker, REASON_NO_LONGER_REQUESTED);
    return;
  }
  int16_t x, y, z;
  get_unit_position(*animal, x, y, z);
  if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) {
    cancel_job_with_reason(worker, REASON_ANIMAL_INACCESSIBLE);
    return;
  }
  if (job_fetch_food_for(worker, *job, *animal, GOAL_TAME_FETCH_FOOD)) return;
  const int32_t dx = x - worker.pos.x, dy = y - worker.pos.y;
  // The distance is cut to a whole number, so a diagonal neighbour (1.41, cut to 1) is close
  // enough, while an offset of 1 and 2 (2.23, cut to 2) still needs walking. The level must match
  // exactly.
  if (worker.pos.z != z || (int32_t)std::sqrt(float(dx * dx + dy * dy)) > 1) {
    worker.set_path_goal(x, y, z, GOAL_TAME_TO_TRAINEE);
    return;
  }
  // The timer has three states: negative means not started, positive counts down one per call, and
  // zero falls through to the taming. A work time of 50 takes one call to set, 50 to count down
  // and one more to finish.
  if (job->completion_timer > 0) {
    --job->completion_timer;
    worker.exercise_skill_attributes(TAME_SKILL, 1);
    return;
  }
  if (job->completion_timer < 0) {
    job->completion_timer = get_job_work_time(*job, worker, true, 0);
    return;
  }
  // Looked up before count_taming can create records, so animal_side tells below whether the
  // animal already had one for this worker.
  histfig_relationshipst *worker_side = relationship(worker, *animal);
  histfig_relationshipst *animal_side = relationship(*animal, worker);
  if (itemst *food = worker.get_hauled_item()) eat_item(*animal, *food);
  feel(*animal, TAME_RECEIVED_FOOD, -1, 100);
  animal->flags1 |= UNIT_FLAGS1_TAME;
  const int32_t roll =
      worker.compute_skill_roll(25, 11, 5, 10, 30, nullptr, nullptr, 2, TAME_SKILL, -1);
  animal->training_level = training_level_for_roll(0, roll, animal->profession);
  const bool bonded =
      worker_side && figure_relationship_get_counter(*worker_side, FIGURE_COUNTER_TRAINING_BOND) != 0;
  const int32_t duration = training_duration(roll, bonded);
  const int32_t *current = animal->get_status_counter(TAME_TRAINING_TIME);
  // A longer training time already running is kept: 500 left against a new 300 stays 500.
  if (!current || *current < duration) animal->set_status_counter(TAME_TRAINING_TIME, duration);
  join_keepstead(*animal);
  note_meeting(worker_side, worker);
  note_meeting(animal_side, *animal);
  // A creature whose figure already knows the worker's is past counting.
  if (!animal_side) count_taming(worker, *animal);
  worker.receive_job_pay();
  // The job type is read before cancel_job ends the job.
  feel(worker, TAME_FINISHED_WORK, job->job_type, 50);
  worker.cancel_job(true, 0, false, nullptr);
}
