// Filling waterskins from a drink: three units to a flask, a full flask
// skipped, the drink split only as far as needed.

#include <gtest/gtest.h>

#include "support/job_worker.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/item_move_into_container.h"
#include "objects/job.h"
#include "objects/job_kind_steps.h"
#include "units/unit.h"
#include "units/unit_records.h"

namespace {

// Fills the flasks a unit carries from one drink stack and checks how the units are shared out.
// Flasks are served in inventory order, each up to three units, and the stack is split only while
// more is left than the flask can take. The helpers build the drink and the flasks, and units_in
// counts the result from the items a flask refers to, so split portions in one flask add up. The
// last test covers the walk to the drink and the loss of it.
class waterskins : public job_worker_test {
protected:
  waterskins()
  {
    make_map(1, 1, 1, TILETYPE_SOIL_FLOOR_1);
    set_up_worker(3, 3, 0, 22);
  }
  itemst *drink(int32_t units)
  {
    itemst *d = new item_drinkst(false);
    d->set_stack_size(units);
    d->set_dimension(150);
    return d;
  }
  itemst *flask_holding(int32_t units)
  {
    itemst *flask = new item_flaskst(false);
    worker.add_inventory_item(flask, INVENTORY_FLASK, -1, -1, true);
    // With zero units no drink is made at all, so the flask is truly empty and does not hold a
    // stack of size 0.
    if (units > 0) move_item_into_container(*drink(units), *flask);
    return flask;
  }
  static int32_t units_in(const itemst &flask)
  {
    int32_t n = 0;
    for (general_refst *ref : flask.general_refs)
      if (ref->get_type() == GENERAL_REF_CONTAINS_ITEM) n += ref->get_item()->get_stack_size();
    return n;
  }
};

TEST_F(waterskins, TheDrinkIsSplitIntoTheFirstFlaskAndTheRestGoesWholeIntoTheNext)
{
  itemst *full = flask_holding(3), *two = flask_holding(2), *empty = flask_holding(0);
  // Of the four units, the full flask takes none and the second takes one to reach three. The
  // three left just fit the empty flask, so the original item goes in without another split.
  itemst *d = drink(4);
  d->move_to_ground(3, 3, 0);
  job->add_item(d, 1, -1, -1);
  job_fill_waterskin(worker, nullptr);
  EXPECT_EQ(units_in(*full), 3) << "a full flask is skipped";
  EXPECT_EQ(units_in(*two), 3);
  EXPECT_EQ(units_in(*empty), 3);
  EXPECT_EQ(d->get_ref_item(GENERAL_REF_CONTAINED_IN_ITEM), empty) << "the drink itself went in";
  EXPECT_EQ(worker.current_job, nullptr) << "done";
}

TEST_F(waterskins, TheUnitWalksToTheDrinkAndGivesUpALostOne)
{
  itemst *d = drink(4);
  // Five tiles from the worker, so the first call can only order the walk.
  d->move_to_ground(8, 3, 0);
  job->add_item(d, 1, -1, -1);
  job_fill_waterskin(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 8);
  EXPECT_EQ(job->wait_counter, 50);
  // A lost drink takes the job from this worker but leaves it in the job handler, which is why the
  // job's id may still be read afterwards.
  job->flags |= JOB_FLAG_ITEM_LOST;
  job_fill_waterskin(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_NE(world.job_handler.find_job(job->id), nullptr) << "left open for another";
}

}  // namespace
