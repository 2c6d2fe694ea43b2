// Interrogation: the interrogator walks to its subject, questions a caged or
// chained one where it is held and takes any other into custody, bringing
// it along to one of its offices; it questions the subject for the job's
// work time, lets it go and ends the job; without a subject the job goes at
// once.

#include <gtest/gtest.h>

#include "defs/item_types.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/general_ref.h"
#include "objects/item_factory.h"
#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "objects/job_steps_interrogate.h"
#include "support/job_worker.h"
#include "units/unit_records.h"

namespace {

// The tests run the job through the general step dispatcher, one call at a time, with the subject
// at (4,4). A step either walks the interrogator, takes the subject along, marks it as in place,
// or counts down the questioning. Progress is kept in three spots: the state bit and timer of the
// job, the pair of escort ids on the two units, and the worker's path goal. Ending the job has to
// undo the escort on both sides.
constexpr int16_t GOAL_INTERROGATION_TARGET = 211, GOAL_INTERROGATION_OFFICE = 212;
// Kept in job->item_category. The timer starts only after this bit is set.
constexpr uint32_t SUBJECT_IN_PLACE = 1u << 0;  // the job's first own state bit

// Supplies the subject, the offices and small predicates. The custody checks read both units, so a
// link cleared on one side only fails them.
class interrogation : public job_worker_test {
protected:
  unitst subject;

  interrogation()
  {
    make_walkable_floor();
    world.walk_groups_dirty = false;
    // step() goes through do_job_step, which picks the handler by job type, so the handlers must
    // be registered first.
    register_job_kind_steps();
    subject.id = 2;
    subject.pos.x = 4, subject.pos.y = 4, subject.pos.z = 0;
  }
  ~interrogation() override
  {
    subject.current_job = nullptr;
    worker.owned_buildings.clear();
  }
  // Adds the subject to the world's units on each call, so a test that starts twice clears that
  // list in between. With name_subject false the job has no link to the subject.
  void start(int16_t x, int16_t y, bool name_subject = true)
  {
    set_up_worker(x, y, 0, 240);
    world.units_all.push_back(&subject);
    if (name_subject) job->add_general_ref(GENERAL_REF_UNIT_INTERROGATEE, subject.id);
  }
  void step() { do_job_step(worker, nullptr); }
  static bool listed(const jobst *j)
  {
    // Starts at list.next because the head of the list is only an anchor and holds no job.
    for (const job_list_linkst *l = world.job_handler.list.next; l; l = l->next)
      if (l->item == j) return true;
    return false;
  }
  // Steps until the job is over; false when it is still going after the
  // limit.
  bool finish(int32_t limit = 1000)
  {
    // The limit turns a job that never ends into a failed check instead of a hanging test.
    for (int32_t i = 0; i < limit && worker.current_job; ++i) step();
    return worker.current_job == nullptr;
  }
  // An office of the worker on level 0 over the rectangle, without a mask.
  building_civzonest &office(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
  {
    // The office is pushed onto the worker's owned buildings, which is where the search for an
    // office looks.
    building_civzonest *zone = new_building_civzone();
    zone->type = CIVZONE_TYPE_OFFICE;
    zone->x1 = x1, zone->y1 = y1, zone->x2 = x2, zone->y2 = y2, zone->z = 0;
    worker.owned_buildings.push_back(zone);
    return *zone;
  }
  static void set_walk_group(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t group)
  {
    // Walk groups are stored in blocks of 16 by 16 tiles, and the mask gives the place inside the
    // block: x = 17 would be index 1 of the second block.
    for (int32_t x = x1; x <= x2; ++x)
      for (int32_t y = y1; y <= y2; ++y) world.get_map_block(x, y, 0)->walk_group[x & 15][y & 15] = group;
  }
  bool in_custody() const { return worker.escorted_unit_id == subject.id && subject.escort_id == worker.id; }
  bool released() const { return worker.escorted_unit_id == -1 && subject.escort_id == -1; }
};

TEST_F(interrogation, TheInterrogatorWalksToAFarSubjectAndWaitsForNoneBeside)
{
  start(1, 1);
  // Unset first, so that the goal of (4,4) can only come from this step.
  worker.path_goal.x = -30000;
  step();
  EXPECT_EQ(worker.path_goal.x, 4);
  EXPECT_EQ(worker.path_goal.y, 4);
  EXPECT_EQ(worker.path_goal_kind, GOAL_INTERROGATION_TARGET);
  EXPECT_EQ(worker.current_job, job);
  EXPECT_EQ(job->completion_timer, -1) << "no questioning before it is beside";
  EXPECT_TRUE(released()) << "nobody is taken along from afar";
}

// In the second case only the subject's own tile moves to group 2, so it is in sight but cannot be
// walked to.
TEST_F(interrogation, ASubjectNowhereOrOutOfReachEndsTheJob)
{
  struct {
    const char *what;
    void (*place)(unitst &subject);
  } cases[] = {
      {"no position", [](unitst &s) { s.pos.x = s.pos.y = s.pos.z = -30000; }},
      {"another walk group", [](unitst &) { set_walk_group(4, 4, 4, 4, 2); }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    subject.pos.x = 4, subject.pos.y = 4, subject.pos.z = 0;
    // Undoes what the case before may have changed, so each case fails the job for its own reason
    // alone.
    set_walk_group(4, 4, 4, 4, 1);
    world.units_all.clear();
    start(1, 1);
    c.place(subject);
    step();
    EXPECT_EQ(worker.current_job, nullptr);
    EXPECT_TRUE(released());
    world.job_handler.clear();
  }
}

// The interrogator at (5,5) is diagonally beside the subject, so the first step already marks it
// as in place, and no custody begins.
TEST_F(interrogation, ACagedOrChainedSubjectIsQuestionedWhereItIsHeld)
{
  itemst *cage = item_handlerst_create_item(ITEM_TYPE_CAGE, -1, 0, 0, -1, false);
  cage->move_to_ground(4, 4, 0);
  cage->add_to_world_lists(true);
  cage->add_general_ref(GENERAL_REF_CONTAINS_UNIT, subject.id);
  for (uint32_t held : {UNIT_FLAGS1_CAGED, UNIT_FLAGS1_CHAINED}) {
    SCOPED_TRACE(held == UNIT_FLAGS1_CAGED ? "caged" : "chained");
    world.units_all.clear();
    subject.flags1 = held;
    // Only the caged pass needs this link from the subject to its cage; the cage's link to the
    // subject was made above.
    if (held == UNIT_FLAGS1_CAGED) add_new_general_ref(subject, GENERAL_REF_CONTAINED_IN_ITEM, cage->id);
    start(5, 5);
    // The office is there to be ignored: the worker must still be at x = 5 when the job is over.
    office(10, 10, 12, 12);
    step();
    EXPECT_TRUE(job->item_category & SUBJECT_IN_PLACE);
    EXPECT_TRUE(released()) << "a held subject is not taken along";
    EXPECT_TRUE(subject.flags1 & held);
    EXPECT_EQ(subject.pos.x, 4);
    ASSERT_TRUE(finish());
    EXPECT_EQ(worker.pos.x, 5) << "questioned beside its cage or chain, not in the office";
    worker.owned_buildings.clear();
    world.job_handler.clear();
  }
  subject.flags1 = 0;
}

// Without an office the subject taken along is questioned where it was
// taken; it drops its own job, which waits for another worker.
TEST_F(interrogation, AFreeSubjectIsTakenIntoCustodyAndLetGoAtTheReport)
{
  // The first step takes the subject along, moving it from (4,4) to (5,5). The second finds no
  // office and marks it as in place.
  start(5, 5);
  jobst *own = new_job();
  own->job_type = 12;
  subject.current_job = own;
  step();
  ASSERT_TRUE(in_custody());
  EXPECT_EQ(subject.pos.x, 5);
  EXPECT_EQ(subject.pos.y, 5) << "put on the interrogator's tile";
  EXPECT_EQ(subject.current_job, nullptr) << "in custody";
  EXPECT_TRUE(listed(own)) << "its own job stays for someone else";
  EXPECT_FALSE(job->item_category & SUBJECT_IN_PLACE);
  step();
  EXPECT_TRUE(job->item_category & SUBJECT_IN_PLACE) << "no office to go to";
  ASSERT_TRUE(finish());
  EXPECT_TRUE(released());
}

// The subject does not walk by itself; the interrogator's steps put it on the interrogator's tile
// when it falls behind.
TEST_F(interrogation, TheSubjectInCustodyIsBroughtToAnOfficeAndQuestionedThere)
{
  start(5, 5);
  office(10, 10, 12, 12);
  step();
  ASSERT_TRUE(in_custody());
  step();
  EXPECT_EQ(worker.path_goal_kind, GOAL_INTERROGATION_OFFICE);
  EXPECT_GE(worker.path_goal.x, 10);
  EXPECT_LE(worker.path_goal.x, 12);
  EXPECT_GE(worker.path_goal.y, 10);
  EXPECT_LE(worker.path_goal.y, 12);
  // The office has nine tiles to choose from, so the chosen one is remembered to show that later
  // steps do not pick again.
  const int16_t gx = worker.path_goal.x, gy = worker.path_goal.y;
  // On the way the subject keeps up: one tile behind is close enough, two
  // bring it along.
  worker.pos.x = 6, worker.pos.y = 6;
  step();
  EXPECT_EQ(subject.pos.x, 5);
  worker.pos.x = 7, worker.pos.y = 7;
  step();
  EXPECT_EQ(subject.pos.x, 7);
  EXPECT_EQ(subject.pos.y, 7);
  EXPECT_EQ(worker.path_goal.x, gx) << "the chosen spot is kept while walking";
  EXPECT_EQ(worker.path_goal.y, gy);
  EXPECT_FALSE(job->item_category & SUBJECT_IN_PLACE);
  EXPECT_EQ(job->completion_timer, -1);
  // The office is at least three tiles from (7,7), so the subject is behind once more and this
  // step must bring it in as well as mark it.
  worker.pos.x = gx, worker.pos.y = gy;
  step();
  EXPECT_TRUE(job->item_category & SUBJECT_IN_PLACE);
  EXPECT_EQ(subject.pos.x, gx) << "in the office with its escort";
  ASSERT_TRUE(finish());
  EXPECT_TRUE(released());
}

// Offices are added one after another, so each refusal has one cause. From (5,5) the bedroom is
// one tile off, the study three and the last office eight; the study wins because a bedroom does
// not count.
TEST_F(interrogation, TheNearestReachableOfficeIsSought)
{
  start(5, 5);
  EXPECT_FALSE(seek_interrogation_office(worker)) << "no office";
  building_civzonest &walled = office(0, 0, 1, 1);
  set_walk_group(0, 0, 1, 1, 2);
  EXPECT_FALSE(seek_interrogation_office(worker)) << "an office out of the walk group";
  office(13, 13, 14, 14);
  building_civzonest &study = office(8, 8, 8, 8);
  building_civzonest &bedroom = office(6, 6, 6, 6);
  bedroom.type = CIVZONE_TYPE_BEDROOM;
  ASSERT_TRUE(seek_interrogation_office(worker));
  EXPECT_EQ(worker.path_goal.x, study.x1) << "the nearer office; other zones are no office";
  EXPECT_EQ(worker.path_goal.y, study.y1);
  EXPECT_EQ(worker.path_goal_kind, GOAL_INTERROGATION_OFFICE);
  (void)walled;
}

// A worker escorts one unit at a time. Its escort slot is taken by unit 99, so the subject stays
// at (4,4) and is questioned there.
TEST_F(interrogation, WithSomeoneElseInCustodyTheSubjectIsQuestionedWhereItStands)
{
  start(5, 5);
  worker.escorted_unit_id = 99;
  step();
  EXPECT_TRUE(job->item_category & SUBJECT_IN_PLACE);
  EXPECT_EQ(subject.escort_id, -1);
  EXPECT_EQ(subject.pos.x, 4);
}

TEST_F(interrogation, QuestioningTakesTheWorkTimeThenEndsTheJob)
{
  start(5, 5);  // diagonal: beside
  // A chained subject skips custody and the office, so the second step already starts the timer.
  subject.flags1 |= UNIT_FLAGS1_CHAINED;
  step();
  step();
  ASSERT_EQ(worker.current_job, job);
  const int32_t work_time = job->completion_timer;
  ASSERT_GE(work_time, 0) << "the first call at the subject starts the timer";
  // The timer drops by one with each step and the job ends on the step after it reaches 0: a work
  // time of 10 would need 10 steps to get there and an 11th to finish.
  for (int32_t i = 0; i < work_time; ++i) step();
  ASSERT_EQ(worker.current_job, job) << "still questioning at timer 0";
  EXPECT_EQ(job->completion_timer, 0);
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(world.job_handler.list.next, nullptr) << "the finished job is deleted";
}

// Two items are hauled so that the test shows the change of mode stops after the first one.
TEST_F(interrogation, TheInterrogatorHoldsWhatItHauls)
{
  start(1, 1);
  itemst *hauled = item_handlerst_create_item(ITEM_TYPE_CAGE, -1, 0, 0, -1, false);
  itemst *second = item_handlerst_create_item(ITEM_TYPE_CAGE, -1, 0, 0, -1, false);
  worker.add_inventory_item(hauled, INVENTORY_HAULED, -1, -1, false);
  worker.add_inventory_item(second, INVENTORY_HAULED, -1, -1, false);
  step();
  ASSERT_EQ(worker.inventory.size(), 2u);
  EXPECT_EQ(worker.inventory[0]->mode, INVENTORY_WEAPON);
  EXPECT_EQ(worker.inventory[1]->mode, INVENTORY_HAULED) << "only the first";
}

// The link is removed after custody has begun, so the step has to release the subject without the
// job naming it. The job is deleted, not left in the list for another worker.
TEST_F(interrogation, AJobWithoutItsSubjectIsGivenUpAndTheCustodyWithIt)
{
  start(5, 5);
  step();
  ASSERT_TRUE(in_custody());
  job->remove_general_refs_of_type(GENERAL_REF_UNIT_INTERROGATEE);
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(world.job_handler.list.next, nullptr) << "nobody else could question a missing subject";
  EXPECT_TRUE(released());
}

}  // namespace
