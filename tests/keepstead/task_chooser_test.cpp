// The work-order task chooser: the workshop where a task is done, the
// chooser's reset, and choosing a task to make a work order.
#include <gtest/gtest.h>

#include <cctype>

#include "core/enabler.h"
#include "defs/inorganic_raw.h"
#include "defs/item/itemdef_tool.h"
#include "defs/item/itemdef_weapon.h"
#include "defs/itemdef.h"
#include "defs/itemdef_flags.h"
#include "defs/material.h"
#include "defs/material_vocab.h"
#include "defs/world_raws.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/task_chooser.h"
#include "keepstead/task_chooser_render.h"
#include "keepstead/work_order.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "ui/support/grid_reading.h"
#include "world/world.h"

namespace {

// Inorganic 0 is a metal, 1 a stone; built-in material 3 is glass, 4 both
// glass and metal (to see which test comes first), 7 neither.
struct task_workshop : testing::Test {
  // Tests reach these definitions by subtype, not by pointer. The rows of the table count on the
  // order of creation: the bow is weapon 0, the stand tool 0 and the pot tool 1, so a definition
  // created earlier in the constructor would shift those rows.
  itemdef_weaponst *bow = nullptr;
  itemdef_toolst *stand = nullptr, *pot = nullptr;
  task_workshop() {
    // The push order gives the indices: metal lands at 0 and stone at 1, provided the global list
    // is empty when the fixture starts. The destructor leaves it empty.
    for (bool metal : {true, false}) {
      auto *raw = new inorganic_rawst();
      if (metal) raw->material.flags.set_flag(MATERIAL_FLAG_IS_METAL);
      world.raws.inorganics.inorganics.push_back(raw);
    }
    // This points into the registry's own array, so the slots set below are what the code under
    // test reads.
    materialst **builtin = world.raws.material_registry.builtin_materials;
    for (int16_t type : {3, 4, 7}) {
      // The slot may already hold a material, which is freed before its pointer is overwritten. A
      // null slot is fine, since deleting null does nothing.
      delete builtin[type];
      builtin[type] = new materialst();
    }
    builtin[3]->flags.set_flag(MATERIAL_FLAG_IS_GLASS);
    builtin[4]->flags.set_flag(MATERIAL_FLAG_IS_GLASS);
    builtin[4]->flags.set_flag(MATERIAL_FLAG_IS_METAL);
    bow = static_cast<itemdef_weaponst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_WEAPON));
    // An ammunition token is what sets this weapon apart: the row for job 96 with subtype 0
    // expects kind 7, while the same material and bits with subtype -1 expect kind 0.
    bow->ammo_token = "ARROW";
    stand = static_cast<itemdef_toolst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_TOOL));
    // Only the stand carries the furniture flag. With material 420 and no bits, tool 0 therefore
    // goes to kind 2 and tool 1 to kind 3.
    stand->flags.set_flag(ITEMDEF_TOOL_FLAG_FURNITURE);
    pot = static_cast<itemdef_toolst *>(world.raws.itemdefs.create(ITEMDEF_TYPE_TOOL));
  }
  // The raws are global and outlive the fixture, so what the constructor put there is taken out
  // again by hand.
  ~task_workshop() override {
    for (inorganic_rawst *raw : world.raws.inorganics.inorganics) delete raw;
    world.raws.inorganics.inorganics.clear();
    materialst **builtin = world.raws.material_registry.builtin_materials;
    for (int16_t type : {3, 4, 7}) {
      delete builtin[type];
      // The slot must not keep a freed pointer, because the next task_workshop constructor deletes
      // whatever it finds there.
      builtin[type] = nullptr;
    }
    // The definitions came from create, so they go back through destroy and not through delete,
    // newest first.
    world.raws.itemdefs.destroy(pot);
    world.raws.itemdefs.destroy(stand);
    world.raws.itemdefs.destroy(bow);
  }
};

// Each row gives a task's job, subtype, material and category bits, then the building type and
// kind expected. Material type 0 reads the index as an inorganic: 0 is the metal, 1 the stone, and
// 9 is past the end, which job 67 still sends to kind 2 as it does stone. Material 420 is neither
// inorganic nor one of the fixture's built-ins, so those rows are decided by the bits alone, or by
// the tool or weapon.
TEST_F(task_workshop, EachTaskFindsItsWorkshopOrFurnace) {
  // These are the two building types used in the type column. A pair of -1, -1 in a row means that
  // the task has no workshop.
  const int16_t W = 13, F = 5;
  const struct {
    int16_t job, subtype, mat_type;
    int32_t mat_index;
    uint32_t category;
    int32_t type, kind;
  } cases[] = {
      {13, -1, 0, 0, 0, -1, -1},  {246, -1, 0, 0, 0, -1, -1}, {14, -1, -1, -1, 0, W, 16}, {184, -1, -1, -1, 0, F, 0},
      {50, -1, 0, 0, 0, -1, -1},  // a job of no workshop
      // First group (a barrel): metal first, then inorganic or craft bits, then glass.
      {125, -1, 0, 0, 0, W, 5},   {125, -1, 0, 1, 0, W, 3},    {125, -1, 3, -1, 0, F, 2},  {125, -1, 4, -1, 0, W, 5},
      {125, -1, 3, -1, 0x20, W, 3}, {125, -1, 420, 0, 0x2, W, 0}, {125, -1, 420, 0, 0x10, W, 11},
      {125, -1, 420, 0, 0, W, 13},
      // Second group (a door): stone to the mason, metal to the forge, never the carpenter.
      {67, -1, 0, 1, 0x2, W, 2},  {67, -1, 0, 0, 0x2, W, 5},   {67, -1, 0, 9, 0, W, 2},    {67, -1, 3, -1, 0, F, 2},
      {67, -1, 420, 0, 0x2, W, 0},
      // Third group (crafts): glass before metal.
      {82, -1, 4, -1, 0, F, 2},   {82, -1, 0, 0, 0, W, 5},     {82, -1, 7, -1, 0, W, 3},   {236, -1, 0, 1, 0, W, 3},
      // Weapons.
      {96, -1, 0, 0, 0, W, 5},    {96, -1, 0, 1, 0, W, 3},     {96, -1, 3, -1, 0, F, 2},   {96, 0, 420, 0, 0x2, W, 7},
      {96, -1, 420, 0, 0x2, W, 0}, {96, -1, 420, 0, 0x20, W, 3}, {96, -1, 420, 0, 0x10, W, 11},
      {96, -1, 420, 0, 0, W, 13}, {96, -1, 7, -1, 0, W, 3},   {96, -1, 7, -1, 0x1000, W, 13},
      // Tools.
      {216, 0, 4, -1, 0, F, 2},   {216, 0, 0, 0, 0, W, 5},     {216, 0, 420, 0, 0x10, W, 11},
      {216, 0, 420, 0, 0, W, 2},  {216, 1, 420, 0, 0, W, 3},   {216, 0, 420, 0, 0x2, W, 0}, {216, 1, 420, 0, 0x2, W, 3},
      {216, 9, 420, 0, 0, -1, -1},  // no such tool
  };
  for (const auto &c : cases) {
    // Starting from 99, a value no row expects, shows that the function writes both results even
    // when the answer is -1, -1.
    int32_t type = 99, kind = 99;
    get_task_workshop(c.job, c.subtype, c.mat_type, c.mat_index, c.category, type, kind);
    // The rows share these checks, so the message names the row. The bits print in decimal, 0x20
    // as 32, and the subtype is not printed: the two rows of job 96 with material 420 and bits 2
    // differ only in the kind expected, 7 or 0.
    EXPECT_EQ(type, c.type) << "job " << c.job << " material " << c.mat_type << ":" << c.mat_index << " bits "
                            << c.category;
    EXPECT_EQ(kind, c.kind) << "job " << c.job << " material " << c.mat_type << ":" << c.mat_index << " bits "
                            << c.category;
  }
}

// The chooser on a 160 x 60 grid: categories in columns 6 to 66 from row 6,
// the filter on rows 6 to 8 and the tasks from row 9, in columns 70 to 129.
struct task_chooser : testing::Test {
  game_interfacest &gi = game.main_interface;
  // A reference to the game's own panel, which task_chooser_input works on, and not a copy.
  // Whatever a test changes here stays until the destructor undoes it.
  task_chooser_panelst &chooser = game.main_interface.all_tasks_panel;
  main_input_framest frame;
  ui_key_set keys;
  // Read before the constructor body runs, so it holds the figure from before the test and the
  // destructor can put it back.
  int16_t saved_population = plotinfo.population_figure;

  task_chooser() {
    frame.left_col = 0;
    frame.right_col = 159;
    frame.grid_rows = 60;
    chooser.open = 1;
    // The same id is given to the view sheet in the first test, which is how the new order finds
    // its way onto the open sheet.
    chooser.workshop_id = 12;
    // Two categories hold tasks of the same three names, told apart only by job type: 68 in the
    // first and 69 in the second.
    for (int32_t c = 0; c < 2; ++c) {
      auto *category = new task_category();
      for (const char *name : {"make chair", "make door", "make bin"}) {
        auto *task = new task_record();
        task->job_type = int16_t(68 + c);
        task->display_name = name;
        // The names are already lower case, so this equals the search text that open_task_chooser
        // would make of them.
        task->search_text = name;
        category->tasks.push_back(task);
      }
      chooser.task_categories.push_back(category);
    }
    chooser.selected_category = 0;
  }
  // The tests share the game, world, plotinfo and enabler globals, so each one touched is put back
  // here.
  ~task_chooser() override {
    task_chooser_reset(chooser);
    // The reset keeps the workshop id, so it has to be cleared separately.
    chooser.workshop_id = -1;
    for (work_orderst *order : world.work_orders) delete order;
    world.work_orders.clear();
    plotinfo.population_figure = saved_population;
    gi.view_sheet.open = false;
    gi.view_sheet.work_order_ids.clear();
    enabler.mouse_left_click = enabler.mouse_in_grid = false;
  }
  // Places the mouse, presses the left button and runs the input once. The button is set afresh on
  // each call, so a click does not depend on what the previous one left behind.
  main_input_result click(int32_t col, int32_t row) {
    frame.mouse_col = col;
    frame.mouse_row = row;
    enabler.mouse_in_grid = true;
    enabler.mouse_left_click = true;
    return task_chooser_input(frame, keys);
  }
};

// Tasks take three rows each from row 9, so row 13 is in the second, (13 - 9) / 3 = 1, and row 10
// in the first. The low bit of the status is the validated mark: set at a population of 19, clear
// at 20.
TEST_F(task_chooser, ANewOrderAsksForTenAndIsValidatedOnlyInASmallKeepstead) {
  plotinfo.population_figure = 19;
  // The sheet must be open, show a building and carry the chooser's workshop id for the new order
  // to be expected in its list.
  gi.view_sheet.open = true;
  gi.view_sheet.kind = VIEW_SHEET_BUILDING;
  gi.view_sheet.id = 12;
  EXPECT_EQ(click(80, 13), MAIN_INPUT_DONE);  // the second task
  ASSERT_EQ(world.work_orders.size(), 1u);
  // This reference stays good when the second order is added, since the list holds pointers and
  // only the pointers may move.
  const work_orderst &order = *world.work_orders[0];
  EXPECT_EQ(order.amount_left, 10);
  EXPECT_EQ(order.amount_total, 10);
  EXPECT_EQ(order.status & 1u, 1u);
  EXPECT_EQ(order.workshop_id, 12);
  EXPECT_EQ(order.job_type, 68);
  EXPECT_FALSE(chooser.open);
  EXPECT_EQ(gi.view_sheet.work_order_ids, std::vector<int32_t>{order.id}) << "the open sheet shows it at once";

  // Choosing a task closed the chooser, so it has to be opened again before the next click.
  chooser.open = 1;
  plotinfo.population_figure = 20;
  click(80, 10);
  ASSERT_EQ(world.work_orders.size(), 2u);
  EXPECT_EQ(world.work_orders[1]->status & 1u, 0u);
  EXPECT_EQ(world.work_orders[1]->id, order.id + 1);
}

TEST_F(task_chooser, AnotherCategoryEmptiesTheFilterAndHiddenTasksTakeNoRows) {
  chooser.filter = "bin";
  chooser.filter_entry = true;
  // Whether a task is shown is stored in the task itself, so a filter written straight into the
  // field does nothing until this runs.
  filter_task_list(chooser);
  EXPECT_EQ(click(80, 13), MAIN_INPUT_GO_ON) << "only one task is shown";
  EXPECT_TRUE(world.work_orders.empty());
  EXPECT_EQ(click(20, 7), MAIN_INPUT_GO_ON) << "the chosen category changes nothing";
  EXPECT_EQ(chooser.filter, "bin");
  // With the other two hidden, "make bin" moves up from the third place to rows 9 to 11.
  EXPECT_EQ(click(80, 10), MAIN_INPUT_DONE);
  ASSERT_EQ(world.work_orders.size(), 1u);

  chooser.open = 1;
  // Categories also take three rows each, from row 6, so row 10 is in the second: (10 - 6) / 3 =
  // 1.
  EXPECT_EQ(click(20, 10), MAIN_INPUT_DONE);
  EXPECT_EQ(chooser.selected_category, 1);
  EXPECT_TRUE(chooser.filter.empty());
  EXPECT_FALSE(chooser.filter_entry);
  EXPECT_EQ(click(80, 7), MAIN_INPUT_DONE);
  EXPECT_TRUE(chooser.filter_entry);

  // The second category is selected at this point, so the 0 checked below comes from the reset.
  // The workshop id is the one thing here that it keeps.
  task_chooser_reset(chooser);
  EXPECT_EQ(chooser.workshop_id, 12);
  EXPECT_EQ(chooser.selected_category, 0);
  EXPECT_TRUE(chooser.task_categories.empty());
}

}  // namespace

namespace {

task_record *task_row(int16_t job_type, uint32_t material_category = 0) {
  auto *task = new task_record();
  task->job_type = job_type;
  // The category bits live in the third detail word, which is signed, hence the cast. They are 0
  // unless the caller gives them.
  task->detail_words[2] = int32_t(material_category);
  return task;
}

// Gem cutting and raw glass share nothing with melting; job 10 belongs to no
// workshop and is listed under "All tasks" only.
TEST(TaskChooserOpening, AllTasksFirstThenOneCategoryPerKindInFirstUse) {
  // The expected kinds are looked up and not written as numbers. The assertions after the lookups
  // make sure that both jobs have a workshop and that the two differ, without which three
  // categories would be the wrong count.
  int32_t gem_type = -1, gem_subtype = -1, melt_type = -1, melt_subtype = -1;
  get_task_workshop(84, -1, -1, -1, 0, gem_type, gem_subtype);
  get_task_workshop(90, -1, -1, -1, 0, melt_type, melt_subtype);
  ASSERT_NE(gem_type, -1);
  ASSERT_NE(melt_type, -1);
  ASSERT_FALSE(gem_type == melt_type && gem_subtype == melt_subtype);
  task_chooser_panelst chooser;
  chooser.filter = "old";
  // Job 84 is given twice and job 10 has no workshop, so four tasks make "All tasks" with 4, then
  // the kind of job 84 with 2, then that of job 90.
  open_task_chooser(chooser, -1, {task_row(10), task_row(84), task_row(90), task_row(84)});
  EXPECT_TRUE(chooser.open);
  EXPECT_EQ(chooser.workshop_id, -1);
  EXPECT_TRUE(chooser.filter.empty());
  ASSERT_EQ(chooser.task_categories.size(), 3u);
  EXPECT_EQ(chooser.task_categories[0]->name, "All tasks");
  EXPECT_EQ(chooser.task_categories[0]->tasks.size(), 4u);
  EXPECT_EQ(chooser.task_categories[1]->building_type, gem_type);
  EXPECT_EQ(chooser.task_categories[1]->building_subtype, gem_subtype);
  EXPECT_EQ(chooser.task_categories[1]->tasks.size(), 2u);
  EXPECT_FALSE(chooser.task_categories[1]->name.empty());
  EXPECT_EQ(chooser.task_categories[2]->building_type, melt_type);
  EXPECT_EQ(chooser.selected_category, 0);
  const task_record &cut = *chooser.task_categories[1]->tasks[0];
  EXPECT_FALSE(cut.display_name.empty());
  std::string lower = cut.display_name;
  // The cast matters because tolower is undefined for a negative char.
  for (char &c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(cut.search_text, lower);
  for (const task_record *task : chooser.task_categories[0]->tasks) EXPECT_TRUE(task->shown);

  // For one workshop: its own kind only, no "All tasks".
  building_furnacest furnace;
  furnace.id = 812;
  furnace.set_subtype(int16_t(melt_subtype));
  // The furnace is a local, so its pointer must leave the global list before the test ends. Added
  // last, it can be taken off with pop_back.
  world.building_handler.all.push_back(&furnace);
  // The furnace can stand for the melting workshop only if that kind is a furnace at all;
  // otherwise this part does not apply.
  if (melt_type == furnace.get_type()) {
    // The chooser still holds the categories of the first opening, so finding just one afterwards
    // also shows that they were replaced.
    open_task_chooser(chooser, furnace.id, {task_row(84), task_row(90)});
    ASSERT_EQ(chooser.task_categories.size(), 1u);
    EXPECT_EQ(chooser.task_categories[0]->building_type, melt_type);
    // The gem task is in no category of this workshop, yet it stays in the full list.
    EXPECT_EQ(chooser.all_tasks.size(), 2u);
  }
  world.building_handler.all.pop_back();
  task_chooser_reset(chooser);
}

// The chooser drawn on a 160 x 60 grid: the window spans columns 4 to 131,
// its halves meet at column 68; names start at column 13 on the left (boxes
// to 66) and 70 on the right (boxes to 129).
TEST(TaskChooserRender, CategoriesTasksAndTheSearchBoxWhereTheInputTakesThem) {
  scoped_screen grid{160, 60};
  task_chooser_panelst chooser;
  chooser.open = 1;
  const std::string long_name(54, 'x');  // w - 6 with w = 60: cut to 53, dots at its end
  for (const std::string &name : {std::string("All tasks"), long_name}) {
    auto *category = new task_category();
    category->name = name;
    for (const char *task_name : {"Make chair", "Make door"}) {
      auto *task = new task_record();
      task->display_name = task_name;
      category->tasks.push_back(task);
    }
    chooser.task_categories.push_back(category);
  }
  chooser.task_categories[1]->building_type = -2;  // no icon
  chooser.selected_category = 0;
  render_task_chooser(chooser, 0, 159, 0);
  // Names are drawn on the middle row of their three: row 7 for rows 6 to 8, row 10 for rows 9 to
  // 11.
  EXPECT_EQ(seen_row(7, 13, 9), "All tasks");
  EXPECT_EQ(seen_row(10, 13, 53), std::string(50, 'x') + "...");
  EXPECT_EQ(seen_row(7, 72, 3), "...");
  EXPECT_EQ(seen_row(10, 70, 10), "Make chair");
  EXPECT_EQ(seen_row(13, 70, 9), "Make door");

  // Typing shows the text and its cursor; a hidden task takes no row and the
  // scrolled list starts lower.
  blank_grids();
  // The filter is set by hand without filter_task_list, so the hidden flag below is set by hand
  // too.
  chooser.filter = "do";
  chooser.filter_entry = true;
  chooser.task_categories[0]->tasks[0]->shown = false;
  render_task_chooser(chooser, 0, 159, 100);
  EXPECT_EQ(seen_row(7, 72, 3), "do_");
  EXPECT_EQ(seen_row(10, 70, 9), "Make door");
  EXPECT_FALSE(shows("Make chair"));

  // Without a chosen category only the left column is drawn.
  blank_grids();
  // The filter still holds "do", so its absence below shows that the search box goes away with the
  // task list.
  chooser.selected_category = -1;
  render_task_chooser(chooser, 0, 159, 0);
  EXPECT_TRUE(shows("All tasks"));
  EXPECT_FALSE(shows("Make door"));
  EXPECT_FALSE(shows("do"));
  task_chooser_reset(chooser);
}

}  // namespace
