// The squads screen: which squads it lists, selecting squads and soldiers,
// the order buttons that open the patrol route and defend-burrows panels or
// start picking kill targets, and the orders those choices give.
#include <gtest/gtest.h>

#include <memory>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/patrol_routes.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "keepstead/squad_order_delivery.h"
#include "keepstead/squad_zone_panels.h"
#include "keepstead/squads_screen.h"
#include "render/support/screen_fixture.h"
#include "units/unit.h"
#include "world/world.h"

namespace {

// Squads 1 and 4 of the fixture carry this entity id. Squad 2 carries 3, so it has to stay off the
// screen's list.
constexpr int32_t GOVERNMENT = 7;

// Builds a heap squad with one position per occupant, in the order given, so {40, 41} puts unit 41
// at position 1. The caller owns the result; here the fixture deletes it through world.squads.
squadst *make_squad(int32_t id, int32_t entity, std::vector<int32_t> occupants)
{
  auto *squad = new squadst();
  squad->id = id;
  squad->entity_id = entity;
  squad->alias = "Squad " + std::to_string(id);
  for (int32_t occupant : occupants) {
    squad->positions.push_back(new squad_positionst());
    squad->positions.back()->occupant = occupant;
  }
  return squad;
}

// A 160 x 60 grid with the area's right column at 159: the screen's frame
// spans columns 132 to 159, rows 18 to 56; content from column 134, the
// squads' selection boxes at 154 to 157, the order buttons on rows 50 to 52
// (kill 134, station 138, patrol 142, burrows 146, train 150, cancel 154).
struct squads_screen : testing::Test {
  scoped_screen grid{160, 60};
  game_interfacest &gi = game.main_interface;
  std::vector<squadst *> saved_squads;
  std::vector<unitst *> saved_units;
  // Owns the units that world.units_all only points to. The destructor body puts the world's old
  // list back before this member is destroyed, so the world never keeps pointers to freed units.
  std::vector<std::unique_ptr<unitst>> units;
  // Shared by every call in a test, so a key inserted once stays set for later presses unless the
  // code under test removes it.
  ui_key_set keys;
  main_input_framest frame;

  squads_screen()
  {
    gi.reset(0);
    std::swap(world.squads, saved_squads);
    std::swap(world.units_all, saved_units);
    world.squads = {make_squad(1, GOVERNMENT, {40, 41}), make_squad(2, 3, {50}), make_squad(4, GOVERNMENT, {60})};
    frame.right_col = 159;
    frame.grid_rows = 60;
    frame.grid_cols = 160;
    // The squads must already be in the world at this point, because the screen builds its list
    // from the vector passed in. Every test therefore starts with the screen open and nothing
    // selected.
    open_squads_screen(gi, world.squads, GOVERNMENT);
  }
  ~squads_screen() override
  {
    // Deletes the squads made for the test before the saved vector is moved back, since the move
    // drops the only pointers to them.
    for (squadst *squad : world.squads) delete squad;
    world.squads = std::move(saved_squads);
    world.units_all = std::move(saved_units);
    plotinfo_clear_waypoints(plotinfo.waypoints);
    // Both id counters go back to zero, so the ids handed out in one test do not depend on the
    // tests that ran before.
    plotinfo.waypoints.next_point_id = plotinfo.waypoints.next_route_id = 0;
    for (burrowst *b : plotinfo.burrows.list) delete b;
    plotinfo.burrows.list.clear();
    gi.reset(0);
    gi.squads_panel = squads_panelst{};
    enabler.mouse_left_click = enabler.mouse_right_click = enabler.mouse_in_grid = false;
  }
  // Sends one left click to the squads screen, column first and row second, the reverse of the
  // seen_row order. The flag is raised anew each time because a handled click clears it. The
  // result tells whether the screen took the click, not whether it did anything with it.
  bool press(int32_t col, int32_t row)
  {
    enabler.mouse_in_grid = true;
    enabler.mouse_left_click = true;
    return squads_panel_input(gi.squads_panel, keys, col, row, 0, 159);
  }
  // Sends a click to one of the side panels' own handlers, which read the mouse position from the
  // frame instead of from arguments.
  main_input_result press_link(main_input_result (*link)(main_input_framest &, ui_key_set &), int32_t col,
                               int32_t row)
  {
    frame.mouse_col = col;
    frame.mouse_row = row;
    enabler.mouse_in_grid = true;
    enabler.mouse_left_click = true;
    return link(frame, keys);
  }
  void add_burrow(int32_t id)
  {
    auto *burrow = new burrowst();
    burrow->id = id;
    plotinfo.burrows.list.push_back(burrow);
  }
  void add_unit(int32_t id)
  {
    units.push_back(std::make_unique<unitst>());
    units.back()->id = id;
    world.units_all.push_back(units.back().get());
  }
};

TEST_F(squads_screen, ListsTheGovernmentsSquadsAndSelectsThemByTheirBoxes)
{
  const squads_panelst &panel = gi.squads_panel;
  ASSERT_TRUE(panel.open);
  EXPECT_EQ(panel.squad_ids, (std::vector<int32_t>{1, 4}));
  EXPECT_EQ(panel.squad_selected, (std::vector<bool>{false, false}));
  EXPECT_EQ(panel.member_squad, -1);

  // The selection is indexed by place in the panel's list, so the second entry stands for squad 4,
  // although that squad is third in world.squads.
  EXPECT_TRUE(press(155, 27));  // the second squad's box (rows 26 to 28)
  EXPECT_FALSE(enabler.mouse_left_click);
  EXPECT_EQ(panel.squad_selected, (std::vector<bool>{false, true}));
  EXPECT_TRUE(press(140, 30));  // the block's lower rows take no action, but the frame swallows the click
  EXPECT_EQ(panel.squad_selected, (std::vector<bool>{false, true}));
  EXPECT_FALSE(press(100, 30)) << "clicks off the frame go on to the map";
  // The flag has to stay up on a refused click, or the map would have nothing left to handle.
  EXPECT_TRUE(enabler.mouse_left_click);
}

TEST_F(squads_screen, ThePatrolButtonOpensTheRoutePanelAndTheChosenRouteReachesTheSelectedSquads)
{
  squads_panelst &panel = gi.squads_panel;
  // The result is true even though no button is shown there: the click still falls inside the
  // frame.
  EXPECT_TRUE(press(143, 51));
  EXPECT_FALSE(gi.patrol_route_panel.open) << "no order buttons without a selection";

  press(155, 21);  // select squad 1
  press(143, 51);
  ASSERT_TRUE(gi.patrol_route_panel.open);
  EXPECT_TRUE(gi.patrol_route_panel.editing) << "no route stored: a new one is drawn at once";
  EXPECT_EQ(gi.patrol_route_panel.context, 0);
  EXPECT_EQ(panel.squads_choosing_route, 1);
  press(143, 51);  // again: the panel closes
  EXPECT_FALSE(gi.patrol_route_panel.open);
  EXPECT_EQ(panel.squads_choosing_route, 0);

  press(143, 51);
  ASSERT_TRUE(gi.patrol_route_panel.open);
  for (int32_t x : {5, 9}) {
    // The map handler is called directly and not through press, so the click flag has to be raised
    // before each of the two points.
    enabler.mouse_left_click = true;
    EXPECT_TRUE(patrol_route_map_click(gi, world, true, x, 5, 0));
  }
  // "Confirm" of the route panel at columns 93 to 103, rows 49 to 51.
  EXPECT_EQ(press_link(patrol_route_panel_link, 95, 50), MAIN_INPUT_DONE);
  EXPECT_FALSE(gi.patrol_route_panel.open);
  EXPECT_EQ(panel.squads_choosing_route, 0);
  ASSERT_EQ(world.squads[0]->orders.size(), 1u);
  // The type is asserted before the static_cast below, which checks nothing itself; with another
  // order type the cast would read the wrong object.
  ASSERT_EQ(world.squads[0]->orders[0]->get_type(), SQUAD_ORDER_PATROL_ROUTE);
  EXPECT_EQ(static_cast<const squad_order_patrol_routest *>(world.squads[0]->orders[0])->route_id,
            plotinfo.waypoints.routes.at(0)->id);
  EXPECT_TRUE(world.squads[2]->orders.empty()) << "squad 4 was not selected";

  // With a route stored the panel opens on the list, and choosing it there
  // gives the order as well.
  press(155, 21);
  press(155, 27);  // now squad 4 alone
  press(143, 51);
  ASSERT_TRUE(gi.patrol_route_panel.open);
  EXPECT_FALSE(gi.patrol_route_panel.editing);
  EXPECT_EQ(press_link(patrol_route_panel_link, 95, 23), MAIN_INPUT_DONE);  // the first route's row
  ASSERT_EQ(world.squads[2]->orders.size(), 1u);
  EXPECT_EQ(world.squads[2]->orders[0]->get_type(), SQUAD_ORDER_PATROL_ROUTE);
}

TEST_F(squads_screen, TheBurrowButtonOpensTheDefendPanelAndConfirmGivesTheTickedBurrows)
{
  squads_panelst &panel = gi.squads_panel;
  press(155, 21);
  EXPECT_TRUE(press(147, 51));
  EXPECT_FALSE(gi.defend_burrows_panel.open) << "the keepstead has no burrow";
  EXPECT_EQ(panel.squads_choosing_burrows, 0);

  add_burrow(3);
  add_burrow(8);
  // A leftover value from an earlier use, set so that the check below proves that opening the
  // panel puts the layout back to 0.
  gi.defend_burrows_panel.layout_mode = 2;
  press(147, 51);
  const defend_burrows_panelst &burrows = gi.defend_burrows_panel;
  ASSERT_TRUE(burrows.open);
  EXPECT_EQ(burrows.layout_mode, 0);
  EXPECT_EQ(burrows.burrow_ids, (std::vector<int32_t>{3, 8}));
  EXPECT_EQ(burrows.chosen, (std::vector<bool>{false, false}));
  EXPECT_EQ(panel.squads_choosing_burrows, 1);

  // An empty choice is refused: the click is taken, but the panel stays open and no order is
  // given.
  EXPECT_TRUE(press(136, 51));  // "Confirm" with nothing ticked
  EXPECT_TRUE(burrows.open);
  EXPECT_TRUE(world.squads[0]->orders.empty());

  // The panel's second row (rows 25 to 27, columns 92 to 130).
  EXPECT_EQ(press_link(defend_burrows_panel_link, 100, 26), MAIN_INPUT_DONE);
  EXPECT_TRUE(press(136, 51));
  EXPECT_FALSE(burrows.open);
  EXPECT_EQ(panel.squads_choosing_burrows, 0);
  ASSERT_EQ(world.squads[0]->orders.size(), 1u);
  ASSERT_EQ(world.squads[0]->orders[0]->get_type(), SQUAD_ORDER_DEFEND_BURROWS);
  EXPECT_EQ(static_cast<const squad_order_defend_burrowsst *>(world.squads[0]->orders[0])->burrows,
            (std::vector<int32_t>{8}));
}

TEST_F(squads_screen, PickedKillTargetsBecomeOneKillOrderForTheChosenSoldiers)
{
  squads_panelst &panel = gi.squads_panel;
  // Put on the squad beforehand to show that an order for one soldier leaves the squad's own
  // orders alone.
  world.squads[0]->orders.push_back(new squad_order_trainst());
  EXPECT_TRUE(press(145, 21));  // squad 1's positions button: its soldiers
  // This is the index in the panel's list, not the squad's id, and -1 means no squad's soldiers
  // are shown. By contrast, members_selected holds unit ids, such as 41 for the second soldier.
  EXPECT_EQ(panel.member_squad, 0);
  EXPECT_TRUE(press(155, 30));  // the second soldier (rows 29 to 31)
  EXPECT_EQ(panel.members_selected, (std::vector<int32_t>{41}));

  // Stands for a rectangle whose first corner was already set; starting to pick targets has to put
  // the marker -30000 back.
  point.x = 12;
  press(135, 51);
  EXPECT_EQ(panel.squads_choosing_targets, 1);
  EXPECT_EQ(point.x, -30000) << "a half-made rectangle is dropped";
  press(139, 54);  // the rectangle picture button
  EXPECT_EQ(panel.target_pick_rectangle, 1);
  press(135, 54);
  EXPECT_EQ(panel.target_pick_rectangle, 0);

  EXPECT_TRUE(press(136, 51));  // "Confirm" with no target
  EXPECT_EQ(panel.squads_choosing_targets, 1);

  // Only unit 30 is added to the world. Of the picked ids 30 and 31, the order therefore keeps
  // just 30.
  add_unit(30);
  panel.picked_target_ids = {30, 31};  // 31 has left the map since
  press(136, 51);
  EXPECT_EQ(panel.squads_choosing_targets, 0);
  EXPECT_TRUE(panel.picked_target_ids.empty());
  const squadst &squad = *world.squads[0];
  EXPECT_EQ(squad.orders.size(), 1u) << "the squad's own orders stay";
  EXPECT_TRUE(squad.positions[0]->orders.empty());
  // The order lands on position 1 alone, as only its occupant, 41, was selected.
  ASSERT_EQ(squad.positions[1]->orders.size(), 1u);
  ASSERT_EQ(squad.positions[1]->orders[0]->get_type(), SQUAD_ORDER_KILL_LIST);
  EXPECT_EQ(static_cast<const squad_order_kill_listst *>(squad.positions[1]->orders[0])->units,
            (std::vector<int32_t>{30}));

  EXPECT_TRUE(press(140, 21));  // "Back to squads"
  EXPECT_EQ(panel.member_squad, -1);
  EXPECT_TRUE(panel.members_selected.empty());
}

TEST_F(squads_screen, OneModeAtATimeAndLeavingEndsTheModeBeforeTheScreen)
{
  squads_panelst &panel = gi.squads_panel;
  add_burrow(3);
  press(155, 21);
  press(139, 51);  // station
  EXPECT_EQ(panel.squads_choosing_move, 1);
  EXPECT_TRUE(press(143, 51)) << "the station panel stands in the buttons' place: the frame swallows the click";
  EXPECT_EQ(panel.squads_choosing_move, 1);
  EXPECT_TRUE(press(150, 51));  // its "Cancel" (columns 148 to 157)
  EXPECT_EQ(panel.squads_choosing_move, 0);

  press(147, 51);
  ASSERT_TRUE(gi.defend_burrows_panel.open);
  // The left flag is lowered so that the right click alone is tested. It lies off the frame at
  // column 100, yet it still ends the mode and is used up.
  enabler.mouse_left_click = false;
  enabler.mouse_right_click = true;
  EXPECT_TRUE(squads_panel_input(panel, keys, 100, 30, 0, 159));
  EXPECT_FALSE(enabler.mouse_right_click);
  EXPECT_FALSE(gi.defend_burrows_panel.open);
  EXPECT_EQ(panel.squads_choosing_burrows, 0);
  EXPECT_TRUE(panel.open);

  // No mode is left to end, so the key is passed back unhandled and the panel stays open until
  // close_squads_screen is called.
  keys.insert(interface_key::LEAVESCREEN);
  EXPECT_FALSE(squads_panel_input(panel, keys, 100, 30, 0, 159)) << "with no mode the keepstead screen leaves";
  EXPECT_TRUE(panel.open);

  close_squads_screen(gi);
  EXPECT_FALSE(panel.open);
}

TEST_F(squads_screen, TrainingAndCancelActAtOnceOnEverySelectedSquad)
{
  // One move order sits on a soldier's position and the other on a squad, so the training order
  // has to replace orders at both levels.
  world.squads[0]->positions[0]->orders.push_back(new squad_order_movest());
  world.squads[2]->orders.push_back(new squad_order_movest());
  press(155, 21);
  press(155, 27);
  press(151, 51);  // train
  // Index 1 is passed over because squad 2 belongs to another entity and cannot be selected here.
  for (squadst *squad : {world.squads[0], world.squads[2]}) {
    ASSERT_EQ(squad->orders.size(), 1u);
    EXPECT_EQ(squad->orders[0]->get_type(), SQUAD_ORDER_TRAIN);
    for (squad_positionst *p : squad->positions) EXPECT_TRUE(p->orders.empty());
  }
  press(155, 51);  // cancel
  EXPECT_TRUE(world.squads[0]->orders.empty());
  EXPECT_TRUE(world.squads[2]->orders.empty());

  // While a routine takes the orders the kill and cancel buttons are gone.
  gi.routine_order_squad = 1;
  // The button rule is asked directly, without a click. The patrol button stays available, so a
  // routine can still be given a route.
  EXPECT_FALSE(squads_order_button_shown(gi, SQUADS_BUTTON_KILL));
  EXPECT_FALSE(squads_order_button_shown(gi, SQUADS_BUTTON_CANCEL));
  EXPECT_TRUE(squads_order_button_shown(gi, SQUADS_BUTTON_PATROL));
}

}  // namespace
