// The office work: calling the manager and the bookkeeper, the office chair,
// validating work orders, keeping records and waiting at the depot.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "history/entity.h"
#include "history/histfig.h"
#include "history/histfig_links.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/work_order.h"
#include "objects/building_civzone.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job_steps_office.h"
#include "support/job_worker.h"
#include "units/actions/behaviour_dispatch.h"
#include "units/actions/unit_situation.h"

namespace {

// Covers office duties from the call to the finished work. propose_office_duty offers the
// manager's or bookkeeper's job to a worker whose seat carries the responsibility, and the job
// steps then send it to a chair in an office it owns and do the work there. The depot test checks
// who may trade. The fixture replaces the world's entities with one group, makes the worker its
// figure 50, and puts the global plotinfo values back afterwards. A test must call hold before the
// worker counts as an office holder.
class office_work : public job_worker_test {
protected:
  static constexpr int32_t GROUP = 7;
  int32_t saved_group = plotinfo.group_id, saved_progress = plotinfo.records_progress;
  int32_t saved_manager = plotinfo.manager_call_timer, saved_bookkeeper = plotinfo.bookkeeper_call_timer;
  int16_t saved_precision = plotinfo.bookkeeper_precision;
  std::vector<historical_entityst *> saved_entities = world.entities;
  historical_entityst group;
  std::vector<std::unique_ptr<work_orderst>> orders;

  office_work()
  {
    make_map(2, 2, 2, TILETYPE_SOIL_FLOOR_1);
    // One shared walk group makes every tile reachable from every other, the upper level included,
    // so chair choice rests on distance alone.
    for (map_blockst *b : world.map_blocks)
      for (auto &row : b->walk_group)
        for (uint32_t &g : row) g = 1;
    world.walk_groups_dirty = false;
    plotinfo.group_id = GROUP;
    plotinfo.manager_call_timer = plotinfo.bookkeeper_call_timer = 0;
    plotinfo.records_progress = 0;
    plotinfo.bookkeeper_precision = 1;
    group.id = GROUP;
    world.entities = {&group};
    set_up_worker(2, 2, 0, -1);
    worker.hist_figure_id = 50;
    auto *figure = new history_figurest();
    figure->global_id = 50;
    world.history.figures.push_back(figure);
  }
  ~office_work() override
  {
    world.work_orders.clear();
    worker.owned_buildings.clear();
    world.entities = saved_entities;
    plotinfo.group_id = saved_group, plotinfo.records_progress = saved_progress;
    plotinfo.manager_call_timer = saved_manager, plotinfo.bookkeeper_call_timer = saved_bookkeeper;
    plotinfo.bookkeeper_precision = saved_precision;
  }
  // Gives figure 50 a new position and a seat in it. The ids follow the list size, so a first call
  // makes position 0 and seat 0. The seat names the figure and the figure's link names the seat,
  // so the holder can be found from either end.
  void hold(int32_t responsibility)
  {
    auto *p = new entity_positionst();
    p->id = int32_t(group.positions.own.size());
    p->responsibilities[responsibility] = 1;
    group.positions.own.push_back(p);
    auto *a = new entity_position_assignmentst();
    a->id = p->id, a->position_id = p->id, a->histfig = 50;
    group.positions.assignments.push_back(a);
    auto *link = new histfig_entity_link_positionst();
    link->entity_id = GROUP;
    link->added[0] = a->id;
    world.history.find_figure(50)->entity_links.push_back(link);
  }
  // The vector owns the orders while the world list has plain pointers to them, which is why the
  // destructor clears that list. Bit 0 of the status means validated.
  void order(bool validated)
  {
    orders.push_back(std::make_unique<work_orderst>());
    orders.back()->status = validated ? 1u : 0u;
    world.work_orders.push_back(orders.back().get());
  }
  // Adds a zone on each call, so calling it twice gives the worker two offices. A new office has
  // no chair.
  building_civzonest &office()
  {
    building_civzonest *zone = new_building_civzone();
    zone->type = CIVZONE_TYPE_OFFICE;
    worker.owned_buildings.push_back(zone);
    return *zone;
  }
  buildingst &chair(building_civzonest &zone, int32_t x, int32_t y, int32_t z)
  {
    buildingst *c = building_handlerst_create_building(BUILDING_TYPE_CHAIR);
    c->x1 = c->x2 = c->centerx = x;
    c->y1 = c->y2 = c->centery = y;
    c->z = z;
    zone.contained_buildings.push_back(c);
    return *c;
  }
  // Attaches a fresh job directly, without setting the worker up again, so its position, offices
  // and seats are kept.
  void take_job(int16_t type)
  {
    job = new_job();
    job->job_type = type;
    worker.current_job = job;
  }
  void sit(const buildingst &c)
  {
    worker.pos.x = int16_t(c.centerx), worker.pos.y = int16_t(c.centery), worker.pos.z = int16_t(c.z);
  }
};

TEST_F(office_work, AManagerWithUnmetNeedsIsNotCalledAndTheTimerStays)
{
  hold(4);
  office();
  order(false);
  worker.hunger_timer = 60000;
  unit_behaviour_choicest choice;
  // Hunger at 60000 blocks the call and leaves the timer at 0, so the manager can be called as
  // soon as it has eaten. Once hunger is 0 the same choice object is filled in and the timer
  // starts.
  propose_office_duty(worker, choice);
  EXPECT_EQ(choice.kind, -1);
  EXPECT_EQ(plotinfo.manager_call_timer, 0);
  worker.hunger_timer = 0;
  propose_office_duty(worker, choice);
  EXPECT_EQ(choice.kind, BEHAVIOUR_MANAGE_WORK_ORDERS_JOB);
  EXPECT_EQ(choice.priority, 75);
  EXPECT_EQ(plotinfo.manager_call_timer, OFFICE_CALL_TIME);
}

TEST_F(office_work, TheManagerTimerIsSetEvenWithNothingToDo)
{
  hold(4);
  // The one order is already validated, so there is nothing to propose, but the timer is started
  // all the same. Unmet needs, by contrast, leave it alone.
  order(true);
  unit_behaviour_choicest choice;
  propose_office_duty(worker, choice);
  EXPECT_EQ(choice.kind, -1);
  EXPECT_EQ(plotinfo.manager_call_timer, OFFICE_CALL_TIME);
  plotinfo.manager_call_timer = 0;
  order(false);
  propose_office_duty(worker, choice);
  EXPECT_EQ(choice.kind, -1) << "no office";
}

TEST_F(office_work, TheBookkeeperIsCalledBelowThePrecisionsThreshold)
{
  hold(6);
  office();
  // The limit is strict: at precision 3 a progress of 19999 brings the call and 20000 does not.
  // Precisions 0 and 5 lie outside the range of 1 to 4 and bring no call even at progress 0.
  struct {
    int16_t precision;
    int32_t progress;
    bool called;
  } cases[] = {{3, 19999, true}, {3, 20000, false}, {1, 199, true}, {4, 199999, true}, {5, 0, false}, {0, 0, false}};
  for (const auto &c : cases) {
    plotinfo.bookkeeper_precision = c.precision;
    plotinfo.records_progress = c.progress;
    // Starting from 5 makes the refill visible in every case, whether or not the job is proposed.
    plotinfo.bookkeeper_call_timer = 5;
    unit_behaviour_choicest choice;
    propose_office_duty(worker, choice);
    EXPECT_EQ(choice.kind == BEHAVIOUR_UPDATE_STOCKPILE_RECORDS_JOB, c.called) << c.precision << " " << c.progress;
    EXPECT_EQ(plotinfo.bookkeeper_call_timer, OFFICE_CALL_TIME);
  }
  // The work goes on past the point where calls stop: at precision 3 the bookkeeper is called
  // below 20000 but is done at 30000. An unknown precision gives 0, so any progress is enough.
  EXPECT_EQ(records_done_threshold(3), 30000);
  EXPECT_EQ(records_done_threshold(7), 0);
}

TEST_F(office_work, TheNearestReachableChairOfEitherOfficeIsChosenLevelsCountingAsTiles)
{
  building_civzonest &first = office();
  chair(first, 2, 2, 1);  // distance 0 + 1
  // Seven tiles away on the worker's own level, this chair loses to the one directly above, whose
  // level difference counts as a single tile.
  chair(first, 9, 2, 0);
  building_civzonest &second = office();
  chair(second, 3, 2, 0);  // distance 1: a tie, the first found keeps it
  take_job(195);
  job_step_manage_work_orders(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 2);
  EXPECT_EQ(worker.path_goal.z, 1);
  job_step_manage_work_orders(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 2) << "on its way it keeps going";
  EXPECT_EQ(worker.current_job, job);
}

TEST_F(office_work, WithoutAChairTheJobEndsNeedingAnOffice)
{
  office();
  take_job(196);
  // The worker owns an office but there is no chair in it, so there is nowhere to work and the job
  // ends.
  job_step_update_stockpile_records(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

TEST_F(office_work, TwoUnvalidatedOrdersAreValidatedInTwoWorkTimesBeforePayment)
{
  const buildingst &c = chair(office(), 4, 4, 0);
  sit(c);
  order(true);
  order(false);
  order(false);
  take_job(195);
  plotinfo.manager_call_timer = OFFICE_CALL_TIME;
  // A timer of 0 means the work time has run out, so the first step validates at once. It skips
  // the order already validated, handles orders[1], and sets the timer to -1 so that a new work
  // time is drawn for orders[2].
  job->completion_timer = 0;
  job_step_manage_work_orders(worker, nullptr);
  // Sitting down to work clears the call timer that was started when the manager was called.
  EXPECT_EQ(plotinfo.manager_call_timer, 0);
  EXPECT_EQ(orders[1]->status & 1u, 1u);
  EXPECT_EQ(orders[2]->status & 1u, 0u);
  EXPECT_EQ(job->completion_timer, -1);
  ASSERT_EQ(worker.current_job, job);
  job_step_manage_work_orders(worker, nullptr);
  EXPECT_GE(job->completion_timer, 0) << "a fresh work time";
  // Cuts the fresh work time short: the next step counts 1 down to 0, and the one after validates
  // orders[2] and ends the job as nothing is left.
  job->completion_timer = 1;
  job_step_manage_work_orders(worker, nullptr);
  EXPECT_EQ(job->completion_timer, 0);
  job_step_manage_work_orders(worker, nullptr);
  EXPECT_EQ(orders[2]->status & 1u, 1u);
  EXPECT_EQ(worker.current_job, nullptr);
}

TEST_F(office_work, RecordsGrowEachSeatedTickUntilThePrecisionIsReached)
{
  const buildingst &c = chair(office(), 4, 4, 0);
  sit(c);
  take_job(196);
  plotinfo.bookkeeper_precision = 9;  // outside 1 to 4: done at once
  job_step_update_stockpile_records(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  take_job(196);
  plotinfo.bookkeeper_precision = 4;
  plotinfo.records_progress = 0;
  plotinfo.bookkeeper_call_timer = OFFICE_CALL_TIME;
  job_step_update_stockpile_records(worker, nullptr);
  EXPECT_EQ(worker.current_job, job);
  EXPECT_EQ(plotinfo.bookkeeper_call_timer, 0);
  // Progress is raised by hand so the end can be tested without many steps; 300000 is enough for
  // precision 4.
  plotinfo.records_progress = 300000;
  job_step_update_stockpile_records(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

TEST_F(office_work, OnlyTheBrokerTradesUnlessTheDepotLetsAnyone)
{
  auto *depot = static_cast<building_tradedepotst *>(building_handlerst_create_building(BUILDING_TYPE_TRADEDEPOT));
  depot->x1 = 10, depot->x2 = 12, depot->centerx = 11;
  depot->y1 = 10, depot->y2 = 12, depot->centery = 11;
  depot->z = 0;
  take_job(197);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, depot->id);
  // Bit 1 lets anyone trade, so 0x3 sends a worker without a seat to the depot. With 0x1 the same
  // worker loses the job at the next step.
  depot->depot_value1 = 0x3;
  job_step_trade_at_depot(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 11);
  EXPECT_EQ(worker.path_goal.y, 12) << "just south of the centre";
  depot->depot_value1 = 0x1;
  job_step_trade_at_depot(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr) << "not the broker";
  // The seat makes the worker the broker. The earlier job has ended, so a new one is needed, and
  // it is kept although the depot is still restricted.
  hold(5);
  take_job(197);
  job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, depot->id);
  job_step_trade_at_depot(worker, nullptr);
  EXPECT_EQ(worker.current_job, job);
}

}  // namespace
