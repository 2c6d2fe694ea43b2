// The building sheet's clicks: the trade depot's buttons and trader options,
// "Add new task" and the add-task menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <cstdio>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/building_sheet.h"
#include "keepstead/game.h"
#include "keepstead/info_window.h"
#include "keepstead/job_menu.h"
#include "keepstead/main_input.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "keepstead/sheet_render.h"
#include "keepstead/stockpile_links_panel.h"
#include "keepstead/unit_selector.h"
#include "keepstead/visit_records.h"
#include "keepstead/view_sheet_input.h"
#include "keepstead/work_order.h"
#include "history/entity.h"
#include "render/support/screen_fixture.h"
#include "objects/building_handler.h"
#include "objects/building_job_types.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "defs/item_types.h"
#include "defs/professions.h"
#include "defs/creature_flags.h"
#include "defs/skills.h"
#include "objects/item_kinds.h"
#include "objects/item.h"
#include "objects/job.h"
#include "ui/unit_list.h"
#include "world/world.h"
#include "ui/support/unit_list_world.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"

namespace {

// Opens the sheet on one finished building of kind B and sends clicks to it. The building is a
// plain member of the fixture, so the world only borrows its address and must let go of it before
// the fixture ends.
template <typename B>
struct sheet_input_fixture : testing::Test {
  scoped_screen screen{200, 70, false};
  B building;
  main_input_framest frame;
  ui_key_set keys;
  view_sheetst &sheet = game.main_interface.view_sheet;
  int32_t left = 0, right = 0, top = 0, bottom = 0;

  sheet_input_fixture()
  {
    // Reset first, so that panels and sheet fields left by an earlier test are gone before the
    // sheet is filled in below.
    game.main_interface.reset(0);
    building.id = 700;
    // Finished, so the sheet shows its ordinary buttons; a test of the construction buttons has to
    // set the stage back itself.
    building.set_stage(building.get_stage_count());
    // The sheet knows its building only by id, so the building has to be in the world's list to be
    // found.
    world.building_handler.all.push_back(&building);
    sheet.open = true;
    sheet.kind = VIEW_SHEET_BUILDING;
    sheet.id = building.id;
    frame.left_col = 0;
    frame.right_col = 199;
    frame.grid_cols = 200;
    frame.grid_rows = 70;
    // Tests give positions relative to these edges, so they follow the sheet if the frame's width
    // changes.
    view_sheet_rect(sheet, frame.left_col, frame.right_col, left, right, top, bottom);
  }
  ~sheet_input_fixture() override
  {
    // Jobs go from the last to the first, so the index stays valid even if delete_job shortens the
    // list as it goes.
    for (size_t i = building.jobs.size(); i-- > 0;) delete_job(building.jobs[i]);
    building.jobs.clear();
    auto &all = world.building_handler.all;
    // Takes out this building's entry alone; a test that adds further buildings to the list
    // removes them itself.
    all.erase(std::remove(all.begin(), all.end(), &building), all.end());
    game.main_interface.reset(0);
    world.job_handler.clear();
    enabler.mouse_left_click = enabler.mouse_in_grid = false;
  }
  main_input_result click(int32_t col, int32_t row)
  {
    frame.mouse_col = col;
    frame.mouse_row = row;
    // Pointer and button state live in the global enabler, not in the frame. The button is let go
    // after the call, but mouse_in_grid stays on until the destructor.
    enabler.mouse_in_grid = enabler.mouse_left_click = true;
    const main_input_result result = building_sheet_input(frame, keys);
    enabler.mouse_left_click = false;
    return result;
  }
  int32_t jobs_of(int16_t type) const
  {
    // Empty slots in the job list are passed over, not counted or followed.
    return int32_t(std::count_if(building.jobs.begin(), building.jobs.end(),
                                 [type](const jobst *j) { return j && j->job_type == type; }));
  }
};

// A depot with one caravan on record. The records are made with new, so the destructor deletes
// them before clearing the list; it runs ahead of the base fixture's, while the building still
// exists.
struct DepotSheetInput : sheet_input_fixture<building_tradedepotst> {
  DepotSheetInput() { plotinfo.caravans.push_back(new caravan_recordst{40, 2, 0}); }
  ~DepotSheetInput() override
  {
    for (caravan_recordst *c : plotinfo.caravans) delete c;
    plotinfo.caravans.clear();
    // The tests open panels that point at the depot, so these are closed before it is destroyed.
    close_all_panels(0);
  }
};

TEST_F(DepotSheetInput, MoveGoodsOpensThePanelAndTradeWaitsForTheTrader)
{
  // Buttons are three rows high from y0: moving goods takes y0 to y0 + 2 and trading the three
  // rows below, so the clicks at + 1 and + 4 hit the middles.
  const int32_t x0 = left + 2, y0 = top + 7;
  // The click counts as used although nothing opens, so the result alone does not tell whether
  // trading began; the panel's flag does.
  EXPECT_EQ(click(x0 + 13, y0 + 4), MAIN_INPUT_DONE) << "the trade button";
  EXPECT_FALSE(game.main_interface.trade_panel.open) << "no trader at the depot yet";
  EXPECT_EQ(click(x0 + 26, y0 + 1), MAIN_INPUT_DONE);
  EXPECT_TRUE(game.main_interface.building_items_panel.open);
  EXPECT_EQ(game.main_interface.building_items_panel.depot, &building);
}

TEST_F(DepotSheetInput, TheTraderOptionsSetTheWordAndTheTradeJob)
{
  // Both buttons show: the options start four button rows down.
  const int32_t x0 = left + 2, options = top + 7 + 9;
  // Starting from the other option shows that requesting the trader replaces the word instead of
  // adding to it.
  building.depot_value1 = DEPOT_ANYONE_TRADES;
  // Column 27 is the last one of the button: the same row at column 28 is refused at the end of
  // the test.
  EXPECT_EQ(click(x0 + 27, options + 1), MAIN_INPUT_DONE);
  EXPECT_EQ(building.depot_value1, DEPOT_TRADER_REQUESTED);
  EXPECT_EQ(jobs_of(197), 1);
  // This option flips its own bit and leaves the request standing, so the word now holds both and
  // the one job of type 197 stays.
  click(x0, options + 3);
  EXPECT_EQ(building.depot_value1, DEPOT_TRADER_REQUESTED | DEPOT_ANYONE_TRADES);
  EXPECT_EQ(jobs_of(197), 1) << "still requested: no second job";
  // Dropping the request takes its job along, so the count goes from 1 to 0 while the other option
  // is kept.
  click(x0, options + 6);
  EXPECT_EQ(building.depot_value1, DEPOT_ANYONE_TRADES) << "only bit 0 is cleared";
  EXPECT_EQ(jobs_of(197), 0);
  EXPECT_EQ(click(x0 + 28, options + 1), MAIN_INPUT_GO_ON) << "past the buttons";
}

using WorkshopSheetInput = sheet_input_fixture<building_workshopst>;

TEST_F(WorkshopSheetInput, AddNewTaskClearsTheSearchAndTheMenuTakesClicks)
{
  sheet.tab = 0;
  // A filter and a scroll left from an earlier menu, so that the click can be seen to clear both.
  sheet.task_menu_filter = "bed";
  sheet.task_menu_scroll = 3;
  EXPECT_EQ(click(right - 20, top + 8), MAIN_INPUT_DONE);
  EXPECT_TRUE(sheet.task_menu_filter.empty());
  EXPECT_EQ(sheet.task_menu_scroll, 0);

  // A menu of two tasks: clicking the search box starts typing, clicking the
  // second entry queues it and, the sheet being open, closes the menu.
  const auto task = [&](int32_t type) {
    // The menu finds the button without being handed it, so the pointer returned may be dropped,
    // as for the second task below.
    auto *button = new interface_button_building_new_jobst();
    button->building = &building;
    button->job_type = type;
    return button;
  };
  auto *bed = task(69);
  task(70);
  // Labels come first, because the display list is filtered by them.
  refresh_job_menu_labels();
  build_job_menu_display_list("");
  ASSERT_TRUE(job_menu_open());
  // The menu's top and left edges. The search box takes the first three rows and the entries
  // follow, three rows each, so the second entry's middle is S + 3 + 3 + 1.
  const int32_t S = top + 7, L = left + 2;
  EXPECT_EQ(click(L + 3, S + 1), MAIN_INPUT_DONE);
  EXPECT_TRUE(sheet.task_menu_filter_edit);
  const auto &shown = building_job_menu().display_list;
  const int32_t jobs_before = int32_t(building.jobs.size());
  // The list may put either task first, so the expected job type is read from the entry shown
  // second. That happens before the click, because the click closes the menu.
  const int32_t second = shown[1] == bed ? 69 : 70;
  EXPECT_EQ(click(L + 3, S + 3 + 3 + 1), MAIN_INPUT_DONE);
  ASSERT_EQ(int32_t(building.jobs.size()), jobs_before + 1);
  EXPECT_EQ(building.jobs.back()->job_type, second);
  EXPECT_FALSE(job_menu_open());

  // Typing narrows the list.
  task(70);
  task(69);
  refresh_job_menu_labels();
  build_job_menu_display_list("");
  const size_t listed = building_job_menu().display_list.size();
  sheet.task_menu_filter_edit = 1;
  // Three letters taken from a label that is listed, so at least that entry must survive the
  // filter whatever the labels say.
  const std::string narrow = building_job_menu().display_list[0]->label.substr(0, 3);
  std::snprintf(enabler.last_text_input, sizeof enabler.last_text_input, "%s", narrow.c_str());
  // The pointer is moved off the grid, so the call handles the typed text and no button.
  frame.mouse_col = frame.mouse_row = -1;
  building_sheet_input(frame, keys);
  EXPECT_EQ(sheet.task_menu_filter, narrow);
  // Not strictly fewer: both labels may contain the same three letters. The loop below checks that
  // what remains does match.
  EXPECT_LE(building_job_menu().display_list.size(), listed);
  for (const interface_button_buildingst *b : building_job_menu().display_list)
    EXPECT_NE(b->label.find(narrow), std::string::npos);
  sheet.task_menu_filter_edit = 0;
  // Empties the menu and the sheet's state, so the Cancel case below starts from a single button.
  sheet_state_clear();

  // Cancel closes a menu without a back button.
  new interface_button_building_new_jobst();
  build_job_menu_display_list("");
  EXPECT_EQ(click(right - 5, top + 5), MAIN_INPUT_DONE);
  EXPECT_FALSE(job_menu_open());
}

TEST_F(WorkshopSheetInput, TheWorkOrdersTabListsTheShopsOwnOrdersAfresh)
{
  // Locals whose addresses go into the world's order list, which is why the list is cleared before
  // the test ends.
  work_orderst ours, theirs;
  ours.id = 5, ours.workshop_id = building.id;
  theirs.id = 6, theirs.workshop_id = 12;
  world.work_orders = {&ours, &theirs};
  sheet.tab = 0;
  // Id 99 belongs to neither order. It must be gone after the click, which shows that the list is
  // built anew and filtered by workshop: order 5 is ours, order 6 belongs to shop 12.
  sheet.work_order_ids = {99};
  sheet.work_order_scroll = 4;
  sheet.order_amount_edit = 1;
  EXPECT_EQ(click(left + 25, top + 5), MAIN_INPUT_DONE);
  EXPECT_EQ(sheet.tab, 2);
  EXPECT_EQ(sheet.work_order_ids, std::vector<int32_t>{5});
  EXPECT_EQ(sheet.work_order_scroll, 0);
  EXPECT_FALSE(sheet.order_amount_edit);
  EXPECT_EQ(click(left + 12, top + 4), MAIN_INPUT_DONE);
  EXPECT_EQ(sheet.tab, 1);
  world.work_orders.clear();
}

TEST_F(WorkshopSheetInput, TheWorkOrdersTabsButtonsTypeRemoveAndOpenTheChooserWithAManager)
{
  const int32_t x1 = right - 2, y0 = top + 7;
  sheet.tab = 2;
  // Made with new, unlike the orders of the test above: the remove click at the end takes it over,
  // and the test does not delete it.
  auto *order = new work_orderst();
  order->id = 5, order->workshop_id = building.id;
  world.work_orders = {order};
  sheet.work_order_ids = {5};
  // The right edge and the top row of the first order's buttons. Counted back from E, 14 enters
  // the amount, 10 opens the conditions, 6 the details and 1 removes the order.
  const int32_t E = x1, r = y0 + 3;

  EXPECT_EQ(click(E - 14, r + 1), MAIN_INPUT_DONE) << "enter amount";
  EXPECT_TRUE(sheet.order_amount_edit);
  EXPECT_EQ(sheet.order_amount_order_id, 5);
  EXPECT_TRUE(sheet.order_amount_text.empty());

  // The allowance: typed, raised and lowered within 0..99.
  workshop_profilest &profile = *building.get_profile();
  // One below the top, so of the two clicks the first reaches 99 and the second must stop there.
  // The lower end is tried the same way: 1, then 0, then still 0.
  profile.profile_value3 = 98;
  click(x1 - 5, top + 35);
  click(x1 - 5, top + 35);
  EXPECT_EQ(profile.profile_value3, 99);
  profile.profile_value3 = 1;
  click(x1 - 1, top + 35);
  click(x1 - 1, top + 35);
  EXPECT_EQ(profile.profile_value3, 0);
  EXPECT_EQ(click(x1 - 10, top + 34), MAIN_INPUT_DONE);
  EXPECT_TRUE(sheet.general_orders_edit);

  // Without a manager the new-order button is not there.
  EXPECT_EQ(click(x1 - 1, y0 + 1), MAIN_INPUT_GO_ON);
  EXPECT_FALSE(game.main_interface.all_tasks_panel.open);
  historical_entityst government;
  government.id = 32;
  entity_position_assignmentst seat;
  // A manager is a seat in slot 4 of the responsibilities of the entity that plotinfo.group_id
  // names, so both the entity's id and the group are set to 32.
  government.assignments_by_responsibility[4].push_back(&seat);
  world.entities.push_back(&government);
  const int32_t saved_group = plotinfo.group_id;
  plotinfo.group_id = 32;
  EXPECT_EQ(click(x1 - 1, y0 + 1), MAIN_INPUT_DONE);
  EXPECT_TRUE(game.main_interface.all_tasks_panel.open);
  EXPECT_EQ(game.main_interface.all_tasks_panel.workshop_id, building.id);
  plotinfo.group_id = saved_group;
  world.entities.clear();
  // The seat is declared after the government and so destroyed before it; its pointer must not
  // stay in the list.
  government.assignments_by_responsibility[4].clear();

  // Details: only an order with a choice left open gets the panel.
  order->job_type = 0;
  game.main_interface.decoration_spec = decoration_specificationst{};
  EXPECT_EQ(click(E - 6, r + 1), MAIN_INPUT_DONE);
  EXPECT_FALSE(game.main_interface.decoration_spec.open);
  order->job_type = 190;  // its details are chosen on their own
  // The cache may still hold what was worked out for the old job type, so it is dropped whenever
  // job_type is changed by hand.
  delete order->requirements_cache;
  order->requirements_cache = nullptr;
  EXPECT_EQ(click(E - 6, r + 1), MAIN_INPUT_DONE);
  EXPECT_TRUE(game.main_interface.decoration_spec.open);
  EXPECT_EQ(game.main_interface.decoration_spec.work_order, order);
  // The panel is tied to the order and not to a job, so its job stays null.
  EXPECT_EQ(game.main_interface.decoration_spec.context, 3);
  EXPECT_EQ(game.main_interface.decoration_spec.job, nullptr);
  game.main_interface.decoration_spec = decoration_specificationst{};

  // Conditions: the info window's work orders page, its conditions shown
  // for this order, in place of the sheet.
  info_interfacest &window = game.main_interface.info_window;
  // Left over from an earlier choice; opening the conditions must set it back to -1.
  window.work_orders.conditions.chooser = 2;
  EXPECT_EQ(click(E - 10, r + 1), MAIN_INPUT_DONE);
  EXPECT_TRUE(window.is_open);
  EXPECT_EQ(window.current_tab, 4u);
  EXPECT_TRUE(window.work_orders.conditions.open);
  EXPECT_EQ(window.work_orders.conditions.order_id, 5);
  EXPECT_EQ(window.work_orders.conditions.chooser, -1);
  EXPECT_FALSE(sheet.open);
  close_info_window();
  window.current_tab = 0;
  // The conditions click closed the sheet but left its building and tab in place, so setting open
  // again is enough for the remove click.
  sheet.open = true;

  // The order must leave both the world's list and the ids held by the sheet, or the tab would go
  // on listing an order that is gone.
  EXPECT_EQ(click(E - 1, r + 2), MAIN_INPUT_DONE) << "remove";
  EXPECT_TRUE(world.work_orders.empty());
  EXPECT_TRUE(sheet.work_order_ids.empty());
}

using HatchSheetInput = sheet_input_fixture<building_hatchst>;

TEST_F(HatchSheetInput, ForbidOnlyAClosedPassagePermitOnlyAForbiddenOneNeverWhenHeld)
{
  const int32_t forbid = right - 2 - 4, permit = right - 2 - 1, row = top + 8;
  // The flags before the click, the column clicked, the flags expected after it, and whether the
  // walk groups must be worked out again. The last is true exactly in the cases where the flags
  // change.
  const struct {
    uint16_t before;
    int32_t column;
    uint16_t after;
    bool relabel;
  } cases[] = {
      {DOOR_FLAG_CLOSED, forbid, DOOR_FLAG_CLOSED | DOOR_FLAG_FORBIDDEN, true},
      {0, forbid, 0, false},  // open: forbidding waits for it to close
      {DOOR_FLAG_CLOSED | DOOR_FLAG_FORBIDDEN, permit, DOOR_FLAG_CLOSED, true},
      {DOOR_FLAG_CLOSED, permit, DOOR_FLAG_CLOSED, false},
      {DOOR_FLAG_CLOSED | DOOR_FLAG_TAKEN_BY_INVADERS, forbid, DOOR_FLAG_CLOSED | DOOR_FLAG_TAKEN_BY_INVADERS, false},
      {DOOR_FLAG_FORBIDDEN | DOOR_FLAG_MECHANISM, permit, DOOR_FLAG_FORBIDDEN | DOOR_FLAG_MECHANISM, false},
  };
  for (const auto &c : cases) {
    building.door_flags = c.before;
    // Cleared for each case, since a mark left by the one before would hide a missing or needless
    // one.
    world.walk_groups_dirty = false;
    // The buttons take the click even when it changes nothing, so the result is the same in all
    // six cases.
    EXPECT_EQ(click(c.column, row), MAIN_INPUT_DONE);
    EXPECT_EQ(building.door_flags, c.after) << c.before << " at " << c.column - left;
    EXPECT_EQ(world.walk_groups_dirty, c.relabel) << c.before;
  }
  world.walk_groups_dirty = false;
}

using SiegeSheetInput = sheet_input_fixture<building_siegeenginest>;

TEST_F(SiegeSheetInput, OrdersAndFacingAndStoppingDropsTheWaitingShots)
{
  building.engine_type = 2;  // a bolt thrower
  building.engine_bytes[2] = 3;
  jobst *shot = new_job();
  shot->job_type = 247;
  // Links the job back to its building, as a real queued job is, so that dropping it can work from
  // either side.
  shot->add_general_ref(GENERAL_REF_BUILDING_HOLDER, building.id);
  building.jobs.push_back(shot);
  const int32_t x1 = right - 2, y0 = top + 7;
  // The order buttons are three columns wide from x1 - 14. This is button 2, giving order 2;
  // button 3, clicked below in its last column, gives order 1.
  EXPECT_EQ(click(x1 - 14 + 3 * 2, y0 + 1), MAIN_INPUT_DONE);
  EXPECT_EQ(building.engine_bytes[2], 2) << "stand ready keeps the shot";
  EXPECT_EQ(jobs_of(247), 1);
  EXPECT_EQ(click(x1 - 14 + 3 * 3 + 2, y0 + 2), MAIN_INPUT_DONE);
  EXPECT_EQ(building.engine_bytes[2], 1);
  EXPECT_EQ(jobs_of(247), 0) << "keep loaded drops it";
  // Facing buttons are four columns wide, so column 4 * 5 + 1 falls on button 5, and its number is
  // what engine_bytes[0] stores.
  EXPECT_EQ(click(left + 2 + 4 * 5 + 1, y0 + 7), MAIN_INPUT_DONE);
  EXPECT_EQ(building.engine_bytes[0], 5);
  building.engine_type = 0;
  // The same row that worked a moment ago: only the engine's type has changed.
  EXPECT_EQ(click(left + 2 + 4 * 3, y0 + 7), MAIN_INPUT_GO_ON) << "a catapult has no facing buttons";
}

using HiveSheetInput = sheet_input_fixture<building_hivest>;

TEST_F(HiveSheetInput, TheTwoTogglesFlipTheirBits)
{
  // The value runs 0, 1, 3, 2: the first toggle sets bit 0, the second adds bit 1, and the first
  // then clears bit 0 without touching the other. Rows 6 and 8 both belong to the first toggle.
  building.hive_values[0] = 0;
  EXPECT_EQ(click(left + 3, top + 6), MAIN_INPUT_DONE);
  EXPECT_EQ(building.hive_values[0], 1);
  EXPECT_EQ(click(left + 4, top + 11), MAIN_INPUT_DONE);
  EXPECT_EQ(building.hive_values[0], 3);
  click(left + 2, top + 8);
  EXPECT_EQ(building.hive_values[0], 2);
}

using TrapSheetInput = sheet_input_fixture<building_animaltrapst>;

TEST_F(TrapSheetInput, AnEmptyTrapsBaitButtonsSetTheBait)
{
  building_itemst self;
  // One contained entry still counts as an empty trap, because the first is the trap itself. A
  // second one, added at the end, makes it baited.
  building.contained_items.push_back(&self);
  const int32_t x0 = left + 2, row = top + 12;
  const int16_t expected[4] = {ITEM_TYPE_MEAT, ITEM_TYPE_FISH, ITEM_TYPE_GEM, -1};
  // Runs backwards so that meat is the last bait set, which the baiting job below relies on.
  for (int32_t j = 3; j >= 0; --j) {
    EXPECT_EQ(click(x0 + 3 * j + 1, row), MAIN_INPUT_DONE);
    // Read as a signed 16-bit number so that no bait compares equal to -1.
    EXPECT_EQ(int16_t(building.trap_flags), expected[j]);
  }
  jobst *baiting = new_job();
  baiting->job_type = 107;
  // The job carries the kind of bait it brings. A choice that agrees with it keeps the job, and a
  // different one drops it.
  baiting->item_type = ITEM_TYPE_MEAT;
  building.jobs.push_back(baiting);
  click(x0 + 1, row);
  EXPECT_EQ(building.jobs.size(), 1u) << "baiting with meat, as chosen";
  click(x0 + 3 + 1, row);
  EXPECT_TRUE(building.jobs.empty()) << "fish now: the meat baiting goes";
  building.contained_items.push_back(&self);
  EXPECT_EQ(click(x0 + 1, row), MAIN_INPUT_GO_ON) << "a baited trap shows no buttons";
  // The entry is a local of this test, so the building must not keep pointers to it.
  building.contained_items.clear();
}

TEST_F(WorkshopSheetInput, TaskRowButtonsToggleRaiseMoveToTheFrontAndCancel)
{
  sheet.tab = 0;
  std::vector<jobst *> made;
  for (int32_t k = 0; k < 4; ++k) {
    jobst *job = new_job();
    // All four have the same type, so the checks below tell them apart by pointer, not by job
    // type.
    job->job_type = 69;
    job->add_general_ref(GENERAL_REF_BUILDING_HOLDER, building.id);
    building.jobs.push_back(job);
    made.push_back(job);
  }
  jobst *first = made[0], *second = made[1], *fourth = made[3];
  second->flags |= JOB_FLAG_BY_WORK_ORDER;
  const int32_t R = right;
  // Task rows are three high from top + 7; this gives the middle line of row j.
  const auto row = [&](int32_t j) { return top + 7 + 3 * j + 1; };
  click(R - 20, row(1));
  EXPECT_FALSE(second->flags & JOB_FLAG_REPEAT) << "a work order's task keeps its repeat";
  click(R - 20, row(0));
  EXPECT_TRUE(first->flags & JOB_FLAG_REPEAT);
  click(R - 6, row(1));
  EXPECT_TRUE(second->flags & JOB_FLAG_SUSPENDED);
  EXPECT_EQ(click(R - 14, row(0)), MAIN_INPUT_GO_ON) << "the first task cannot rise";
  // Swaps the task with the one above it: the order is now second, first, third, fourth.
  EXPECT_EQ(click(R - 14, row(1)), MAIN_INPUT_DONE);
  EXPECT_EQ(building.jobs[0], second);
  EXPECT_EQ(building.jobs[1], first);

  // Do now takes the fourth task to the front; pressed again it only lets go.
  click(R - 16, row(3));
  EXPECT_TRUE(fourth->flags & JOB_FLAG_TOP_PRIORITY);
  EXPECT_EQ(building.jobs[0], fourth);
  EXPECT_EQ(building.jobs[1], second);
  click(R - 16, row(0));
  EXPECT_FALSE(fourth->flags & JOB_FLAG_TOP_PRIORITY);
  EXPECT_EQ(building.jobs[0], fourth);

  EXPECT_EQ(click(R - 10, row(0)), MAIN_INPUT_GO_ON) << "nothing to detail";
  // Cancels the task in front, so fourth may be gone and is not used after this.
  EXPECT_EQ(click(R - 4, row(0)), MAIN_INPUT_DONE) << "cancel";
  ASSERT_EQ(building.jobs.size(), 3u);
  EXPECT_EQ(building.jobs[0], second);
}

using LeverSheetInput = sheet_input_fixture<building_trapst>;

TEST_F(LeverSheetInput, PullLeverQueuesAPullAtTheLever)
{
  // One building class stands for levers and pressure plates alike, so the subtype must be set
  // before the sheet can offer a lever's buttons.
  building.set_subtype(TRAP_LEVER);
  // The pull happens at the lever, so the job must take its place from the building's centre and
  // level.
  building.centerx = 4, building.centery = 5, building.z = 2;
  sheet.tab = 0;
  EXPECT_EQ(click(right - 13, top + 8), MAIN_INPUT_DONE);
  ASSERT_EQ(building.jobs.size(), 1u);
  EXPECT_EQ(building.jobs[0]->job_type, 147);
  EXPECT_EQ(building.jobs[0]->pos.x, 4);
  EXPECT_EQ(building.jobs[0]->pos.z, 2);
  // On a workshop this button row opens the add-task menu; a lever queues its one job directly.
  EXPECT_FALSE(job_menu_open());
}

using DisplaySheetInput = sheet_input_fixture<building_display_furniturest>;

TEST_F(DisplaySheetInput, AssignNewDisplayItemsOpensTheChooser)
{
  // Three rows higher than the click that works, to pin down the button's upper side.
  EXPECT_EQ(click(left + 2, top + 27), MAIN_INPUT_GO_ON) << "above the button";
  EXPECT_FALSE(game.main_interface.display_items_panel.open);
  EXPECT_EQ(click(left + 29, top + 30), MAIN_INPUT_DONE);
  EXPECT_TRUE(game.main_interface.display_items_panel.open);
}

struct shown_item : itemst {
  int16_t get_type() const override { return ITEM_TYPE_STATUE; }
  void get_display_name(std::string &out, uint8_t) const override { out += "statue"; }
};

TEST_F(DisplaySheetInput, AnItemRowsButtonTakesItOffDisplayAndKeepsTheLastPageFull)
{
  std::vector<std::unique_ptr<shown_item>> items;
  // Nine items against seven visible rows, so the list scrolls and its last page starts at 9 - 7 =
  // 2.
  for (int32_t id = 1; id <= 9; ++id) {
    items.push_back(std::make_unique<shown_item>());
    items.back()->id = id;
    world.items.all_items.push_back(items.back().get());
    building.displayed_items.push_back(id);
  }
  shown_item &last = *items.back();
  // Only the ninth item gets the marks of being on display, since it is the one taken off. The
  // flags and the reference must all go, or the item would still count as held by this furniture.
  last.flags |= ITEM_FLAG_IN_BUILDING;
  last.flags2 |= ITEM_FLAG2_KEPT_IN_PLACE;
  last.add_general_ref(GENERAL_REF_BUILDING_DISPLAY_FURNITURE, building.id);
  sheet.choice_scroll = 2;  // the last page
  const int32_t e = right - 4;  // nine items: the bar narrows the rows
  // Row 6 on a list scrolled by 2 is entry 8 counted from 0, the ninth item. With eight left the
  // last page starts at 8 - 7 = 1, so the scroll has to step back.
  EXPECT_EQ(click(e - 1, top + 7 + 3 * 6 + 1), MAIN_INPUT_DONE);
  EXPECT_EQ(building.displayed_items.size(), 8u);
  EXPECT_EQ(building.displayed_items.back(), 8);
  EXPECT_EQ(sheet.choice_scroll, 1) << "the new last page";
  EXPECT_FALSE(last.flags & ITEM_FLAG_IN_BUILDING);
  EXPECT_FALSE(last.flags2 & ITEM_FLAG2_KEPT_IN_PLACE);
  EXPECT_TRUE(last.general_refs.empty());
  // The items belong to the local vector, so the world's list is emptied before they are freed.
  world.items.all_items.clear();
}

using PumpSheetInput = sheet_input_fixture<building_screw_pumpst>;

TEST_F(PumpSheetInput, TheManualSwitchFlipsBelowTheFoundationLine)
{
  // The line above the switch must not take the click; rows 9 and 10 both hit the switch and flip
  // it on and off again.
  EXPECT_EQ(click(left + 3, top + 7), MAIN_INPUT_GO_ON) << "the foundation line";
  EXPECT_EQ(click(left + 3, top + 9), MAIN_INPUT_DONE);
  EXPECT_EQ(building.pump_flag, 1);
  click(left + 2, top + 10);
  EXPECT_EQ(building.pump_flag, 0);
}

// A cage with creature 11 inside, plus a second cage and a chain that could claim the same
// creature. The two are reached through the world's lists by kind, which are apart from the list
// the sheet finds its building in.
struct CageSheetInput : sheet_input_fixture<building_cagest> {
  unit_list_world records;
  building_cagest other_cage;
  building_chainst chain;
  building_itemst held;

  CageSheetInput()
  {
    auto &lists = world.building_handler.lists;
    lists[BUILDING_LIST_CAGE] = {&building, &other_cage};
    lists[BUILDING_LIST_CHAIN] = {&chain};
    // The cage itself as an item, holding creature 11.
    test_creature_item &cage_item = records.add_item(500, "cage", ITEM_TYPE_CAGE);
    // What is inside is recorded on the cage's item and who is assigned on the building. The two
    // can differ, which is what these tests rest on.
    cage_item.add_general_ref(GENERAL_REF_CONTAINS_UNIT, 11);
    held.item = &cage_item;
    building.contained_items.push_back(&held);
  }
  ~CageSheetInput() override
  {
    // Runs before held, other_cage and chain are destroyed, so no list is left with their
    // addresses.
    building.contained_items.clear();
    world.building_handler.lists[BUILDING_LIST_CAGE].clear();
    world.building_handler.lists[BUILDING_LIST_CHAIN].clear();
  }
};

TEST_F(CageSheetInput, ACreatureInsideIsAssignedHereAloneAndAnAssigneeOutsideLetGo)
{
  unitst &inside = records.add_unit(11);
  records.add_unit(12);
  other_cage.assigned_units = {11};
  chain.assigned_unit = &inside;
  // Creature 12 is assigned but not inside, so it has the second row, below creature 11.
  building.assigned_units = {12};  // assigned, not inside
  const int32_t button = right - 6;
  EXPECT_EQ(click(button + 1, top + 8), MAIN_INPUT_DONE) << "the creature inside";
  // The new assignee goes to the end of the list, after 12.
  EXPECT_EQ(building.assigned_units, (std::vector<int32_t>{12, 11}));
  EXPECT_TRUE(other_cage.assigned_units.empty()) << "one cage at a time";
  EXPECT_EQ(chain.assigned_unit, nullptr) << "and off the chain";
  EXPECT_TRUE(building.cage_flags & CAGE_FLAG_UNIT_TAKEN);
  // Only the assignment ends. Creature 11 keeps its first row because it is still inside, so 12 is
  // still found three rows further down.
  EXPECT_EQ(click(button + 1, top + 8), MAIN_INPUT_DONE);
  EXPECT_EQ(building.assigned_units, std::vector<int32_t>{12}) << "pressed again: unassigned, still inside";
  EXPECT_EQ(click(button + 1, top + 11), MAIN_INPUT_DONE) << "the assignee outside";
  EXPECT_TRUE(building.assigned_units.empty());
  EXPECT_EQ(click(button - 1, top + 8), MAIN_INPUT_GO_ON) << "beside the button";
}

TEST_F(CageSheetInput, AGlassCageChoosesTerrariumOrAquarium)
{
  // Tried before the material is set, to show that the buttons depend on glass and not only on the
  // position.
  EXPECT_EQ(click(right - 5, top + 29), MAIN_INPUT_GO_ON) << "not of glass";
  materialst **builtin = world.raws.material_registry.builtin_materials;
  delete builtin[3];
  // The cage's mat_type picks this slot, so putting a glass material here turns the cage to glass
  // without loading any raws.
  builtin[3] = new materialst();
  builtin[3]->flags.set_flag(MATERIAL_FLAG_IS_GLASS);
  building.mat_type = 3;
  EXPECT_EQ(click(right - 5, top + 29), MAIN_INPUT_DONE);
  // The mask looks at two bits: an aquarium has both set, a terrarium only 0x4, so going from one
  // to the other must clear 0x2.
  EXPECT_EQ(building.cage_flags & 0x6, 0x6) << "aquarium";
  EXPECT_EQ(click(right - 20, top + 29), MAIN_INPUT_DONE);
  EXPECT_EQ(building.cage_flags & 0x6, 0x4) << "terrarium";
  delete builtin[3];
  // The slot is global; leaving it null keeps later tests from reaching the freed material.
  builtin[3] = nullptr;
}

using ChainSheetInput = sheet_input_fixture<building_chainst>;

TEST_F(ChainSheetInput, ARowsButtonReleasesTheAssigneeOrTakesTheChainedCreature)
{
  unit_list_world records;
  unitst &guest = records.add_unit(21), &prisoner = records.add_unit(22);
  building_chainst other;
  other.assigned_unit = &prisoner;
  // Both chains are listed, since taking the prisoner here has to search the other chains to
  // release it there.
  world.building_handler.lists[BUILDING_LIST_CHAIN] = {&building, &other};
  building.assigned_unit = &guest;
  building.chained_unit = &prisoner;
  EXPECT_EQ(click(right - 5, top + 8), MAIN_INPUT_DONE) << "the assignee";
  EXPECT_EQ(building.assigned_unit, nullptr);
  EXPECT_EQ(building.chained_unit, &prisoner);
  // The same spot, now another row: with the assignee gone, the chained creature's row moves up to
  // the top.
  EXPECT_EQ(click(right - 5, top + 8), MAIN_INPUT_DONE) << "now the chained creature's row";
  EXPECT_EQ(building.assigned_unit, &prisoner);
  EXPECT_EQ(other.assigned_unit, nullptr) << "one chain at a time";
  world.building_handler.lists[BUILDING_LIST_CHAIN].clear();
  // The units belong to records, which ends with this test, while the building lives on in the
  // fixture until its destructor.
  building.assigned_unit = building.chained_unit = nullptr;
}

TEST_F(WorkshopSheetInput, TheMastersToggleGoesBothWaysAndTheRemoveButtonFreesTheShop)
{
  unit_list_world records;
  unitst &master = records.add_unit(31);
  // The shop's master is simply the one id in permitted_workers; the toggle acts on that unit's
  // own flag, not on the shop.
  building.profile.permitted_workers = {31};
  sheet.tab = 1;
  const int32_t toggle_row = top + 10 + 6;
  EXPECT_EQ(click(left + 10, toggle_row), MAIN_INPUT_DONE);
  EXPECT_TRUE(master.flags4 & UNIT_FLAGS4_SPECIALIZED);
  EXPECT_EQ(click(left + 10, toggle_row), MAIN_INPUT_DONE);
  EXPECT_FALSE(master.flags4 & UNIT_FLAGS4_SPECIALIZED) << "and back to any task";
  // The setting is off at this point, so a click that worked would turn it on; that it stays off
  // is the proof.
  master.profession = PROFESSION_CHILD;
  click(left + 10, toggle_row);
  EXPECT_FALSE(master.flags4 & UNIT_FLAGS4_SPECIALIZED) << "a child keeps its setting";
  EXPECT_EQ(click(right - 5, top + 8), MAIN_INPUT_DONE);
  EXPECT_TRUE(building.profile.permitted_workers.empty());
}

TEST_F(WorkshopSheetInput, WhileBuildingOnlyTheConstructionButtonsActAndTheHeaderRemovesAndNames)
{
  const int32_t x0 = left + 2;
  sheet.tab = 0;
  // Stage 1 must be begun but not finished, which takes a building of at least two stages.
  ASSERT_GE(building.get_stage_count(), 2);
  building.set_stage(1);
  jobst *construct = new_job();
  construct->job_type = JOB_CONSTRUCT_BUILDING;
  construct->add_general_ref(GENERAL_REF_BUILDING_HOLDER, building.id);
  building.jobs.push_back(construct);
  EXPECT_EQ(click(x0 + 3, top + 12), MAIN_INPUT_DONE) << "suspend construction";
  EXPECT_TRUE(construct->flags & JOB_FLAG_SUSPENDED);
  click(x0 + 3, top + 12);
  EXPECT_FALSE(construct->flags & JOB_FLAG_SUSPENDED) << "and resume";
  EXPECT_EQ(click(right - 13, top + 2), MAIN_INPUT_GO_ON) << "no header buttons while building";
  // Work has begun, so the building is not dropped at once but gets a removal job. Row 12, which
  // suspended construction before, then becomes the button that cancels the removal.
  EXPECT_EQ(click(x0 + 3, top + 15), MAIN_INPUT_DONE) << "begun: its removal is queued";
  EXPECT_TRUE(building.has_destroy_job());
  EXPECT_EQ(click(x0 + 3, top + 12), MAIN_INPUT_DONE) << "cancel removal";
  EXPECT_FALSE(building.has_destroy_job());

  building.set_stage(building.get_stage_count());
  EXPECT_EQ(click(right - 13, top + 2), MAIN_INPUT_DONE);
  EXPECT_TRUE(sheet.building_name_edit);
  // Asking for removal of a finished building only queues the job, so the sheet stays open on it.
  EXPECT_EQ(click(right - 9, top + 2), MAIN_INPUT_DONE) << "remove building";
  EXPECT_TRUE(building.has_destroy_job());
  EXPECT_TRUE(sheet.open);
}

using TableSheetInput = sheet_input_fixture<building_tablest>;

TEST_F(TableSheetInput, AContainedItemsButtonsForbidHideAndViewIt)
{
  unit_list_world records;
  test_creature_item &part = records.add_item(60, "table", ITEM_TYPE_TABLE);
  // A building's item lies at the building: the item sheet opens only on an
  // item with a place.
  part.pos.x = 3;
  part.pos.y = 3;
  part.pos.z = 0;
  building_itemst held;
  held.item = &part;
  building.contained_items.push_back(&held);
  // Asked for after the item is in place, so the rows below come from the same layout the input
  // uses and not from fixed numbers.
  const building_lower_areast a = building_lower_area(building, top, bottom, right);
  ASSERT_FALSE(a.has_links);
  // The middle column of button k in an item's row, three columns each. Button 1 views the item, 2
  // forbids it and 5 hides it.
  const auto box = [&](int32_t k) { return a.right - 19 + 3 * k + 1; };
  EXPECT_EQ(click(box(2), a.top + 1), MAIN_INPUT_DONE);
  EXPECT_TRUE(part.flags & ITEM_FLAG_FORBID);
  click(box(2), a.top + 2);
  EXPECT_FALSE(part.flags & ITEM_FLAG_FORBID);
  // An item's buttons cover three rows, a.top to a.top + 2, and the clicks so far have used each
  // of them; a.top + 3 would be a second item.
  click(box(5), a.top);
  EXPECT_TRUE(part.flags & ITEM_FLAG_HIDDEN);
  EXPECT_EQ(click(box(5), a.top + 3), MAIN_INPUT_GO_ON) << "below the only item";
  // Viewing comes last because it turns the sheet over to the item, after which the building's
  // buttons are gone.
  EXPECT_EQ(click(box(1), a.top + 1), MAIN_INPUT_DONE);
  EXPECT_EQ(sheet.kind, VIEW_SHEET_ITEM);
  EXPECT_EQ(sheet.id, 60);
  building.contained_items.clear();
}

using PlateSheetInput = sheet_input_fixture<building_trapst>;

TEST_F(PlateSheetInput, TheViewTabsSwitchAndALinkedBuildingsButtonLeavesForIt)
{
  building.set_subtype(TRAP_PRESSURE_PLATE);
  unit_list_world records;
  building_doorst door;
  door.id = 701;
  door.centerx = 30, door.centery = 31, door.z = 2;
  // The link holds only the door's id, so the door has to be in the world's list to be shown and
  // visited.
  world.building_handler.all.push_back(&door);
  test_creature_item &mechanism = records.add_item(61, "mechanism", ITEM_TYPE_TRAPPARTS);
  // A mechanism inside the plate that names the door as its target is what makes the two linked,
  // and so what brings up the view tabs.
  mechanism.add_general_ref(GENERAL_REF_BUILDING_TRIGGERTARGET, door.id);
  building_itemst held;
  held.item = &mechanism;
  building.contained_items.push_back(&held);
  const building_lower_areast a = building_lower_area(building, top, bottom, right);
  ASSERT_TRUE(a.has_links);
  EXPECT_EQ(click(left + 35, a.top - 3), MAIN_INPUT_GO_ON) << "the items are shown already";
  EXPECT_EQ(click(left + 5, a.top - 2), MAIN_INPUT_DONE);
  EXPECT_TRUE(sheet.show_linked_buildings);
  // Going to the door moves the view, and possibly the cursor. Both are globals, so they are saved
  // here and put back after the click.
  const int32_t saved[3] = {scrollx, scrolly, scrollz};
  const map_cursorst saved_cursor = cursor;
  EXPECT_EQ(click(a.right - 3, a.top + 1), MAIN_INPUT_DONE) << "to the door";
  EXPECT_FALSE(sheet.open) << "the sheet gives way to the view";
  scrollx = saved[0], scrolly = saved[1], scrollz = saved[2];
  cursor = saved_cursor;
  building.contained_items.clear();
  auto &all = world.building_handler.all;
  all.erase(std::remove(all.begin(), all.end(), &door), all.end());
}

TEST_F(WorkshopSheetInput, NineOrdersScrollByTheWheelAndTheBarAndEightDoNot)
{
  sheet.tab = 2;
  // Ids without orders behind them are enough, as scrolling depends only on how many there are.
  sheet.work_order_ids = {1, 2, 3, 4, 5, 6, 7, 8};
  frame.mouse_col = left + 10;
  frame.mouse_row = top + 15;
  // No click() here: the wheel needs the pointer over the list but no button pressed.
  enabler.mouse_in_grid = true;
  keys = {interface_key::CONTEXT_SCROLL_DOWN};
  EXPECT_EQ(building_sheet_input(frame, keys), MAIN_INPUT_GO_ON) << "eight fit";
  EXPECT_EQ(sheet.work_order_scroll, 0);
  sheet.work_order_ids.push_back(9);
  EXPECT_EQ(building_sheet_input(frame, keys), MAIN_INPUT_DONE);
  EXPECT_EQ(sheet.work_order_scroll, 1);
  // The scroll key must be gone before the click, or it would move the list down again while the
  // arrow moves it up.
  keys.clear();
  EXPECT_EQ(click(right - 2, top + 10), MAIN_INPUT_DONE) << "the bar's upper arrow";
  EXPECT_EQ(sheet.work_order_scroll, 0);
}

TEST_F(DisplaySheetInput, ARightClickClosesTheSheetAndClicksOnItNeverReachTheMap)
{
  frame.mouse_col = left + 40;
  frame.mouse_row = top + 20;
  // Set by hand, because click() goes straight to building_sheet_input and clears the button
  // itself, which would hide whether view_sheet_input used it up.
  enabler.mouse_in_grid = enabler.mouse_left_click = true;
  // Result and button say different things: no control was hit, yet the click is taken away so
  // that the map beneath does not act on it.
  EXPECT_EQ(view_sheet_input(frame, keys), MAIN_INPUT_GO_ON) << "nothing there";
  EXPECT_FALSE(enabler.mouse_left_click) << "but the click stays on the sheet";
  frame.mouse_col = left - 5;
  enabler.mouse_left_click = true;
  view_sheet_input(frame, keys);
  EXPECT_TRUE(enabler.mouse_left_click) << "beside the sheet the map gets it";
  enabler.mouse_left_click = false;
  enabler.mouse_right_click = true;
  EXPECT_EQ(view_sheet_input(frame, keys), MAIN_INPUT_DONE);
  EXPECT_FALSE(sheet.open);
  EXPECT_FALSE(enabler.mouse_right_click);
  sheet.open = true;
  // The same closing request as before, this time by key; only the layout keeps the sheet open.
  sheet.layout = 1;  // the embark preparation's sheet stays
  keys = {interface_key::LEAVESCREEN};
  view_sheet_input(frame, keys);
  EXPECT_TRUE(sheet.open);
  sheet.layout = 0;
}

TEST_F(LeverSheetInput, LinkLeverWithoutMechanismsWarnsAndARightClickEndsAPendingLink)
{
  building.set_subtype(TRAP_LEVER);
  sheet.tab = 0;
  EXPECT_EQ(click(right - 20, top + 8), MAIN_INPUT_DONE);
  EXPECT_TRUE(sheet.mechanism_warning) << "no mechanisms at hand";
  EXPECT_FALSE(sheet.link_mode);
  // Set by hand, since the click above could not start a link without mechanisms.
  sheet.link_mode = true;
  frame.mouse_col = frame.mouse_row = 5;
  enabler.mouse_in_grid = enabler.mouse_right_click = true;
  // A pending link is given up before the sheet is closed, so closing both takes a second right
  // click.
  EXPECT_EQ(view_sheet_input(frame, keys), MAIN_INPUT_DONE);
  EXPECT_FALSE(sheet.link_mode);
  EXPECT_TRUE(sheet.open) << "only the link is given up";
}

}  // namespace

namespace {

// What the selector list's check box does: the selected set, every
// callback, then the window's own end of the input.
void pick(unitst *unit, itemst *item, bool on)
{
  unit_selector_interfacest &selector = game.main_interface.unit_selector;
  widgets::unit_list &l = selector.get_unit_list();
  widgets::unit_list_record r;
  // The list knows its rows by kind and id together, so a unit and an item with the same number
  // stay apart.
  r.entry = {unit ? widgets::UNIT_LIST_ENTRY_UNIT : widgets::UNIT_LIST_ENTRY_ITEM, unit ? unit->id : item->id};
  r.unit = unit;
  r.item = item;
  if (on) l.selected_entries.insert(r.entry);
  else l.selected_entries.erase(r.entry);
  // The callbacks run after the set has changed, so they may change it again, as the worker choice
  // does when its master is picked a second time.
  for (const auto &fn : l.selection_callbacks) fn(r, on);
  // A callback only asks for closing. The window closes after the loop, not while its callbacks
  // are still being run.
  if (selector.close_requested) selector.close();
}

std::vector<int32_t> listed_ids()
{
  std::vector<int32_t> ids;
  // Ids are kept in the order offered, so tests can check who comes first as well as who is
  // listed.
  for (const auto &e : game.main_interface.unit_selector.get_unit_list().source_entries) ids.push_back(e.id);
  return ids;
}

// Clears the global selector when a test ends, even if a failed ASSERT leaves it early; otherwise
// the next test could find it open with old callbacks.
struct SelectorReset {
  ~SelectorReset()
  {
    unit_selector_interfacest &selector = game.main_interface.unit_selector;
    selector.close();
    selector.reset_context();
    selector.kind = -1;
  }
};

TEST_F(WorkshopSheetInput, AssignOpensTheWorkerChoiceWhichKeepsOneMasterAndTheLinksButtonOpensTheLinks)
{
  SelectorReset reset;
  unit_list_world records;
  unitst &a = records.add_unit(41), &b = records.add_unit(42);
  records.add_unit(43).profession = PROFESSION_CHILD;
  records.add_unit(44).flags1 |= UNIT_FLAGS1_TAME;
  records.add_unit(45).flags4 |= UNIT_FLAGS4_SPECIALIZED;  // only its own tasks: still a candidate
  records.add_unit(46).caste_flags.set_flag(CASTE_RAW_FLAG_PET);  // a pet that learns
  // The shop's type decides which skill the candidates are weighed by: type 0 puts a weight of 1
  // on carpentry.
  building.workshop_type = 0;                                // carpenter's
  sheet.tab = 1;
  unit_selector_interfacest &selector = game.main_interface.unit_selector;
  EXPECT_EQ(click(left + 3, top + 8), MAIN_INPUT_DONE) << "no master yet: the button at the top";
  ASSERT_TRUE(selector.shown());
  EXPECT_EQ(selector.kind, UNIT_SELECTOR_WORKER);
  EXPECT_EQ(game.main_interface.highlight_x, -30000);
  // The child 43, the tame 44 and the pet 46 are left out, while 45 stays although it does only
  // its own tasks.
  EXPECT_EQ(listed_ids(), (std::vector<int32_t>{41, 42, 45}));
  EXPECT_EQ(selector.get_unit_list().skill_weights[SKILL_CARPENTRY], 1);
  pick(&a, nullptr, true);
  EXPECT_EQ(building.profile.permitted_workers, std::vector<int32_t>{41});
  EXPECT_FALSE(selector.shown()) << "a new master ends the choice";

  // The master's row takes three lines above the button, so the same button is now found at top +
  // 11.
  EXPECT_EQ(click(left + 3, top + 11), MAIN_INPUT_DONE) << "with a master the button moves three rows down";
  ASSERT_TRUE(selector.shown());
  pick(&b, nullptr, true);
  EXPECT_EQ(building.profile.permitted_workers, std::vector<int32_t>{42}) << "one master: the old one goes";
  click(left + 3, top + 11);
  // Given as a tick, although b is master already: the callback goes by the shop's current master
  // and takes it off. It also unticks the entry that pick has just put in.
  pick(&b, nullptr, true);
  EXPECT_TRUE(building.profile.permitted_workers.empty()) << "picking the master again takes it off";
  EXPECT_TRUE(selector.shown()) << "and the choice stays open";
  EXPECT_TRUE(selector.get_unit_list().selected_entries.empty());

  // The workshop gone while the choice is open: the pick only closes it.
  world.building_handler.all.clear();
  pick(&a, nullptr, true);
  EXPECT_FALSE(selector.shown());
  world.building_handler.all.push_back(&building);

  EXPECT_EQ(click(right - 17, top + 2), MAIN_INPUT_DONE);
  EXPECT_TRUE(game.main_interface.stockpile_links_panel.open);
  EXPECT_EQ(game.main_interface.stockpile_links_panel.layout_mode, 1);
  EXPECT_EQ(game.main_interface.stockpile_links_panel.building_id, building.id);
}

TEST_F(ChainSheetInput, AssignOpensTheChainChoiceOfAnimalsAndCaptivesAndAPickChainsOne)
{
  SelectorReset reset;
  unit_list_world records;
  records.add_unit(61);  // a citizen: never chained
  unitst &dog = records.add_unit(62);
  // The test units count as people by default; without this flag the dog is an animal and may be
  // chained.
  dog.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  unitst &pet = records.add_unit(63);
  pet.caste_flags.clear_flag(CASTE_RAW_FLAG_INTELLIGENT_LEARNS);
  // Slot 0 names the owner, and that alone keeps this animal out of the list.
  pet.relationship_ids[0] = 61;  // has an owner
  unitst &captive = records.add_unit(64);
  captive.civ_id = -1;
  captive.flags1 |= UNIT_FLAGS1_CAGED;
  records.add_unit(65).civ_id = -1;  // a stranger walking free
  building_cagest cage;
  cage.assigned_units = {64};
  world.building_handler.lists[BUILDING_LIST_CAGE] = {&cage};
  world.building_handler.lists[BUILDING_LIST_CHAIN] = {&building};

  unit_selector_interfacest &selector = game.main_interface.unit_selector;
  EXPECT_EQ(click(left + 3, top + 8), MAIN_INPUT_DONE) << "no rows: the button at the top";
  ASSERT_TRUE(selector.shown());
  EXPECT_EQ(selector.kind, UNIT_SELECTOR_CHAIN);
  // Left are the free animal 62 and the captive 64. The citizen 61, the owned pet 63 and the
  // stranger 65, who is not caged, are not offered.
  EXPECT_EQ(listed_ids(), (std::vector<int32_t>{62, 64}));
  pick(&captive, nullptr, true);
  // One pick assigns the captive here, takes it off the cage's list and ends the choice, since a
  // chain has a single assignee.
  EXPECT_EQ(building.assigned_unit, &captive);
  EXPECT_TRUE(cage.assigned_units.empty()) << "out of its cage's list";
  EXPECT_FALSE(selector.shown());

  // With the captive assigned, the button sits below its row, and the
  // captive is no longer offered.
  EXPECT_EQ(click(left + 3, top + 11), MAIN_INPUT_DONE);
  EXPECT_EQ(listed_ids(), std::vector<int32_t>{62});
  world.building_handler.lists[BUILDING_LIST_CAGE].clear();
  world.building_handler.lists[BUILDING_LIST_CHAIN].clear();
  // The captive belongs to records, which ends before the fixture's building does.
  building.assigned_unit = nullptr;
}

TEST_F(CageSheetInput, AssignOpensTheCageChoiceWithItsAssigneesTickedAndATickMovesACreatureHere)
{
  SelectorReset reset;
  unitst &kept = records.add_unit(71);
  unitst &other = records.add_unit(72);
  building.assigned_units = {71};
  other_cage.assigned_units = {72};
  unit_selector_interfacest &selector = game.main_interface.unit_selector;
  EXPECT_EQ(click(left + 3, top + 29), MAIN_INPUT_DONE);
  ASSERT_TRUE(selector.shown());
  EXPECT_EQ(selector.kind, UNIT_SELECTOR_CAGE);
  const std::vector<int32_t> ids = listed_ids();
  ASSERT_FALSE(ids.empty());
  // Assignees lead the list and come ticked, so unticking is how they are released.
  EXPECT_EQ(ids.front(), 71) << "the assignee first";
  EXPECT_TRUE(selector.get_unit_list().selected_entries.count({widgets::UNIT_LIST_ENTRY_UNIT, 71}));
  // Ticking moves the creature: it is added after 71 here and leaves the other cage. A cage takes
  // many, so unlike the chain the choice stays open.
  pick(&other, nullptr, true);
  EXPECT_EQ(building.assigned_units, (std::vector<int32_t>{71, 72}));
  EXPECT_TRUE(other_cage.assigned_units.empty()) << "one cage at a time";
  pick(&kept, nullptr, false);
  EXPECT_EQ(building.assigned_units, std::vector<int32_t>{72});
  EXPECT_TRUE(selector.shown()) << "ticks keep the choice open";

  test_creature_item &frog = records.add_item(80, "frog");
  // A creature kept as an item takes another path: its id goes to assigned_items and the item
  // itself gets a reference to the cage. Unticking has to undo both, or the item would still claim
  // a cage that no longer lists it.
  pick(nullptr, &frog, true);
  EXPECT_EQ(building.assigned_items, std::vector<int32_t>{80});
  EXPECT_TRUE(frog.has_general_ref(GENERAL_REF_BUILDING_CAGED, building.id));
  pick(nullptr, &frog, false);
  EXPECT_TRUE(building.assigned_items.empty());
  EXPECT_TRUE(!frog.has_general_ref_kind(GENERAL_REF_BUILDING_CAGED));
}

} // namespace
