// The keepstead's pass over its hauling routes: a cart at rest at its stop
// is sent on when a condition holds, and one found elsewhere is fetched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/item.h"
#include "objects/job.h"
#include "units/hauling_departures.h"
#include "units/vehicle.h"
#include "world/support/local_map.h"

namespace {

// Sets up a cart on the ground at the first of two stops, with a vehicle record and a route tying
// them together, then runs advance_hauling_routes and looks at the jobs that hold the cart.
// Vehicle, item and route refer to each other by id, so all three must be in their global lists
// before a pass. The outcome depends on whether the cart is at rest, whether it lies at its
// assigned stop, and which rule of that stop holds.
class hauling_route_pass : public local_map_test {
protected:
  hauling_route_pass()
  {
    make_map(1, 1, 1, TILETYPE_LAYER_FLOOR_1);
    cart = new itemst_for_test();
    cart->id = 5000;
    world.items.all_items.push_back(cart);
    cart->move_to_ground(5, 5, 0);
    vehicle = new vehiclest();
    vehicle->id = 77;
    vehicle->item_id = cart->id;
    // Six idle ticks are enough to count as at rest; the second test shows that five are not.
    vehicle->idle_ticks = 6;
    world.vehicles.push_back(vehicle);
    route = new hauling_routest();
    route->id = 3;
    for (int16_t x : {5, 9}) {
      auto *stop = new hauling_stopst();
      stop->x = x, stop->y = 5, stop->z = 0;
      route->stops.push_back(stop);
    }
    // The two lists run in parallel: the vehicle's id, and the index of the stop it is assigned
    // to. Index 0 is the stop at (5, 5), where the cart lies.
    route->first_ids = {vehicle->id};
    route->second_ids = {0};
    plotinfo.hauling_routes.list.push_back(route);
  }
  ~hauling_route_pass() override
  {
    // cart_jobs returns a separate vector, so deleting jobs here does not disturb the walk over
    // the handler's linked list.
    for (jobst *job : cart_jobs()) delete_job(job);
    // The route and the vehicle leave the global lists before they are deleted, so no list keeps a
    // freed pointer.
    std::erase(plotinfo.hauling_routes.list, route);
    delete route;
    std::erase(world.vehicles, vehicle);
    delete vehicle;
  }
  std::vector<jobst *> cart_jobs() const
  {
    std::vector<jobst *> out;
    for (job_list_linkst *link = world.job_handler.list.next; link; link = link->next)
      if (link->item && link->item->has_item(cart)) out.push_back(link->item);
    return out;
  }
  void add_rule(int32_t percent, int32_t flags, int32_t time)
  {
    // Rules are appended to the first stop only, and their order matters because the first one
    // that holds sends the cart.
    hauling_stop_rulest &rule = route->stops[0]->rules.emplace_back();
    rule.values[HAULING_RULE_PERCENT] = percent;
    rule.values[HAULING_RULE_FLAGS] = flags;
    rule.values[HAULING_RULE_TIME] = time;
    rule.values[HAULING_RULE_MODE] = 1;  // ride along
  }

  itemst_for_test *cart = nullptr;
  vehiclest *vehicle = nullptr;
  hauling_routest *route = nullptr;
};

TEST_F(hauling_route_pass, ACartAtRestIsSentOnByTheFirstConditionThatHolds)
{
  add_rule(100, 0, 0);  // when full: an empty cart stays
  add_rule(0, 0, 2);    // always, after two ticks
  // The first pass brings the stop's wait to 1, short of the 2 ticks the second rule asks, and
  // notes which cart is waiting. The second pass reaches 2 and posts the job.
  advance_hauling_routes();
  EXPECT_TRUE(cart_jobs().empty());
  EXPECT_EQ(route->stops[0]->value, 1);
  EXPECT_EQ(route->stops[0]->second_value, cart->id);
  advance_hauling_routes();
  std::vector<jobst *> jobs = cart_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0]->job_type, 226);  // "Push track vehicle"
  EXPECT_EQ(jobs[0]->spec_id, route->id);
  EXPECT_EQ(jobs[0]->dest_pos.x, 9);  // riding: on to the next stop
}

TEST_F(hauling_route_pass, ARollingCartIsLeftAloneAndOneElsewhereFetched)
{
  add_rule(0, 0, 0);
  vehicle->idle_ticks = 5;
  advance_hauling_routes();
  EXPECT_TRUE(cart_jobs().empty());
  // Idle long enough again, but with a speed left: either sign of movement alone is enough to hold
  // the cart back.
  vehicle->idle_ticks = 6;
  vehicle->speed_x = 1;
  advance_hauling_routes();
  EXPECT_TRUE(cart_jobs().empty());

  vehicle->speed_x = 0;
  route->stops[0]->value = 40;
  // The assigned stop is now the one at (9, 5) while the cart still lies at (5, 5), so the pass
  // posts a job to place it at x 9, and that stop has no wait or cart noted.
  route->second_ids = {1};  // its stop is the other one
  advance_hauling_routes();
  std::vector<jobst *> jobs = cart_jobs();
  ASSERT_EQ(jobs.size(), 1u);
  EXPECT_EQ(jobs[0]->job_type, 227);  // "Place track vehicle"
  EXPECT_EQ(jobs[0]->pos.x, 9);
  EXPECT_EQ(route->stops[1]->value, 0);
  EXPECT_EQ(route->stops[1]->second_value, -1);
}

}  // namespace
