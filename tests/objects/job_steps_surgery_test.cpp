// Surgery: the order of the operations with an assessment before each, what
// each operation leaves alone, operating without a table, and carrying the
// patient onto a table.

#include <gtest/gtest.h>

#include <algorithm>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/tissue.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "objects/job_steps_care.h"
#include "support/job_worker.h"
#include "units/combat/wound_record.h"
#include "units/support/one_caste_creature.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

constexpr int16_t EFFECT_ROT = 8;

// A surgeon at (3, 3) beside a resting patient at (4, 4) whose body is a head
// and an upper body, an arm hanging from the upper body and a gut inside it;
// each part has one layer.
class surgery : public job_worker_test {
protected:
  // Indices into body.body_parts, in the order in which the constructor adds the parts.
  enum { HEAD, BODY, ARM, GUT };
  one_caste_creature creature;
  caste_body_infost body;
  unitst patient;

  surgery()
  {
    make_walkable_floor();
    creature.creature().tissue.push_back(new tissuest());
    // The order of this list fixes the enum above. -1 marks the arm, which gets no flag.
    for (int flag : {int(BODY_PART_FLAG_HEAD), int(BODY_PART_FLAG_UPPERBODY), -1, int(BODY_PART_FLAG_INTERNAL)}) {
      auto *part = new caste_body_partst();
      if (flag >= 0) part->flags.set_flag(flag);
      // The head, added first, gets no parent and the rest get part 1. That would make the upper
      // body its own parent, so its entry is set back to -1 after the loop.
      part->parent = body.body_parts.empty() ? -1 : 1;
      auto *layer = new caste_tissue_layerst();
      layer->tissue = 0;
      part->layers.push_back(layer);
      // With one layer in each part, a layer's number in the whole body equals its part's index.
      // wound relies on this when it uses the part as global_layer_id.
      body.layer_part.push_back(int32_t(body.body_parts.size()));
      body.layer_in_part.push_back(0);
      body.body_parts.push_back(part);
    }
    body.body_parts[BODY]->parent = -1;
    patient.id = 2;
    patient.race = int16_t(creature.race);
    patient.body = &body;
    patient.body_part_status.assign(4, 0);
    patient.blood = patient.blood_max = 1000;
    patient.pos.x = 4, patient.pos.y = 4, patient.pos.z = 0;
    register_job_kind_steps();
    set_up_worker(3, 3, 0, JOB_SURGERY);
    world.units_all.push_back(&patient);
    // The job finds its patient by id, so the patient also has to be in units_all.
    job->add_general_ref(GENERAL_REF_UNIT_PATIENT, patient.id);
    rest_with(JOB_REST);
  }
  ~surgery() override
  {
    // The body is a member of the fixture, so the patient must let go of it before it is
    // destroyed. The list of led units belongs to the world and must not keep a pointer to this
    // patient.
    patient.current_job = nullptr;
    patient.body = nullptr;
    std::erase(world.units_led, &patient);
  }
  // Replaces whatever job the patient had, so a test can turn the constructor's rest into sleep.
  void rest_with(int16_t type)
  {
    jobst *own = new_job();
    own->job_type = type;
    patient.current_job = own;
  }
  // Adds a new wound with a single part on each call, even for a body part already hurt. The
  // returned reference stays valid when more wounds follow, because the lists hold pointers.
  unit_wound_partst &wound(int32_t part)
  {
    auto *w = new unit_woundst();
    w->id = int32_t(patient.wounds.size());
    auto *p = new unit_wound_partst();
    p->body_part = part;
    p->layer = 0;
    p->global_layer_id = part;
    p->contact_percent = 100;
    w->parts.push_back(p);
    patient.wounds.push_back(w);
    return *p;
  }
  // The three lists run in parallel, one entry in each for every effect, so they must grow
  // together.
  static void rot(unit_wound_partst &p, int16_t strength)
  {
    p.effect_kinds.push_back(EFFECT_ROT);
    p.effect_percents.push_back(strength);
    p.effect_max_percents.push_back(strength);
  }
  void step() { do_job_step(worker, nullptr); }
  // One whole work timer at the patient.
  void work()
  {
    // A negative timer means the work has not begun, so one step starts it. Setting the timer to 0
    // then lets the next step finish it without the wait.
    if (job->completion_timer < 0) step();
    job->completion_timer = 0;
    step();
  }
};

TEST_F(surgery, BleedingThenRotThenFractureEachAfterAnAssessment)
{
  job->flags |= JOB_FLAG_AT_PATIENT;  // no table: operate where it lies
  unit_wound_partst &cut = wound(ARM);
  cut.bleeding = 3;
  rot(wound(ARM), 40);
  unit_wound_partst &fracture = wound(BODY);
  fracture.penetration_percent = 10;
  fracture.flags1 |= WOUND_PART_FRAGMENTS_DRIVEN_IN;

  std::vector<int32_t> stages;
  // Stage 0 is the assessment, 1 stops bleeding, 3 removes rot and 2 treats the fracture. Six
  // rounds leave the job running and are recorded; the seventh, an assessment with nothing left to
  // find, ends it.
  for (int i = 0; i < 8 && worker.current_job == job; ++i) {
    work();
    if (worker.current_job == job) stages.push_back(job->stage);
  }
  EXPECT_EQ(stages, (std::vector<int32_t>{1, 0, 3, 0, 2, 0}));
  EXPECT_EQ(worker.current_job, nullptr) << "the last assessment found nothing";
  EXPECT_EQ(cut.bleeding, 0);
  EXPECT_FALSE(fracture.flags1 & WOUND_PART_FRAGMENTS_DRIVEN_IN);
  ASSERT_NE(patient.health_record, nullptr);
  EXPECT_TRUE(patient.health_record->flags & HEALTH_NEEDS_DIAGNOSIS);
  // One entry for each operation; the assessments add none.
  EXPECT_EQ(patient.health_record->second_history.size(), 3u);
}

// The first round assesses, the second operates and the third assesses again. The limit lies
// between 5 and 6: the head's artery is closed, the arm's is not. The arm's bleeding still counts
// in the assessment, which therefore picks stage 1 again.
TEST_F(surgery, AnArteryBleedingAbove5AndInnerPartsAreLeftAlone)
{
  job->flags |= JOB_FLAG_AT_PATIENT;
  unit_wound_partst &artery6 = wound(ARM), &artery5 = wound(HEAD), &gut = wound(GUT);
  artery6.flags1 |= WOUND_PART_MAJOR_ARTERY, artery6.bleeding = 6;
  artery5.flags1 |= WOUND_PART_MAJOR_ARTERY, artery5.bleeding = 5;
  gut.bleeding = 4;
  rot(gut, 50);
  work();
  ASSERT_EQ(job->stage, 1) << "the gut's rot is not counted, the bleeding is";
  work();
  EXPECT_EQ(artery6.bleeding, 6);
  EXPECT_EQ(artery5.bleeding, 0);
  EXPECT_EQ(gut.bleeding, 4);
  work();
  EXPECT_EQ(job->stage, 1) << "the artery still bleeds";
  EXPECT_EQ(gut.effect_kinds.size(), 1u) << "inner rot is never removed";
}

// Removing the rot brings the damage from 90 to 100, the whole part. For a head the step sets the
// excluded mark in place of the severed bit, and the next assessment passes over it, so the job
// ends although the part is fully damaged.
TEST_F(surgery, RotTakingAWholeHeadMarksItInoperableInsteadOfCuttingItOff)
{
  job->flags |= JOB_FLAG_AT_PATIENT;
  unit_wound_partst &head = wound(HEAD);
  head.penetration_percent = 90;
  head.flags2 |= WOUND_PART2_WHOLE_SURFACE;
  rot(head, 50);
  work();
  ASSERT_EQ(job->stage, 3);
  work();
  EXPECT_EQ(head.penetration_percent, 100);
  EXPECT_EQ(patient.body_part_status[HEAD] & 2u, 0u) << "not severed";
  ASSERT_NE(patient.health_record, nullptr);
  EXPECT_TRUE(patient.health_record->body_part_flags[HEAD] & HEALTH_PART_EXCLUDED);
  work();
  EXPECT_EQ(worker.current_job, nullptr) << "an inoperable part is no longer assessed";
}

// It takes two steps. The first looks for a table, finds none and marks the job to be done at the
// patient; the second swaps the sleep for a rest that names no building and lays the patient down.
TEST_F(surgery, WithoutAFreeTableTheSurgeonWorksWhereTheSleeperLies)
{
  rest_with(JOB_SLEEP);
  rot(wound(ARM), 30);
  step();
  EXPECT_TRUE(job->flags & JOB_FLAG_AT_PATIENT) << "no hospital table found";
  EXPECT_EQ(job->get_ref_building(GENERAL_REF_BUILDING_USE_TARGET_1), nullptr);
  step();
  ASSERT_NE(patient.current_job, nullptr);
  EXPECT_EQ(patient.current_job->job_type, JOB_REST) << "the sleeper gets a rest job";
  EXPECT_EQ(patient.current_job->get_ref_building(GENERAL_REF_BUILDING_USE_TARGET_1), nullptr);
  EXPECT_TRUE(patient.flags1 & UNIT_FLAGS1_PRONE);
}

TEST_F(surgery, APatientIsCarriedOntoTheTableAndRestsThere)
{
  buildingst *table = building_handlerst_create_building(BUILDING_TYPE_TABLE);
  table->x1 = table->x2 = table->centerx = 8;
  table->y1 = table->y2 = table->centery = 8;
  table->z = 0;
  // The table is named beforehand, so this test does not depend on the search for one.
  job->add_general_ref(GENERAL_REF_BUILDING_USE_TARGET_1, table->id);
  step();
  EXPECT_EQ(patient.carried_by_id, worker.id) << "beside it: picked up";
  EXPECT_EQ(job->stage, 0);
  // A step only sets the path goal, so the test moves the surgeon itself.
  worker.pos.x = 5, worker.pos.y = 5;
  step();
  EXPECT_EQ(patient.pos.x, 5) << "carried along";
  EXPECT_EQ(worker.path_goal.x, 8);
  EXPECT_EQ(worker.path_goal_kind, PATH_GOAL_CARRY_PATIENT_TO_BED);
  // (7, 7) touches the table at (8, 8) diagonally, which is near enough to put the patient down on
  // the table's own tile.
  worker.pos.x = 7, worker.pos.y = 7;
  step();
  EXPECT_EQ(patient.carried_by_id, -1);
  EXPECT_EQ(patient.pos.x, 8);
  EXPECT_EQ(patient.pos.y, 8);
  ASSERT_NE(patient.current_job, nullptr);
  EXPECT_EQ(patient.current_job->job_type, JOB_REST);
  EXPECT_EQ(patient.current_job->get_ref_building(GENERAL_REF_BUILDING_USE_TARGET_1), table);
  // The ids and the values run in parallel: one user, the patient, with its kind of use.
  const building_use_listsst *uses = table->get_use_lists();
  ASSERT_NE(uses, nullptr);
  ASSERT_EQ(uses->ids.size(), 1u);
  EXPECT_EQ(uses->ids[0], patient.id);
  ASSERT_EQ(uses->values.size(), 1u);
  EXPECT_EQ(uses->values[0], BUILDING_USE_BED_OR_TABLE);
  EXPECT_TRUE(std::find(world.units_led.begin(), world.units_led.end(), &patient) == world.units_led.end());
}

}  // namespace
