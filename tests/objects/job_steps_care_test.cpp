// The shared rules of the patient-care steps: reach, the patient checks and
// their order, the work timer and the finish.

#include <gtest/gtest.h>

#include <algorithm>

#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job_steps_care.h"
#include "units/combat/health_care.h"
#include "units/unit_death.h"
#include "units/unit_job_carrying.h"
#include "units/unit_records.h"
#include "world/map_block.h"
#include "world/tile_flags.h"
#include "support/job_worker.h"
#include "world/walk_groups.h"

namespace {

// Calls the care steps and their shared helpers directly, one tick at a time, against a worker at
// (3, 3) and a patient at (5, 5). What one call leaves for the next is held in the job (the
// patient reference, the position, and completion_timer with -1 for not yet set), in the worker's
// path goal and in the link between carrier and patient. The tests stand in for time and movement
// by writing positions and setting the timer to 0. The helper tests come first, and the diagnosis,
// rescue and traction tests that follow rely on the same rules.
class care_rules : public job_worker_test {
protected:
  unitst patient;
  jobst *rest = nullptr;

  care_rules()
  {
    make_walkable_floor();
    set_up_worker(3, 3, 0, 165);
    patient.id = 2;
    patient.pos.x = 5, patient.pos.y = 5, patient.pos.z = 0;
    world.units_all.push_back(&patient);
  }
  ~care_rules() override { patient.current_job = nullptr; }
  void name_patient() { job->add_general_ref(GENERAL_REF_UNIT_PATIENT, patient.id); }
  void let_patient_do(int16_t type)
  {
    rest = new_job();
    rest->job_type = type;
    patient.current_job = rest;
  }
  // Returns the patient, or null once the job has been ended. must_rest demands a patient that
  // rests or sleeps; must_reach demands one the worker can walk to, not one beside it. The three
  // coordinates are outputs, which these tests don't read.
  unitst *check(bool must_rest, bool must_reach)
  {
    int16_t x, y, z;
    return job_care_patient(worker, must_rest, must_reach, x, y, z);
  }
};

// Within reach means at most one tile away in x and in y and on the same level: (2, 1, 0) fails on
// x alone, and (0, 0, 1), straight above, fails on the level.
TEST_F(care_rules, ReachIsTheEightNeighboursAndTheTileOnOneLevel)
{
  struct {
    int16_t dx, dy, dz;
    bool reach;
  } cases[] = {{0, 0, 0, true},  {1, 1, 0, true},  {-1, 1, 0, true}, {0, -1, 0, true},
               {2, 0, 0, false}, {2, 1, 0, false}, {0, 0, 1, false}, {1, 0, -1, false}};
  for (const auto &c : cases)
    EXPECT_EQ(unit_within_reach(worker, int16_t(3 + c.dx), int16_t(3 + c.dy), int16_t(0 + c.dz)), c.reach)
        << c.dx << "," << c.dy << "," << c.dz;
}

TEST_F(care_rules, AJobWithoutAPatientEnds)
{
  EXPECT_EQ(check(false, false), nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

TEST_F(care_rules, APatientMustRestOrSleepWhenAsked)
{
  name_patient();
  // The patient has no job at all here, which is accepted as long as rest is not asked for.
  EXPECT_NE(check(false, true), nullptr) << "no resting test asked";
  ASSERT_NE(worker.current_job, nullptr);
  for (int16_t type : {JOB_REST, JOB_SLEEP}) {
    let_patient_do(type);
    // The patient is two tiles off and still passes with must_reach set, since both stand in one
    // walk group.
    EXPECT_EQ(check(true, true), &patient) << type;
    ASSERT_NE(worker.current_job, nullptr);
  }
  let_patient_do(20);
  EXPECT_EQ(check(true, true), nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

TEST_F(care_rules, APatientOutOfTheWorkersWalkGroupIsInaccessible)
{
  name_patient();
  // Marked as current so that the group written by hand next stands; the patient's tile then no
  // longer shares the worker's group.
  world.walk_groups_dirty = false;
  set_walk_group(world, 5, 5, 0, 2);
  EXPECT_EQ(check(false, false), &patient) << "reach not asked";
  EXPECT_EQ(check(false, true), nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

TEST_F(care_rules, TheWorkTimerIsSetThenCountsDownThenIsDone)
{
  job->completion_timer = -1;
  EXPECT_FALSE(job_care_work_tick(worker, *job, SKILL_DIAGNOSE));
  EXPECT_GE(job->completion_timer, 0) << "the first tick only sets the timer";
  // A timer of 3 gives three unfinished ticks, 3 to 2 to 1 to 0, and the call that finds it at 0
  // reports the work done.
  job->completion_timer = 3;
  for (int tick = 0; tick < 3; ++tick) EXPECT_FALSE(job_care_work_tick(worker, *job, SKILL_DIAGNOSE)) << tick;
  EXPECT_EQ(job->completion_timer, 0);
  EXPECT_TRUE(job_care_work_tick(worker, *job, SKILL_DIAGNOSE));
}

TEST_F(care_rules, TheFinishEndsTheJob)
{
  job_care_finish(worker);
  EXPECT_EQ(worker.current_job, nullptr);
}

}  // namespace

namespace {

TEST_F(care_rules, TheDoctorGoesBesideTheRestingPatientWorksThenDiagnoses)
{
  name_patient();
  let_patient_do(50);
  job_diagnose_patient(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 5);
  EXPECT_EQ(worker.path_goal_kind, 31);
  worker.pos.x = 4, worker.pos.y = 4;  // diagonal: within reach
  job_diagnose_patient(worker, nullptr);
  EXPECT_GE(job->completion_timer, 0) << "the work began";
  job->completion_timer = 0;
  job_diagnose_patient(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  ASSERT_NE(patient.health_record, nullptr);
  ASSERT_EQ(patient.health_record->second_history.size(), 1u);
  EXPECT_EQ(patient.health_record->second_history[0].job_type, 165);
  EXPECT_EQ(patient.health_record->second_history[0].caregiver_id, worker.id);
}

TEST_F(care_rules, ADoctorWhosePatientIsUpEndsTheDiagnosis)
{
  name_patient();
  let_patient_do(20);
  worker.pos.x = 4, worker.pos.y = 4;
  job_diagnose_patient(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(patient.health_record == nullptr || patient.health_record->second_history.empty(), true);
}

}  // namespace

namespace {

// Starts with a rescue job that names the patient and a worker beside it, so the first step can
// pick the patient up at once.
class carrying : public care_rules {
protected:
  carrying()
  {
    job->job_type = JOB_RECOVER_WOUNDED;
    name_patient();
    worker.pos.x = 4, worker.pos.y = 4;  // beside the patient
  }
  // units_led is a list of the world and the patient a member of the fixture, so a patient still
  // held at the end must be taken out or the list would keep a dangling pointer.
  ~carrying() override { std::erase(world.units_led, &patient); }
  buildingst *building_at(int16_t type, int16_t x, int16_t y)
  {
    buildingst *b = building_handlerst_create_building(type);
    b->x1 = b->x2 = b->centerx = x;
    b->y1 = b->y2 = b->centery = y;
    b->z = 0;
    return b;
  }
};

TEST_F(carrying, ARescueWithoutAPlaceOfRestEndsBeforeThePatientIsTouched)
{
  // An x of -30000 stands for no position. The worker is beside the patient, so an unset
  // carried_by_id shows that the place is checked before the pick-up.
  job->pos.x = -30000;
  job_recover_wounded(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(patient.carried_by_id, -1);
}

TEST_F(carrying, TheWoundedIsPickedUpCarriedAndPutToBed)
{
  buildingst *bed = building_at(BUILDING_TYPE_BED, 9, 9);
  job->pos.x = 9, job->pos.y = 9, job->pos.z = 0;
  job->add_general_ref(GENERAL_REF_BUILDING_USE_TARGET_1, bed->id);
  job_recover_wounded(worker, nullptr);
  ASSERT_EQ(patient.carried_by_id, worker.id);
  EXPECT_FALSE(patient.flags1 & UNIT_FLAGS1_PRONE);
  EXPECT_EQ(patient.pos.x, 4) << "on the carrier's tile";
  // Only the worker is moved by hand; the step itself brings the patient along and sets the goal
  // at the bed.
  worker.pos.x = 6, worker.pos.y = 6;
  job_recover_wounded(worker, nullptr);
  EXPECT_EQ(patient.pos.x, 6);
  EXPECT_EQ(worker.path_goal.x, 9);
  EXPECT_EQ(worker.path_goal_kind, PATH_GOAL_CARRY_PATIENT_TO_BED);
  worker.pos.x = 8, worker.pos.y = 9;
  job_recover_wounded(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(patient.carried_by_id, -1);
  EXPECT_EQ(patient.pos.x, 9);
  EXPECT_TRUE(patient.flags1 & UNIT_FLAGS1_PRONE);
  ASSERT_NE(patient.current_job, nullptr);
  EXPECT_EQ(patient.current_job->job_type, JOB_REST);
  EXPECT_EQ(patient.current_job->get_ref_building(GENERAL_REF_BUILDING_USE_TARGET_1), bed);
  ASSERT_NE(patient.health_record, nullptr);
  ASSERT_EQ(patient.health_record->second_history.size(), 1u);
  EXPECT_EQ(patient.health_record->second_history[0].job_type, JOB_RECOVER_WOUNDED);
  EXPECT_EQ(patient.health_record->second_history[0].values[0], bed->id);
  const map_blockst *block = world.get_map_block(8, 9, 0);
  ASSERT_NE(block, nullptr);
  EXPECT_FALSE(block->occupancy[8][9] & OCC_UNIT_PRONE) << "laid down at the bed only, not at the worker's feet";
}

// However the carrier's job ends, the patient it held is laid down on the
// carrier's tile and is its own again.
TEST_F(carrying, APatientHeldWhenTheCarriersJobEndsIsLaidDownWhereTheCarrierStands)
{
  struct {
    const char *how;
    void (*end)(unitst &carrier);
  } ends[] = {
      {"its job is cancelled",
       [](unitst &c) {
         job_cancel_reasonst reason;
         reason.kind = JOB_CANCEL_PATIENT_INACCESSIBLE;
         c.cancel_job(false, 0, false, &reason);
       }},
      {"it dies", [](unitst &c) { c.die(false, DEATH_CAUSE_MURDER, 0); }},
      {"it departs with what it carries", [](unitst &c) { c.detach_from_play(true); }},
      {"it walks off the map", [](unitst &c) { c.leave_map(); }},
  };
  for (const auto &e : ends) {
    SCOPED_TRACE(e.how);
    unitst carrier;
    carrier.id = 7;
    carrier.pos.x = 4, carrier.pos.y = 5, carrier.pos.z = 0;
    world.units_all.push_back(&carrier);
    jobst *rescue = new_job();
    rescue->job_type = JOB_RECOVER_WOUNDED;
    rescue->add_general_ref(GENERAL_REF_UNIT_PATIENT, patient.id);
    carrier.current_job = rescue;
    job_pick_up_patient(carrier, patient);
    // Moved after the pick-up with no job step in between, so the ending itself must bring the
    // patient to (6, 7).
    carrier.pos.x = 6, carrier.pos.y = 7;
    e.end(carrier);
    // The hold is kept in four places, two on the patient, one on the carrier and one in
    // world.units_led; an ending that missed one would leave a half-held patient.
    EXPECT_EQ(patient.carried_by_id, -1);
    EXPECT_FALSE(patient.flags1 & UNIT_HELD_BY_CARRIER);
    EXPECT_FALSE(carrier.flags4 & UNIT_CARRIES_HELD_UNIT);
    EXPECT_EQ(std::count(world.units_led.begin(), world.units_led.end(), &patient), 0);
    EXPECT_EQ(patient.pos.x, 6);
    EXPECT_EQ(patient.pos.y, 7);
    EXPECT_TRUE(patient.flags1 & UNIT_FLAGS1_PRONE);
    // The carrier is local to this round, so its pointer must leave the world's list before it is
    // destroyed.
    std::erase(world.units_all, &carrier);
    carrier.current_job = nullptr;
    // Cleared so that the next round's check cannot pass on the flag left by this one.
    patient.flags1 &= ~UNIT_FLAGS1_PRONE;
  }
}

// Only what the carrier holds is let go: a job that ends while another
// carries the patient leaves it held.
TEST_F(carrying, AnEndedJobLeavesAPatientHeldByAnother)
{
  job_pick_up_patient(worker, patient);
  unitst other;
  other.id = 8;
  other.current_job = new_job();
  other.cancel_job(true, 0, false, nullptr);
  EXPECT_EQ(patient.carried_by_id, worker.id);
  EXPECT_TRUE(patient.flags1 & UNIT_HELD_BY_CARRIER);
  EXPECT_TRUE(worker.flags4 & UNIT_CARRIES_HELD_UNIT);
}

TEST_F(carrying, NoFreeTractionBenchEndsTheJob)
{
  job->job_type = JOB_PLACE_IN_TRACTION;
  let_patient_do(JOB_REST);
  job_place_in_traction(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

TEST_F(carrying, APatientIsPutInTractionOnTheBenchAfterTheWork)
{
  job->job_type = JOB_PLACE_IN_TRACTION;
  let_patient_do(JOB_REST);
  // The need is recorded twice, for the whole patient and for body part 0; the finished work must
  // clear both.
  ensure_health_record(patient).flags = HEALTH_NEEDS_TRACTION;
  patient.health_record->body_part_flags = {HEALTH_PART_TRACTION};
  buildingst *bench = building_at(BUILDING_TYPE_TRACTION_BENCH, 5, 7);
  job->add_general_ref(GENERAL_REF_BUILDING_USE_TARGET_1, bench->id);
  job_place_in_traction(worker, nullptr);
  ASSERT_EQ(patient.carried_by_id, worker.id);
  // (5, 6) adjoins the bench at (5, 7). The timer starts here with the patient still held, and
  // only the finishing call sets the patient down on the bench.
  worker.pos.x = 5, worker.pos.y = 6;
  job_place_in_traction(worker, nullptr);
  EXPECT_GE(job->completion_timer, 0) << "the work began beside the bench";
  EXPECT_EQ(patient.carried_by_id, worker.id);
  job->completion_timer = 0;
  job_place_in_traction(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(patient.pos.y, 7);
  EXPECT_TRUE(is_in_traction(patient));
  EXPECT_EQ(patient.health_record->traction_review, TRACTION_TICKS);
  EXPECT_FALSE(patient.health_record->flags & HEALTH_NEEDS_TRACTION);
  EXPECT_EQ(patient.health_record->body_part_flags[0], 0u);
}

}  // namespace
