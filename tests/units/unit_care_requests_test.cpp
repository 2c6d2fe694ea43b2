// Care requests of units that cannot look after themselves, what soaking
// washes off a unit, and carts whose item is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "objects/general_ref.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/care_list.h"
#include "units/treatment_requests.h"
#include "units/support/one_caste_creature.h"
#include "units/unit.h"
#include "units/unit_records.h"
#include "units/vehicle.h"
#include "world/support/local_map.h"

namespace {

// Fixture for a single unit, id 321, whose needs are set by hand and whose requests are then read
// back as jobs in the world's job list. Since the jobs, the care list and the unit's counters
// outlast a call, the tests follow one request through several steps.
class unit_care_requests : public local_map_test {
protected:
  unit_care_requests()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    u.id = 321;
    u.race = creature.race;
    u.caste = 0;
    u.caste_flags.resize(CASTE_RAW_FLAG_COUNT);
    u.pos = {5, 5, 0};
  }
  ~unit_care_requests() override
  {
    // jobs_for_unit returns a separate vector, so deleting a job does not disturb this loop as it
    // would a walk along the linked list.
    for (jobst *job : jobs_for_unit()) delete_job(job);
    for (unit_status_counterst *c : u.status_counters) delete c;
    u.status_counters.clear();
    // Frees the inventory entries but not the items they point to, since the tests register those
    // with the world.
    for (unit_inventory_itemst *e : u.inventory) delete e;
    u.inventory.clear();
    care_list().clear();
  }
  std::vector<jobst *> jobs_for_unit() const
  {
    std::vector<jobst *> out;
    // The walk starts behind the list's head node and skips links without a job. A job counts as
    // the unit's if it names the unit either as food receiver or as patient, so both kinds of
    // request are found.
    for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next)
      if (link->item && (link->item->has_general_ref(GENERAL_REF_UNIT_FOODRECEIVER, u.id) ||
                         link->item->has_general_ref(GENERAL_REF_UNIT_PATIENT, u.id)))
        out.push_back(link->item);
    return out;
  }

  // Declared before u, so the creature exists before the unit takes its race and is destroyed
  // after it.
  one_caste_creature creature;
  unitst u;
};

TEST_F(unit_care_requests, TreatmentRequestsArePacedAndHeldByTheirOwnCounter)
{
  request_treatment(u, 165);
  EXPECT_TRUE(jobs_for_unit().empty()) << "no health record, no request";
  u.health_record = new unit_health_recordst();
  u.health_record->supply_wait = 5;
  request_treatment(u, 165);
  std::vector<jobst *> jobs = jobs_for_unit();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0]->job_type, 165);
  EXPECT_EQ(jobs[0]->pos.x, -30000);
  // Two waits start with a request: counter 3 is shared by the treatments and runs 200 steps,
  // while counter 29 belongs to job type 165 and starts at 2000. Type 167 uses counter 30 in the
  // same way.
  EXPECT_EQ(*u.get_status_counter(3), 200);
  EXPECT_EQ(*u.get_status_counter(29), 2000);
  EXPECT_EQ(care_list(), std::vector<int32_t>{321});

  // The shared pause holds the next request back 200 steps.
  for (int i = 0; i < 200; ++i) request_treatment(u, 167);
  // Each of the 200 calls took one off the shared pause, 200 down to 0, and did nothing more: the
  // dressing's own counter does not exist yet.
  EXPECT_EQ(*u.get_status_counter(3), 0);
  EXPECT_EQ(u.get_status_counter(30), nullptr);
  // With the first job still open, no second one is posted.
  request_treatment(u, 167);
  EXPECT_EQ(jobs_for_unit().size(), 1u);
  delete_job(jobs[0]);
  // Once it is gone the dressing follows; a break stays an immobilisation
  // while the supply search waits.
  *u.get_status_counter(3) = 0;
  request_treatment(u, 167);
  ASSERT_EQ(jobs_for_unit().size(), 1u);
  EXPECT_EQ(jobs_for_unit()[0]->job_type, 167);
  EXPECT_EQ(*u.get_status_counter(30), 2000);
  delete_job(jobs_for_unit()[0]);
  *u.get_status_counter(3) = 0;
  request_treatment(u, 166);
  ASSERT_EQ(jobs_for_unit().size(), 1u);
  EXPECT_EQ(jobs_for_unit()[0]->job_type, 166);
  delete_job(jobs_for_unit()[0]);
  // A treatment still marked as asked for is not asked for again.
  *u.get_status_counter(3) = 0;
  // The shared pause is 0 and no job is open, so what stops this request is counter 30, still
  // running from the dressing asked for earlier.
  request_treatment(u, 167);
  EXPECT_TRUE(jobs_for_unit().empty());
  delete u.health_record;
  u.health_record = nullptr;
}

TEST_F(unit_care_requests, ARestingPatientAsksForTheDiagnosisBeforeTheCleaning)
{
  // The stale mark is used up by the look-over: it creates the health record and is then cleared,
  // so the body is not examined again until something marks it.
  u.flags3 |= UNIT_FLAGS3_BODY_CACHES_STALE;
  request_patient_treatments(u);
  ASSERT_NE(u.health_record, nullptr) << "a changed body is looked over";
  EXPECT_FALSE(u.flags3 & UNIT_FLAGS3_BODY_CACHES_STALE);
  EXPECT_TRUE(jobs_for_unit().empty()) << "not resting: nothing asked for";

  // Three needs are set at once, yet a single job comes out, type 165 for the diagnosis.
  u.health_record->flags = HEALTH_NEEDS_DIAGNOSIS | HEALTH_NEEDS_CLEANING | HEALTH_NEEDS_BED;
  // This job lives on the stack and u only points to it, so current_job has to be reset before the
  // test ends. Its place is the unit's own tile (5, 5, 0).
  jobst rest;
  rest.job_type = 50;
  rest.pos.x = 5, rest.pos.y = 5, rest.pos.z = 0;
  u.current_job = &rest;
  request_patient_treatments(u);
  ASSERT_EQ(jobs_for_unit().size(), 1u);
  EXPECT_EQ(jobs_for_unit()[0]->job_type, 165);

  // Diagnosed: the cleaning comes on a later step, once the pause is over.
  delete_job(jobs_for_unit()[0]);
  u.health_record->flags &= ~HEALTH_NEEDS_DIAGNOSIS;
  // The need for cleaning is there, but counter 3 still runs from the diagnosis request, so
  // nothing is posted.
  request_patient_treatments(u);
  EXPECT_TRUE(jobs_for_unit().empty());
  *u.get_status_counter(3) = 0;
  request_patient_treatments(u);
  ASSERT_EQ(jobs_for_unit().size(), 1u);
  EXPECT_EQ(jobs_for_unit()[0]->job_type, 168);

  // Nothing left to treat: the need to rest ends.
  u.health_record->flags = HEALTH_NEEDS_REST;
  request_patient_treatments(u);
  EXPECT_EQ(u.health_record->flags, 0u);
  u.current_job = nullptr;
  delete u.health_record;
  u.health_record = nullptr;
}

TEST_F(unit_care_requests, TheVeryHungryAreFedBeforeTheThirstyDrink)
{
  // The thirst alone would be enough for a request, as 24999 is the value shown below to raise
  // none, but hunger at 80000 goes first.
  u.thirst_timer = 30000;
  u.hunger_timer = 80000;
  u.request_water_or_food();
  std::vector<jobst *> jobs = jobs_for_unit();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0]->job_type, 177);  // "Give food"
  // Counter 1 is the pause for food; water uses counter 0 and the recovery of wounded uses counter
  // 2.
  ASSERT_NE(u.get_status_counter(1), nullptr);
  EXPECT_EQ(*u.get_status_counter(1), 200);
  EXPECT_EQ(care_list(), std::vector<int32_t>{321});

  // The pause counts down: no second job while it runs.
  u.request_water_or_food();
  EXPECT_EQ(*u.get_status_counter(1), 199);
  EXPECT_EQ(jobs_for_unit().size(), 1u);
}

TEST_F(unit_care_requests, AJobAlreadyPostedHoldsTheRequestWithoutAPause)
{
  u.thirst_timer = 60000;
  u.request_water_or_food();
  ASSERT_EQ(jobs_for_unit().size(), 1u);
  EXPECT_EQ(jobs_for_unit()[0]->job_type, 176);  // "Give water"
  // Removing the pause leaves the posted job as the one thing that can hold the second request
  // back.
  u.remove_status_entry(0);
  u.request_water_or_food();
  EXPECT_EQ(jobs_for_unit().size(), 1u);
  EXPECT_EQ(u.get_status_counter(0), nullptr);  // no new pause was set
}

TEST_F(unit_care_requests, NoNeedNoRequest)
{
  u.thirst_timer = 24999;
  u.hunger_timer = 49999;
  u.request_water_or_food();
  EXPECT_TRUE(jobs_for_unit().empty());
  EXPECT_TRUE(care_list().empty());
}

TEST_F(unit_care_requests, AWoundedUnitAsksToBeCarriedToCareOnce)
{
  // Starts as true so that the false expected below must have been written by the call.
  bool cared_for = true;
  u.request_wounded_recovery(cared_for);
  EXPECT_FALSE(cared_for);
  ASSERT_EQ(jobs_for_unit().size(), 1u);
  EXPECT_EQ(jobs_for_unit()[0]->job_type, 164);  // "Recover wounded"
  u.remove_status_entry(2);
  u.request_wounded_recovery(cared_for);
  EXPECT_EQ(jobs_for_unit().size(), 1u);
}

struct drink_itemst : itemst {
  // A field rather than a fixed answer, so the same class can also stand in for the weapon that
  // has to survive the soaking.
  int16_t type = ITEM_TYPE_DRINK;
  int16_t get_type() const override { return type; }
  void get_display_name(std::string &out, uint8_t) const override { out += "drink"; }
};

TEST_F(unit_care_requests, SoakingWashesLooseLiquidsAwayIntoThePendingDeletions)
{
  auto *drink = new drink_itemst();
  drink->id = 7001;
  world.items.all_items.push_back(drink);
  auto *sword = new drink_itemst();
  sword->type = ITEM_TYPE_WEAPON;
  sword->id = 7002;
  sword->flags |= ITEM_FLAG_BURNING;
  world.items.all_items.push_back(sword);
  u.add_inventory_item(drink, INVENTORY_WEAPON, -1, -1, false);
  u.add_inventory_item(sword, INVENTORY_WEAPON, -1, -1, false);
  u.soak_body_and_items(-1, -1, -1, 10050);
  // The drink is washed out of the inventory; the weapon stays in hand and merely stops burning.
  ASSERT_EQ(u.inventory.size(), 1u);
  EXPECT_EQ(u.inventory[0]->item, sword);
  EXPECT_FALSE(sword->flags & ITEM_FLAG_BURNING);
  // Not leaked: the washed-off drink waits to be freed with the others.
  EXPECT_EQ(world.items.pending_deletion.count(drink), 1u);
  EXPECT_EQ(find_item_by_id(world.items.all_items, 7001), nullptr);
}

TEST_F(unit_care_requests, ACartWhoseItemIsGoneIsRemovedAfterThePass)
{
  // Two carts that both have to go stand next to each other in the list, so removing the first
  // must not make the pass skip the second.
  auto *lost = new vehiclest();
  lost->id = 40;
  lost->item_id = 99999;  // no such item
  auto *unbound = new vehiclest();
  unbound->id = 41;
  world.vehicles.push_back(lost);
  world.vehicles.push_back(unbound);
  advance_vehicles();
  EXPECT_EQ(find_vehicle_by_id(world.vehicles, 40), nullptr);
  EXPECT_EQ(find_vehicle_by_id(world.vehicles, 41), nullptr);
  EXPECT_TRUE(world.vehicles.empty());
}

}  // namespace
