// Heists: the thief walks to the item, takes it, carries it to the master
// and hands it over; a theft the player's group punishes becomes an incident
// and a crime; the master loiters near its own tile meanwhile.

#include <gtest/gtest.h>

#include <algorithm>

#include "core/id_vector.h"
#include "defs/entity_vocab.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/incident.h"
#include "keepstead/plotinfo.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job_steps_heist.h"
#include "support/job_worker.h"
#include "../units/support/one_caste_creature.h"
#include "defs/creature_flags.h"
#include "units/unit_records.h"

namespace {

// A worker plays the thief, a bare second unit the master, and one heist record ties both to the
// loot by id. The tests drive the job steps by hand: each call does one stage, and units are moved
// between calls instead of walking. What a step decided is read from the path goal, the
// inventories, the heist record, and the crime and incident lists of the world. The world and
// plotinfo are shared globals, so whatever a test links there has to be unlinked before the
// fixture's members go.
class heist : public job_worker_test {
protected:
  unitst master;
  itemst *loot = nullptr;
  historical_entityst group;
  int32_t saved_group = plotinfo.group_id;

  // The thief starts at (2,2), the loot lies at (5,5) and the master stands at (9,9), so neither
  // leg of the trip is finished without a move. The job and the heist record must name the same
  // item.
  heist()
  {
    make_walkable_floor();
    set_up_worker(2, 2, 0, JOB_HEIST);
    master.id = 2;
    master.pos.x = 9, master.pos.y = 9, master.pos.z = 0;
    // The flag marks the body capabilities as up to date, which lets the grasp count on the next
    // line be set directly on a unit that is given no body here.
    master.flags2 |= UNIT_FLAGS2_BODY_CAPABILITIES_CURRENT;
    master.usable_grasp_count = 1;
    world.units_all.push_back(&master);
    loot = new item_barst(false);
    loot->pos.x = 5, loot->pos.y = 5, loot->pos.z = 0;
    loot->flags |= ITEM_FLAG_ON_GROUND;
    job->add_general_ref(GENERAL_REF_ITEM, loot->id);
    heistst h;
    h.item_id = loot->id;
    h.master_unit_id = master.id;
    h.thief_unit_id = worker.id;
    // An arbitrary value that can be recognised later: the theft's crime must carry 77 as its
    // agreement_id.
    h.linked_id = 77;
    h.flags = HEIST_FLAG_UNDER_WAY;
    plotinfo.heists = {h};
    group.id = 40;
    world.entities.push_back(&group);
  }
  // The master and the group are members of the fixture, so items and world lists let go of them
  // here, before they are destroyed. The last loop ends only because destroying an incident also
  // takes it off the world's list.
  ~heist() override
  {
    while (!master.inventory.empty()) master.remove_inventory_item(0);
    master.current_job = nullptr;
    plotinfo.heists.clear();
    plotinfo.group_id = saved_group;
    std::erase(world.entities, &group);
    clear_owned_pointer_list(world.crimes);
    while (!world.incidents.empty()) incidentst_destroy(world.incidents.back());
  }
  // Sets the group's answer to theft and makes it the player's group. Both are needed for the
  // answer to count; the destructor puts the old group id back.
  void punish_theft(int16_t response)
  {
    group.ethics[ETHIC_THEFT] = response;
    plotinfo.group_id = group.id;
  }
  // Drops the old path along with the move, so that a goal seen after the next step was set by
  // that step.
  void thief_at(int16_t x, int16_t y)
  {
    worker.pos.x = x, worker.pos.y = y;
    worker.clear_path();
  }
};

// The first call, from (2,2), only sets a goal. The second, from the tile beside the loot, picks
// it up and writes the records in one go.
TEST_F(heist, TheThiefWalksToTheItemAndTakesItUnseenRecordingTheTheft)
{
  punish_theft(ETHIC_RESPONSE_PUNISH_CAPITAL);
  job_step_heist(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 5);
  EXPECT_EQ(worker.path_goal_kind, 209);

  thief_at(4, 5);
  job_step_heist(worker, nullptr);
  ASSERT_EQ(worker.inventory.size(), 1u);
  EXPECT_EQ(worker.inventory[0]->item, loot);
  EXPECT_EQ(worker.inventory[0]->mode, INVENTORY_HAULED);
  const heistst &h = plotinfo.heists[0];
  EXPECT_EQ(h.pickup_x, 5);
  ASSERT_EQ(world.crimes.size(), 1u);
  const crimest &crime = *world.crimes[0];
  EXPECT_EQ(h.theft_crime_id, crime.id);
  EXPECT_EQ(crime.kind, 8);
  EXPECT_EQ(crime.item_id, loot->id);
  EXPECT_EQ(crime.agreement_id, 77);
  EXPECT_EQ(crime.criminal.unit_id, worker.id);
  EXPECT_EQ(crime.punishment[0], 50);
  EXPECT_EQ(crime.punishment[1], 8);
  EXPECT_EQ(crime.punishment[2], 0);
  // The heist keeps ids, not pointers, so both records are looked up. The incident must also lead
  // back to the same crime.
  const incidentst *incident = find_entity_by_id(world.incidents, h.theft_incident_id);
  ASSERT_NE(incident, nullptr);
  EXPECT_EQ(incident->crime_id, crime.id);
  EXPECT_EQ(incident->participants[1].unit_id, worker.id);
}

// The witness stands at (5,2), three tiles from the loot at (5,5) and two from the thief at (5,4),
// well inside its view range of 20.
TEST_F(heist, AThiefSeenAtTheItemWaitsAndTriesAgainLater)
{
  punish_theft(ETHIC_RESPONSE_PUNISH_SERIOUS);
  one_caste_creature people;
  people.caste().viewrange = 20;
  unitst witness;
  witness.id = 3;
  witness.race = people.race, witness.caste = 0;
  witness.caste_flags.resize(CASTE_FLAG_BYTES * 8);
  witness.caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  witness.pos.x = 5, witness.pos.y = 2, witness.pos.z = 0;
  world.units_active.push_back(&witness);
  thief_at(5, 4);
  // Three tiles off, the witness always sees it; nine times in ten the
  // thief then holds off for a while.
  int32_t delays = 0;
  for (int i = 0; i < 20 && worker.inventory.empty(); ++i) {
    // Removing the counter before each try means that one found after the step was set by that
    // very try, so no delay is counted twice.
    worker.remove_status_entry(67);
    job_step_heist(worker, nullptr);
    // The counter is absent when the thief did not hold off. When present it is a multiple of ten,
    // one of the 120 values from 0 to 1190.
    if (const int32_t *wait = worker.get_status_counter(67)) {
      ++delays;
      EXPECT_TRUE(*wait >= 0 && *wait <= 1190 && *wait % 10 == 0) << *wait;
    }
  }
  // The witness is a local, so it must leave the world's list before the test returns, and the
  // ASSERT further down may return early.
  world.units_active.clear();
  EXPECT_GE(delays, 1);
  EXPECT_EQ(worker.inventory.size(), 1u) << "taken at last";
  // Exactly one crime, however many tries were put off: a try that is held off leaves no record.
  ASSERT_EQ(world.crimes.size(), 1u) << "the act that went through is recorded";
}

// Neither reprimand nor exile leads to a record, whereas the serious and capital answers used by
// the other tests do.
TEST_F(heist, ATheftTheGroupDoesNotPunishSeriouslyIsTakenWithoutARecord)
{
  for (int16_t response : {int16_t(ETHIC_RESPONSE_PUNISH_REPRIMAND), int16_t(ETHIC_RESPONSE_PUNISH_EXILE)}) {
    SCOPED_TRACE(response);
    punish_theft(response);
    while (!worker.inventory.empty()) worker.remove_inventory_item(0);
    // The pass before left the loot in the thief's hands. Once it is taken from the inventory, its
    // flags and position are put back so that the next pass starts from the same ground.
    loot->flags |= ITEM_FLAG_ON_GROUND;
    loot->flags &= ~ITEM_FLAG_IN_CONTAINER;
    loot->pos.x = 5, loot->pos.y = 5, loot->pos.z = 0;
    thief_at(5, 4);
    job_step_heist(worker, nullptr);
    EXPECT_EQ(worker.inventory.size(), 1u);
    EXPECT_TRUE(world.crimes.empty());
    EXPECT_TRUE(world.incidents.empty());
  }
}

// Both halves use the same table. Only the use_mode of its entry changes, from 2, which blocks the
// theft, to 0, which allows it.
TEST_F(heist, AnItemBuiltIntoARealBuildingCannotBeStolenOneInAZoneCan)
{
  thief_at(5, 4);
  auto *table = building_handlerst_create_building(BUILDING_TYPE_TABLE);
  loot->flags |= ITEM_FLAG_IN_BUILDING;
  // The flag, the reference and the table's entry stay in place for both halves, so use_mode alone
  // makes the difference.
  loot->add_general_ref(GENERAL_REF_BUILDING_HOLDER, table->id);
  table->contained_items.push_back(new building_itemst{loot, 2});
  job_step_heist(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_TRUE(worker.inventory.empty());

  table->contained_items.back()->use_mode = 0;
  // The refused theft ended the worker's job, so the second half needs a new one naming the same
  // item.
  jobst *again = new_job();
  again->job_type = JOB_HEIST;
  again->add_general_ref(GENERAL_REF_ITEM, loot->id);
  worker.current_job = again;
  job_step_heist(worker, nullptr);
  EXPECT_EQ(worker.inventory.size(), 1u) << "held, but not as part of the building";
}

// Dropping the other item costs no extra call: the same step already sets the goal for the loot.
TEST_F(heist, AThiefHaulingSomethingElseDropsItFirst)
{
  auto *other = new item_barst(false);
  worker.add_inventory_item(other, INVENTORY_HAULED, -1, -1, true);
  job_step_heist(worker, nullptr);
  for (const unit_inventory_itemst *entry : worker.inventory) EXPECT_NE(entry->item, other);
  EXPECT_EQ(worker.path_goal_kind, 209);
}

TEST_F(heist, AtTheMasterTheItemIsHandedOverAndBothJobsEnd)
{
  punish_theft(ETHIC_RESPONSE_PUNISH_SERIOUS);
  thief_at(5, 4);
  job_step_heist(worker, nullptr);
  ASSERT_EQ(worker.inventory.size(), 1u);
  // Read before the handover, so that the later comparison uses the id the theft itself recorded.
  const int32_t theft_incident = plotinfo.heists[0].theft_incident_id;

  job_step_heist(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 9);
  EXPECT_EQ(worker.path_goal_kind, 210);

  // The master is busy with a job of its own when the thief arrives, and the handover must go
  // through all the same.
  jobst *own = new_job();
  own->job_type = JOB_SLEEP;
  master.current_job = own;
  thief_at(8, 9);
  job_step_heist(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  ASSERT_EQ(master.inventory.size(), 1u);
  EXPECT_EQ(master.inventory[0]->item, loot);
  EXPECT_TRUE(worker.inventory.empty());
  EXPECT_EQ(master.current_job, nullptr) << "switched to waiting, then done with it";
  const heistst &h = plotinfo.heists[0];
  // The record stays in the list after the handover; only its flag tells that the heist is over.
  EXPECT_FALSE(h.flags & HEIST_FLAG_UNDER_WAY);
  const incidentst *handoff = find_entity_by_id(world.incidents, h.handoff_incident_id);
  ASSERT_NE(handoff, nullptr);
  EXPECT_EQ(handoff->participants[1].unit_id, master.id) << "the master is the culprit";
  EXPECT_EQ(handoff->related_incident, theft_incident);
  const crimest *crime = find_entity_by_id(world.crimes, h.handoff_crime_id);
  ASSERT_NE(crime, nullptr);
  EXPECT_EQ(crime->punishment[1], 1);
}

// From x = 3, ten tiles either way would span -7 to 13, so the map edge cuts it to 0 to 13. From
// the last row, map_size_y - 1, the lowest y is map_size_y - 11.
TEST_F(heist, TheWaitingMasterLoitersWithinTenTilesAndStaysOnTheMap)
{
  jobst *wait = new_job();
  wait->job_type = JOB_AWAIT_HANDOFF;
  wait->add_general_ref(GENERAL_REF_ITEM, loot->id);
  master.current_job = wait;
  master.pos.x = 3, master.pos.y = int16_t(world.map_size_y - 1);
  for (int i = 0; i < 200; ++i) {
    master.clear_path();
    master.remove_status_entry(67);
    job_step_await_handoff(master, nullptr);
    // An x of -30000 means that this call set no goal, so there is nothing to check.
    if (master.path_goal.x == -30000) continue;
    EXPECT_GE(master.path_goal.x, 0);
    EXPECT_LE(master.path_goal.x, 13);
    EXPECT_LT(master.path_goal.y, world.map_size_y);
    EXPECT_GE(master.path_goal.y, world.map_size_y - 11);
    EXPECT_EQ(master.path_goal_kind, 213);
  }
  // The master's wait depends on the thief still having its job; without it the next call ends the
  // wait.
  worker.current_job = nullptr;
  job_step_await_handoff(master, nullptr);
  EXPECT_EQ(master.current_job, nullptr) << "the thief gave up";
}

}  // namespace

namespace {

// One function serves both parts, telling thief from master by the ids in the record. The order
// matters: the master is refused until the thief has its heist job.
TEST_F(heist, AJoblessThiefTakesUpTheHeistAndItsMasterWaitsOnceTheThiefIsAtWork)
{
  worker.current_job = nullptr;
  // The fixture's own job is thrown away, so the job found later was made by take_up_heist.
  world.job_handler.clear();
  EXPECT_FALSE(take_up_heist(master)) << "the thief is not at work yet";
  EXPECT_EQ(master.current_job, nullptr);

  ASSERT_TRUE(take_up_heist(worker));
  ASSERT_NE(worker.current_job, nullptr);
  EXPECT_EQ(worker.current_job->job_type, JOB_HEIST);
  EXPECT_EQ(worker.current_job->get_ref_item(), loot);
  EXPECT_EQ(find_heist_of_job(worker), &plotinfo.heists[0]);
  EXPECT_FALSE(take_up_heist(worker)) << "already at work";

  ASSERT_TRUE(take_up_heist(master));
  ASSERT_NE(master.current_job, nullptr);
  EXPECT_EQ(master.current_job->job_type, JOB_AWAIT_HANDOFF);
  EXPECT_EQ(find_heist_of_job(master), &plotinfo.heists[0]);
}

// Each obstacle is undone before the next is set up, so each refusal has a single cause. No unit
// in this test is given the id 99.
TEST_F(heist, NobodyTakesUpAHeistThatIsOverOrWhoseItemIsOutOfReachOfThieves)
{
  worker.current_job = nullptr;
  world.job_handler.clear();
  plotinfo.heists[0].flags = 0;
  EXPECT_FALSE(take_up_heist(worker)) << "no longer under way";
  plotinfo.heists[0].flags = HEIST_FLAG_UNDER_WAY;
  loot->flags |= ITEM_FLAG_IN_CONSTRUCTION;
  EXPECT_FALSE(take_up_heist(worker)) << "built into a construction";
  loot->flags &= ~ITEM_FLAG_IN_CONSTRUCTION;
  plotinfo.heists[0].master_unit_id = 99;
  EXPECT_FALSE(take_up_heist(worker)) << "no master to hand it to";
  EXPECT_EQ(worker.current_job, nullptr);
}

}  // namespace
