// The hand-hold by which a worker leads a creature.

#include "objects/job_leading.h"

#include "units/job_cancel.h"
#include "units/unit.h"
#include "units/unit_records.h"

// Both units shed their earlier links first, and the new ids are written last, so the hold is
// recorded on each side: the creature names its leader and the leader names the creature.
void start_leading(unitst &leader, unitst &creature)
{
  constexpr uint32_t ITEM_LINK_A = 1u << 20, ITEM_LINK_B = 1u << 19;
  leader.clear_pair_links();
  creature.clear_pair_links();
  creature.clear_target_link();
  if (creature.flags3 & ITEM_LINK_A) creature.release_item_link_a();
  if (creature.flags3 & ITEM_LINK_B) creature.release_item_link_b();
  creature.led_by_unit_id = leader.id;
  leader.leading_unit_id = creature.id;
}

void take_hold_of_creature(unitst &worker, unitst &creature)
{
  // The creature leaves its tile, container, chain and links before it is placed on the worker's
  // tile and the new hold is recorded.
  creature.remove_occupancy();
  creature.release_from_container();
  creature.unchain();
  creature.release_all_links();
  creature.drop_hauled_items();
  creature.place_at(worker.pos.x, worker.pos.y, worker.pos.z);
  start_leading(worker, creature);
  if (creature.current_job) {
    cancel_job_with_reason(creature, JOB_CANCEL_IN_CUSTODY, false);
  }
  creature.leave_all_activities();
}
