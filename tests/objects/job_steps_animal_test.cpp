// Slaughter and gelding: the workshop kind checked before the creature, a
// worker leading another creature, leading the creature to the workshop's
// centre, and what gelding leaves on the body.

#include <gtest/gtest.h>

#include "defs/caste_body.h"
#include "defs/converters/body_part_converters.h"
#include "defs/creature/caste_records.h"
#include "defs/creature_flags.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "objects/job_steps_animal.h"
#include "support/job_worker.h"
#include "units/combat/wound_record.h"
#include "units/support/one_caste_creature.h"
#include "units/unit_records.h"

namespace {

// Drives the slaughter, gelding and shearing steps through the job step driver, one call at a
// time, and checks the creature, the worker and the workshop afterwards. A test marks the creature
// where the job needs it, calls start to set up worker, job and workshop, then calls step and
// writes the worker's position itself between calls. In a full run the first step takes the
// creature in lead, and the work is done by a step made with the worker at the workshop.
constexpr uint32_t MARKED_FOR_SLAUGHTER = 1u << 17, MARKED_FOR_GELDING = 1u << 29;

class animal_work : public job_worker_test {
protected:
  unitst animal;
  // Declared after the creature, so it is destroyed first; the destructor therefore unhooks
  // animal.body before either goes.
  caste_body_infost body;

  animal_work()
  {
    make_walkable_floor();
    register_job_kind_steps();
    animal.id = 2;
    // Diagonal to the worker that start puts at (3, 3), so the first step can take the creature
    // without a walk.
    animal.pos.x = 4, animal.pos.y = 4, animal.pos.z = 0;
  }
  ~animal_work() override
  {
    animal.current_job = nullptr;
    animal.body = nullptr;
    worker.leading_unit_id = -1;
    animal.led_by_unit_id = -1;
  }
  buildingst *start(int16_t type, int16_t workshop_kind, int32_t ref_type)
  {
    set_up_worker(3, 3, 0, type);
    // Listed after the worker, as the unit list is in id order. Each start lists the creature
    // again, so a test that calls it twice empties units_all first.
    world.units_all.push_back(&animal);
    buildingst *shop = building_handlerst_create_building(BUILDING_TYPE_WORKSHOP);
    shop->set_subtype(workshop_kind);
    // A footprint of three by three tiles from (7, 7) to (9, 9): slaughter and gelding are done at
    // the centre, (8, 8), while the shearing test works from the corner.
    shop->x1 = 7, shop->x2 = 9, shop->centerx = 8;
    shop->y1 = 7, shop->y2 = 9, shop->centery = 8;
    shop->z = 0;
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, shop->id);
    job->add_general_ref(ref_type, animal.id);
    return shop;
  }
  void step() { do_job_step(worker, nullptr); }
};

TEST_F(animal_work, SlaughterInAnotherWorkshopKindEndsBeforeTheCreatureIsTouched)
{
  start(JOB_SLAUGHTER_ANIMAL, 1, GENERAL_REF_UNIT_SLAUGHTEREE);
  // The creature is marked and stands beside the worker, so only the workshop kind, 1 where the
  // slaughter tests below use 10, can end the job.
  animal.flags2 |= MARKED_FOR_SLAUGHTER;
  step();
  EXPECT_EQ(worker.current_job, nullptr) << "Inappropriate building";
  EXPECT_EQ(worker.leading_unit_id, -1);
}

TEST_F(animal_work, AWorkerLeadingAnotherCreatureCannotTakeThisOne)
{
  start(JOB_SLAUGHTER_ANIMAL, 10, GENERAL_REF_UNIT_SLAUGHTEREE);
  animal.flags2 |= MARKED_FOR_SLAUGHTER;
  // The creature in lead need not exist: an id other than this creature's 2 is enough to refuse
  // the job.
  worker.leading_unit_id = 77;
  step();
  EXPECT_EQ(worker.current_job, nullptr) << "Already leading creature";
}

TEST_F(animal_work, TheMarkedCreatureIsLedToTheCentreAndSlaughtered)
{
  start(JOB_SLAUGHTER_ANIMAL, 10, GENERAL_REF_UNIT_SLAUGHTEREE);
  animal.flags2 |= MARKED_FOR_SLAUGHTER;
  step();
  ASSERT_EQ(worker.leading_unit_id, animal.id) << "beside it: taken by the hand";
  step();
  EXPECT_EQ(worker.path_goal.x, 8);
  EXPECT_EQ(worker.path_goal_kind, 49);
  worker.pos.x = 8, worker.pos.y = 8;
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_TRUE(animal.flags1 & UNIT_FLAGS1_INACTIVE) << "slaughtered";
}

TEST_F(animal_work, AnUnmarkedCreatureIsNoSlaughterSubject)
{
  start(JOB_SLAUGHTER_ANIMAL, 10, GENERAL_REF_UNIT_SLAUGHTEREE);
  step();
  EXPECT_EQ(worker.current_job, nullptr) << "No creature";
  EXPECT_FALSE(animal.flags1 & UNIT_FLAGS1_INACTIVE);
}

TEST_F(animal_work, GeldingWoundsEachGeldablePartAndASecondGeldingFindsNoSubject)
{
  // Part 0 cannot be gelded and parts 1 and 2 can, which is why entry i below is expected to name
  // part i + 1: entry 0 names part 1, entry 1 part 2.
  for (bool geldable : {false, true, true}) {
    auto *part = new caste_body_partst();
    if (geldable) part->flags.set_flag(BODY_PART_FLAG_GELDABLE);
    body.body_parts.push_back(part);
  }
  animal.body = &body;
  animal.body_part_status.assign(3, 0);
  animal.caste_flags.resize(CASTE_FLAG_BYTES * 8);
  animal.caste_flags.set_flag(CASTE_RAW_FLAG_GELDABLE);
  animal.flags3 |= MARKED_FOR_GELDING;
  start(JOB_GELD_ANIMAL, 1, GENERAL_REF_UNIT_GELDEE);
  step();
  ASSERT_EQ(worker.leading_unit_id, animal.id);
  worker.pos.x = 8, worker.pos.y = 8;
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  ASSERT_EQ(animal.wounds.size(), 1u) << "one wound for every part";
  ASSERT_EQ(animal.wounds[0]->parts.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const unit_wound_partst &entry = *animal.wounds[0]->parts[i];
    EXPECT_EQ(entry.body_part, int32_t(i + 1));
    EXPECT_EQ(entry.layer, -1);
    EXPECT_EQ(entry.global_layer_id, WOUND_GELDED_PART_LAYER_BASE + int32_t(i + 1)) << "in id order";
    EXPECT_TRUE(entry.flags2 & WOUND_PART2_WHOLE_PART);
    EXPECT_TRUE(animal.body_part_status[i + 1] & BODY_PART_STATUS_GELDED);
  }
  EXPECT_EQ(animal.wounds[0]->attacker_unit_id, worker.id);
  EXPECT_FALSE(animal.flags3 & MARKED_FOR_GELDING);

  // Marked again and led by nobody, the creature differs from the first run only by the gelding
  // already done, so that must be what refuses it.
  animal.flags3 |= MARKED_FOR_GELDING;
  worker.leading_unit_id = -1, animal.led_by_unit_id = -1;
  world.units_all.clear();
  start(JOB_GELD_ANIMAL, 1, GENERAL_REF_UNIT_GELDEE);
  step();
  EXPECT_EQ(worker.current_job, nullptr) << "a gelded creature is no subject";
  EXPECT_EQ(animal.wounds.size(), 1u);
}

}  // namespace

namespace {

// A sheep of one part whose single layer grows wool in appearance slot 0,
// shorn from length 10.
class shearing : public animal_work {
protected:
  one_caste_creature creature;

  shearing()
  {
    auto *entry = new caste_shearable_tissue_layerst();
    entry->value = 10;
    entry->body_parts = {0};
    entry->layers = {-1};
    entry->pair_slots = {0};
    creature.caste().shearable_tissue_layers.push_back(entry);
    auto *part = new caste_body_partst();
    auto *layer = new caste_tissue_layerst();
    layer->global_index = 0;
    part->layers.push_back(layer);
    body.body_parts.push_back(part);
    // The body's two tables lead from global layer 0 back to part 0 and to layer 0 within it,
    // matching the global_index set above.
    body.layer_part = {0};
    body.layer_in_part = {0};
    animal.race = int16_t(creature.race);
    animal.caste = 0;
    animal.body = &body;
    animal.body_part_status.assign(1, 0);
  }
};

TEST_F(shearing, GrownWoolIsCutIntoAPieceInTheWorkshop)
{
  // 20 reaches the threshold of 10 and is cut down to 0; 5 falls short and stays 5, yet the job
  // ends all the same.
  for (int32_t wool : {20, 5}) {
    animal.part_modifiers = {wool};
    world.units_all.clear();
    worker.leading_unit_id = -1, animal.led_by_unit_id = -1;
    buildingst *shop = start(JOB_SHEAR_ANIMAL, 5, GENERAL_REF_UNIT_SHEAREE);
    step();
    ASSERT_EQ(worker.leading_unit_id, animal.id) << wool;
    worker.pos.x = 7, worker.pos.y = 7;  // the workshop's first corner
    step();
    EXPECT_EQ(worker.current_job, nullptr) << "finished either way";
    if (wool == 20) {
      EXPECT_EQ(animal.part_modifiers[0], 0);
      ASSERT_EQ(shop->contained_items.size(), 1u);
      auto *piece = dynamic_cast<item_corpsepiecest *>(shop->contained_items[0]->item);
      ASSERT_NE(piece, nullptr);
      ASSERT_FALSE(piece->layer_status.empty());
      EXPECT_EQ(piece->layer_status[0] & 1, 0) << "the shorn layer is there";
    } else {
      EXPECT_EQ(animal.part_modifiers[0], 5);
      EXPECT_TRUE(shop->contained_items.empty()) << "too short: nothing made";
    }
  }
}

TEST_F(shearing, WithNoCreatureToShearTheJobStopsRepeating)
{
  // start is passed over because it would list the creature and name it on the job; here the job
  // refers to the workshop alone.
  set_up_worker(3, 3, 0, JOB_SHEAR_ANIMAL);
  buildingst *shop = building_handlerst_create_building(BUILDING_TYPE_WORKSHOP);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, shop->id);
  job->flags |= JOB_FLAG_REPEAT;
  step();
  EXPECT_EQ(worker.current_job, nullptr) << "No creature";
  EXPECT_EQ(job_type_has_own_step(JOB_SHEAR_ANIMAL), true);
}

}  // namespace
