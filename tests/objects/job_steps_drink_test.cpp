// The Drink job with a drink item: which goblets are used, pouring one unit
// at the drink, and drinking straight from the item without a goblet.

#include <gtest/gtest.h>

#include <vector>

#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job_kind_steps.h"
#include "support/job_worker.h"
#include "units/unit_records.h"

namespace {

// Steps the Drink job by hand and records which item reaches the drink action, in place of the
// action's real effect. One call carries the job only as far as its next stage, so a full drink
// with a goblet takes three: pick up the goblet, pour, drink. The tests watch the job's item list
// between calls, because the goblet is added to it and the poured unit later takes the place of
// the original stack. The action is a global registration and the list is shared, so the fixture
// resets both.
std::vector<itemst *> drunk;
void record_drink(unitst &, itemst &item) { drunk.push_back(&item); }

class drinking : public job_worker_test {
protected:
  drinking()
  {
    make_walkable_floor();
    set_up_worker(3, 3, 0, 20);
    set_grasps(1);
    drunk.clear();
    register_drink_action(record_drink);
  }
  ~drinking() override { register_drink_action(nullptr); }
  template <class T>
  itemst *placed(int16_t x, int16_t y)
  {
    itemst *item = new T(false);
    item->move_to_ground(x, y, 0);
    // The item is put in the world lists as well as on the map, so that a search through those
    // lists can meet it.
    item->add_to_world_lists(true);
    return item;
  }
  itemst *drink_stack(int32_t units, int16_t x, int16_t y)
  {
    itemst *d = placed<item_drinkst>(x, y);
    d->set_stack_size(units);
    return d;
  }
};

TEST_F(drinking, WithoutAGraspTheUnitDrinksFromTheItemAndSeeksNoGoblet)
{
  // Overrides the one grasp from the fixture. The goblet lies one tile away and is otherwise
  // usable, so only the missing grasp can explain why it is left alone.
  worker.usable_grasp_count = 0;
  placed<item_gobletst>(3, 4);
  itemst *d = drink_stack(2, 3, 3);
  job->add_item(d, 1, -1, -1);
  job_step_drink(worker, nullptr);
  EXPECT_EQ(job->items.size(), 1u);
  // Bit 0 of item_category marks a goblet search as done. It must stay clear here, or the unit
  // would not look for a goblet after regaining a grasp.
  EXPECT_EQ(job->item_category & 1u, 0u) << "searched again once it can grasp";
  EXPECT_EQ(drunk, (std::vector<itemst *>{d}));
}

TEST_F(drinking, OnlyAnEmptyFreeGobletLooseOrInABinIsUsed)
{
  itemst *holding = placed<item_gobletst>(3, 4);
  // Puts a boulder in the first goblet. With the forbidden one and the one in a chest, each goblet
  // near the worker now has a single reason to be refused.
  move_item_into_container(*placed<item_boulderst>(3, 4), *holding);
  itemst *forbidden = placed<item_gobletst>(3, 4);
  forbidden->flags |= ITEM_FLAG_FORBID;
  itemst *chest = placed<item_boxst>(3, 4);
  itemst *in_chest = placed<item_gobletst>(3, 4);
  move_item_into_container(*in_chest, *chest);
  itemst *d = drink_stack(2, 8, 8);
  job->add_item(d, 1, -1, -1);
  job_step_drink(worker, nullptr);
  ASSERT_EQ(job->items.size(), 1u) << "no usable goblet";
  EXPECT_EQ(job->item_category & 1u, 1u) << "searched once";

  // Clears the mark left by the failed search; the next call would otherwise not search again and
  // would miss the goblet in the bin.
  job->item_category = 0;
  itemst *bin = placed<item_binst>(4, 4);
  itemst *in_bin = placed<item_gobletst>(4, 4);
  move_item_into_container(*in_bin, *bin);
  job_step_drink(worker, nullptr);
  ASSERT_EQ(job->items.size(), 2u);
  EXPECT_EQ(job->items[1]->item, in_bin);
  EXPECT_EQ(worker.path_goal.x, 4) << "to grab the goblet";
}

TEST_F(drinking, OneUnitIsPouredAtTheDrinkAndBecomesTheJobItem)
{
  // Barrel, drink and goblet all lie on the worker's own tile, so no call is spent on walking.
  itemst *barrel = placed<item_barrelst>(3, 3);
  itemst *d = drink_stack(5, 3, 3);
  move_item_into_container(*d, *barrel);
  itemst *goblet = placed<item_gobletst>(3, 3);
  job->add_item(d, 1, -1, -1);
  job_step_drink(worker, nullptr);  // finds the goblet beside it and picks it up
  ASSERT_EQ(worker.get_hauled_item(), goblet);
  job_step_drink(worker, nullptr);  // pours
  // The job's first entry now names the new stack of one, split from the five. The other four stay
  // in the barrel and no longer belong to the job.
  itemst *poured = job->items[0]->item;
  EXPECT_NE(poured, d);
  EXPECT_EQ(poured->get_stack_size(), 1);
  EXPECT_EQ(poured->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM), goblet);
  EXPECT_EQ(d->get_stack_size(), 4);
  EXPECT_EQ(d->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM), barrel);
  job_step_drink(worker, nullptr);
  EXPECT_EQ(drunk, (std::vector<itemst *>{poured}));
}

TEST_F(drinking, WithoutAGobletOnlyADrinkOrLiquidIsDrunk)
{
  // Without a grasp the goblet stage drops out, and the check on the kind of item alone decides.
  worker.usable_grasp_count = 0;
  itemst *food = placed<item_meatst>(3, 3);
  job->add_item(food, 1, -1, -1);
  job_step_drink(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "No item";
  EXPECT_TRUE(drunk.empty());
}

}  // namespace
