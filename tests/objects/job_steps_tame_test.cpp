// Taming: the trainee must be restrained and asked for, by anyone or by this
// trainer; fed after the work, it becomes a tame creature of the keepstead.

#include <gtest/gtest.h>

#include <vector>

#include "history/histfig.h"
#include "history/world_history.h"

#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/general_ref.h"
#include "objects/item_kinds.h"
#include "objects/job_steps_tame.h"
#include "support/job_worker.h"
#include "world/world.h"

namespace {

// The constructor leaves a chained animal beside a worker that holds the taming job, with no
// training assignment yet; a test picks one through assign. The job names the animal by id, so the
// animal is also put in units_all. The fixture writes to global records, which its destructor puts
// back.
class taming : public job_worker_test {
protected:
  // Member initialisers run before the constructor body, so this keeps the value from before
  // civ_id is set to 4.
  int32_t saved_civ = plotinfo.civ_id;
  unitst animal;

  taming()
  {
    make_walkable_floor();
    plotinfo.civ_id = 4;
    animal.id = 20, animal.civ_id = -1;
    animal.pos.x = 3, animal.pos.y = 2, animal.pos.z = 0;
    animal.flags1 |= 1u << 27;  // chained
    set_up_worker(2, 2, 0, JOB_TAME_ANIMAL);
    world.units_all.push_back(&animal);
    job->add_general_ref(GENERAL_REF_UNIT_TRAINEE, animal.id);
  }
  ~taming() override
  {
    plotinfo.section_values.training_assignments.clear();
    plotinfo.civ_id = saved_civ;
  }
  // Replaces the whole list with one entry for this animal. A trainer of -1 stands for anyone, any
  // other value for the unit with that id.
  void assign(int32_t trainer) { plotinfo.section_values.training_assignments = {{animal.id, trainer, 0}}; }
  // One whole taming with the food already carried, from a fresh job.
  void tame_once()
  {
    // A finished taming leaves the worker without a job, so each further round needs a new one
    // that names the same animal.
    if (!worker.current_job) {
      job = new_job();
      job->job_type = JOB_TAME_ANIMAL;
      job->add_general_ref(GENERAL_REF_UNIT_TRAINEE, animal.id);
      worker.current_job = job;
    }
    auto *food = new item_meatst(false);
    food->move_to_ground(2, 2, 0);
    world.items.play_items.push_back(food);
    // The food is both attached to the job and carried by the worker. With the timer at 0 as well,
    // a single step goes straight to the feeding.
    job->add_item(food, 0, -1, -1);
    worker.add_inventory_item(food, 0, -1, -1, true);
    job->completion_timer = 0;
    job_tame_animal(worker, nullptr);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(worker.current_job, nullptr) << "the feeding ends the job";
  }
  // Reads one direction only. A bond has a record on each side, so a test asks twice with the
  // units swapped.
  static histfig_relationshipst *relation(const unitst &from, const unitst &to)
  {
    history_figurest *figure = world.history.find_figure(from.hist_figure_id);
    return figure ? figure->get_relationship(to.hist_figure_id, false) : nullptr;
  }
};

// The worker's tally of tamings without a bond, and the bond it grows into.
class taming_bond : public taming {
protected:
  // Taken once the base fixture is ready. The destructor cuts both lists back to these sizes and
  // so drops the figures and nemeses that a test added at the end.
  size_t figures_before = world.history.figures.size(), nemeses_before = world.nemesis.all.size();

  taming_bond() { assign(-1); }
  ~taming_bond() override
  {
    world.history.figures.resize(figures_before);
    world.nemesis.all.resize(nemeses_before);
    world.items.play_items.clear();
  }
};

// The worker needs a historical figure before the first taming, as the bond is kept between
// figures. Three rounds give a count of 3; the fourth makes both sides' records at 100 and removes
// the entry from both tally lists.
TEST_F(taming_bond, TheFourthTamingOfOneCreatureFormsTheBondAndEndsTheCount)
{
  worker.get_or_make_nemesis(false, true, false);
  ASSERT_NE(worker.hist_figure_id, -1);
  for (int32_t i = 0; i < 3; ++i) tame_once();
  EXPECT_EQ(worker.tamed_animal_ids, std::vector<int32_t>{20});
  EXPECT_EQ(worker.tamed_animal_counts, std::vector<int32_t>{3});
  EXPECT_EQ(animal.hist_figure_id, -1) << "three tamings are not yet a bond";

  tame_once();
  ASSERT_NE(animal.hist_figure_id, -1) << "the bonded creature enters history";
  histfig_relationshipst *trainer_side = relation(worker, animal), *animal_side = relation(animal, worker);
  ASSERT_TRUE(trainer_side && animal_side);
  EXPECT_EQ(figure_relationship_get_counter(*trainer_side, FIGURE_COUNTER_TRAINING_BOND), 100);
  EXPECT_EQ(figure_relationship_get_counter(*animal_side, FIGURE_COUNTER_TRAINING_BOND), 100);
  EXPECT_TRUE(worker.tamed_animal_ids.empty());
  EXPECT_TRUE(worker.tamed_animal_counts.empty());

  // The bonded pair trains for the long time whatever the roll, and the
  // creature is no longer counted.
  animal.set_status_counter(50, 0);
  tame_once();
  EXPECT_TRUE(worker.tamed_animal_ids.empty());
  ASSERT_NE(animal.get_status_counter(50), nullptr);
  EXPECT_EQ(*animal.get_status_counter(50), 302400);
  // The fifth taming counts as a meeting and leaves the bond at 100.
  EXPECT_EQ(trainer_side->meeting_count, 1);
  EXPECT_EQ(figure_relationship_get_counter(*trainer_side, FIGURE_COUNTER_TRAINING_BOND), 100);
}

// Creature 20 goes in between 5 and 40, and its count goes to the same place in the other list, so
// {2, 3} becomes {2, 4, 3}. The count passes 3 without a bond because the worker has no figure,
// though the animal still gets one.
TEST_F(taming_bond, CountsKeepTheirCreatureInIdOrderAndAWorkerWithoutAFigureKeepsCounting)
{
  worker.tamed_animal_ids = {5, 40};
  worker.tamed_animal_counts = {2, 3};
  for (int32_t i = 0; i < 4; ++i) tame_once();
  EXPECT_EQ(worker.tamed_animal_ids, (std::vector<int32_t>{5, 20, 40}));
  EXPECT_EQ(worker.tamed_animal_counts, (std::vector<int32_t>{2, 4, 3}))
      << "no figure of the worker's own to bond with: the entry stays";
  EXPECT_NE(animal.hist_figure_id, -1);
}

TEST_F(taming, ACreatureNeitherCagedNorChainedIsRefusedFirst)
{
  animal.flags1 &= ~(1u << 27);
  job_tame_animal(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "Animal not restrained, though no one asked for it either";
}

// The animal is still chained, so the restraint check passes and the assignment decides.
TEST_F(taming, AnAssignmentForAnotherTrainerEndsTheJob)
{
  assign(99);
  job_tame_animal(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "No longer requested";
}

// The first step only starts the work timer; the second, with the timer at 0, feeds and tames. The
// level and the time are checked as ranges, 0 to 7 and at least 8400, and not as exact values.
TEST_F(taming, AnyTrainerTamesAndTheFedCreatureJoinsTheKeepstead)
{
  assign(-1);
  auto *food = new item_meatst(false);
  food->move_to_ground(2, 2, 0);
  world.items.play_items.push_back(food);
  job->add_item(food, 0, -1, -1);
  worker.add_inventory_item(food, 0, -1, -1, true);
  job_tame_animal(worker, nullptr);
  ASSERT_EQ(worker.current_job, job);
  EXPECT_GE(job->completion_timer, 0) << "the work starts beside the creature";
  job->completion_timer = 0;
  job_tame_animal(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_TRUE(animal.flags1 & UNIT_FLAGS1_TAME);
  EXPECT_EQ(animal.civ_id, 4);
  EXPECT_GE(animal.training_level, 0);
  EXPECT_LE(animal.training_level, 7);
  ASSERT_NE(animal.get_status_counter(50), nullptr);
  EXPECT_GE(*animal.get_status_counter(50), 8400);
  // The base fixture does not empty this world list, so the test does it itself.
  world.items.play_items.clear();
}

}  // namespace
