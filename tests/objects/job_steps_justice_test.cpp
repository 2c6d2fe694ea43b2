// Beatings and fist fights: what is beside, a caged criminal taken out at
// its cage, the count of blows, and a fight the other side takes up; an
// execution without a seat, and the executioner fetching its weapon.

#include <gtest/gtest.h>

#include "defs/creature_flags.h"
#include "defs/item_types.h"
#include "history/crime.h"
#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "objects/general_ref.h"
#include "objects/item_factory.h"
#include "objects/job_kind_steps.h"
#include "objects/job_step.h"
#include "objects/job_steps_justice.h"
#include "support/job_worker.h"
#include "units/actions/conflict.h"
#include "units/unit_action.h"
#include "units/unit_records.h"
#include "units/unit_soul.h"

namespace {

// Drives beating, fist fight, execution and kidnapping jobs by hand: a fixture places a worker
// near a target unit, and do_job_step is called as often as the case needs. The inherited fixture
// supplies the worker, its job and the world, while this class adds the target and a punishment
// record tied to it by unit id. The record has no effect until it is pushed to
// plotinfo.punishments. The start methods build the job and must come before step. Results are
// read from the worker's path goal, its current job, the blow counts and the target's flags.
class beating : public job_worker_test {
protected:
  unitst criminal;
  punishmentst record;

  beating()
  {
    make_walkable_floor();
    register_job_kind_steps();
    criminal.id = 2;
    criminal.pos.x = 4, criminal.pos.y = 4, criminal.pos.z = 0;
    record.unit_id = criminal.id;
  }
  ~beating() override
  {
    // The list is global and holds the address of a fixture member, so it is emptied before that
    // member is destroyed.
    plotinfo.punishments.clear();
    criminal.current_job = nullptr;
  }
  // The job names its target by id alone, so the criminal has to be in units_all for a step to
  // find it. The reference is added last because set_up_worker is what provides the job.
  void start(int16_t type, int16_t x, int16_t y, int16_t z)
  {
    set_up_worker(x, y, z, type);
    world.units_all.push_back(&criminal);
    job->add_general_ref(GENERAL_REF_UNIT_BEATEE, criminal.id);
  }
  void step() { do_job_step(worker, nullptr); }
};

TEST_F(beating, TheDoerWalksUnlessTheTargetIsBeside)
{
  // With the criminal at (4,4), a difference of at most one in both x and y counts as beside:
  // (3,3) and (5,5) are diagonal neighbours and (4,4) is the same tile. (2,4) is two tiles off and
  // makes the worker walk.
  struct {
    int16_t x, y, z;
    bool beside;
  } cases[] = {{3, 3, 0, true}, {5, 5, 0, true}, {4, 4, 0, true}, {2, 4, 0, false}, {6, 2, 0, false}};
  for (const auto &c : cases) {
    // start pushes the criminal again on each pass, so without this the list would gather
    // duplicates.
    world.units_all.clear();
    start(JOB_BEAT_CRIMINAL, c.x, c.y, c.z);
    // -30000 stands for no goal. If it is still there after the step, the worker was not sent
    // walking.
    worker.path_goal.x = -30000;
    step();
    EXPECT_EQ(worker.path_goal.x == -30000, c.beside) << c.x << "," << c.y << "," << c.z;
  }
}

TEST_F(beating, ACagedCriminalIsTakenOutAtItsCage)
{
  // Captivity is set up in three places that must agree: the cage refers to the unit, the unit
  // refers to the cage, and the unit carries the caged flag.
  itemst *cage = item_handlerst_create_item(ITEM_TYPE_CAGE, -1, 0, 0, -1, false);
  cage->move_to_ground(7, 7, 0);
  cage->add_to_world_lists(true);
  cage->add_general_ref(GENERAL_REF_CONTAINS_UNIT, criminal.id);
  add_new_general_ref(criminal, GENERAL_REF_CONTAINED_IN_ITEM, cage->id);
  criminal.flags1 |= UNIT_FLAGS1_CAGED;
  start(JOB_BEAT_CRIMINAL, 3, 3, 0);
  step();
  // The criminal's own position is still (4,4), right beside the worker at (3,3). A goal of 7
  // shows that the cage's tile is what counts for a caged target.
  EXPECT_EQ(worker.path_goal.x, 7) << "sent to the cage";
  // (6,6) is a diagonal neighbour of the cage at (7,7), near enough to open it. The next step
  // clears the flag and puts the criminal on the cage's tile.
  worker.pos.x = 6, worker.pos.y = 6;
  step();
  EXPECT_FALSE(criminal.flags1 & UNIT_FLAGS1_CAGED);
  EXPECT_EQ(criminal.pos.x, 7);
  EXPECT_EQ(criminal.pos.y, 7);
}

TEST_F(beating, TheBeatingEndsWhenItsCountIsUsedUp)
{
  plotinfo.punishments.push_back(&record);
  // Two blows are owed: the first step takes the count from 2 to 1 and keeps the job, the second
  // takes it from 1 to 0 and ends it.
  record.beating = 2;
  start(JOB_BEAT_CRIMINAL, 3, 3, 0);
  step();
  EXPECT_EQ(record.beating, 1);
  ASSERT_EQ(worker.current_job, job) << "a blow is still owed";
  // The blow leaves an action on the worker. Blanking it by hand lets the second step strike
  // without time having to pass.
  for (unit_actionst *a : worker.actions) a->kind = UNIT_ACTION_NONE;  // the first blow is over
  step();
  EXPECT_EQ(record.beating, 0);
  EXPECT_EQ(worker.current_job, nullptr);
}

TEST_F(beating, WithoutAPunishmentRecordTheBlowsGoOnUncounted)
{
  // The record was not pushed to plotinfo.punishments, so there is no count to run out and the job
  // outlasts the blow.
  start(JOB_BEAT_CRIMINAL, 3, 3, 0);
  step();
  EXPECT_EQ(worker.current_job, job);
}

TEST_F(beating, AnEnragedThinkingTargetFightsBackAndTheFightEndsAtOnce)
{
  criminal.souls.push_back(new unit_soulst());
  criminal.current_soul = criminal.souls.back();
  criminal.soldier_mood = 1;
  // Both sides get the learning flag. The flag array starts without room for it and is sized in
  // bits, hence bytes times 8, before the flag is set.
  for (unitst *u : {&criminal, &worker}) {
    u->caste_flags.resize(CASTE_FLAG_BYTES * 8);
    u->caste_flags.set_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  }
  start(JOB_START_FIST_FIGHT, 3, 3, 0);
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  // The level is asked from the criminal's side, which shows that the target took up the fight and
  // not merely that the worker began one.
  EXPECT_GE(get_conflict_level(criminal, worker), 3);
}

}  // namespace

namespace {

// An executioner: figure 5 holds seat 10 of entity 1, whose office has the
// EXECUTIONS responsibility and takes any weapon.
class execution : public beating {
protected:
  historical_entityst entity;
  // Member initialisers run before the constructor body, so this keeps the global value from
  // before it is overwritten with -1.
  int32_t saved_group = plotinfo.group_id;

  execution()
  {
    entity.id = 1;
    auto *office = new entity_positionst();
    office->id = 0;
    office->responsibilities[13] = 1;
    office->execution_skill = -1;
    entity.positions.own.push_back(office);
    auto *seat = new entity_position_assignmentst();
    seat->id = 10;
    seat->position_id = 0;
    entity.positions.assignments.push_back(seat);
    world.entities.push_back(&entity);
    plotinfo.group_id = -1;
    plotinfo.punishments.push_back(&record);
  }
  ~execution() override
  {
    // The world list holds the address of a member of this fixture, so that one entry is taken out
    // before the entity goes away.
    std::erase(world.entities, &entity);
    for (auto *office : entity.positions.own) delete office;
    for (auto *seat : entity.positions.assignments) delete seat;
    // Offices and seats were deleted just above. Swapping in an empty set keeps the entity from
    // being destroyed with dangling pointers.
    entity.positions = entity_positionsst();
    plotinfo.group_id = saved_group;
  }
  // Completes the chain from worker to office: the worker's figure id 5 finds the figure, its
  // position link names entity 1 and seat 10, and that seat's position_id 0 leads to the office.
  // It is separate from the constructor so that a test can leave the worker unappointed.
  void appoint()
  {
    auto *figure = new history_figurest();
    figure->global_id = 5;
    histfig_entity_linkst *link = make_histfig_entity_link(HISTFIG_ENTITY_LINK_POSITION);
    link->entity_id = 1;
    link->added[0] = 10;
    figure->entity_links.push_back(link);
    world.history.figures.push_back(figure);
    worker.hist_figure_id = 5;
  }
};

TEST_F(execution, WithoutTheSeatTheWeaponBlowsAreForfeited)
{
  record.hammerstrikes = 3;
  start(JOB_EXECUTE_CRIMINAL, 3, 3, 0);
  step();
  EXPECT_EQ(worker.current_job, nullptr) << "Not appointed";
  // The three strikes are dropped to 0 in a single step, not counted down, and the job ends with
  // them.
  EXPECT_EQ(record.hammerstrikes, 0);
}

TEST_F(execution, TheExecutionerDropsWhatItHaulsFetchesTheWeaponThenWalksToTheCriminal)
{
  record.hammerstrikes = 2;
  start(JOB_EXECUTE_CRIMINAL, 3, 8, 0);
  appoint();
  // The worker has a single grasp, already taken up by the boulder it hauls when the first step
  // runs.
  set_grasps(1);
  itemst *rock = item_handlerst_create_item(ITEM_TYPE_BOULDER, -1, 0, 0, -1, false);
  rock->add_to_world_lists(true);
  worker.add_inventory_item(rock, INVENTORY_HAULED, -1, -1, true);
  itemst *axe = item_handlerst_create_item(ITEM_TYPE_WEAPON, -1, 0, 0, -1, false);
  axe->move_to_ground(3, 9, 0);
  axe->add_to_world_lists(true);
  // One step sets the boulder down, attaches the axe to the job and sets out for it. Standing on
  // its tile (3,9), the next step picks it up, and the one after heads for the criminal at (4,4).
  step();
  ASSERT_EQ(job->items.size(), 1u);
  EXPECT_EQ(job->items[0]->item, axe);
  EXPECT_EQ(worker.get_hauled_item(), nullptr) << "the boulder was set down";
  EXPECT_EQ(worker.path_goal_kind, 171);
  worker.pos.y = 9;
  step();
  ASSERT_EQ(worker.get_hauled_item(), axe);
  step();
  EXPECT_EQ(worker.path_goal.x, 4) << "to the criminal";
  EXPECT_EQ(worker.path_goal_kind, 105);
  EXPECT_EQ(record.hammerstrikes, 2) << "no blow from afar";
}

}  // namespace

namespace {

// Reuses the beating fixture's target but builds its own job, because the victim is named by a
// different reference kind. The bag is created without being given to the worker, so each test
// decides how it is held.
class kidnapping : public beating {
protected:
  itemst *bag = nullptr;

  void start_kidnap()
  {
    set_up_worker(3, 3, 0, JOB_KIDNAP);
    world.units_all.push_back(&criminal);
    job->add_general_ref(GENERAL_REF_UNIT_KIDNAPEE, criminal.id);
    worker.flags1 |= 1u << 21;  // on its errand
    bag = item_handlerst_create_item(ITEM_TYPE_BAG, -1, 0, 0, -1, false);
    bag->add_to_world_lists(true);
  }
};

TEST_F(kidnapping, AVictimBesideGoesIntoTheHeldBag)
{
  start_kidnap();
  worker.add_inventory_item(bag, INVENTORY_HAULED, -1, -1, true);
  worker.inventory.back()->mode = INVENTORY_WEAPON;  // held in a hand of a body the fixture does not have
  step();
  EXPECT_EQ(worker.current_job, nullptr);
  // The victim at (4,4) is beside the worker at (3,3), so one step does it all. Being in a bag is
  // marked with the same caged flag as being in a cage.
  EXPECT_TRUE(criminal.flags1 & UNIT_FLAGS1_CAGED);
  EXPECT_TRUE(bag->has_general_ref_kind(GENERAL_REF_CONTAINS_UNIT));
  EXPECT_FALSE(worker.flags1 & (1u << 21));
}

TEST_F(kidnapping, ABagThatIsOnlyHauledIsNoBagForTheVictim)
{
  start_kidnap();
  worker.add_inventory_item(bag, INVENTORY_HAULED, -1, -1, true);
  // The same setup with the mode left at hauled: the victim stays free, yet the errand bit is
  // cleared just as after a success.
  step();
  EXPECT_EQ(worker.current_job, nullptr) << "given up";
  EXPECT_FALSE(criminal.flags1 & UNIT_FLAGS1_CAGED);
  EXPECT_FALSE(worker.flags1 & (1u << 21));
}

}  // namespace
