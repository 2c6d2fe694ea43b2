// Washing a unit: soaking, soap that lowers the soil of the parts one unit a
// part, the washing timer, and the Clean patient step.

#include <gtest/gtest.h>

#include "defs/caste_body.h"
#include "defs/inorganic_raw.h"
#include "objects/general_ref.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "objects/job_steps_wash.h"
#include "support/job_worker.h"
#include "units/support/one_caste_creature.h"
#include "units/unit_records.h"

namespace {

// A part's soil level is a three-bit field in its status word, starting at bit 15, so levels run
// from 0 to 7.
constexpr int32_t SOIL_SHIFT = 15;

class washing : public job_worker_test {
protected:
  one_caste_creature creature;
  caste_body_infost body;
  unitst patient;
  itemst *bucket = nullptr;

  washing()
  {
    make_walkable_floor();
    for (int i = 0; i < 3; ++i) body.body_parts.push_back(new caste_body_partst());
    patient.id = 2;
    patient.race = int16_t(creature.race);
    patient.body = &body;
    // One status word for each of the three body parts made above; the two lists share their
    // indices.
    patient.body_part_status.assign(3, 0);
    patient.pos.x = 4, patient.pos.y = 4, patient.pos.z = 0;
    register_job_kind_steps();
    set_up_worker(3, 3, 0, JOB_CLEAN_PATIENT);
    world.units_all.push_back(&patient);
    job->add_general_ref(GENERAL_REF_UNIT_PATIENT, patient.id);
    jobst *rest = new_job();
    rest->job_type = JOB_REST;
    patient.current_job = rest;
    bucket = item_handlerst_create_item(ITEM_TYPE_BUCKET, -1, 0, 0, -1, false);
    bucket->move_to_ground(4, 4, 0);
    bucket->add_to_world_lists(true);
    // The bucket goes into the job's slot 0, the slot the test without a bucket empties again.
    job->add_item(bucket, 1, -1, 0);
    // Inorganic 0 is a soap of level 2.
    world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
    world.raws.inorganics.inorganics.back()->material.soap_level = 2;
  }
  // The patient owns neither the Rest job nor the body, which is a member of this fixture, so both
  // pointers are dropped before the patient is destroyed.
  ~washing() override
  {
    patient.current_job = nullptr;
    patient.body = nullptr;
  }
  itemst *fill_bucket(int32_t units)
  {
    itemst *water = item_handlerst_create_item(ITEM_TYPE_LIQUID_MISC, -1, 6, -1, -1, false);
    water->set_stack_size(units);
    water->add_to_world_lists(true);
    move_item_into_container(*water, *bucket);
    return water;
  }
  // Soap is measured by its dimension, not by stack size, so what is left is read with
  // get_total_dimension.
  itemst *soap(int32_t amount)
  {
    itemst *bar = item_handlerst_create_item(ITEM_TYPE_BAR, -1, 0, 0, -1, false);
    bar->set_dimension(amount);
    bar->add_to_world_lists(true);
    return bar;
  }
  // The level is OR-ed in, so it comes out right only on a part whose field is still 0: level 1 on
  // top of level 2 would give 3.
  void soil(size_t part, int32_t level) { patient.body_part_status[part] |= uint32_t(level) << SOIL_SHIFT; }
  int32_t soil_of(size_t part) const { return int32_t((patient.body_part_status[part] >> SOIL_SHIFT) & 7); }
};

TEST_F(washing, WithoutSoapTheUnitIsSoakedButNoSoilComesOff)
{
  soil(0, 2);  // water alone takes soil above 3 down to 3
  itemst *water = fill_bucket(1);
  wash_unit(worker, water, nullptr, patient);
  ASSERT_NE(patient.get_status_counter(6), nullptr);
  EXPECT_EQ(*patient.get_status_counter(6), 10080);
  EXPECT_EQ(soil_of(0), 2);
  EXPECT_FALSE(bucket->flags & ITEM_FLAG_HAS_CONTENTS) << "the water is used up";
  ASSERT_NE(patient.health_record, nullptr) << "a cleaning is a treatment";
  ASSERT_EQ(patient.health_record->second_history.size(), 1u);
  EXPECT_EQ(patient.health_record->second_history[0].values[0], -1) << "no soap";
}

// The price is one unit for each part washed, however far its soil drops. With 1 unit only part 1
// is cleaned, from 2 to 1, and part 0 stays at 3, so the parts are taken from the last to the
// first. With 5 units both are washed and 5 - 2 = 3 remain; part 2 costs nothing.
TEST_F(washing, SoapWashesTheSoilDownToItsLevelOneUnitAPart)
{
  struct {
    int32_t soap;
    int32_t soil0, soil1;  // after
    int32_t soap_left;     // -1: used up
  } cases[] = {{1, 3, 1, -1}, {5, 1, 1, 3}};
  for (const auto &c : cases) {
    // Clears the soil left by the previous case, which soil() could not overwrite.
    patient.body_part_status.assign(3, 0);
    soil(0, 3);
    soil(1, 2);
    soil(2, 1);  // already at the soap's level
    itemst *bar = soap(c.soap);
    wash_unit(worker, fill_bucket(1), bar, patient);
    EXPECT_EQ(soil_of(0), c.soil0) << c.soap;
    EXPECT_EQ(soil_of(1), c.soil1) << c.soap;
    EXPECT_EQ(soil_of(2), 1) << c.soap;
    // A used-up bar is put on the pending deletion list instead of being destroyed on the spot,
    // which is why its pointer can still be looked up here.
    if (c.soap_left < 0)
      EXPECT_TRUE(world.items.pending_deletion.count(bar)) << "used up";
    else
      EXPECT_EQ(bar->get_total_dimension(), c.soap_left);
  }
}

TEST_F(washing, TheWasherWorksTwentyTicksThenAnEmptyBucketWashesNothing)
{
  // A timer of -1 means the washing has not begun. The first call sets it to 20 and later calls
  // count it down; true means still at work. At 0 the wash takes place and the answer is false,
  // with the job left for the caller to finish.
  job->completion_timer = -1;
  EXPECT_TRUE(job_wash_unit(worker, &patient));
  EXPECT_EQ(job->completion_timer, 20);
  EXPECT_TRUE(job_wash_unit(worker, &patient));
  EXPECT_EQ(job->completion_timer, 19);
  job->completion_timer = 0;
  EXPECT_FALSE(job_wash_unit(worker, &patient)) << "done, though the bucket is dry";
  EXPECT_EQ(patient.get_status_counter(6), nullptr) << "not soaked";
  EXPECT_EQ(worker.current_job, job);
}

TEST_F(washing, ACleaningWithTheBucketReadyWashesThePatientAndEnds)
{
  fill_bucket(1);
  // Starting at 0 skips the twenty ticks, so a single step washes the patient and finishes the
  // job.
  job->completion_timer = 0;
  do_job_step(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  ASSERT_NE(patient.get_status_counter(6), nullptr);
  EXPECT_EQ(*patient.get_status_counter(6), 10080);
}

TEST_F(washing, ACleaningWithoutABucketEnds)
{
  // The job lets go of the bucket before it is destroyed, so it keeps no pointer to a dead item.
  job->detach_item_at(0);
  item_list_remove_and_destroy(bucket, false);
  do_job_step(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

}  // namespace
