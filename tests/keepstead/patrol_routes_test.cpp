// Drawing, storing and deleting patrol routes.

#include <gtest/gtest.h>

#include <array>

#include "keepstead/patrol_routes.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "world/world.h"

namespace {

// Follows a patrol route from a draft to its removal. A draft keeps its points in parallel x, y
// and z lists, which adding and deleting must keep equally long, and its segments are rebuilt on
// request after the points change. store_patrol_route turns a draft into a route that refers to
// its points by id, both held in plotinfo_waypointsst. delete_patrol_route takes out the route,
// its points and the squad orders that name it.
patrol_route_draftst draft_of(std::initializer_list<std::array<int16_t, 3>> points)
{
  patrol_route_draftst d;
  for (const auto &p : points) {
    d.x.push_back(p[0]);
    d.y.push_back(p[1]);
    d.z.push_back(p[2]);
  }
  return d;
}

// The x values are enough to tell the points apart in the deletion cases, where y and z are 0
// throughout.
std::vector<int16_t> xs(const patrol_route_draftst &d) { return d.x; }

TEST(PatrolRoutes, ClickingTheFirstOrLastPointAgainAddsNothing)
{
  patrol_route_draftst d;
  EXPECT_TRUE(add_patrol_route_point(d, 1, 1, 0));
  EXPECT_FALSE(add_patrol_route_point(d, 1, 1, 0));
  EXPECT_TRUE(add_patrol_route_point(d, 2, 1, 0));
  EXPECT_TRUE(add_patrol_route_point(d, 3, 1, 0));
  EXPECT_FALSE(add_patrol_route_point(d, 3, 1, 0));  // last
  EXPECT_FALSE(add_patrol_route_point(d, 1, 1, 0));  // first
  EXPECT_TRUE(add_patrol_route_point(d, 2, 1, 0));   // a middle point may repeat
  EXPECT_TRUE(add_patrol_route_point(d, 1, 1, 1));   // another level is another tile
  // Kept are (1,1,0), (2,1,0), (3,1,0), (2,1,0) again and (1,1,1).
  EXPECT_EQ(d.size(), 5);
}

// After the point is removed, two neighbours that have become equal are merged, and a last point
// equal to the first is dropped, since the loop closes by itself. Deleting index 2 of 1 2 3 2 4
// leaves 1 2 2 4, then 1 2 4; deleting index 3 of 1 2 1 5 leaves 1 2 1, then 1 2.
TEST(PatrolRoutes, DeletingAPointFoldsEqualNeighboursAndAClosingPoint)
{
  struct casest {
    patrol_route_draftst draft;
    int32_t index;
    std::vector<int16_t> left;
  };
  const casest cases[] = {
      {draft_of({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}), 1, {1, 3}},
      {draft_of({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {2, 0, 0}, {4, 0, 0}}), 2, {1, 2, 4}},  // second of two equal goes
      {draft_of({{1, 0, 0}, {2, 0, 0}, {1, 0, 0}, {5, 0, 0}}), 3, {1, 2}},  // last now equals the first
      {draft_of({{1, 0, 0}, {2, 0, 0}}), 0, {2}},
      {draft_of({{1, 0, 0}, {2, 0, 0}}), 2, {1, 2}},  // out of range
  };
  for (const casest &c : cases) {
    patrol_route_draftst d = c.draft;
    // The result tells whether the index was in range; an index equal to the size is already
    // outside and leaves the draft as it was.
    EXPECT_EQ(delete_patrol_route_point(d, c.index), c.index < c.draft.size());
    EXPECT_EQ(xs(d), c.left) << "deleting " << c.index;
    EXPECT_EQ(d.y.size(), d.x.size());
    EXPECT_EQ(d.z.size(), d.x.size());
  }
}

TEST(PatrolRoutes, SegmentsHoldTheTilesBetweenPointsAndCloseTheLoop)
{
  patrol_route_draftst d = draft_of({{0, 0, 0}, {3, 0, 0}});
  d.rebuild_route_segments(world);
  // There is one segment per point, each leading to the next point and the last one back to the
  // first. The end points themselves are left out, so 0 to 3 holds only 1 and 2.
  ASSERT_EQ(d.segments.size(), 2u);
  EXPECT_EQ(d.segments[0].x, (std::vector<int16_t>{1, 2}));
  EXPECT_EQ(d.segments[1].x, (std::vector<int16_t>{2, 1}));  // back to the first point
  EXPECT_EQ(d.segments[1].z, (std::vector<int16_t>{0, 0}));

  add_patrol_route_point(d, 3, 1, 0);  // a neighbour: no tile between
  d.rebuild_route_segments(world);
  ASSERT_EQ(d.segments.size(), 3u);
  EXPECT_TRUE(d.segments[1].x.empty());
  // From (3,1) back to (0,0) the two tiles between have y at 2/3 and 1/3, which round to 1 and 0.
  EXPECT_EQ(d.segments[2].y, (std::vector<int16_t>{1, 0}));

  // Deleted from the back, so that index 1 still means the same point. The single point left has
  // no segments.
  delete_patrol_route_point(d, 2);
  delete_patrol_route_point(d, 1);
  d.rebuild_route_segments(world);
  EXPECT_TRUE(d.segments.empty());
}

TEST(PatrolRoutes, StoringNamesNewRoutesAndMakesGreyPoints)
{
  plotinfo_waypointsst w;
  EXPECT_EQ(store_patrol_route(w, -1, "", draft_of({{1, 1, 0}}), true), nullptr);  // one point is no route
  EXPECT_TRUE(w.routes.empty() && w.points.empty());

  patrol_routest *first = store_patrol_route(w, -1, "", draft_of({{1, 1, 0}, {4, 2, 1}}), true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 0);
  EXPECT_EQ(first->name, "Route 1");
  EXPECT_EQ(first->point_ids, (std::vector<int32_t>{0, 1}));
  ASSERT_EQ(w.points.size(), 2u);
  const patrol_pointst &p = *w.points[1];
  EXPECT_EQ(p.character, 'X');
  EXPECT_EQ(p.fore, 7);
  EXPECT_EQ(p.back, 0);
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.y, 2);
  EXPECT_EQ(p.z, 1);
  EXPECT_TRUE(p.name.empty() && p.comment.empty());

  // A route that is gone is stored as a new one; an id already listed is passed over.
  auto *taken = new patrol_routest();
  taken->id = 1;
  w.routes.push_back(taken);
  // No route has the id 40, so a new one is made. The first route has id 0 and the listed one has
  // 1, which leaves 2.
  patrol_routest *second = store_patrol_route(w, 40, "Walls", draft_of({{0, 0, 0}, {9, 9, 0}}), false);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->id, 2);
  EXPECT_EQ(second->name, "Walls");
  EXPECT_EQ(w.routes.size(), 3u);
  EXPECT_EQ(w.routes.back(), second);
}

TEST(PatrolRoutes, ResavingReplacesThePointsOnlyWhenTheyChanged)
{
  plotinfo_waypointsst w;
  patrol_routest *route = store_patrol_route(w, -1, "Gate", draft_of({{1, 1, 0}, {2, 2, 0}}), true);
  ASSERT_NE(route, nullptr);

  // The final false says the points did not change: the draft's 7 and 8 are ignored and only the
  // name is taken over.
  EXPECT_EQ(store_patrol_route(w, route->id, "Gate loop", draft_of({{7, 7, 0}, {8, 8, 0}}), false), route);
  EXPECT_EQ(route->name, "Gate loop");
  EXPECT_EQ(route->point_ids, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(w.points[0]->x, 1);

  // With true the old points 0 and 1 are removed and the three new ones get ids 2 to 4; freed ids
  // are not used again.
  EXPECT_EQ(store_patrol_route(w, route->id, "", draft_of({{7, 7, 0}, {8, 8, 0}, {9, 9, 0}}), true), route);
  EXPECT_EQ(route->name, "");  // a stored route keeps the typed name, even empty
  EXPECT_EQ(route->point_ids, (std::vector<int32_t>{2, 3, 4}));
  ASSERT_EQ(w.points.size(), 3u);
  EXPECT_EQ(w.points[0]->id, 2);
  EXPECT_EQ(w.points[0]->x, 7);
  EXPECT_EQ(w.routes.size(), 1u);
}

squad_order_patrol_routest *patrol(int32_t route_id)
{
  auto *order = new squad_order_patrol_routest();
  order->route_id = route_id;
  return order;
}

// Orders sit in three places: the squad's own list, each position's list and the lines of each
// schedule month. "Keep" gets route id 0 with points 0 and 1, "Gone" gets route id 1 with points 2
// and 3, so patrol(1) must vanish everywhere while patrol(0) and the move order stay.
TEST(PatrolRoutes, DeletingARouteRemovesEveryOrderOnIt)
{
  plotinfo_waypointsst w;
  patrol_routest *keep = store_patrol_route(w, -1, "Keep", draft_of({{1, 1, 0}, {2, 2, 0}}), true);
  store_patrol_route(w, -1, "Gone", draft_of({{3, 3, 0}, {4, 4, 0}}), true);
  ASSERT_EQ(w.routes.size(), 2u);

  squadst squad;
  squad.orders = {patrol(1), new squad_order_movest(), patrol(0), patrol(1)};
  squad.positions.push_back(new squad_positionst());
  squad.positions[0]->orders = {patrol(1), patrol(0)};
  squad.schedules.push_back(new squad_schedule_blockst());
  for (squad_schedule_entryst &month : *squad.schedules[0]) {
    month.orders.push_back(new squad_schedule_orderst());
    month.orders.back()->order = patrol(1);
    month.orders.push_back(new squad_schedule_orderst());  // an empty line stays
  }
  (*squad.schedules[0])[3].orders[1]->order = patrol(0);
  // The list may hold a null squad, which the deletion has to step over.
  std::vector<squadst *> squads = {&squad, nullptr};

  EXPECT_FALSE(delete_patrol_route(w, squads, 7));
  EXPECT_TRUE(delete_patrol_route(w, squads, 1));
  ASSERT_EQ(w.routes.size(), 1u);
  EXPECT_EQ(w.routes[0], keep);
  ASSERT_EQ(w.points.size(), 2u);
  EXPECT_EQ(w.points[1]->id, 1);
  ASSERT_EQ(squad.orders.size(), 2u);
  EXPECT_EQ(squad.orders[0]->get_type(), SQUAD_ORDER_MOVE);
  EXPECT_EQ(static_cast<squad_order_patrol_routest *>(squad.orders[1])->route_id, 0);
  ASSERT_EQ(squad.positions[0]->orders.size(), 1u);
  for (const squad_schedule_entryst &month : *squad.schedules[0]) {
    // The schedule line goes together with its order; had only the order been cleared, each month
    // would still have two lines.
    ASSERT_EQ(month.orders.size(), 1u);
  }
  // What was the second line is now at index 0: in month 3 it carries the order for route 0, in
  // month 4 it is the empty line.
  EXPECT_NE((*squad.schedules[0])[3].orders[0]->order, nullptr);
  EXPECT_EQ((*squad.schedules[0])[4].orders[0]->order, nullptr);
}

}  // namespace
