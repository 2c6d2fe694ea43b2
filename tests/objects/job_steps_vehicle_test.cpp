// The track vehicle jobs: the fill thresholds of departure conditions, the
// choice of condition at a stop, and the push-off departure and the ride.

#include <gtest/gtest.h>

#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/item_kinds.h"
#include "objects/job_steps_vehicle.h"
#include "support/job_worker.h"
#include "units/vehicle.h"

namespace {

// Both directions are checked at their edges. "At least 100" already holds at 90 and fails at 89,
// while "at least 50" gets no such allowance: 50 passes and 49 fails. "At most" includes its
// threshold, so 50 passes "at most 50" and 51 does not.
TEST(vehicle_fill, AtLeastAHundredIsMetAtNinetyAndAtMostZeroOnlyWhenEmpty)
{
  struct {
    int32_t fill, threshold;
    bool at_most, holds;
  } cases[] = {{90, 100, false, true}, {89, 100, false, false}, {100, 100, true, true}, {0, 0, true, true},
               {1, 0, true, false},    {0, 0, false, true},     {50, 50, false, true},  {49, 50, false, false},
               {50, 50, true, true},   {51, 50, true, false}};
  for (const auto &c : cases)
    EXPECT_EQ(haul_fill_condition_holds(c.fill, c.threshold, c.at_most), c.holds)
        << c.fill << (c.at_most ? " at most " : " at least ") << c.threshold;
}

TEST(vehicle_fill, AnyRemainderCountsAsAWholePercent)
{
  // The percentage is rounded up, so one unit in 1000 (0.1 percent) gives 1 and 501 gives 51. A
  // nearly empty vehicle therefore never reads as 0 and cannot meet "at most 0". A capacity of 0
  // is raised to 1 before dividing, which makes 3 units 300 percent.
  EXPECT_EQ(vehicle_fill_percent(0, 1000), 0);
  EXPECT_EQ(vehicle_fill_percent(1, 1000), 1);
  EXPECT_EQ(vehicle_fill_percent(500, 1000), 50);
  EXPECT_EQ(vehicle_fill_percent(501, 1000), 51);
  EXPECT_EQ(vehicle_fill_percent(3, 0), 300) << "a capacity of at least 1";
}

class vehicle_push : public job_worker_test {
protected:
  // The cart is a member, not a heap object, so its pointer has to leave the world's item list
  // before the fixture is destroyed. The vehicle and the route are allocated here and deleted in
  // the destructor.
  item_toolst cart{true};
  vehiclest *vehicle = new vehiclest();
  hauling_routest *route = new hauling_routest();

  vehicle_push()
  {
    make_walkable_floor();
    world.walk_groups_dirty = false;
    set_up_worker(5, 5, 0, 226);
    cart.id = 70;
    cart.move_to_ground(5, 5, 0);
    vehicle->id = 3;
    vehicle->item_id = cart.id;
    cart.vehicle_id = vehicle->id;
    world.vehicles.push_back(vehicle);
    world.items.all_items.push_back(&cart);
    route->id = 9;
    for (int16_t x : {5, 12}) {
      auto *stop = new hauling_stopst();
      stop->x = x, stop->y = 5, stop->z = 0;
      route->stops.push_back(stop);
    }
    // The two lists run in parallel: the vehicle's id in one, and at the same position in the
    // other the index of the stop it has reached. Index 0 is the stop at x 5, where cart and
    // worker also stand.
    route->first_ids = {vehicle->id};
    route->second_ids = {0};
    plotinfo.hauling_routes.list.push_back(route);
    job->pos.x = 5, job->pos.y = 5, job->pos.z = 0;
    job->spec_id = route->id;
    job->add_item(&cart, 2, -1, -1);
  }
  ~vehicle_push() override
  {
    // The jobs let go of the cart before it goes.
    worker.current_job = nullptr;
    world.job_handler.clear();
    std::erase(world.items.all_items, &cart);
    cart.remove_all_refs(2);
    cart.specific_refs.clear();
    // Vehicle and route leave the global lists before they are deleted, so no list is left with a
    // dangling pointer for the next test.
    std::erase(world.vehicles, vehicle);
    delete vehicle;
    std::erase(plotinfo.hauling_routes.list, route);
    delete route;
  }
  // Adds a condition to the first stop. The order of calls matters, because
  // first_departure_condition answers with the index in this list.
  hauling_stop_rulest &condition(int32_t min_wait, int32_t direction, int32_t mode, int32_t fill, int32_t flags)
  {
    hauling_stop_rulest &rule = route->stops[0]->rules.emplace_back();
    rule.values[HAUL_CONDITION_MIN_WAIT] = min_wait;
    rule.values[HAUL_CONDITION_DIRECTION] = direction;
    rule.values[HAUL_CONDITION_MODE] = mode;
    rule.values[HAUL_CONDITION_FILL] = fill;
    rule.values[HAUL_CONDITION_FLAGS] = flags;
    return rule;
  }
};

TEST_F(vehicle_push, AConditionStillWaitingIsSkippedEvenWhenItsFillHolds)
{
  hauling_stopst &stop = *route->stops[0];
  // At least 0 percent holds for the empty cart, so the wait of 100 alone is what blocks this
  // condition.
  condition(100, 1, HAUL_MODE_PUSH, 0, 0);
  EXPECT_EQ(first_departure_condition(stop, cart), -1);
  condition(0, 2, HAUL_MODE_PUSH, 0, HAUL_CONDITION_AT_MOST);  // at most 0: the cart is empty
  EXPECT_EQ(first_departure_condition(stop, cart), 1);
  // The stop's value is compared with the minimum wait, and equality is enough. Condition 0 now
  // holds as well, and being earlier in the list it wins over condition 1.
  stop.value = 100;
  EXPECT_EQ(first_departure_condition(stop, cart), 0);
}

TEST_F(vehicle_push, APushOffTakesTheDirectionOfTheStopsFirstCondition)
{
  // The stop's value of 7 is short of the 100 this condition waits for, so condition 1 lets the
  // cart go. The speed still ends up on the y axis, since the direction is read from the first
  // condition and not from the one that held.
  condition(100, 1, HAUL_MODE_PUSH, 0, 0);  // south, still waiting
  condition(0, 2, HAUL_MODE_PUSH, 0, 0);    // east: this one holds
  route->stops[0]->value = 7;
  route->stops[0]->second_value = 4;
  job_push_track_vehicle(worker, nullptr);
  EXPECT_EQ(vehicle->speed_y, VEHICLE_DEPARTURE_SPEED);
  EXPECT_EQ(vehicle->speed_x, 0);
  EXPECT_EQ(cart.pos.y, 6) << "onto the next tile south";
  EXPECT_EQ(route->second_ids[0], 1) << "on to the next stop";
  // Departure resets the stop: the waiting count restarts at 0 and the second value returns to -1,
  // so the next vehicle does not inherit the 7.
  EXPECT_EQ(route->stops[0]->value, 0);
  EXPECT_EQ(route->stops[0]->second_value, -1);
  EXPECT_EQ(worker.current_job, nullptr) << "a push-off finishes at once";
}

TEST_F(vehicle_push, NothingHoldingFinishesWithoutMovingTheVehicle)
{
  condition(0, 2, HAUL_MODE_PUSH, 100, 0);  // at least 100: an empty cart waits
  job_push_track_vehicle(worker, nullptr);
  EXPECT_EQ(vehicle->speed_x, 0);
  EXPECT_EQ(cart.pos.x, 5);
  EXPECT_EQ(route->second_ids[0], 0);
  EXPECT_EQ(worker.current_job, nullptr);
}

TEST_F(vehicle_push, APusherAwayFromTheStopWalksThere)
{
  // Three tiles west of the stop, so the step only sets a path goal and keeps the job for a later
  // call.
  worker.pos.x = 2;
  job_push_track_vehicle(worker, nullptr);
  EXPECT_EQ(worker.path_goal.x, 5);
  EXPECT_EQ(worker.current_job, job);
}

TEST_F(vehicle_push, ARideDepartureTakesThePusherAlongUntilTheVehicleStops)
{
  // One job spans three calls here. The first sets the cart moving and puts the worker on it, the
  // second sees it still moving and changes nothing, and the third finds it at rest, ends the job
  // and clears the worker's vehicle_item_id.
  condition(0, 2, HAUL_MODE_RIDE, 0, 0);
  job_push_track_vehicle(worker, nullptr);
  EXPECT_EQ(vehicle->speed_x, VEHICLE_DEPARTURE_SPEED);
  EXPECT_EQ(worker.pos.x, 6) << "on the cart";
  EXPECT_EQ(worker.vehicle_item_id, cart.id);
  ASSERT_EQ(worker.current_job, job);
  job_push_track_vehicle(worker, nullptr);
  EXPECT_EQ(worker.current_job, job) << "the ride goes on";
  vehicle->speed_x = 0;
  job_push_track_vehicle(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
  EXPECT_EQ(worker.vehicle_item_id, -1);
}

TEST_F(vehicle_push, AJobThatLostItsVehicleEnds)
{
  job->detach_item_at(0);
  job_push_track_vehicle(worker, nullptr);
  EXPECT_EQ(worker.current_job, nullptr);
}

}  // namespace
