// Squad orders made on the keepstead screen: where they are delivered, the
// station click, the patrol route panel and picking kill targets.
#include <gtest/gtest.h>

#include <memory>

#include "core/enabler.h"
#include "core/game_mode.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/kill_targets.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/patrol_routes.h"
#include "keepstead/plotinfo.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "keepstead/squad_order_delivery.h"
#include "keepstead/squad_zone_panels.h"
#include "objects/building.h"
#include "objects/building_handler.h"
#include "units/unit.h"
#include "world/calendar.h"
#include "world/world.h"

namespace {

// Drives the making of squad orders from the interface state to the squads that receive them.
// Small builders create squads and station orders, and the fixtures fill the global panels, press
// the mouse on chosen cells and then look at the orders, the panel state and whether the click was
// used up. Delivery goes to a routine's months, to chosen members or to selected squads, depending
// on what the interface state names. The fixtures build on one another: the base owns the squads,
// and those for routes, targets and lists add the globals they need. Each restores what it
// replaced.
squadst *make_squad(int32_t id, std::vector<int32_t> occupants, int32_t routines = 1)
{
  auto *squad = new squadst();
  squad->id = id;
  for (int32_t occupant : occupants) {
    squad->positions.push_back(new squad_positionst());
    squad->positions.back()->occupant = occupant;
  }
  // Each routine is one schedule block, indexed by month. With the default of one routine, index 0
  // is the only valid one.
  for (int32_t r = 0; r < routines; ++r) squad->schedules.push_back(new squad_schedule_blockst());
  return squad;
}

// Makes a new order on the heap for its receiver to keep. The x value serves as a mark by which
// station_x tells later which order went where.
squad_orderst *station(int16_t x)
{
  auto *order = new squad_order_movest();
  order->pos.x = x;
  return order;
}

// The type is checked before the cast, so a null order or one of another kind gives -1 and fails
// the comparison instead of being misread.
int16_t station_x(const squad_orderst *order)
{
  return order && order->get_type() == SQUAD_ORDER_MOVE ? static_cast<const squad_order_movest *>(order)->pos.x
                                                         : int16_t(-1);
}

// The keepstead's squads and interface, emptied again after each test.
struct squad_orders : testing::Test {
  // Deleted in the destructor, so a test just fills the list. Fixtures that swap it with the
  // world's list must swap back before that destructor runs.
  std::vector<squadst *> squads;
  game_interfacest &gi = game.main_interface;
  int32_t saved_year = year, saved_tick = season_count;

  squad_orders()
  {
    gi.reset(0);
    // A fixed date, so that the stamp on a delivered order can be compared with 105 and 4321.
    year = 105;
    season_count = 4321;
  }
  ~squad_orders() override
  {
    for (squadst *squad : squads) delete squad;
    gi.reset(0);
    gi.squads_panel = squads_panelst{};
    year = saved_year;
    season_count = saved_tick;
    // The mouse flags are global, and a click that no panel took would otherwise reach the next
    // test.
    enabler.mouse_left_click = enabler.mouse_right_click = enabler.mouse_in_grid = false;
  }
  // The two lists are parallel: each flag says whether the squad id at the same index is selected.
  void select(std::vector<int32_t> ids, std::vector<bool> selected)
  {
    gi.squads_panel.squad_ids = std::move(ids);
    gi.squads_panel.squad_selected = std::move(selected);
  }
};

TEST_F(squad_orders, AllMonthsOfARoutineGetAFreshOrderEach)
{
  squads = {make_squad(3, {10, 11, 12})};
  gi.routine_order_squad = 3;
  gi.routine_order_routine = 0;
  // A month of -1 means all months of the routine, and the delivery returns how many received an
  // order, here twelve.
  gi.routine_order_month = -1;
  gi.routine_order_ready = true;
  gi.routine_order_min_count = 10;
  // The order is passed as a function that makes one, because each receiver needs an object of its
  // own.
  EXPECT_EQ(deliver_squad_order(gi, squads, [] { return station(7); }), 12);
  const squad_schedule_blockst &block = *squads[0]->schedules[0];
  std::vector<const squad_orderst *> seen;
  for (const squad_schedule_entryst &month : block) {
    ASSERT_EQ(month.orders.size(), 1u);
    const squad_schedule_orderst &line = *month.orders[0];
    EXPECT_EQ(line.min_count, 10);
    // No positions were chosen, so none of the three is marked and the line asks for a minimum
    // count instead.
    EXPECT_EQ(line.positions, std::vector<bool>(3, false));
    EXPECT_EQ(station_x(line.order), 7);
    EXPECT_EQ(line.order->year, 105);
    EXPECT_EQ(line.order->year_tick, 4321);
    seen.push_back(line.order);
  }
  // After sorting, equal pointers would lie side by side and unique would find them. A shared
  // order would be owned by several months at once.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::unique(seen.begin(), seen.end()), seen.end());

  // One month only; a routine that is not there, or a target not ready, receives nothing.
  gi.routine_order_month = 4;
  EXPECT_EQ(deliver_squad_order(gi, squads, [] { return station(8); }), 1);
  // One order from the delivery to all months and one from this delivery; month 5 still has just
  // the first.
  EXPECT_EQ(block[4].orders.size(), 2u);
  EXPECT_EQ(block[5].orders.size(), 1u);
  // The squad was made with one routine, so index 1 does not exist.
  gi.routine_order_routine = 1;
  EXPECT_EQ(deliver_squad_order(gi, squads, [] { return station(9); }), 0);
  gi.routine_order_routine = 0;
  gi.routine_order_ready = false;
  EXPECT_EQ(deliver_squad_order(gi, squads, [] { return station(9); }), 0);
  gi.routine_order_squad = 99;
  gi.routine_order_ready = true;
  EXPECT_EQ(deliver_squad_order(gi, squads, [] { return station(9); }), 0);
}

TEST_F(squad_orders, ChosenPositionsLeaveTheMonthsOtherLines)
{
  squads = {make_squad(3, {10, 11, 12})};
  squad_schedule_entryst &month = (*squads[0]->schedules[0])[2];
  auto line = [](std::vector<bool> bits, int32_t min_count) {
    auto *l = new squad_schedule_orderst();
    l->order = station(1);
    l->positions = std::move(bits);
    l->min_count = min_count;
    return l;
  };
  // Position 1 is about to get a new order, so it is cleared from these lines. The second line is
  // then empty with no count and is removed, the third keeps position 2, and the fourth stays for
  // its count of 5. With the new line at the end there are four again.
  month.orders = {line({true, false, false}, 0), line({false, true, false}, 0), line({false, true, true}, 0),
                  line({false, true, false}, 5)};
  gi.routine_order_squad = 3;
  gi.routine_order_month = 2;
  gi.routine_order_positions = {1};
  EXPECT_EQ(deliver_squad_order(gi, squads, [] { return station(2); }), 1);
  ASSERT_EQ(month.orders.size(), 4u);  // the line left with no position and no count is gone
  EXPECT_EQ(month.orders[0]->positions, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(month.orders[1]->positions, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(month.orders[2]->positions, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(month.orders[2]->min_count, 5);  // a line with a count stays
  EXPECT_EQ(month.orders[3]->positions, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(month.orders[3]->min_count, 0);

  // Positions the squad does not have: the line wants the minimum count instead.
  gi.routine_order_positions = {7};
  gi.routine_order_min_count = 4;
  deliver_squad_order(gi, squads, [] { return station(3); });
  EXPECT_EQ(month.orders.back()->min_count, 4);
}

TEST_F(squad_orders, ASquadTargetReplacesAllOrdersAMemberTargetOnlyTheChosen)
{
  squads = {make_squad(1, {10, 11}), make_squad(2, {20}), make_squad(4, {40})};
  for (squadst *squad : squads) {
    // Each squad and each member starts with an order, so the checks can tell a replaced order
    // from one left alone.
    squad->orders.push_back(station(50));
    for (squad_positionst *p : squad->positions) p->orders.push_back(station(60));
  }
  select({1, 2, 9, 4}, {true, false, true, true});  // 9 is gone
  // Two deliveries: squads 1 and 4 are selected, squad 2 is not, and id 9 finds no squad and is
  // skipped.
  EXPECT_EQ(deliver_squad_order(gi, squads, [] { return station(5); }), 2);
  for (squadst *squad : {squads[0], squads[2]}) {
    ASSERT_EQ(squad->orders.size(), 1u);
    EXPECT_EQ(station_x(squad->orders[0]), 5);
    EXPECT_EQ(squad->orders[0]->year, 105);
    // A new squad order also clears the orders of the members, so nobody keeps an older one of
    // their own.
    for (squad_positionst *p : squad->positions) EXPECT_TRUE(p->orders.empty());
  }
  EXPECT_EQ(station_x(squads[1]->orders[0]), 50);
  EXPECT_EQ(squads[1]->positions[0]->orders.size(), 1u);

  // An index into the panel's squad list, so 0 means squad 1. The selected members are named by
  // occupant id, and 11 stands in the second position.
  gi.squads_panel.member_squad = 0;
  gi.squads_panel.members_selected = {11};
  squads[0]->positions[0]->orders.push_back(station(61));
  EXPECT_EQ(deliver_squad_order(gi, squads, [] { return station(6); }), 1);
  // An order to a member leaves both the squad's own order and the other members' orders in place.
  EXPECT_EQ(station_x(squads[0]->orders[0]), 5);
  ASSERT_EQ(squads[0]->positions[0]->orders.size(), 1u);
  EXPECT_EQ(station_x(squads[0]->positions[0]->orders[0]), 61);
  ASSERT_EQ(squads[0]->positions[1]->orders.size(), 1u);
  EXPECT_EQ(station_x(squads[0]->positions[1]->orders[0]), 6);
}

TEST_F(squad_orders, TheStationClickNeedsATileOnTheMap)
{
  squads = {make_squad(1, {10})};
  select({1}, {true});
  gi.squads_panel.open = 1;
  gi.squads_panel.squads_choosing_move = 1;
  enabler.mouse_left_click = true;
  // Off the map the call reports false and leaves the click and the station mode as they were, so
  // the player can try again.
  EXPECT_FALSE(squad_station_click(gi, squads, false, 0, 0, 0));
  EXPECT_TRUE(enabler.mouse_left_click);
  EXPECT_EQ(gi.squads_panel.squads_choosing_move, 1);

  EXPECT_TRUE(squad_station_click(gi, squads, true, 12, 14, 3));
  EXPECT_FALSE(enabler.mouse_left_click);
  EXPECT_EQ(gi.squads_panel.squads_choosing_move, 0);
  ASSERT_EQ(squads[0]->orders.size(), 1u);
  const auto &order = *static_cast<squad_order_movest *>(squads[0]->orders[0]);
  EXPECT_EQ(order.pos.x, 12);
  EXPECT_EQ(order.pos.y, 14);
  EXPECT_EQ(order.pos.z, 3);
  // The order holds the tile itself and refers to no stored point.
  EXPECT_EQ(order.point_id, -1);

  enabler.mouse_left_click = true;
  EXPECT_FALSE(squad_station_click(gi, squads, true, 1, 1, 1));  // station mode has ended
}

// The route panel's input with the pointer on a cell; right column 120 puts
// the panel at columns 52 to 92, rows 18 to 52.
struct route_panel : squad_orders {
  int32_t saved_gamemode = gamemode;
  main_input_framest frame;
  ui_key_set keys;

  route_panel()
  {
    frame.right_col = 120;
    frame.grid_rows = 60;
    frame.grid_cols = 160;
    squads = {make_squad(1, {10})};
    // The panel reads the world's squads, so the fixture's squad is swapped in and the world's own
    // list waits in the member.
    std::swap(world.squads, squads);
    select({1}, {true});
  }
  ~route_panel() override
  {
    // This destructor runs before the base one, which deletes whatever is in squads. Without
    // swapping back, the world's own squads would be deleted and the fixture's left behind.
    std::swap(world.squads, squads);
    plotinfo_clear_waypoints(plotinfo.waypoints);
    // Ids start at 0 again, because the tests expect the first route to have id 0 and the name
    // made from it.
    plotinfo.waypoints.next_point_id = plotinfo.waypoints.next_route_id = 0;
  }
  main_input_result click(int32_t col, int32_t row)
  {
    frame.mouse_col = col;
    frame.mouse_row = row;
    // The pointer has to be over the grid for the cell to count, so both flags are set before each
    // press.
    enabler.mouse_in_grid = true;
    enabler.mouse_left_click = true;
    return patrol_route_panel_link(frame, keys);
  }
  void map_click(int32_t x, int32_t y)
  {
    enabler.mouse_left_click = true;
    EXPECT_TRUE(patrol_route_map_click(gi, world, true, x, y, 0));
  }
};

TEST_F(route_panel, ANewRouteNeedsTwoPointsAndIsNamedFromItsId)
{
  open_patrol_route_panel(gi, plotinfo.waypoints);
  squad_route_panelst &panel = gi.patrol_route_panel;
  ASSERT_TRUE(panel.open);
  EXPECT_TRUE(panel.editing);  // no route stored yet
  EXPECT_EQ(gi.squads_panel.squads_choosing_route, 1);

  // There is no list to go back to yet, so the button has no effect and the draft stays open.
  EXPECT_EQ(click(84, 50), MAIN_INPUT_GO_ON);  // "Cancel" while no route is stored
  EXPECT_TRUE(panel.editing);
  map_click(5, 5);
  map_click(5, 5);  // the same tile again adds nothing
  EXPECT_EQ(panel.points.size(), 1);
  EXPECT_EQ(click(56, 50), MAIN_INPUT_GO_ON);  // "Confirm" with one point
  EXPECT_TRUE(panel.open);
  map_click(9, 5);
  // Two points give two segments, one out and one back, since a patrol returns from the last point
  // to the first.
  EXPECT_EQ(panel.points.segments.size(), 2u);

  EXPECT_EQ(click(56, 50), MAIN_INPUT_DONE);
  EXPECT_FALSE(panel.open);
  EXPECT_EQ(gi.squads_panel.squads_choosing_route, 0);
  ASSERT_EQ(plotinfo.waypoints.routes.size(), 1u);
  // The name counts from one while the id counts from zero, so route 0 is called "Route 1".
  EXPECT_EQ(plotinfo.waypoints.routes[0]->name, "Route 1");
  ASSERT_EQ(world.squads[0]->orders.size(), 1u);
  const squad_orderst &order = *world.squads[0]->orders[0];
  ASSERT_EQ(order.get_type(), SQUAD_ORDER_PATROL_ROUTE);
  EXPECT_EQ(static_cast<const squad_order_patrol_routest &>(order).route_id, 0);

  // With a route stored the panel opens on the list; choosing it gives the order again.
  delete world.squads[0]->orders[0];
  // With the first order gone, the single order found at the end must come from choosing the route
  // in the list.
  world.squads[0]->orders.clear();
  open_patrol_route_panel(gi, plotinfo.waypoints);
  EXPECT_FALSE(panel.editing);
  EXPECT_EQ(click(60, 23), MAIN_INPUT_DONE);
  EXPECT_FALSE(panel.open);
  EXPECT_EQ(world.squads[0]->orders.size(), 1u);
}

TEST_F(route_panel, BrowsingEditsDeletesAndCreatesRoutes)
{
  open_patrol_route_panel(gi, plotinfo.waypoints);
  squad_route_panelst &panel = gi.patrol_route_panel;
  map_click(5, 5);
  map_click(8, 5);
  map_click(8, 9);
  click(56, 50);
  // The order is handed to the member and the squad's list cleared, so it has one owner. The
  // route's deletion below must then find it in a member's orders too.
  world.squads[0]->positions[0]->orders.push_back(world.squads[0]->orders[0]);
  world.squads[0]->orders.clear();

  open_patrol_route_panel(gi, plotinfo.waypoints);
  // Edit icon (E - 7 .. E - 4 with E = 90): the points come back and the view centres on the first.
  EXPECT_EQ(click(84, 22), MAIN_INPUT_DONE);
  EXPECT_TRUE(panel.editing);
  EXPECT_EQ(panel.route_id, 0);
  EXPECT_EQ(panel.points.x, (std::vector<int16_t>{5, 8, 8}));
  EXPECT_EQ(scrollz, 0);
  // Delete the second point (its row 25..27, columns E - 3 .. E).
  EXPECT_EQ(click(89, 26), MAIN_INPUT_DONE);
  EXPECT_EQ(panel.points.x, (std::vector<int16_t>{5, 8}));
  // Deleting a point works on the panel's draft. The stored route changes when the draft is
  // confirmed, so it still has three points after the cancel.
  EXPECT_TRUE(panel.points_changed);
  // Cancel returns to the list; the route is unchanged.
  EXPECT_EQ(click(84, 50), MAIN_INPUT_DONE);
  EXPECT_FALSE(panel.editing);
  EXPECT_EQ(plotinfo.waypoints.routes[0]->point_ids.size(), 3u);

  // Delete the route: its points and the order on it go.
  EXPECT_EQ(click(89, 23), MAIN_INPUT_DONE);
  EXPECT_TRUE(plotinfo.waypoints.routes.empty());
  EXPECT_TRUE(plotinfo.waypoints.points.empty());
  EXPECT_TRUE(world.squads[0]->positions[0]->orders.empty());

  // "Create new route" starts an empty draft.
  EXPECT_EQ(click(60, 50), MAIN_INPUT_DONE);
  EXPECT_TRUE(panel.editing);
  // -1 marks a draft that belongs to no stored route.
  EXPECT_EQ(panel.route_id, -1);
  EXPECT_EQ(panel.points.size(), 0);
}

TEST_F(route_panel, TheHeaderTogglesNamingAndTheRoutinePanelSitsFurtherLeft)
{
  open_patrol_route_panel(gi, plotinfo.waypoints);
  squad_route_panelst &panel = gi.patrol_route_panel;
  EXPECT_EQ(click(70, 20), MAIN_INPUT_DONE);
  EXPECT_TRUE(panel.name_entry);
  EXPECT_EQ(click(70, 20), MAIN_INPUT_DONE);
  EXPECT_FALSE(panel.name_entry);

  gi.routine_order_squad = 1;
  EXPECT_EQ(click(50, 20), MAIN_INPUT_DONE);  // 20 columns left: 32 to 72
  EXPECT_TRUE(panel.name_entry);
  EXPECT_EQ(click(90, 20), MAIN_INPUT_GO_ON);  // outside it now: nothing swallowed
  EXPECT_TRUE(enabler.mouse_left_click);

  // Leaving closes it and ends the patrol button.
  enabler.mouse_right_click = true;
  frame.mouse_col = 60;
  // Inside the moved panel, which now covers columns 32 to 72.
  frame.mouse_row = 30;
  EXPECT_EQ(patrol_route_panel_link(frame, keys), MAIN_INPUT_DONE);
  EXPECT_FALSE(panel.open);
  EXPECT_EQ(gi.squads_panel.squads_choosing_route, 0);
}

// Creatures for target picking, in a keepstead of civilisation 5.
struct kill_targets : squad_orders {
  int32_t saved_gamemode = gamemode, saved_civ = plotinfo.civ_id;
  std::vector<std::unique_ptr<unitst>> units;
  // Holds the world's active units while the test runs with a list of its own.
  std::vector<unitst *> saved_active;
  std::vector<std::pair<int32_t, size_t>> selector_calls;
  // Opening the selector goes through a replaceable function, so its old value is kept for the
  // destructor.
  std::function<void(int32_t, const std::vector<unitst *> &)> saved_selector = open_target_selector;

  kill_targets()
  {
    gamemode = GAMEMODE_KEEPSTEAD;
    plotinfo.civ_id = 5;
    std::swap(world.units_active, saved_active);
    gi.squads_panel.open = 1;
    gi.squads_panel.squads_choosing_targets = 1;
    // Records the calls instead of opening a selector. The function keeps a pointer to this
    // fixture, so it must be replaced again before the fixture is gone.
    open_target_selector = [this](int32_t mode, const std::vector<unitst *> &list) {
      selector_calls.emplace_back(mode, list.size());
    };
    scrollz = 0;
  }
  ~kill_targets() override
  {
    // The world's list is restored here, before the members are destroyed, so it never points at
    // deleted units.
    std::swap(world.units_active, saved_active);
    gamemode = saved_gamemode;
    plotinfo.civ_id = saved_civ;
    open_target_selector = saved_selector;
    // The rectangle's first corner is kept in this global, so it is reset in case a test stopped
    // between its two clicks.
    point = map_cursorst{};
  }
  unitst &add(int32_t id, int16_t x, int16_t y, int16_t z = 0, int32_t civ = 9)
  {
    // Each unit has its own allocation, so the pointers in the world's list and the returned
    // reference stay valid when the vector grows.
    units.push_back(std::make_unique<unitst>());
    unitst &u = *units.back();
    u.id = id;
    // The default of 9 differs from the keepstead's civilisation 5, so an added unit can be picked
    // unless a test changes it.
    u.civ_id = civ;
    u.pos.x = x;
    u.pos.y = y;
    u.pos.z = z;
    world.units_active.push_back(&u);
    return u;
  }
  bool click(int32_t x, int32_t y)
  {
    enabler.mouse_left_click = true;
    // No level is passed; the picking uses scrollz, the level shown.
    return pick_kill_target_click(gi, world, true, x, y);
  }
};

TEST_F(kill_targets, OneCreatureTogglesSeveralOpenTheSelectorAllPicked)
{
  add(7, 3, 3);
  EXPECT_TRUE(click(3, 3));
  EXPECT_EQ(gi.squads_panel.picked_target_ids, (std::vector<int32_t>{7}));
  EXPECT_TRUE(click(3, 3));
  EXPECT_TRUE(gi.squads_panel.picked_target_ids.empty());

  add(4, 6, 6);
  add(2, 6, 6);
  add(9, 6, 6);
  add(8, 6, 6, 1);  // another level
  EXPECT_TRUE(click(6, 6));
  // The ids come out in rising order although they were added as 4, 2, 9. The unit on level 1 is
  // left out because level 0 is shown.
  EXPECT_EQ(gi.squads_panel.picked_target_ids, (std::vector<int32_t>{2, 4, 9}));
  ASSERT_EQ(selector_calls.size(), 1u);
  EXPECT_EQ(selector_calls[0], std::make_pair(UNIT_SELECTOR_KILL_TARGETS, size_t(3)));

  EXPECT_TRUE(click(20, 20));  // an empty tile still takes the click
  EXPECT_FALSE(enabler.mouse_left_click);
  // The empty tile used up the click without changing the earlier picks.
  EXPECT_EQ(gi.squads_panel.picked_target_ids.size(), 3u);
}

TEST_F(kill_targets, CitizensGhostsTheDeadAndTheHiddenAreNeverPicked)
{
  add(1, 3, 3, 0, 5);                          // citizen
  add(2, 3, 3).flags3 |= 0x1000;               // ghost
  add(3, 3, 3).flags1 |= 0x2;                  // dead
  add(4, 3, 3).flags1 |= UNIT_FLAGS1_HIDDEN;   // ambusher
  EXPECT_TRUE(click(3, 3));
  EXPECT_TRUE(gi.squads_panel.picked_target_ids.empty());
  EXPECT_TRUE(selector_calls.empty());

  // With target picking off, the click is not handled at all, unlike a click that finds nobody to
  // pick.
  gi.squads_panel.squads_choosing_targets = 0;
  EXPECT_FALSE(click(3, 3));
}

TEST_F(kill_targets, ARectanglePicksOnTheLevelShownAtTheSecondClick)
{
  gi.squads_panel.target_pick_rectangle = 1;
  add(1, 2, 2, 1);
  add(2, 5, 4, 1);
  add(3, 4, 3, 0);
  // The two corners may come in any order: (6, 1) and (2, 4) cover columns 2 to 6 and rows 1 to 4.
  // The first click just stores a corner.
  EXPECT_TRUE(click(6, 1));
  EXPECT_EQ(point.x, 6);
  EXPECT_TRUE(gi.squads_panel.picked_target_ids.empty());
  // The level changes between the clicks, so the third unit, inside the rectangle but on level 0,
  // is not picked.
  scrollz = 1;
  EXPECT_TRUE(click(2, 4));
  EXPECT_EQ(gi.squads_panel.picked_target_ids, (std::vector<int32_t>{1, 2}));
  // This value means that no first corner is set, so the next click starts a new rectangle.
  EXPECT_EQ(point.x, -30000);
}

// The two military list panels with the pointer on a cell (right column 120).
struct squad_zone_panel : route_panel {
  // Takes the panel's input function as an argument, so one helper serves both the burrow panel
  // and the training panel.
  main_input_result press(main_input_result (*link)(main_input_framest &, ui_key_set &), int32_t col, int32_t row)
  {
    frame.mouse_col = col;
    frame.mouse_row = row;
    enabler.mouse_in_grid = true;
    enabler.mouse_left_click = true;
    return link(frame, keys);
  }
};

TEST_F(squad_zone_panel, BurrowRowsToggleAndTheRoutinePanelSitsFurtherLeft)
{
  defend_burrows_panelst &panel = gi.defend_burrows_panel;
  panel.open = 1;
  panel.burrow_ids = {4, 6, 9};
  panel.chosen = {false, false, false};
  gi.squads_panel.squads_choosing_burrows = 1;
  // Rows of three from row 22; columns 53 .. 91.
  EXPECT_EQ(press(defend_burrows_panel_link, 60, 25), MAIN_INPUT_DONE);
  EXPECT_EQ(panel.chosen, (std::vector<bool>{false, true, false}));
  // Row 26 and the last column still belong to the second entry, which covers rows 25 to 27, so it
  // is switched off again.
  EXPECT_EQ(press(defend_burrows_panel_link, 91, 26), MAIN_INPUT_DONE);
  EXPECT_EQ(panel.chosen, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(press(defend_burrows_panel_link, 60, 31), MAIN_INPUT_GO_ON);  // below the last row
  // Nothing was toggled, yet the click was inside the panel and is used up so that it does not
  // reach the map.
  EXPECT_FALSE(enabler.mouse_left_click);

  gi.routine_order_squad = 1;
  EXPECT_EQ(press(defend_burrows_panel_link, 40, 22), MAIN_INPUT_DONE);  // now columns 33 .. 71
  EXPECT_TRUE(panel.chosen[0]);
  EXPECT_EQ(press(defend_burrows_panel_link, 80, 22), MAIN_INPUT_GO_ON);  // the old place toggles nothing
  EXPECT_EQ(panel.chosen, (std::vector<bool>{true, false, false}));

  panel.layout_mode = 1;  // read-only
  EXPECT_EQ(press(defend_burrows_panel_link, 40, 25), MAIN_INPUT_GO_ON);
  // The click lands on the second entry's row, but in this layout the entry keeps its value.
  EXPECT_FALSE(panel.chosen[1]);

  panel.layout_mode = 0;
  enabler.mouse_left_click = false;
  keys.insert(interface_key::LEAVESCREEN);
  EXPECT_EQ(defend_burrows_panel_link(frame, keys), MAIN_INPUT_DONE);
  EXPECT_FALSE(panel.open);
  EXPECT_EQ(gi.squads_panel.squads_choosing_burrows, 0);
}

TEST_F(squad_zone_panel, AReleasedDragEndsAndLeavesTheClickToTheSwallow)
{
  defend_burrows_panelst &panel = gi.defend_burrows_panel;
  panel.open = 1;
  panel.burrow_ids.assign(20, 1);
  panel.chosen.assign(20, false);
  panel.dragging = true;
  // The button is no longer held, so the drag has to end even though the pointer is far from the
  // panel.
  enabler.mouse_left_held = false;
  EXPECT_EQ(press(defend_burrows_panel_link, 10, 10), MAIN_INPUT_GO_ON);
  EXPECT_FALSE(panel.dragging);
  EXPECT_TRUE(enabler.mouse_left_click);  // the pointer is off the panel
  EXPECT_EQ(panel.scroll, 0);
}

TEST_F(squad_zone_panel, TrainingButtonsStandAtTheRightOfEachRow)
{
  struct casest {
    int32_t layout, col;
    uint32_t bit;
  };
  // Buttons are four columns wide and counted back from the list's right edge. With the edge at
  // 100 they start at 96, 92, 88 and 84, for bits 8, 4, 2 and 1, and column 100 itself is outside.
  // Layout 1 has one button, at 96 with bit 2, and layout 2 has none.
  const casest cases[] = {{0, 96, 8}, {0, 99, 8}, {0, 92, 4}, {0, 88, 2}, {0, 84, 1}, {0, 83, 0}, {0, 100, 0},
                          {1, 96, 2}, {1, 99, 2}, {1, 95, 0}, {2, 96, 0}};
  for (const casest &c : cases)
    EXPECT_EQ(training_space_button_bit(c.layout, 100, c.col), c.bit) << c.layout << " " << c.col;

  struct use {
    int32_t squad, zone;
    uint32_t bit;
  };
  std::vector<use> toggled;
  // The toggle goes through a replaceable function, which here notes each call in a local list. It
  // has to be cleared before the test ends, because it refers to that list.
  toggle_squad_room_use = [&](squadst &squad, int32_t zone, uint32_t bit) { toggled.push_back({squad.id, zone, bit}); };
  training_space_panelst &panel = gi.training_space_panel;
  panel.open = 1;
  panel.layout_mode = 1;
  panel.squad_ids = {1, 5};  // squad 5 is gone
  panel.zone_id = 77;
  gi.zone_panel_on_left = 0;  // columns 4 .. 48, list right edge 47
  // With the right edge at 47 the button covers columns 43 to 46. The press is taken as handled,
  // but nothing is toggled without a zone.
  EXPECT_EQ(press(training_space_panel_link, 44, 9), MAIN_INPUT_DONE);  // zone 77 does not exist
  EXPECT_TRUE(toggled.empty());
  auto *zone = new buildingst();
  zone->id = 77;
  world.building_handler.all.push_back(zone);
  EXPECT_EQ(press(training_space_panel_link, 45, 8), MAIN_INPUT_DONE);
  EXPECT_EQ(press(training_space_panel_link, 40, 8), MAIN_INPUT_GO_ON);  // not a button in layout 1
  EXPECT_EQ(press(training_space_panel_link, 45, 11), MAIN_INPUT_GO_ON);  // the squad that is gone
  // Taken from the global list before it is deleted, so no dangling building stays behind.
  world.building_handler.all.pop_back();
  delete zone;
  toggle_squad_room_use = nullptr;
  // Of the four presses just one had a zone, a squad and a button at once.
  ASSERT_EQ(toggled.size(), 1u);
  EXPECT_EQ(toggled[0].squad, 1);
  EXPECT_EQ(toggled[0].zone, 77);
  EXPECT_EQ(toggled[0].bit, 2u);
}

}  // namespace
