// The squads screen's side panels as drawn: the patrol route list and editor,
// the burrows to defend, and where both stand.
#include <gtest/gtest.h>

#include <string>

#include "keepstead/game.h"
#include "keepstead/patrol_routes.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_records.h"
#include "keepstead/squad.h"
#include "keepstead/squad_order.h"
#include "keepstead/squad_zone_panels.h"
#include "keepstead/squads_screen.h"
#include "world/world.h"
#include "render/support/screen_fixture.h"
#include "ui/support/grid_reading.h"

namespace {

// On a 160 x 60 grid both panels span columns 91 to 131 from row 18.
struct SquadPanelsRender : testing::Test {
  scoped_screen grid{160, 60};
  game_interfacest &gi = game.main_interface;
  // The interface state is a global that outlives each test, so it is reset both before a test and
  // after it.
  SquadPanelsRender() { gi.reset(0); }
  // The global lists hold raw pointers, so whatever a test pushes into them must come from new and
  // stay undeleted by the test. Deleting and then clearing leaves no dangling route or burrow for
  // the next test.
  ~SquadPanelsRender() override {
    for (patrol_routest *r : plotinfo.waypoints.routes) delete r;
    plotinfo.waypoints.routes.clear();
    for (burrowst *b : plotinfo.burrows.list) delete b;
    plotinfo.burrows.list.clear();
    gi.reset(0);
  }
};

TEST_F(SquadPanelsRender, TheRouteListAndTheEditorWithTheirButtons) {
  squad_route_panelst &panel = gi.patrol_route_panel;
  panel.open = 1;
  plotinfo.waypoints.next_route_id = 4;
  panel.editing = true;  // a new route while none is stored
  render_patrol_route_panel(panel, 159, 0);
  // The arguments of seen_row run row, column, length, so this reads seven cells of row 20 from
  // column 94. The stored counter 4 shows as "Route 5".
  EXPECT_EQ(seen_row(20, 94, 7), "Route 5") << "the next route id + 1 until a name is typed";
  EXPECT_EQ(seen_row(23, 93, 28), "Click the map to add points.");
  EXPECT_EQ(seen_row(50, 95, 7), "Confirm");
  EXPECT_FALSE(shows("Back")) << "no route stored yet";

  // Each redraw starts from blank grids; text left by the previous render could otherwise satisfy
  // a check or break one that expects text to be absent.
  blank_grids();
  add_patrol_route_point(panel.points, 1, 1, 0);
  add_patrol_route_point(panel.points, 2, 1, 0);
  panel.name = "Walls";
  panel.name_entry = true;
  auto *route = new patrol_routest();
  route->id = 3;
  route->name = "East gate";
  // A stored route is what brings out the "Back" button checked below. The fixture's destructor
  // frees the route.
  plotinfo.waypoints.routes.push_back(route);
  render_patrol_route_panel(panel, 159, 100);
  EXPECT_EQ(seen_row(20, 94, 6), "Walls_");
  EXPECT_EQ(seen_row(23, 93, 7), "Point 1");
  EXPECT_EQ(seen_row(26, 93, 7), "Point 2");
  EXPECT_FALSE(shows("Click the map"));
  EXPECT_EQ(seen_row(50, 124, 4), "Back");

  blank_grids();
  panel.editing = false;
  gi.routine_order_squad = 2;  // a routine being edited moves the panel 20 columns left
  render_patrol_route_panel(panel, 159, 0);
  // Column 93 of the earlier checks becomes 73 here, and the button label moves from 95 to 75.
  EXPECT_EQ(seen_row(20, 73, 25), "Select or create a route.");
  EXPECT_EQ(seen_row(23, 73, 9), "East gate");
  EXPECT_EQ(seen_row(50, 75, 16), "Create new route");
}

TEST_F(SquadPanelsRender, BurrowsToDefendAreNamedAndCutToTheirRow) {
  defend_burrows_panelst &panel = gi.defend_burrows_panel;
  panel.open = 1;
  for (int32_t id = 0; id < 11; ++id) {
    auto *b = new burrowst();
    b->id = id;
    if (id == 1) b->name = std::string(22, 'n');  // one past the 21 a scrolled row keeps
    plotinfo.burrows.list.push_back(b);
    // The panel keeps ids and ticks in two parallel lists, so every id pushed needs its own entry
    // in chosen.
    panel.burrow_ids.push_back(id);
    panel.chosen.push_back(false);
  }
  render_defend_burrows_panel(panel, 159);
  EXPECT_EQ(seen_row(20, 93, 31), "Select which burrows to defend.");
  EXPECT_EQ(seen_row(23, 99, 8), "Burrow 1");
  // The 22-letter name is over the limit of 21, so 18 letters stay and three dots fill the rest:
  // 18 + 3 = 21.
  EXPECT_EQ(seen_row(26, 99, 21), std::string(18, 'n') + "...") << "rows end at x2 - 3 with eleven burrows";

  blank_grids();
  // The panel still lists id 0, which no stored burrow carries now. Its row loses the name but
  // keeps its place, and id 2 is still drawn as "Burrow 3".
  plotinfo.burrows.list[0]->id = 50;  // the first listed burrow is gone: only its row
  render_defend_burrows_panel(panel, 159);
  EXPECT_NE(seen_row(23, 99, 8), "Burrow 1");
  EXPECT_TRUE(shows("Burrow 3"));
}

// The squads screen from the right column 159: content from column 134, the
// squads' blocks from row 20, six rows each; the order area from row 50.
TEST_F(SquadPanelsRender, SquadsScreenListsOrdersAndShowsTheChoiceUnderWay) {
  std::vector<squadst *> saved;
  // The world's own squads are set aside here and put back at the end. The test uses only EXPECT
  // checks, which do not return early, so a failed check still reaches that cleanup.
  std::swap(world.squads, saved);
  auto *idle = new squadst();
  idle->id = 1;
  idle->alias = "Hammers";
  auto *busy = new squadst();
  busy->id = 2;
  busy->alias = "Axes";
  busy->positions = {new squad_positionst(), new squad_positionst()};
  auto *patrol = new squad_order_patrol_routest();
  patrol->route_id = 3;
  busy->orders.push_back(patrol);
  auto *route = new patrol_routest();
  route->id = 3;
  plotinfo.waypoints.routes.push_back(route);
  world.squads = {idle, busy};
  squads_panelst &panel = gi.squads_panel;
  panel.open = 1;
  panel.squad_ids = {1, 2};
  panel.squad_selected = {false, false};

  render_squads_screen(panel, 0, 0, 159);
  EXPECT_EQ(seen_row(23, 134, 7), "Hammers");
  EXPECT_EQ(seen_row(24, 134, 17), "No special orders");
  EXPECT_EQ(seen_row(29, 134, 4), "Axes");
  EXPECT_EQ(seen_row(30, 134, 12), "Patrol Route") << "an unnamed route goes by its id + 1";
  EXPECT_EQ(seen_row(50, 134, 23), "Select a squad or squad") << "nothing selected: the hint, no buttons";

  blank_grids();
  // The squad itself still has only its patrol order. A second order held by one soldier's
  // position is enough to turn the line into "Multiple orders".
  busy->positions[1]->orders.push_back(new squad_order_trainst());
  panel.squad_selected = {true, false};
  panel.squads_choosing_move = 1;
  render_squads_screen(panel, 0, 0, 159);
  EXPECT_EQ(seen_row(30, 134, 15), "Multiple orders");
  EXPECT_EQ(seen_row(54, 134, 23), "Move: click on the map.");
  EXPECT_EQ(seen_row(51, 150, 6), "Cancel");
  EXPECT_FALSE(shows("Select a squad"));

  blank_grids();
  panel.squads_choosing_move = 0;
  panel.squads_choosing_targets = 1;
  render_squads_screen(panel, 0, 0, 159);
  EXPECT_EQ(seen_row(51, 136, 7), "Confirm");
  EXPECT_EQ(seen_row(54, 143, 9), "No target");
  blank_grids();
  // The count follows the length of the picked list: two ids give "2 targets".
  panel.picked_target_ids = {4, 9};
  render_squads_screen(panel, 0, 0, 159);
  EXPECT_EQ(seen_row(54, 143, 9), "2 targets");

  for (squadst *squad : world.squads) delete squad;
  world.squads = std::move(saved);
  gi.squads_panel = squads_panelst{};
}

} // namespace
