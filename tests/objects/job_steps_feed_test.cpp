// Water and food for restrained creatures and recovering pets: who may be
// served, the bucket chosen, the food split off and walked to, the serving;
// filling and draining aquariums.

#include <gtest/gtest.h>

#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_factory.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "objects/job_steps_feed.h"
#include "objects/support/area_buildings.h"
#include "support/job_worker.h"
#include "units/unit_records.h"

namespace {

// Runs the jobs that bring water, food or a pet, from the choice of item to the serving, through
// do_job_step as the game's driver would. The worker stands at (3, 3) and a chained animal at (4,
// 4), close enough to be served without a walk. A test picks its job type with start, adds the
// items that stand for the stages already done, and then steps. The aquarium and pond fixtures
// further down build on this one but set up a worker of their own.
class feeding : public job_worker_test {
protected:
  unitst animal;

  feeding()
  {
    make_walkable_floor();
    register_job_kind_steps();
    animal.id = 2;
    animal.pos.x = 4, animal.pos.y = 4, animal.pos.z = 0;
    animal.flags1 |= UNIT_FLAGS1_CHAINED;
  }
  // The animal is a member and is destroyed after this body, so its job pointer is cleared first.
  ~feeding() override { animal.current_job = nullptr; }
  void start(int16_t type)
  {
    set_up_worker(3, 3, 0, type);
    // The job names the animal by id only, so the animal must be in the unit list for the step to
    // find it.
    world.units_all.push_back(&animal);
    job->add_general_ref(GENERAL_REF_UNIT_FOODRECEIVER, animal.id);
  }
  itemst *lay(int16_t type, int16_t x, int16_t y)
  {
    itemst *item = item_handlerst_create_item(type, -1, 0, 0, -1, false);
    item->move_to_ground(x, y, 0);
    item->add_to_world_lists(true);
    return item;
  }
  void step() { do_job_step(worker, nullptr); }
};

TEST_F(feeding, OnlyACagedChainedOrOwnCreatureIsServed)
{
  start(176);
  // The animal is neither caged, chained nor the worker's own now, so no ground for serving it is
  // left.
  animal.flags1 &= ~UNIT_FLAGS1_CHAINED;
  step();
  EXPECT_EQ(worker.current_job, nullptr) << "Animal not restrained";
}

TEST_F(feeding, OfTwoEquallyNearBucketsTheEarlierInTheListIsTaken)
{
  start(178);
  // Three tiles from the worker at (3, 3), as is the bucket at (6, 3). A tie keeps the earlier
  // one, so the comparison must be strict.
  itemst *first = lay(ITEM_TYPE_BUCKET, 3, 6);
  lay(ITEM_TYPE_BUCKET, 6, 3);
  step();
  ASSERT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->items[0]->item, first);
  step();
  EXPECT_EQ(worker.path_goal_kind, 37);
}

TEST_F(feeding, TheCreatureDrinksTheBucketsWater)
{
  start(176);
  itemst *bucket = item_handlerst_create_item(ITEM_TYPE_BUCKET, -1, 0, 0, -1, false);
  bucket->add_to_world_lists(true);
  itemst *water = item_handlerst_create_item(ITEM_TYPE_LIQUID_MISC, -1, 6, -1, -1, false);
  water->add_to_world_lists(true);
  move_item_into_container(*water, *bucket);
  job->add_item(bucket, 1, -1, 0);
  // A filled bucket already in hand puts the job at its last stage, and with the animal adjacent
  // one step serves it.
  worker.add_inventory_item(bucket, INVENTORY_HAULED, -1, -1, true);
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_FALSE(bucket->flags & ITEM_FLAG_HAS_CONTENTS) << "drunk";
}

TEST_F(feeding, OneUnitOfAFoodStackIsSplitOffAndCarried)
{
  start(177);
  itemst *food = lay(ITEM_TYPE_MEAT, 3, 3);
  food->set_stack_size(5);
  job->add_item(food, 0, -1, 0);
  step();
  itemst *carried = worker.get_hauled_item();
  ASSERT_NE(carried, nullptr);
  EXPECT_NE(carried, food);
  EXPECT_EQ(carried->get_stack_size(), 1);
  EXPECT_EQ(food->get_stack_size(), 4);
  ASSERT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->items[0]->item, carried) << "the rest is no longer the job's";
}

TEST_F(feeding, TheWalkToTheFoodIsOrderedAgainOnlyEvery51stTick)
{
  start(179);
  itemst *food = lay(ITEM_TYPE_MEAT, 8, 8);
  job->add_item(food, 0, -1, 0);
  int orders = 0;
  // 102 ticks are two spans of 51, so exactly two orders are expected.
  for (int tick = 0; tick < 102; ++tick) {
    // Wipes the goal before each tick, so that a goal of 8 afterwards can only come from an order
    // given in that tick.
    worker.path_goal.x = -30000;
    step();
    orders += worker.path_goal.x == 8;
  }
  EXPECT_EQ(orders, 2);
}

TEST_F(feeding, APetBesideTheWorkerIsPickedUpAndTheJobEnds)
{
  // Called directly and not through start, since this job has no creature to be served, only an
  // item.
  set_up_worker(3, 3, 0, 180);
  itemst *pet = lay(ITEM_TYPE_VERMIN, 4, 3);
  job->add_item(pet, 2, -1, 0);
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  ASSERT_FALSE(worker.inventory.empty());
  EXPECT_EQ(worker.inventory.back()->item, pet);
  EXPECT_EQ(worker.inventory.back()->mode, INVENTORY_PET);
}

}  // namespace

namespace {

TEST_F(feeding, AnEmptyBucketIsFilledFromTheWaterTheWorkerStandsIn)
{
  start(176);
  // Only the x changes, to a tile six away, so the job is still open after the filling and can be
  // looked at.
  animal.pos.x = 9;  // out of reach: the worker must walk after filling
  set_liquid_at(3, 3, 0, 2, 0);
  itemst *bucket = item_handlerst_create_item(ITEM_TYPE_BUCKET, -1, 0, 0, -1, false);
  bucket->add_to_world_lists(true);
  job->add_item(bucket, 1, -1, 0);
  worker.add_inventory_item(bucket, INVENTORY_HAULED, -1, -1, true);
  step();
  ASSERT_NE(worker.current_job, nullptr) << "a water source was found";
  // The chosen source is the worker's own tile. It is already at its goal, so the next step can
  // draw the water with no movement in between.
  EXPECT_EQ(worker.path_goal.x, 3);
  EXPECT_EQ(worker.path_goal_kind, 122);
  step();
  EXPECT_TRUE(bucket->flags & ITEM_FLAG_HAS_CONTENTS) << "drawn at the goal";
}

}  // namespace

namespace {

// An aquarium: a cage building at (5, 5) holding a tank, the worker on it
// with its goal there and a bucket in hand.
class aquarium : public feeding {
protected:
  // The building is the job's holder, while the tank is the item inside it that takes the water.
  // They are separate objects, both made in start_at_cage.
  buildingst *cage = nullptr;
  itemst *tank = nullptr, *bucket = nullptr;

  void start_at_cage(int16_t type, int16_t building_type = BUILDING_TYPE_CAGE)
  {
    set_up_worker(5, 5, 0, type);
    cage = building_handlerst_create_building(building_type);
    cage->x1 = cage->x2 = cage->centerx = 5;
    cage->y1 = cage->y2 = cage->centery = 5;
    cage->z = 0;
    tank = item_handlerst_create_item(ITEM_TYPE_CAGE, -1, 0, 0, -1, false);
    tank->add_to_world_lists(true);
    cage->add_contained_item(tank);
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, cage->id);
    bucket = item_handlerst_create_item(ITEM_TYPE_BUCKET, -1, 0, 0, -1, false);
    bucket->add_to_world_lists(true);
    job->add_item(bucket, 1, -1, 0);
    worker.add_inventory_item(bucket, INVENTORY_HAULED, -1, -1, true);
    // Goal and position agree, so the step treats the worker as arrived. A test of the stage
    // before that has to overwrite the goal.
    worker.path_goal.x = 5, worker.path_goal.y = 5, worker.path_goal.z = 0;
  }
  itemst *water_into(itemst &container, int32_t units)
  {
    itemst *water = item_handlerst_create_item(ITEM_TYPE_LIQUID_MISC, -1, 6, -1, -1, false);
    // The amount is set before the water goes in, so the container never holds a stack of another
    // size.
    water->set_stack_size(units);
    water->add_to_world_lists(true);
    move_item_into_container(*water, container);
    return water;
  }
};

TEST_F(aquarium, TenUnitsOfWaterGoIntoTheTank)
{
  start_at_cage(JOB_FILL_AQUARIUM);
  // Ten is the least that may be poured; the next test shows that nine is refused.
  itemst *water = water_into(*bucket, 10);
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(water->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM), tank);
}

TEST_F(aquarium, NineUnitsAreNotEnoughToPour)
{
  start_at_cage(JOB_FILL_AQUARIUM);
  // Takes back the arrival set by the fixture. Nine units send the worker to look for more water,
  // and with none on the map the job ends.
  worker.path_goal.x = -30000;
  itemst *water = water_into(*bucket, 9);
  step();
  EXPECT_EQ(water->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM), bucket) << "still in the bucket";
  EXPECT_EQ(worker.current_job, nullptr) << "no water source on a dry map";
}

TEST_F(aquarium, DrainingSpillsTheTanksWaterWhereTheWorkerStands)
{
  start_at_cage(JOB_DRAIN_AQUARIUM);
  itemst *water = water_into(*tank, 3);
  // The countdown is already at zero, so this one step does the draining and does not wait.
  job->completion_timer = 0;
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(water->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM), nullptr);
  int16_t x, y, z;
  water->get_map_position(x, y, z);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 5);
}

TEST_F(aquarium, AFillingHeldByAnythingButACageEnds)
{
  // The table holds the same tank and the bucket has enough water, so the building's type is the
  // only reason left to refuse.
  start_at_cage(JOB_FILL_AQUARIUM, BUILDING_TYPE_TABLE);
  water_into(*bucket, 10);
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_FALSE(tank->flags & ITEM_FLAG_HAS_CONTENTS);
}

}  // namespace

namespace {

// A pond zone over the open tile (5, 5) of level 1, the worker standing on
// its edge at (4, 5, 1) with ten units of water in its bucket.
class pond_filling : public aquarium {
protected:
  building_civzonest *pond = nullptr;

  pond_filling()
  {
    // Replaces the one-level map made by the base fixture, so it must come before the tiles, the
    // zone and the worker are placed.
    make_map(1, 1, 2, TILETYPE_SOIL_FLOOR_1);
    for (map_blockst *b : world.map_blocks)
      for (auto &row : b->walk_group)
        for (uint32_t &g : row) g = 1;
    set_tile(5, 5, 1, TILETYPE_OPEN_SPACE);
    pond = make_area_building<building_civzonest>(BUILDING_TYPE_CIVZONE, 5, 5, 5, 5, 1);
    pond->set_zone_type(86);
    // Bit 0 of kind_data is what makes this zone a pond to be filled; a later test clears it to
    // have the job refused.
    pond->kind_data |= 1;
    set_up_worker(4, 5, 1, JOB_FILL_POND);
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, pond->id);
    bucket = item_handlerst_create_item(ITEM_TYPE_BUCKET, -1, 0, 0, -1, false);
    bucket->add_to_world_lists(true);
    job->add_item(bucket, 1, -1, 0);
    worker.add_inventory_item(bucket, INVENTORY_HAULED, -1, -1, true);
    worker.path_goal.x = 4, worker.path_goal.y = 5, worker.path_goal.z = 1;
  }
};

TEST_F(pond_filling, TenUnitsPouredFromTheEdgeRaiseTheWaterBelow)
{
  water_into(*bucket, 10);
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  // The zone is on level 1, but its tile is open space, so the water lands on level 0, where ten
  // units give one level of depth.
  EXPECT_EQ(world.get_water_level(5, 5, 0), 1) << "the level below first";
  EXPECT_FALSE(bucket->flags & ITEM_FLAG_HAS_CONTENTS);
}

TEST_F(pond_filling, AZoneThatIsNoPondIsRefused)
{
  // All else matches the test before, including the full bucket at the edge, so the refusal comes
  // from this bit.
  pond->kind_data &= ~1;
  water_into(*bucket, 10);
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_TRUE(bucket->flags & ITEM_FLAG_HAS_CONTENTS) << "nothing poured";
}

}  // namespace
