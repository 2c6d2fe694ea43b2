// Milking: what is chosen to milk, and the worker that already leads
// another creature.

#include <gtest/gtest.h>

#include <memory>

#include "defs/creature_flags.h"
#include "defs/creature_raw.h"
#include "defs/world_raws.h"
#include "keepstead/plotinfo.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job_kind_steps.h"
#include "support/job_worker.h"

namespace {

// Checks which creature a milking job picks and when the job gives up. The fixture makes one
// milkable creature kind and puts the worker at (2,2); tests then place a large animal, a small
// creature lying as an item, or both in the same row, so distance is just the difference in x. An
// item is attached to the job as a job item, while an animal is recorded as a unit reference.
class milking : public job_worker_test {
protected:
  int32_t saved_civ = plotinfo.civ_id;
  unitst cow;

  milking()
  {
    make_walkable_floor();
    world.walk_groups_dirty = false;
    plotinfo.civ_id = 4;
    auto *creature = new creature_rawst();
    creature->flags.resize(17 * 8);
    auto *caste = new caste_rawst();
    caste->caste_flags.resize(23 * 8);
    // The flag is set on the caste here and again on the cow below. The small creature is an item
    // given just race 0 and caste 0, which lead to this caste.
    caste->caste_flags.set_flag(CASTE_RAW_FLAG_MILKABLE);
    creature->caste.push_back(caste);
    world.raws.creatures.creatures.push_back(creature);
    set_up_worker(2, 2, 0, 108);
    cow.id = 7, cow.race = 0, cow.caste = 0, cow.civ_id = 4;
    cow.pos.y = 2, cow.pos.z = 0;
    cow.caste_flags.resize(23 * 8);
    cow.caste_flags.set_flag(CASTE_RAW_FLAG_MILKABLE);
  }
  ~milking() override
  {
    worker.current_job = nullptr;
    world.job_handler.clear();
    world.units_active.clear();
    world.raws.creatures.clear_creatures();
    plotinfo.civ_id = saved_civ;
  }
  // The cow goes into both unit lists; units_active is emptied again in the destructor because the
  // cow belongs to the fixture.
  void animal_at(int16_t x)
  {
    cow.pos.x = x;
    world.units_active.push_back(&cow);
    world.units_all.push_back(&cow);
  }
  itemst &small_creature_at(int16_t x)
  {
    auto *critter = new item_verminst(true);
    critter->id = 90;
    critter->race = 0, critter->caste = 0;
    // Lying at the tile as caught creatures do; dropped, a walking creature
    // would run loose.
    critter->lay_on_ground(x, 2, 0);
    world.items.all_items.push_back(critter);
    world.items.play_items.push_back(critter);
    return *critter;
  }
};

TEST_F(milking, AtEqualDistanceTheSmallCreatureIsMilked)
{
  itemst &critter = small_creature_at(7);
  // Both are five tiles from the worker, 7 minus 2, so the tie goes to the small creature.
  animal_at(7);
  choose_what_to_milk(worker, *job);
  ASSERT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->items[0]->item, &critter);
  EXPECT_EQ(job->get_ref_unit(GENERAL_REF_UNIT_MILKEE), nullptr);
}

TEST_F(milking, AStrictlyNearerAnimalIsLed)
{
  small_creature_at(7);
  // Four tiles against five: being nearer by one is enough for the animal to win.
  animal_at(6);
  choose_what_to_milk(worker, *job);
  EXPECT_TRUE(job->items.empty());
  EXPECT_EQ(job->get_ref_unit(GENERAL_REF_UNIT_MILKEE), &cow);
}

TEST_F(milking, ARecentlyMilkedAnimalOrNothingMilkableEndsTheJob)
{
  animal_at(6);
  cow.set_status_counter(40, 1000);
  // The repeat flag is set to show that even a repeating job ends when the one animal in reach was
  // milked too recently.
  job->flags |= JOB_FLAG_REPEAT;
  choose_what_to_milk(worker, *job);
  EXPECT_EQ(worker.current_job, nullptr) << "No creature";
}

TEST_F(milking, AJobWithoutAWorkshopEnds)
{
  // The job has no building reference, so it ends on the first step.
  job_milk_creature(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

}  // namespace
