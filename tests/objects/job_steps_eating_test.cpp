// Eating and provisions: the starving eater takes no chair, the choice of
// chair by use value and distance, eating standing without a grasp, one unit
// split off a stack, the food put on a table beside the seat, provisions
// into the worn backpack.

#include <gtest/gtest.h>

#include "objects/building.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job_kind_steps.h"
#include "support/job_worker.h"
#include "units/unit_records.h"
#include "world/world.h"

namespace {

// Walks the eating job through its choices: pick up the food, find a chair, sit at a table or
// stand, and start the meal. The state is carried in the job: its first item is the food, a
// building reference names the chosen chair, and completion_timer goes from -1 to 500 when the
// meal begins. Tests that call the step again first put that state back, or the earlier choice
// would stand. Job type 17 is eating and 18 is taking provisions; both run through the same step.
class eating : public job_worker_test {
protected:
  eating()
  {
    make_walkable_floor();
    set_up_worker(3, 3, 0, 17);
    set_grasps(1);
    // Marks the meal as not begun; a test can then tell a started meal by the value 500.
    job->completion_timer = -1;
  }
  itemst *food(int32_t units, int16_t x, int16_t y)
  {
    itemst *meat = new item_meatst(false);
    meat->set_stack_size(units);
    meat->move_to_ground(x, y, 0);
    meat->add_to_world_lists(true);
    // The food also becomes the job's item, so a test calls this once for each job.
    job->add_item(meat, 1, -1, -1);
    return meat;
  }
  buildingst &seat(int16_t type, int32_t x, int32_t y)
  {
    buildingst *b = building_handlerst_create_building(type);
    // The building covers a single tile, with its corners and centre in the same place, so
    // distances to it are exact.
    b->x1 = b->x2 = b->centerx = x;
    b->y1 = b->y2 = b->centery = y;
    b->z = 0;
    // Moves the building to its last stage, so that it stands complete when the step looks for
    // furniture.
    b->set_stage(b->get_stage_count());
    b->add_to_kind_lists(true);
    return *b;
  }
  // A chair in a room the worker owns: worth more to it than a plain one.
  buildingst &owned_chair(int32_t x, int32_t y)
  {
    buildingst &c = seat(BUILDING_TYPE_CHAIR, x, y);
    building_civzonest *room = new_building_civzone();
    room->type = CIVZONE_TYPE_DINING_HALL;
    room->owner_id = worker.id;
    // Ties the chair to the room. The room's owner is the worker, and this link is how the chair
    // gains its higher use value.
    c.relations.push_back(room);
    return c;
  }
  buildingst *chosen_chair() const { return job->get_ref_building(GENERAL_REF_BUILDING_USE_TARGET_1); }
  void haul(itemst &item) { worker.add_inventory_item(&item, INVENTORY_HAULED, -1, -1, true); }
};

TEST_F(eating, AStarvingEaterSeeksNoChairButOneWithProvisionsDoes)
{
  itemst *meat = food(1, 3, 3);
  haul(*meat);
  seat(BUILDING_TYPE_CHAIR, 5, 3);
  // Hungry enough for the eater to skip the chair search. The value stays the same in the second
  // half, so the job type alone makes the difference there.
  worker.hunger_timer = 75000;
  job_eat_or_take_provisions(worker, nullptr);
  EXPECT_EQ(chosen_chair(), nullptr);
  EXPECT_EQ(job->completion_timer, 500) << "the meal began where it stands";

  job->job_type = 18;
  // Puts the job back before the meal; otherwise the second call would find a meal already under
  // way.
  job->completion_timer = -1;
  job_eat_or_take_provisions(worker, nullptr);
  ASSERT_NE(chosen_chair(), nullptr) << "provisions are not taken in haste";
  EXPECT_EQ(worker.path_goal.x, 5);
  EXPECT_EQ(job->pos.x, 5);
}

TEST_F(eating, AHigherUseValueWinsOverANearerChairAndOnEqualValuesTheNearer)
{
  itemst *meat = food(1, 3, 3);
  haul(*meat);
  seat(BUILDING_TYPE_CHAIR, 9, 3);
  // Made after the farther chair, so that being first in the list cannot explain the choice: it is
  // 2 tiles away, the other 6.
  buildingst &near_plain = seat(BUILDING_TYPE_CHAIR, 5, 3);
  job_eat_or_take_provisions(worker, nullptr);
  EXPECT_EQ(chosen_chair(), &near_plain);
  ASSERT_EQ(near_plain.get_use_lists()->ids.size(), 1u) << "the eater is its user";

  buildingst &owned = owned_chair(12, 3);
  // Forgets the chosen chair and its user. With the reference left in place, the next call would
  // go on with the old chair and never compare the new one, 9 tiles away.
  job->general_refs.clear();
  near_plain.get_use_lists()->ids.clear();
  job_eat_or_take_provisions(worker, nullptr);
  EXPECT_EQ(chosen_chair(), &owned);
  EXPECT_EQ(worker.path_goal.x, 12);
}

TEST_F(eating, AChairOfUseValueOneMustBeNearerThan3120)
{
  // One level 3136 tiles long.
  make_map(196, 1, 1, TILETYPE_SOIL_FLOOR_1);
  // Puts the whole strip in one walk group, so every chair counts as reachable and distance alone
  // decides.
  for (map_blockst *b : world.map_blocks)
    for (auto &row : b->walk_group)
      for (uint32_t &g : row) g = 1;
  itemst *meat = food(1, 3, 3);
  haul(*meat);
  // The limit is strict: at x 3123 the distance is exactly 3120 and the chair is refused, while at
  // x 3122 it is 3119 and the chair is taken.
  buildingst &too_far = seat(BUILDING_TYPE_CHAIR, 3 + 3120, 3);
  job_eat_or_take_provisions(worker, nullptr);
  EXPECT_EQ(chosen_chair(), nullptr);
  EXPECT_EQ(job->completion_timer, 500) << "eats standing";
  EXPECT_TRUE(too_far.get_use_lists()->ids.empty());

  job->completion_timer = -1;
  buildingst &just_near = seat(BUILDING_TYPE_CHAIR, 3 + 3119, 3);
  job_eat_or_take_provisions(worker, nullptr);
  EXPECT_EQ(chosen_chair(), &just_near);
}

TEST_F(eating, WithoutAGraspTheUnitEatsAtTheFoodAndWithOneTakesASingleUnit)
{
  itemst *meat = food(5, 3, 3);
  // The food lies on the worker's tile and could be lifted, so the missing grasp is what keeps it
  // on the ground.
  set_grasps(0);
  job_eat_or_take_provisions(worker, nullptr);
  EXPECT_EQ(worker.get_hauled_item(), nullptr);
  EXPECT_EQ(job->completion_timer, 500);

  job->completion_timer = -1;
  set_grasps(1);
  job_eat_or_take_provisions(worker, nullptr);
  itemst *taken = worker.get_hauled_item();
  ASSERT_NE(taken, nullptr);
  // With a grasp, the stack of five becomes a new item of one in the hand and four left on the
  // ground, and the job's item is switched to the new one.
  EXPECT_NE(taken, meat);
  EXPECT_EQ(taken->get_stack_size(), 1);
  EXPECT_EQ(meat->get_stack_size(), 4) << "the rest stays where it was";
  ASSERT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->items[0]->item, taken);
}

TEST_F(eating, FoodFarOrUnreachableIsWalkedToOrGivenUp)
{
  itemst *meat = food(1, 8, 3);
  job_eat_or_take_provisions(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 8);
  EXPECT_EQ(job->wait_counter, 50);
  meat->move_to_ground(8, 3, 0);
  // The food's tile gets a walk group other than the worker's, which makes it unreachable although
  // the distance is unchanged.
  for (map_blockst *b : world.map_blocks) b->walk_group[8][3] = 2;
  job_eat_or_take_provisions(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "Item inaccessible";
}

TEST_F(eating, SeatedTheEaterPutsTheFoodOnTheTableBesideIt)
{
  itemst *meat = food(1, 3, 3);
  haul(*meat);
  buildingst &chair = seat(BUILDING_TYPE_CHAIR, 3, 3);
  // Diagonal to the seat at (3, 3), which still counts as beside it.
  buildingst &table = seat(BUILDING_TYPE_TABLE, 4, 4);
  // Names the chair in advance and the worker already stands on it, so the step skips both the
  // search and the walk and turns to the table.
  job->add_general_ref(GENERAL_REF_BUILDING_USE_TARGET_1, chair.id);
  job_eat_or_take_provisions(worker, nullptr);
  EXPECT_EQ(worker.get_hauled_item(), nullptr);
  ASSERT_EQ(table.contained_items.size(), 1u);
  EXPECT_EQ(table.contained_items[0]->item, meat);
  EXPECT_EQ(table.get_use_lists()->ids.size(), 1u);
  EXPECT_EQ(job->completion_timer, 500);
}

TEST_F(eating, ProvisionsGoIntoTheWornBackpack)
{
  job->job_type = 18;
  itemst *pack = new item_backpackst(false);
  // Worn, not hauled: the pack is where the food goes and leaves the hands free. The food is
  // within reach, so a single call finishes the job.
  worker.add_inventory_item(pack, INVENTORY_WORN, -1, -1, true);
  itemst *meat = food(1, 3, 3);
  job_eat_or_take_provisions(worker, nullptr);
  EXPECT_EQ(meat->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM), pack);
  EXPECT_EQ(worker.current_job, nullptr);
}

}  // namespace
