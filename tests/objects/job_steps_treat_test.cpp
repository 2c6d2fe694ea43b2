// Treatments with supplies: the supply search and its failure, the splint,
// the dressing and suture passes, setting bones, the crutch and the cast.

#include <gtest/gtest.h>

#include <algorithm>

#include "defs/attributes.h"
#include "defs/caste_body.h"
#include "defs/creature/tissue.h"
#include "defs/inorganic_raw.h"
#include "defs/material.h"
#include "objects/general_ref.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job_kind_steps.h"
#include "objects/job_steps_treat.h"
#include "objects/job_step.h"
#include "support/job_worker.h"
#include "units/combat/wound_record.h"
#include "units/support/one_caste_creature.h"
#include "units/unit_records.h"

namespace {

// The first bit belongs to a body part and is read in body_part_status; the next one belongs to a
// whole wound and is read in its flags.
constexpr uint32_t STATUS_BANDAGED = 1u << 13;
constexpr uint32_t WOUND_SUTURED = 1u << 4;

// A worker at (3, 3) and a resting patient beside it at (4, 4) with a body
// of three parts, each with one healing skin layer.
class treatment : public job_worker_test {
protected:
  one_caste_creature creature;
  caste_body_infost body;
  unitst patient;
  jobst *rest = nullptr;

  treatment()
  {
    make_walkable_floor();
    creature.creature().tissue.push_back(new tissuest());
    // Parts 0, 1 and 2 in this order. The names matter too, as the cast takes its wording from the
    // part it covers.
    for (const char *name : {"upper body", "left arm", "right arm"}) {
      auto *part = new caste_body_partst();
      part->name_singular.push_back(name);
      part->relsize = 1000;
      auto *layer = new caste_tissue_layerst();
      layer->tissue = 0;
      layer->healing_rate = 100;
      // One layer in each part makes the body-wide layer number equal to the part's index, which
      // wound uses as global_layer_id.
      body.layer_part.push_back(int32_t(body.body_parts.size()));
      body.layer_in_part.push_back(0);
      part->layers.push_back(layer);
      body.body_parts.push_back(part);
    }
    // The sum of the three relative sizes, so each part is a third of the body.
    body.total_relsize = 3000;
    patient.id = 2;
    patient.race = int16_t(creature.race);
    patient.body = &body;
    patient.body_part_status.assign(3, 0);
    patient.physical_attrs[PHYSICAL_ATTRIBUTE_RECUPERATION].value = 1000;
    patient.pos.x = 4, patient.pos.y = 4, patient.pos.z = 0;
    world.units_all.push_back(&patient);
    // The patient rests from the start because the treatments expect it; the crutch test takes
    // this job away to show the exception.
    rest = new_job();
    rest->job_type = JOB_REST;
    patient.current_job = rest;
    register_job_kind_steps();
  }
  ~treatment() override
  {
    // The body is a member of this fixture and not the patient's own, so it is detached before the
    // patient is destroyed.
    patient.current_job = nullptr;
    patient.body = nullptr;
  }

  // May be called more than once in a test. The worker is taken out of the unit list first, so
  // that setting it up again does not leave it listed twice. The patient's reference is added
  // last, because each call brings a new job.
  void start(int16_t type)
  {
    // The unit list stays sorted by id, as its lookups expect.
    std::erase(world.units_all, &worker);
    set_up_worker(3, 3, 0, type);
    std::sort(world.units_all.begin(), world.units_all.end(),
              [](const unitst *a, const unitst *b) { return a->id < b->id; });
    job->add_general_ref(GENERAL_REF_UNIT_PATIENT, patient.id);
  }
  // Creates the record on first use, with one flag entry for each of the three parts. Some tests
  // call it and ignore the result, just so that the record exists before the step runs.
  unit_health_recordst &health()
  {
    if (!patient.health_record) {
      patient.health_record = new unit_health_recordst();
      patient.health_record->body_part_flags.assign(3, 0);
    }
    return *patient.health_record;
  }
  // Each call adds one wound with one part. The ids start at 10 because the size is read before
  // the wound is added, and the newest wound is at the back of the list, which matters since
  // several treatments begin with the last one.
  unit_wound_partst &wound(int32_t part, int16_t damage)
  {
    auto *w = new unit_woundst();
    w->id = 10 + int32_t(patient.wounds.size());
    auto *p = new unit_wound_partst();
    p->body_part = part;
    p->layer = 0;
    p->global_layer_id = part;
    p->penetration_percent = damage;
    w->parts.push_back(p);
    patient.wounds.push_back(w);
    return *p;
  }
  // A negative dimension leaves the item's own amount unchanged.
  itemst *lay(int16_t type, int16_t x, int16_t y, int32_t dimension = -1)
  {
    itemst *item = item_handlerst_create_item(type, -1, 0, 0, -1, false);
    if (dimension >= 0) item->set_dimension(dimension);
    item->move_to_ground(x, y, 0);
    item->add_to_world_lists(true);
    return item;
  }
  // The supply attached and in the worker's hands, the work done.
  itemst *in_hand(int16_t type, int32_t dimension = -1)
  {
    itemst *item = item_handlerst_create_item(type, -1, 0, 0, -1, false);
    if (dimension >= 0) item->set_dimension(dimension);
    item->add_to_world_lists(true);
    job->add_item(item, 1, -1, 0);
    worker.add_inventory_item(item, INVENTORY_HAULED, -1, -1, true);
    // With the timer at 0 the next step treats the patient at once, so these tests skip the
    // search, the walk and the work.
    job->completion_timer = 0;
    return item;
  }
  void step() { do_job_step(worker, nullptr); }
  // Finds the entry of a known item and gives null when the patient does not have it, which shows
  // whether that very item was used.
  const unit_inventory_itemst *on_patient(const itemst *item) const
  {
    for (const unit_inventory_itemst *entry : patient.inventory)
      if (entry->item == item) return entry;
    return nullptr;
  }
  // For supplies that end up as a new item, such as a cut piece of cloth or a cast, whose pointer
  // the test cannot know beforehand.
  const unit_inventory_itemst *first_on_patient() const
  {
    return patient.inventory.empty() ? nullptr : patient.inventory.front();
  }
};

// From (3, 3) the last two splints are both three tiles away in a straight line, and the first
// lies farther off at (9, 9). near_b was added later, so it wins the tie.
TEST_F(treatment, TheNearestSupplyIsTakenAndATieGoesToTheOneNearerTheListsEnd)
{
  start(JOB_IMMOBILIZE_BREAK);
  lay(ITEM_TYPE_SPLINT, 9, 9);
  itemst *near_a = lay(ITEM_TYPE_SPLINT, 3, 6);
  itemst *near_b = lay(ITEM_TYPE_SPLINT, 6, 3);
  step();
  ASSERT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->items[0]->item, near_b);
  // Choosing, walking and picking up are separate steps. This one only sets the path goal, so the
  // test puts the worker on the splint's tile before the third.
  step();
  EXPECT_EQ(worker.path_goal.x, 6);
  EXPECT_EQ(worker.path_goal_kind, 41) << "Seek Splint";
  worker.pos.x = 6;
  step();
  EXPECT_EQ(worker.get_hauled_item(), near_b);
  // Once the splint is in hand, the job no longer points at the tile where it lay.
  EXPECT_EQ(job->pos.x, -30000);
  (void)near_a;
}

TEST_F(treatment, NoSupplyEndsTheJobForGoodAndHoldsTheRequestBack)
{
  // The member pointer ties each job to its own waiting time. An item type of -1 lays out nothing;
  // the other rows lay one unit less than a treatment needs, 1999 of 2000 cloth and 14 of 15
  // thread.
  struct {
    int16_t type;
    int16_t item_type;
    int32_t dimension;  // too little of it
    int16_t unit_health_recordst::*wait;
  } cases[] = {{JOB_IMMOBILIZE_BREAK, -1, 0, &unit_health_recordst::immobilize_wait},
               {JOB_DRESS_WOUND, ITEM_TYPE_CLOTH, 1999, &unit_health_recordst::dress_wait},
               {JOB_SUTURE, ITEM_TYPE_THREAD, 14, &unit_health_recordst::suture_wait},
               {JOB_BRING_CRUTCH, -1, 0, &unit_health_recordst::crutch_wait}};
  for (const auto &c : cases) {
    health().*c.wait = 0;
    if (c.item_type >= 0) lay(c.item_type, 5, 5, c.dimension);
    start(c.type);
    // The repeat flag would keep a job going after a normal round, so its end here shows that a
    // missing supply overrides it.
    job->flags |= JOB_FLAG_REPEAT;
    step();
    EXPECT_EQ(worker.current_job, nullptr) << c.type;
    EXPECT_EQ(health().*c.wait, 200) << c.type;
  }
}

// Parts 0 and 1 both wait and the last one, 1, is served. Only its own flag is cleared; the
// request for the whole patient stays as long as part 0 is still flagged.
TEST_F(treatment, ASplintGoesOnTheLastBrokenPartThatHasNone)
{
  start(JOB_IMMOBILIZE_BREAK);
  health().flags = HEALTH_NEEDS_IMMOBILIZE;
  health().body_part_flags = {HEALTH_PART_IMMOBILIZE, HEALTH_PART_IMMOBILIZE, 0};
  itemst *splint = in_hand(ITEM_TYPE_SPLINT);
  step();
  const unit_inventory_itemst *entry = on_patient(splint);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->mode, INVENTORY_WORN);
  EXPECT_EQ(entry->body_part_id, 1);
  EXPECT_EQ(health().body_part_flags[1], 0u);
  EXPECT_TRUE(health().flags & HEALTH_NEEDS_IMMOBILIZE) << "part 0 still waits";
  EXPECT_EQ(worker.current_job, nullptr);
  ASSERT_EQ(health().second_history.size(), 1u);
  // For a splint, this slot of the history entry holds the treated part's index.
  EXPECT_EQ(health().second_history[0].values[2], 1);
}

// At 2000 the cloth itself is wrapped on. At 2001 a new piece of 2000 is cut off and the worker's
// cloth keeps 1, so the entry must hold a different item.
TEST_F(treatment, ADressingUsesWholeClothUpTo2000AndCutsAPieceFromMore)
{
  for (int32_t amount : {2000, 2001}) {
    start(JOB_DRESS_WOUND);
    // The patient is shared by both passes, and a bandage bit left from the first would mark the
    // part as dressed already.
    patient.body_part_status.assign(3, 0);
    health();
    wound(2, 30);
    itemst *cloth = in_hand(ITEM_TYPE_CLOTH, amount);
    step();
    const unit_inventory_itemst *entry = first_on_patient();
    ASSERT_NE(entry, nullptr) << amount;
    EXPECT_EQ(entry->mode, INVENTORY_WRAPPED);
    EXPECT_EQ(entry->wound_id, patient.wounds.back()->id);
    EXPECT_TRUE(patient.body_part_status[2] & STATUS_BANDAGED);
    if (amount == 2000) {
      EXPECT_EQ(entry->item, cloth);
    } else {
      EXPECT_NE(entry->item, cloth);
      EXPECT_EQ(entry->item->get_dimension(), 2000);
      EXPECT_EQ(cloth->get_total_dimension(), 1);
    }
    EXPECT_EQ(worker.current_job, nullptr);
    while (!patient.inventory.empty()) patient.remove_inventory_item(0);
    // Leaves the patient without wounds, so the second pass has just its own wound to dress.
    while (!patient.wounds.empty()) {
      delete patient.wounds.back();
      patient.wounds.pop_back();
    }
  }
}

// The cloth would do for three dressings of 2000, yet one job makes only one. Part 2 has the last
// wound and is dressed; part 0 is as deep and gets a flag for a later job. A depth of 20 is passed
// over, while the 30 in the test above was enough.
TEST_F(treatment, OneDressingAJobAndTheOtherPartsAreFlaggedForTheNext)
{
  start(JOB_DRESS_WOUND);
  health();
  wound(0, 50);
  wound(1, 20);  // too shallow
  wound(2, 50);
  in_hand(ITEM_TYPE_CLOTH, 6000);
  step();
  EXPECT_TRUE(patient.body_part_status[2] & STATUS_BANDAGED) << "the last wound first";
  EXPECT_FALSE(patient.body_part_status[0] & STATUS_BANDAGED);
  EXPECT_EQ(health().body_part_flags[0], HEALTH_PART_DRESSING);
  EXPECT_EQ(health().body_part_flags[1], 0u);
  EXPECT_EQ(health().body_part_flags[2], 0u);
  EXPECT_TRUE(health().flags & HEALTH_NEEDS_DRESSING);
}

// The last wound would come first, but it is already sewn, so the step goes on to part 0. A thread
// of 15 is just enough and is used whole, which is why the same item turns up on the patient. With
// no other wound open, the request is cleared.
TEST_F(treatment, ASutureSkipsWoundsAlreadySewn)
{
  start(JOB_SUTURE);
  health();
  wound(0, 80);
  wound(1, 80);
  patient.wounds.back()->flags |= WOUND_SUTURED;
  itemst *thread = in_hand(ITEM_TYPE_THREAD, 15);
  step();
  const unit_inventory_itemst *entry = on_patient(thread);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->mode, INVENTORY_SEWN_INTO);
  EXPECT_EQ(entry->body_part_id, 0);
  EXPECT_TRUE(patient.wounds[0]->flags & WOUND_SUTURED);
  EXPECT_FALSE(health().flags & HEALTH_NEEDS_SUTURES);
}

// wounds[1] is on part 2 and is set first. The job then stays with a new timer running for part 0,
// so the test sets that timer to 0 as well. Each bone adds its own history entry, and the request
// goes only after the second.
TEST_F(treatment, SettingTwoBonesSetsTheLastFirstThenTheOther)
{
  start(JOB_SET_BONE);
  health().flags = HEALTH_NEEDS_SET_BONE;
  health().body_part_flags = {HEALTH_PART_SET_BONE, 0, HEALTH_PART_SET_BONE};
  wound(0, 10).flags2 |= WOUND_PART2_SETTABLE_BROKEN;
  wound(2, 10).flags2 |= WOUND_PART2_SETTABLE_BROKEN;
  job->completion_timer = 0;
  step();
  EXPECT_FALSE(patient.wounds[1]->parts[0]->flags2 & WOUND_PART2_SETTABLE_BROKEN);
  EXPECT_TRUE(patient.wounds[0]->parts[0]->flags2 & WOUND_PART2_SETTABLE_BROKEN);
  ASSERT_EQ(worker.current_job, job) << "a second bone waits";
  EXPECT_GE(job->completion_timer, 0);
  job->completion_timer = 0;
  step();
  EXPECT_FALSE(patient.wounds[0]->parts[0]->flags2 & WOUND_PART2_SETTABLE_BROKEN);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_FALSE(health().flags & HEALTH_NEEDS_SET_BONE);
  EXPECT_EQ(health().second_history.size(), 2u);
}

// The part is flagged but its fracture is not one this job can set. The step changes no bone and
// writes no history; it ends the job and asks for a diagnosis, so that the flags can be worked out
// anew.
TEST_F(treatment, AFlaggedBoneWithNoFractureAsksForANewDiagnosis)
{
  start(JOB_SET_BONE);
  health().flags = HEALTH_NEEDS_SET_BONE;
  health().body_part_flags = {HEALTH_PART_SET_BONE, 0, 0};
  wound(0, 10).fragment_layer_id = 3;  // compound: not set by hand
  patient.wounds[0]->parts[0]->flags2 |= WOUND_PART2_SETTABLE_BROKEN;
  job->completion_timer = 0;
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_TRUE(health().flags & HEALTH_NEEDS_DIAGNOSIS);
  EXPECT_TRUE(health().second_history.empty());
}

TEST_F(treatment, ACrutchNeedsNoRestingPatientAndNoWork)
{
  start(JOB_BRING_CRUTCH);
  patient.current_job = nullptr;
  health().flags = HEALTH_NEEDS_CRUTCH;
  itemst *crutch = in_hand(ITEM_TYPE_CRUTCH);
  // in_hand has set the timer to 0, so it is put back to negative. The step still hands the crutch
  // over, which shows that no work time is awaited.
  job->completion_timer = -1;  // no work timer
  step();
  const unit_inventory_itemst *entry = on_patient(crutch);
  EXPECT_NE(entry, nullptr) << "the patient holds it (hauled without a free hand)";
  EXPECT_FALSE(health().flags & HEALTH_NEEDS_CRUTCH);
  ASSERT_EQ(health().second_history.size(), 1u);
  // Here the history entry keeps the crutch's id, in a different slot from the one that holds the
  // part for a splint.
  EXPECT_EQ(health().second_history[0].values[4], crutch->id);
  EXPECT_EQ(worker.current_job, nullptr);
}

// The cast's three supplies lie at the patient's feet; the worker stands
// beside it with the work done.
class cast_treatment : public treatment {
protected:
  itemst *cloth = nullptr, *bag = nullptr, *bucket = nullptr;

  // Attaches the supplies in a fixed order, cloth 0, bag 1 and bucket 2, with part 1 flagged as
  // broken. The bucket always gets water; the bag stays empty without with_powder, so the two
  // tests differ in the powder alone.
  void ready(bool with_powder)
  {
    start(JOB_APPLY_CAST);
    health().flags = HEALTH_NEEDS_IMMOBILIZE;
    health().body_part_flags = {0, HEALTH_PART_IMMOBILIZE, 0};
    cloth = lay(ITEM_TYPE_CLOTH, 4, 4, 3000);
    bag = lay(ITEM_TYPE_BAG, 4, 4);
    bucket = lay(ITEM_TYPE_BUCKET, 4, 4);
    job->add_item(cloth, 1, -1, 0);
    job->add_item(bag, 1, -1, 1);
    job->add_item(bucket, 1, -1, 2);
    itemst *water = item_handlerst_create_item(ITEM_TYPE_LIQUID_MISC, -1, 6, -1, -1, false);
    water->set_stack_size(10);
    water->add_to_world_lists(true);
    move_item_into_container(*water, *bucket);
    if (with_powder) {
      // Inorganic 0 hardens into itself.
      world.raws.inorganics.inorganics.push_back(new inorganic_rawst());
      // The powder below is made of this same inorganic, type 0 and index 0, so it counts as one
      // that hardens with water.
      world.raws.inorganics.inorganics.back()->material.hardens_with_water_mat_type = 0;
      world.raws.inorganics.inorganics.back()->material.hardens_with_water_mat_index = 0;
      itemst *powder = item_handlerst_create_item(ITEM_TYPE_POWDER_MISC, -1, 0, 0, -1, false);
      powder->add_to_world_lists(true);
      move_item_into_container(*powder, *bag);
    }
    job->completion_timer = 0;
  }
};

// The cast is a new item, so it is looked up as the patient's first. Of the 3000 cloth one piece
// of 2000 is used and 1000 remains. The bucket ends up empty although the water was a stack of 10.
TEST_F(cast_treatment, ACastIsMadeFromPowderWaterAndAPieceOfCloth)
{
  ready(true);
  step();
  const unit_inventory_itemst *entry = first_on_patient();
  ASSERT_NE(entry, nullptr);
  // This has to stop the test on a wrong type, because the static_cast further down does no check
  // of its own.
  ASSERT_EQ(entry->item->get_type(), ITEM_TYPE_ORTHOPEDIC_CAST);
  EXPECT_EQ(entry->mode, INVENTORY_WRAPPED);
  EXPECT_EQ(entry->body_part_id, 1);
  EXPECT_EQ(static_cast<item_orthopedic_castst *>(entry->item)->cast_word_a, "left arm");
  EXPECT_EQ(cloth->get_total_dimension(), 1000);
  EXPECT_FALSE(bucket->flags & ITEM_FLAG_HAS_CONTENTS) << "the water is used";
  EXPECT_FALSE(health().flags & HEALTH_NEEDS_IMMOBILIZE);
  EXPECT_EQ(worker.current_job, nullptr);
}

// The powder is found missing before anything is spent: the cloth keeps its full 3000 and part 1
// stays flagged, so the break still waits for treatment although this job is over.
TEST_F(cast_treatment, WithoutCastPowderTheJobEndsButNothingIsMade)
{
  ready(false);
  step();
  EXPECT_TRUE(patient.inventory.empty());
  EXPECT_EQ(cloth->get_total_dimension(), 3000);
  EXPECT_EQ(health().body_part_flags[1], HEALTH_PART_IMMOBILIZE);
  EXPECT_EQ(worker.current_job, nullptr);
}

}  // namespace
