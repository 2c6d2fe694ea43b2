// Linking a door to a lever, two mechanisms carried one after the other, and
// the meddling that pulls levers and empties cages.

#include <gtest/gtest.h>

#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job_steps_link.h"
#include "objects/support/area_buildings.h"
#include "support/job_worker.h"
#include "world/world.h"

namespace {

// Walks a worker through linking a door to a lever, calling job_link_building_to_trigger directly
// and moving the worker by hand to whatever goal it sets. The fixture supplies a finished lever at
// (8,2), a finished door at (2,8) and two loose mechanisms. The link job first fetches and
// installs the door's mechanism, then the lever's, and only then ties the two together. The later
// tests use the same lever for operate_mechanism_at and choose_mechanism_to_operate, which need no
// link job.
class linking : public job_worker_test {
protected:
  building_trapst *lever = nullptr;
  building_doorst *door = nullptr;
  itemst *for_door = nullptr, *for_lever = nullptr;

  linking()
  {
    make_walkable_floor();
    // Cleared here so that a true value at the end of the linking test can only have been set
    // during that test.
    world.walk_groups_dirty = false;
    lever = make_area_building<building_trapst>(BUILDING_TYPE_TRAP, 8, 2, 8, 2, 0);
    lever->trap_type = 0;
    door = make_area_building<building_doorst>(BUILDING_TYPE_DOOR, 2, 8, 2, 8, 0);
    // The buildings are finished by hand: a centre for the worker to walk to, the last
    // construction stage so that they count as built, and an entry in the lists kept by building
    // kind.
    for (buildingst *b : {static_cast<buildingst *>(lever), static_cast<buildingst *>(door)}) {
      b->centerx = b->x1, b->centery = b->y1;
      b->set_stage(b->get_stage_count());
      b->add_to_kind_lists(true);
    }
    for_door = mechanism(4, 4);
    for_lever = mechanism(5, 5);
  }
  ~linking() override
  {
    // Cleared before the job handler, so the worker is not left pointing at a job that is gone.
    worker.current_job = nullptr;
    world.job_handler.clear();
    world.items.play_items.clear();
    world.building_handler.clear();
  }
  static itemst *mechanism(int16_t x, int16_t y)
  {
    auto *m = new item_trappartsst(false);
    m->move_to_ground(x, y, 0);
    world.items.play_items.push_back(m);
    return m;
  }
  // Repeats the step until the worker has a goal it is not standing on, or the job ends. Nothing
  // here moves the worker, so the caller follows with arrive. The limit stops a job that makes no
  // progress from looping for ever; only x and y are compared, as everything lies on level 0.
  void run_until_goal_or_end(int limit = 400)
  {
    for (int i = 0; i < limit && worker.current_job; ++i) {
      job_link_building_to_trigger(worker, nullptr);
      if (worker.path_goal.x != -30000 && !(worker.pos.x == worker.path_goal.x && worker.pos.y == worker.path_goal.y))
        return;
    }
  }
  void arrive() { worker.pos.x = worker.path_goal.x, worker.pos.y = worker.path_goal.y, worker.pos.z = worker.path_goal.z; }
};

TEST_F(linking, TheTargetsMechanismGoesInFirstThenTheLeversAndTheyAreLinked)
{
  set_up_worker(2, 2, 0, JOB_LINK_TRIGGER);
  set_grasps(2);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, lever->id);
  job->add_general_ref(GENERAL_REF_BUILDING_TRIGGERTARGET, door->id);
  // The second argument is the mechanism's role: 3 goes into the lever, 4 into the target. The
  // lever's is added first, yet the first goal is x 4, where the door's lies, so the role sets the
  // order.
  job->add_item(for_lever, 3, -1, -1);
  job->add_item(for_door, 4, -1, -1);
  auto *stray = mechanism(2, 2);
  worker.add_inventory_item(stray, 0, -1, -1, true);

  job_link_building_to_trigger(worker, nullptr);
  EXPECT_NE(worker.get_hauled_item(), stray) << "what it hauled is set down";
  EXPECT_EQ(worker.path_goal.x, 4);
  EXPECT_EQ(worker.path_goal_kind, 108);
  arrive();
  job_link_building_to_trigger(worker, nullptr);
  EXPECT_EQ(worker.get_hauled_item(), for_door);
  job_link_building_to_trigger(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 2) << "a door is worked on its centre";
  EXPECT_EQ(worker.path_goal.y, 8);
  EXPECT_EQ(worker.path_goal_kind, 109);
  arrive();
  job_link_building_to_trigger(worker, nullptr);
  EXPECT_GT(job->completion_timer, 0) << "the first step at the door only sets the timer";
  // Lets the timer run out. Flag bit 5 then marks the first half as done, and the timer is back at
  // -1 so that the second installation begins its own wait.
  run_until_goal_or_end();
  EXPECT_TRUE(job->flags & (1u << 5));
  EXPECT_EQ(job->completion_timer, -1);
  EXPECT_EQ(door->contained_items.back()->item, for_door);
  EXPECT_EQ(door->contained_items.back()->use_mode, 2);
  EXPECT_EQ(worker.path_goal_kind, 110);
  arrive();
  run_until_goal_or_end();
  EXPECT_EQ(worker.path_goal_kind, 111);
  EXPECT_EQ(worker.path_goal.x, 8);
  arrive();
  run_until_goal_or_end();
  ASSERT_EQ(worker.current_job, nullptr);
  // The references cross over: the mechanism in the lever names the door, and the one in the door
  // names the lever. The lever also lists the door's mechanism as linked.
  EXPECT_TRUE(for_lever->has_general_ref(GENERAL_REF_BUILDING_TRIGGERTARGET, door->id));
  EXPECT_TRUE(for_door->has_general_ref(GENERAL_REF_BUILDING_TRIGGER, lever->id));
  EXPECT_EQ(lever->linked_items, std::vector<itemst *>{for_door});
  EXPECT_TRUE(door->door_flags & DOOR_FLAG_MECHANISM);
  EXPECT_TRUE(door->door_flags & DOOR_FLAG_FORBIDDEN) << "a closed door is sealed";
  // Sealing the door changes where units can walk, so the walk groups have to be marked for
  // rebuilding.
  EXPECT_TRUE(world.walk_groups_dirty);
}

TEST_F(linking, MissingPiecesEndTheJob)
{
  set_up_worker(2, 2, 0, JOB_LINK_TRIGGER);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, lever->id);
  job_link_building_to_trigger(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "No mechanism for target";
  set_up_worker(2, 2, 0, JOB_LINK_TRIGGER);
  // A mechanism with role 4 is present this time, which gets past the first check and leaves the
  // absent target building as the reason to end.
  job->add_item(for_door, 4, -1, -1);
  job_link_building_to_trigger(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "No target building";
}

TEST_F(linking, AMeddlerPullsTheLeverBeforeEmptyingACageAtTheSameTile)
{
  auto *cage = new item_cagest(false);
  cage->move_to_ground(8, 2, 0);
  world.items.play_items.push_back(cage);
  unitst caged;
  caged.id = 40;
  world.units_all.push_back(&caged);
  cage->add_general_ref(GENERAL_REF_CONTAINS_UNIT, caged.id);
  // Lever and cage share tile (8,2). The first call flips the lever from 0 to 1 and the second
  // flips it back, so a lever on the tile keeps the cage from being opened.
  EXPECT_TRUE(operate_mechanism_at(8, 2, 0));
  EXPECT_EQ(lever->trap_byte, 1);
  EXPECT_TRUE(cage->has_general_ref_kind(GENERAL_REF_CONTAINS_UNIT)) << "the lever only";
  EXPECT_TRUE(operate_mechanism_at(8, 2, 0));
  EXPECT_EQ(lever->trap_byte, 0);
  EXPECT_FALSE(operate_mechanism_at(5, 5, 0)) << "a mechanism lying there is nothing to work";
  for (general_refst *ref : cage->general_refs) delete ref;
  cage->general_refs.clear();
}

TEST_F(linking, TheMeddlerHeadsForTheNearestTrigger)
{
  set_up_worker(2, 2, 0, -1);
  choose_mechanism_to_operate(worker);
  EXPECT_EQ(worker.path_goal.x, 8);
  // At stage 0 the lever no longer counts as built. The old goal of 8 is also wiped to -30000, not
  // left standing.
  lever->set_stage(0);
  choose_mechanism_to_operate(worker);
  EXPECT_EQ(worker.path_goal.x, -30000) << "an unbuilt lever is no candidate";
}

}  // namespace
