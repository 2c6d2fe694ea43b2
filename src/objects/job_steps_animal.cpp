// A live creature led into a workshop and worked on there: slaughtered in a
// butcher's shop, shorn in any workshop, gelded in a farmer's workshop.

#include <algorithm>
#include <vector>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "defs/skills.h"
#include "objects/building.h"
#include "objects/building_kinds.h"
#include "objects/building_update_jobs.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/item_kinds.h"
#include "objects/job.h"
#include "objects/job_leading.h"
#include "objects/job_steps_animal.h"
#include "objects/job_steps_care.h"
#include "objects/products/butchery.h"
#include "units/combat/wound_record.h"
#include "units/job_cancel.h"
#include "units/personality.h"
#include "units/unit.h"
#include "units/unit_behaviour.h"
#include "units/unit_action.h"
#include "units/unit_position.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace animal_parts {

constexpr int16_t WORKSHOP_FARMER = 1, WORKSHOP_BUTCHER = 10;
constexpr int32_t JOB_CANCEL_NO_BUILDING = 32, JOB_CANCEL_INAPPROPRIATE_BUILDING = 33;
constexpr int16_t PATH_GOAL_ANIMAL_FOR_SLAUGHTER = 48, PATH_GOAL_SLAUGHTER_BUILDING = 49;
constexpr int16_t PATH_GOAL_GRAB_SHEAR_UNIT = 162, PATH_GOAL_SHEAR_STATION = 163;
constexpr int16_t COUNTER_SHEAR_HELD = 55, COUNTER_MIGRANT = 7;
// These two bits belong to separate lists of a corpse piece, one entry per body part and one per
// tissue layer.
constexpr int32_t CORPSE_PART_GONE = 2, CORPSE_LAYER_GONE = 1;
constexpr int16_t PATH_GOAL_ANIMAL_FOR_GELDING = 185, PATH_GOAL_GELDING_BUILDING = 186;
constexpr uint32_t MARKED_FOR_SLAUGHTER = 1u << 17;  // second flag word
constexpr uint32_t MARKED_FOR_GELDING = 1u << 29;    // third flag word
// This bit lives in the first flag word, unlike the two marks above.
constexpr uint32_t BLOW_IN_HAND = 1u << 30;
constexpr int16_t DEATH_CAUSE_SLAUGHTERED = 49;
constexpr int16_t GELDING_ROLL = 25;

// The workshop of the kind holding the job; the job ends otherwise.
buildingst *workshop_of(unitst &worker, const jobst &job, int16_t kind)
{
  // A null result means the job has already been cancelled with its reason, so callers simply
  // return.
  buildingst *shop = job.get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!shop) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING, true);
    return nullptr;
  }
  if (shop->get_type() != BUILDING_TYPE_WORKSHOP || shop->get_subtype() != kind) {
    cancel_job_with_reason(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING, true);
    return nullptr;
  }
  return shop;
}

// True once the worker leads the creature; until then it walks to it and
// takes hold of it.
bool leads(unitst &worker, unitst &creature, int16_t goal_kind, bool end_when_busy = true)
{
  // The one way to true. The tick in which the worker takes hold still returns false, so the
  // caller goes on only at a later call.
  if (worker.leading_unit_id == creature.id) return true;
  if (worker.leading_unit_id != -1) {
    // Leading some other creature blocks the job. The caller chooses the flag given to the cancel
    // call: shearing passes false, slaughter and gelding keep the default true.
    cancel_job_with_reason(worker, JOB_CANCEL_ALREADY_LEADING, end_when_busy);
    return false;
  }
  int16_t x, y, z;
  get_unit_position(creature, x, y, z);
  // An x of -30000 means the creature has no position, and it is treated like one that cannot be
  // reached.
  if (x == -30000 || !worker.can_reach_tile(x, y, z, true)) {
    cancel_job_with_reason(worker, JOB_CANCEL_ANIMAL_INACCESSIBLE, true);
    return false;
  }
  if (!unit_within_reach(worker, x, y, z))
    worker.set_path_goal(x, y, z, goal_kind);
  else
    take_hold_of_creature(worker, creature);
  return false;
}

bool on_centre(const unitst &worker, const buildingst &shop)
{
  // Only the exact centre tile on the same level will do; a neighbouring tile sends the worker
  // walking again.
  return worker.pos.x == shop.centerx && worker.pos.y == shop.centery && worker.pos.z == shop.z;
}

bool attacking(const unitst &unit)
{
  for (const unit_actionst *a : unit.actions)
    if (a && a->kind == UNIT_ACTION_ATTACK) return true;
  return false;
}

// All parts gelded in one go share a single wound, made at the first part that qualifies. A
// creature with no such part gets no wound and keeps its mark.
void geld(unitst &worker, unitst &creature)
{
  unit_woundst *wound = nullptr;
  const size_t parts = creature.body ? creature.body->body_parts.size() : 0;
  // The status list may be shorter than the body's part list, so both lengths bound the loop. A
  // creature without a body has zero parts.
  for (size_t part = 0; part < parts && part < creature.body_part_status.size(); ++part) {
    uint32_t &status = creature.body_part_status[part];
    // Parts already missing or gelded are passed over, so no part is wounded twice.
    if ((status & (BODY_PART_STATUS_MISSING | BODY_PART_STATUS_GELDED)) ||
        !creature.body->body_parts[part]->flags.is_set(BODY_PART_FLAG_GELDABLE))
      continue;
    if (!wound) {
      wound = creature.add_wound();
      wound->attacker_unit_id = worker.id;
      wound->attacker_figure_id = worker.hist_figure_id;
    }
    auto *entry = new unit_wound_partst();
    // Offsetting by the part index gives each part its own id: part 3 gets the base plus 3.
    entry->global_layer_id = WOUND_GELDED_PART_LAYER_BASE + int32_t(part);
    entry->body_part = int32_t(part);
    entry->layer = -1;
    entry->flags2 |= WOUND_PART2_WHOLE_PART;
    wound->parts.push_back(entry);
    status |= BODY_PART_STATUS_GELDED;
    // The body has changed, so its capabilities no longer count as current.
    creature.flags2 &= ~UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    creature.flags3 &= ~MARKED_FOR_GELDING;
  }
}

// The nearest reachable creature of the keepstead with wool or hair grown
// long enough, found from the end of the active units.
unitst *choose_sheep(const unitst &worker)
{
  unitst *best = nullptr;
  // Also a limit: a creature at distance 30000 or more is not chosen.
  int32_t best_distance = 30000;
  // The test compares before it decrements, so the unsigned index runs from the last unit down to
  // 0 and stops without wrapping.
  for (size_t i = world.units_active.size(); i-- > 0;) {
    unitst *u = world.units_active[i];
    // Passing over units that are already a job's target keeps two workers from choosing the same
    // creature.
    if (!u || (u->flags1 & (UNIT_FLAGS1_INACTIVE | UNIT_FLAGS1_PROJECTILE)) || !u->not_child_or_baby() ||
        !u->is_player_civ_member() || u->get_status_counter(COUNTER_SHEAR_HELD) ||
        u->get_status_counter(COUNTER_MIGRANT) || !u->has_shearable_growth() || unit_is_job_target(*u))
      continue;
    int16_t x, y, z;
    get_unit_position(*u, x, y, z);
    const int32_t d = compute_distance_3d(int16_t(x - worker.pos.x), int16_t(y - worker.pos.y), int16_t(z - worker.pos.z));
    // The path test runs only for a creature nearer than the best so far. The strict comparison
    // means that of two equally near ones, the one later in the list wins.
    if (d < best_distance && worker.can_reach_tile(x, y, z, true)) best = u, best_distance = d;
  }
  return best;
}

// Cuts every grown shearable layer; the shorn wool or hair is one corpse
// piece holding just those layers, put into the workshop.
void shear(unitst &creature, buildingst &shop)
{
  const caste_rawst *caste = world.raws.creatures.get_caste(creature.race, creature.caste);
  if (!caste || !creature.body) return;
  item_corpsepiecest *piece = nullptr;
  for (const caste_shearable_tissue_layerst *entry : caste->shearable_tissue_layers) {
    if (!entry) continue;
    // The three lists are read in parallel, so the shortest sets how many pairs are used.
    const size_t pairs = std::min({entry->body_parts.size(), entry->layers.size(), entry->pair_slots.size()});
    for (size_t i = 0; i < pairs; ++i) {
      const int32_t slot = entry->pair_slots[i];
      // Growth must reach the entry's value: with a value of 300, a modifier of 299 is left alone
      // and 300 is cut.
      if (slot < 0 || size_t(slot) >= creature.part_modifiers.size() || creature.part_modifiers[size_t(slot)] < entry->value)
        continue;
      const int32_t part = entry->body_parts[i];
      if (part < 0 || size_t(part) >= creature.body->body_parts.size()) continue;
      // The piece is made only when the first grown layer turns up, so a creature with nothing to
      // cut leaves no item.
      if (!piece) {
        piece = new item_corpsepiecest(false);
        piece->copy_from_unit(creature, false);
        // Every part and layer of the body has an entry, even those the unit
        // keeps no state for yet.
        piece->part_status.resize(std::max(piece->part_status.size(), creature.body->body_parts.size()), 0);
        piece->layer_status.resize(std::max(piece->layer_status.size(), creature.body->layer_part.size()), 0);
        // The piece starts as a copy of the creature with everything marked gone. Each cut layer
        // then has its mark lifted, so what remains is just the wool or hair.
        for (int32_t &status : piece->part_status) status |= CORPSE_PART_GONE;
        for (int32_t &status : piece->layer_status) status |= CORPSE_LAYER_GONE;
        piece->set_temperature(creature.get_average_part_temperature(), true, false);
        piece->add_to_world_lists(true);
      }
      if (size_t(part) < piece->part_status.size()) piece->part_status[size_t(part)] &= ~CORPSE_PART_GONE;
      const caste_body_partst &bp = *creature.body->body_parts[size_t(part)];
      for (size_t l = 0; l < bp.layers.size(); ++l) {
        // A layer of -1 stands for the whole part, so each of its layers is taken.
        if (entry->layers[i] != -1 && int32_t(l) != entry->layers[i]) continue;
        // The entry counts layers within their part, but the status list runs over the whole body.
        // If layer 2 of a part has global index 14, entry 14 is the one to change.
        const int32_t global = bp.layers[l]->global_index;
        if (global >= 0 && size_t(global) < piece->layer_status.size())
          piece->layer_status[size_t(global)] &= ~CORPSE_LAYER_GONE;
      }
      // Growth starts over from nothing. For an entry value above 0, a later pair sharing this
      // slot is then skipped.
      creature.part_modifiers[size_t(slot)] = 0;
    }
  }
  if (!piece) return;
  // Done after the loop, once the status bits show the final set of layers.
  piece->update_composition();
  shop.add_contained_item(piece);
}

}  // namespace animal_parts

void job_slaughter_animal(unitst &worker, unit_situationst *)
{
  using namespace animal_parts;
  // No stage is stored for the job. Each call runs the checks from the top and reads progress from
  // whom the worker leads and where it stands, so a change on the way, such as a lost workshop, is
  // noticed at the next call.
  jobst *job = worker.current_job;
  if (!job) return;
  buildingst *shop = workshop_of(worker, *job, WORKSHOP_BUTCHER);
  if (!shop) return;
  unitst *creature = job->get_ref_unit(GENERAL_REF_UNIT_SLAUGHTEREE);
  // Taking the mark off the creature while the worker is still on its way ends the job.
  if (!creature || !(creature->flags2 & MARKED_FOR_SLAUGHTER)) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_CREATURE, true);
    return;
  }
  if (!leads(worker, *creature, PATH_GOAL_ANIMAL_FOR_SLAUGHTER)) return;
  if (!on_centre(worker, *shop)) {
    worker.set_path_goal(int16_t(shop->centerx), int16_t(shop->centery), int16_t(shop->z),
                         PATH_GOAL_SLAUGHTER_BUILDING);
    return;
  }
  // The job is finished before the creature dies. Shop and creature were looked up while the job
  // still named them, and the job is not used after this point.
  job_care_finish(worker);
  // Death may yield no corpse, and then there is nothing to butcher.
  if (itemst *corpse = creature->die(false, DEATH_CAUSE_SLAUGHTERED, 1)) {
    butcher_body_item(*corpse, shop, nullptr);
    // The corpse has to last until the butchering is done, so it is destroyed afterwards.
    item_list_remove_and_destroy(corpse, false);
  }
}

void job_shear_animal(unitst &worker, unit_situationst *)
{
  using namespace animal_parts;
  jobst *job = worker.current_job;
  if (!job) return;
  buildingst *shop = job->get_ref_building(GENERAL_REF_BUILDING_HOLDER);
  if (!shop) {
    // The repeat flag comes off before the cancel when the workshop is missing or no creature can
    // be found; the other cancels in this step leave it alone.
    job->flags &= ~JOB_FLAG_REPEAT;
    cancel_job_with_reason(worker, JOB_CANCEL_NO_BUILDING, true);
    return;
  }
  if (shop->get_type() != BUILDING_TYPE_WORKSHOP) {
    cancel_job_with_reason(worker, JOB_CANCEL_INAPPROPRIATE_BUILDING, true);
    return;
  }
  unitst *creature = job->get_ref_unit(GENERAL_REF_UNIT_SHEAREE);
  if (!creature) {
    if (unitst *chosen = choose_sheep(worker)) {
      // The chosen creature is pulled out of its activities and named in the job. The step ends
      // there, and a later call finds the reference and begins the leading.
      chosen->leave_all_activities();
      job->add_general_ref(GENERAL_REF_UNIT_SHEAREE, chosen->id);
    } else {
      job->flags &= ~JOB_FLAG_REPEAT;
      cancel_job_with_reason(worker, JOB_CANCEL_NO_CREATURE, true);
    }
    return;
  }
  if (!leads(worker, *creature, PATH_GOAL_GRAB_SHEAR_UNIT, false)) return;
  // The station is the corner x1, y1, not the centre that slaughter and gelding use.
  if (worker.pos.x != shop->x1 || worker.pos.y != shop->y1 || worker.pos.z != shop->z) {
    worker.set_path_goal(int16_t(shop->x1), int16_t(shop->y1), int16_t(shop->z), PATH_GOAL_SHEAR_STATION);
    return;
  }
  shear(*creature, *shop);
  // The reference goes before the job is finished, so a job that runs again chooses a fresh
  // creature instead of returning to the shorn one.
  job->remove_general_refs_of_type(GENERAL_REF_UNIT_SHEAREE);
  job_care_finish(worker);
}

void job_geld_animal(unitst &worker, unit_situationst *situation)
{
  using namespace animal_parts;
  jobst *job = worker.current_job;
  if (!job) return;
  buildingst *shop = workshop_of(worker, *job, WORKSHOP_FARMER);
  if (!shop) return;
  unitst *creature = job->get_ref_unit(GENERAL_REF_UNIT_GELDEE);
  // All three are tested at each call, so a creature unmarked or no longer fit for it during the
  // walk ends the job.
  if (!creature || !(creature->flags3 & MARKED_FOR_GELDING) || !creature->can_be_gelded()) {
    cancel_job_with_reason(worker, JOB_CANCEL_NO_CREATURE, true);
    return;
  }
  if (!leads(worker, *creature, PATH_GOAL_ANIMAL_FOR_GELDING)) return;
  if (!on_centre(worker, *shop)) {
    worker.set_path_goal(int16_t(shop->centerx), int16_t(shop->centery), int16_t(shop->z),
                         PATH_GOAL_GELDING_BUILDING);
    return;
  }
  // The roll is made before the gelding, but its result is used only afterwards, for the
  // creature's reaction.
  const int32_t roll =
      worker.compute_skill_roll(GELDING_ROLL, 11, 5, 10, 30, nullptr, nullptr, 2, SKILL_GELD, -1);
  worker.receive_job_pay();
  thought_circumstancest thought;
  thought.kind = CIRCUMSTANCE_FINISHED_WORK;
  // The job type must be read before cancel_job below, after which the job is not touched again.
  thought.subject = job->job_type;
  thought.strength = 50;
  worker.add_emotion(thought);
  worker.cancel_job(true, 0, false, nullptr);
  geld(worker, *creature);
  // A roll of 21 or more ends the matter quietly; 20 still lets the creature strike.
  if (roll > 20) return;
  // The young do not strike back, and a creature already attacking gets no second attack.
  if (!creature->not_child_or_baby() || attacking(*creature))
    return;
  // The creature lashes out at the one who hurt it.
  creature->flags1 |= BLOW_IN_HAND;
  // Both units carry the bit only while the attack is being started, and it is taken off again
  // straight after.
  worker.flags1 |= BLOW_IN_HAND;
  creature->start_attack(worker, nullptr, 0, nullptr, situation);
  worker.flags1 &= ~BLOW_IN_HAND;
  creature->flags1 &= ~BLOW_IN_HAND;
}
