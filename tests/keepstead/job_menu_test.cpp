// The add-job menu's buttons and list (choices, ordering, presses, backing
// out) and its drawing on the building sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "defs/misc/descriptors.h"
#include "defs/world_raws.h"
#include "keepstead/building_sheet.h"
#include "keepstead/game.h"
#include "keepstead/job_menu.h"
#include "keepstead/sheet_render.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/job.h"
#include "defs/item_types.h"
#include "history/histfig.h"
#include "history/world_history.h"
#include "keepstead/plotinfo.h"
#include "keepstead/plotinfo_saved_records.h"
#include "objects/item_kinds.h"
#include "objects/item_list_ids.h"
#include "units/syndromes/ghost_record.h"
#include "units/unit.h"
#include "ui/support/grid_reading.h"
#include "world/world.h"

namespace {

// Tests the one shared job menu that building_job_menu() returns: buttons enter it as they are
// created, build_job_menu_display_list puts them in order and filters them, and pressing one
// stores a choice, adds a job or remakes the menu. Pressing can destroy the buttons, so a test
// must not touch its references after a rebuild or a close. Resetting the interface before and
// after each test keeps buttons and choices from carrying over. The derived sheet fixture adds a
// screen and a workshop, draws the menu and checks text, places and colours.
struct JobMenuTest : testing::Test {
  JobMenuTest() { game.main_interface.reset(0); }
  ~JobMenuTest() override
  {
    game.main_interface.reset(0);
    world.job_handler.clear();
  }
  building_job_menust &menu = building_job_menu();
};

template <typename B>
B &add(std::string label, int32_t group = 0)
{
  // The button is not stored by hand because its constructor enters it into the menu. The menu
  // owns it from then on, so the tests do not delete it, and the reference returned is good only
  // until the menu is cleared or remade.
  auto *b = new B();
  b->label = std::move(label);
  b->sort_group = group;
  return *b;
}

TEST_F(JobMenuTest, SelectorsKeepTheirOrderAndSortedButtonsFollowByGroupThenLabel)
{
  auto &s1 = add<interface_button_building_material_selectorst>("wood (opens menu)");
  auto &j1 = add<interface_button_building_new_jobst>("make bed", 0);
  auto &s2 = add<interface_button_building_category_selectorst>("armor (opens menu)");
  auto &j2 = add<interface_button_building_new_jobst>("construct door", 1);
  auto &j3 = add<interface_button_building_new_jobst>("construct chair", 0);
  auto &c1 = add<interface_button_building_color_selectorst>("mix red dye (opens menu)", 0);
  auto &back = add<interface_button_building_category_selectorst>("back");
  // remove() makes this the back button: it leaves the live buttons but stays in the full list,
  // which is why seven buttons are counted while six are shown.
  back.remove();
  build_job_menu_display_list("");
  // The wood and armor selectors stay in the order made, although armor would sort first. Then
  // comes group 0 by label, chair, bed and dye, and last the door of group 1. The colour selector
  // is sorted among the jobs and not kept at the front.
  const std::vector<interface_button_buildingst *> expected{&s1, &s2, &j3, &j1, &c1, &j2};
  EXPECT_EQ(menu.display_list, expected) << "the back button is never listed";
  EXPECT_EQ(menu.buttons.size(), 7u);
  EXPECT_TRUE(job_menu_has_back());

  build_job_menu_display_list("CONSTRUCT");
  const std::vector<interface_button_buildingst *> filtered{&j3, &j2};
  EXPECT_EQ(menu.display_list, filtered) << "the filter is lower-cased";
}

TEST_F(JobMenuTest, SelectorsStoreOnlyTheirOwnChoice)
{
  // The category is set beforehand so that a press which wrote more than its own choice would
  // show.
  menu.chosen_category = 2;
  auto &wood = add<interface_button_building_material_selectorst>("wood");
  wood.material_class_flags = MATERIAL_CLASS_WOOD;
  wood.press();
  EXPECT_EQ(menu.chosen_category, 2) << "a material choice keeps the category";
  EXPECT_EQ(menu.chosen_material_flags, uint32_t(MATERIAL_CLASS_WOOD));
  EXPECT_EQ(menu.chosen_mat_type, -1);
  auto &colour = add<interface_button_building_color_selectorst>("red");
  colour.job_type = 243;
  colour.color = 5;
  colour.press();
  EXPECT_EQ(menu.chosen_color_job, 243);
  EXPECT_EQ(menu.chosen_color, 5);
  EXPECT_EQ(menu.chosen_material_flags, uint32_t(MATERIAL_CLASS_WOOD));
  EXPECT_EQ(menu.buttons.size(), 2u) << "no rebuild without the flag";

  // With the flag the menu is made again: the pressed button goes with the
  // rest, the choice stays.
  building_workshopst shop;
  auto &category = add<interface_button_building_category_selectorst>("furniture");
  category.building = &shop;
  // The building is needed because a rebuild makes the menu again for it; the two earlier presses
  // had no rebuild flag and did without one.
  category.category = 2;
  category.rebuild = 1;
  menu.scroll = 4;
  // This press destroys all three buttons made above, so `wood`, `colour` and `category` must not
  // be used after it.
  category.press();
  EXPECT_EQ(menu.chosen_category, 2);
  EXPECT_EQ(menu.scroll, 0);
  EXPECT_TRUE(menu.buttons.empty());

  // Clearing the sheet's state is what drops the choices; the rebuild above kept them.
  sheet_state_clear();
  EXPECT_EQ(menu.chosen_category, -1);
  EXPECT_EQ(menu.chosen_color, -1);
  EXPECT_EQ(menu.chosen_material_flags, 0u);
}

TEST_F(JobMenuTest, LabelsOfTheSelectors)
{
  auto *red = new descriptor_color_rawst();
  red->name = "crimson";
  world.raws.descriptors.colors.push_back(red);
  // The new colour is at the end, so its index is taken from the size and holds whatever colours
  // are already loaded.
  const int32_t index = int32_t(world.raws.descriptors.colors.size()) - 1;
  const struct {
    int16_t job;
    const char *label;
  } cases[] = {{243, "Mix crimson dye (opens menu)"},
               {191, "Tint cloth crimson (opens menu)"},
               {190, "Tint thread crimson (opens menu)"},
               {244, "Tint leather crimson (opens menu)"}};
  auto &colour = add<interface_button_building_color_selectorst>("");
  colour.color = index;
  for (const auto &c : cases) {
    colour.job_type = c.job;
    // The text is new for each case because get_label adds to what is there.
    std::string text;
    colour.get_label(text);
    EXPECT_EQ(text, c.label);
  }
  std::string twice;
  colour.get_label(twice);
  colour.get_label(twice);
  EXPECT_EQ(twice, "Tint leather crimson (opens menu)Tint leather crimson (opens menu)") << "it appends";
  // The colour leaves the shared list before it is deleted, so that no later reader meets a freed
  // record.
  world.raws.descriptors.colors.pop_back();
  delete red;

  auto &category = add<interface_button_building_category_selectorst>("");
  std::string text;
  category.category = 9;
  category.get_label(text);
  EXPECT_EQ(text, "Dye cloth a specific color (opens menu)");
  category.category = 12;
  // Category 12 has no wording of its own, so only the ending is added to the "x" that was there.
  text = "x";
  category.get_label(text);
  EXPECT_EQ(text, "x (opens menu)");
  auto &custom = add<interface_button_building_custom_category_selectorst>("");
  custom.category_id = "NO_SUCH_CATEGORY";
  // The text still holds the previous label, and the result shows that this selector replaces it
  // where the others append. An unknown category is shown by its id.
  custom.get_label(text);
  EXPECT_EQ(text, "NO_SUCH_CATEGORY (opens menu)");
}

TEST_F(JobMenuTest, ANewJobGoesToTheBuildingAtItsCentreAndTheOpenSheetCloses)
{
  building_workshopst shop;
  shop.id = 77;
  // The centre is given three different numbers so that swapped coordinates would show in the
  // job's position.
  shop.centerx = 10, shop.centery = 11, shop.z = 3;
  auto &bed = add<interface_button_building_new_jobst>("construct bed");
  bed.building = &shop;
  bed.job_type = 69;
  bed.material_type = 420;
  bed.material_index = 7;
  bed.material_class_flags = MATERIAL_CLASS_WOOD;
  auto &off = add<interface_button_building_new_jobst>("disabled");
  off.building = &shop;
  off.job_type = 70;
  // A note alone does not stop a task; it is this flag that makes is_enabled() false and the press
  // do nothing.
  off.disabled = 1;
  off.requirement_note = "[Requires fuel]";
  EXPECT_FALSE(off.is_enabled());
  off.press();
  EXPECT_TRUE(shop.jobs.empty()) << "a disabled task adds nothing";

  // Whether the sheet is open decides what becomes of the menu after a task is added, so the
  // closed case is tried first, while the button has to survive for a second press.
  game.main_interface.view_sheet.open = false;
  bed.press();
  ASSERT_EQ(shop.jobs.size(), 1u);
  const jobst &job = *shop.jobs[0];
  EXPECT_EQ(job.job_type, 69);
  EXPECT_EQ(job.mat_type, 420);
  EXPECT_EQ(job.mat_index, 7);
  EXPECT_EQ(job.material_category, uint32_t(MATERIAL_CLASS_WOOD));
  EXPECT_EQ(job.pos.x, 10);
  EXPECT_EQ(job.pos.y, 11);
  EXPECT_EQ(job.pos.z, 3);
  bool holder = false;
  // The job must point back to its building, so its references are searched for a building holder.
  for (const general_refst *ref : job.general_refs)
    holder = holder || (ref && ref->get_type() == GENERAL_REF_BUILDING_HOLDER);
  EXPECT_TRUE(holder);
  EXPECT_EQ(menu.buttons.size(), 2u) << "the menu stays for more tasks while the sheet is shut";

  game.main_interface.view_sheet.open = true;
  // With at_building off the job keeps the unset position of -30000 and is still added to the
  // shop's list.
  bed.at_building = 0;
  // The menu closes in this press and takes its buttons with it, so `bed` must not be used
  // afterwards.
  bed.press();
  ASSERT_EQ(shop.jobs.size(), 2u);
  EXPECT_EQ(shop.jobs[1]->pos.x, -30000);
  EXPECT_TRUE(menu.buttons.empty()) << "added from the open sheet: the menu closes";
  // The jobs are freed by the test, and the list is emptied so that the shop is not left with dead
  // pointers when it goes out of scope.
  for (jobst *j : shop.jobs) delete_job(j);
  shop.jobs.clear();
}

TEST_F(JobMenuTest, ADyeJobShowsItsColourAndATintNone)
{
  auto &dye = add<interface_button_building_new_jobst>("dye");
  dye.job_type = 190;
  EXPECT_EQ(dye.get_color_swatch(), -1);
  // For a dye job the colour is held in `target`; until that is set there is no swatch.
  dye.target = 4;
  EXPECT_EQ(dye.get_color_swatch(), 4);
  dye.color_a = 2;
  EXPECT_EQ(dye.get_color_swatch(), -1) << "a tint";
  // The target is still 4 and the tint is taken off on the next line, so the missing swatch can
  // only come from the job type.
  dye.job_type = 70;
  dye.color_a = -1;
  EXPECT_EQ(dye.get_color_swatch(), -1);
}

TEST_F(JobMenuTest, ANewButtonIsListedTwiceAndTheBackButtonOnlyAmongAll)
{
  auto &first = add<interface_button_building_category_selectorst>("armor");
  auto &plain = add<interface_button_buildingst>("plain");
  EXPECT_EQ(menu.buttons.back(), &plain) << "last in the list of all buttons";
  EXPECT_EQ(menu.visible_buttons.back(), &plain) << "and last among the live ones";
  std::string label;
  // add() gave this button the label "plain", but the base class's get_label does not use it and
  // gives a fixed word.
  plain.get_label(label);
  EXPECT_EQ(label, "Button") << "the label of a button that gives none";
  plain.remove();
  EXPECT_EQ(plain.back, 1);
  EXPECT_EQ(menu.buttons, (std::vector<interface_button_buildingst *>{&first, &plain}));
  EXPECT_EQ(menu.visible_buttons, std::vector<interface_button_buildingst *>{&first});
  // A second remove() must find nothing to take out and must leave the other live button alone.
  plain.remove();
  EXPECT_EQ(menu.visible_buttons, std::vector<interface_button_buildingst *>{&first}) << "out of the live list already";
}

TEST_F(JobMenuTest, BackingOutPressesTheBackButtonElseClosesTheMenu)
{
  std::string filter = "bed";
  auto &a = add<interface_button_building_category_selectorst>("armor");
  a.category = 1;
  menu.chosen_category = 1;
  auto &back = add<interface_button_building_category_selectorst>("back");
  // Pressing back stores this category, and -1 means none chosen, so going back leads to the top
  // level.
  back.category = -1;
  back.remove();
  // True means a back button was found and pressed, so the menu stays open. The search text is
  // cleared as well, since it was typed for the level being left.
  EXPECT_TRUE(back_out_of_job_menu(filter)) << "no rebuild: the level stays";
  EXPECT_EQ(menu.chosen_category, -1);
  EXPECT_TRUE(filter.empty());
  // Without its mark the button no longer counts as a back button. The next call therefore finds
  // none, closes the menu, drops the choice and returns false.
  back.back = 0;
  menu.chosen_category = 3;
  EXPECT_FALSE(back_out_of_job_menu(filter));
  EXPECT_TRUE(menu.buttons.empty());
  EXPECT_EQ(menu.chosen_category, -1);
}

// The menu on the sheet: a workshop with five entries.
struct JobMenuSheetTest : JobMenuTest {
  scoped_screen screen{200, 70, false};
  view_sheetst sheet;
  building_workshopst shop;
  int32_t left = 0, right = 0, top = 0, bottom = 0;
  uint8_t saved_palette[16][3];
  JobMenuSheetTest()
  {
    // Colours told apart by their red channel.
    std::memcpy(saved_palette, gps.palette, sizeof saved_palette);
    // The red channel becomes 10 plus the palette index, so colour 4 reads 14, 12 reads 22 and 15
    // reads 25. Comparing that one channel is then enough to tell which colour a cell was drawn
    // in.
    for (int32_t i = 0; i < 16; ++i) gps.palette[i][0] = uint8_t(10 + i);
    shop.id = 900;
    shop.name = "carpenter's workshop";
    shop.set_stage(shop.get_stage_count());
    // The world gets a pointer to a member of this fixture, so the destructor has to take exactly
    // that entry out again before the shop is destroyed.
    world.building_handler.all.push_back(&shop);
    sheet.open = true;
    sheet.kind = VIEW_SHEET_BUILDING;
    sheet.id = shop.id;
    sheet.tab = 0;
  }
  ~JobMenuSheetTest() override
  {
    std::memcpy(gps.palette, saved_palette, sizeof saved_palette);
    sheet_state_clear();
    auto &all = world.building_handler.all;
    all.erase(std::remove(all.begin(), all.end(), &shop), all.end());
  }
  // Stores the sheet's edges in left, right, top and bottom, then renders. A negative mouse column
  // means that the mouse is outside the grid. A caller that places the mouse by `left` or `top`
  // must have drawn once before, since its arguments are worked out from the edges of the previous
  // draw.
  void draw(int32_t area_left, int32_t mouse_col = -1, int32_t mouse_row = -1)
  {
    blank_grids();
    view_sheet_rect(sheet, area_left, 199, left, right, top, bottom);
    if (mouse_col >= 0) {
      enabler.mouse_in_grid = true;
      gps.mouse_column = mouse_col;
      gps.mouse_row = mouse_row;
    } else {
      enabler.mouse_in_grid = false;
    }
    render_view_sheet(sheet, 0, area_left, 199);
    // The mouse is taken out again so that hovering does not last into the next test.
    enabler.mouse_in_grid = false;
  }
};

TEST_F(JobMenuSheetTest, AnUnavailableTaskIsLightRedWithItsReasonInRed)
{
  auto &ok = add<interface_button_building_new_jobst>("a");
  ok.building = &shop;
  ok.job_type = 69;
  auto &off = add<interface_button_building_new_jobst>("b");
  off.building = &shop;
  off.job_type = 70;
  off.disabled = 1;
  off.requirement_note = "[Requires fuel]";
  build_job_menu_display_list("");
  draw(0);
  ASSERT_TRUE(job_menu_open());
  // S is the row where the search box starts. The entries begin at S + 3 and take three rows each,
  // so the second covers S + 6 to S + 8, with its label on S + 7 and its reason on S + 8.
  const int32_t S = top + 7, L = left + 2;
  EXPECT_EQ(seen_row(top + 5, right - 9, 6), "Cancel");
  EXPECT_EQ(seen_row(S + 1, L + 2, 3), "...") << "an empty search not being typed";
  int32_t x = 0, y = 0;
  ASSERT_TRUE(find_seen("[Requires fuel]", x, y));
  EXPECT_EQ(y, S + 3 + 3 * 1 + 2) << "under the second entry";
  EXPECT_EQ(scoped_screen::cell(x, y).fg[0], gps.palette[4][0]) << "the reason in red";
  const uint8_t label_red = scoped_screen::cell(L + 1, S + 3 + 3 + 1).fg[0];
  EXPECT_EQ(label_red, gps.palette[12][0]) << "the label in light red";
  EXPECT_EQ(scoped_screen::cell(L + 1, S + 3 + 1).fg[0], gps.palette[15][0]) << "an available one in white";
  EXPECT_FALSE(shows("Add new task")) << "no tab body under the menu";
}

TEST_F(JobMenuSheetTest, TheDescriptionBoxNeedsMoreThanThirtyColumnsBesideTheSheet)
{
  auto &task = add<interface_button_building_custom_category_selectorst>("x");
  task.building = &shop;
  auto *category = new reaction_categoryst();
  category->id = "TEST_CATEGORY";
  category->name = "Test things";
  category->description = "Things made for testing.";
  world.raws.reactions.categories.push_back(category);
  task.category_id = "TEST_CATEGORY";
  // The category was added after the button was made, so the labels are worked out again before
  // the list is built.
  refresh_job_menu_labels();
  build_job_menu_display_list("");
  draw(0);
  const int32_t e = top + 10;
  // Row e is the top of the first entry, and e + 1 its middle row. The draw before this one was
  // needed to know `left` and `top`.
  draw(0, left + 4, e + 1);
  EXPECT_TRUE(shows("Things made for testing.")) << "hovered on a wide screen";
  EXPECT_EQ(menu.described_button, &task);
  // The sheet keeps its place while the area beside it shrinks to 30.
  int32_t area = 0;
  while (area < 199) {
    view_sheet_rect(sheet, area, 199, left, right, top, bottom);
    // The room for the box runs from area + 4 to left - 2. With the sheet staying put it shrinks
    // by one column per step, so the loop stops at exactly 30, the widest gap that still gets no
    // box.
    if ((left - 2) - (area + 4) <= 30) break;
    ++area;
  }
  draw(area, left + 4, top + 11);
  // The button still counts as the one described; what is left out is the drawing of its box.
  EXPECT_EQ(menu.described_button, &task);
  EXPECT_FALSE(shows("Things made for testing.")) << "30 columns or fewer: no box";
  world.raws.reactions.categories.pop_back();
  delete category;
}


// A memorial's button on the sheet: the hovered entry shows how the dead
// citizen of figure 950 stands, beside the sheet.
TEST_F(JobMenuSheetTest, AMemorialButtonShowsTheSlabsAndTheRestOfTheDead)
{
  // Figure and unit name each other by id, 950 and 50. The button knows only the figure, so the
  // unit is reached through unit_id.
  history_figurest figure;
  figure.global_id = 950;
  figure.unit_id = 50;
  world.history.figures.push_back(&figure);
  unitst dead;
  dead.id = 50;
  dead.hist_figure_id = 950;
  world.units_all.push_back(&dead);
  std::vector<itemst *> &slab_list = *get_item_type_list(ITEM_TYPE_SLAB);
  std::vector<std::unique_ptr<itemst>> slabs;
  // `slabs` owns the item, while the world's slab list gets a plain pointer that has to be taken
  // out before the item is freed.
  auto add_slab = [&](int16_t engraving, int32_t subject) {
    slabs.emplace_back(new_item_of_type(ITEM_TYPE_SLAB, false));
    auto &slab = static_cast<item_slabst &>(*slabs.back());
    slab.engraving_type = engraving;
    slab.slab_target = subject;
    slab_list.push_back(&slab);
  };
  add_slab(0, 950);
  add_slab(7, 950);  // a sign
  add_slab(0, 951);  // another's memorial

  auto &memorial = add<interface_button_building_new_jobst>("urist (engrave memorial)");
  memorial.building = &shop;
  memorial.job_type = 211;
  // For this job the target is the id of the figure to be remembered, the same number the slabs
  // carry.
  memorial.target = 950;
  build_job_menu_display_list("");
  draw(0);
  const int32_t e = top + 10;
  // Hovers over the entry and checks two lines, one right under the other, each by its text and
  // palette colour. A failed ASSERT leaves just this lambda, and the test goes on with the next
  // look.
  auto look = [&](const char *slab_line, int32_t slab_color, const char *rest_line, int32_t rest_color) {
    draw(0, left + 4, e + 1);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(find_seen(slab_line, x, y)) << slab_line;
    EXPECT_EQ(x, left - 31) << "in the description's column";
    EXPECT_LT(x + int32_t(std::strlen(slab_line)), left) << "beside the sheet";
    EXPECT_EQ(scoped_screen::cell(x, y).fg[0], gps.palette[slab_color][0]) << slab_line;
    EXPECT_EQ(seen_row(y + 1, x, int32_t(std::strlen(rest_line))), rest_line);
    EXPECT_EQ(scoped_screen::cell(x, y + 1).fg[0], gps.palette[rest_color][0]) << rest_line;
  };
  // Slabs count only for a citizen on the keepstead's list of its dead.
  look("No slabs engraved", 14, "Not memorialized", 14);
  auto *record = new death_recordst();
  // The record is tied to the dead by unit id. Once it is listed, the first slab counts, while the
  // sign and the other figure's memorial stay out of the number.
  record->unit_id = dead.id;
  plotinfo.dead_citizens.push_back(record);
  look("Slab engraved", 2, "Not memorialized", 14);
  add_slab(0, 950);
  // A ghost that has not been made known leaves the second line as it was; the flag set below is
  // what changes it to "Ghost".
  dead.ghost_info = new unit_ghost_infost();
  look("2 slabs engraved", 2, "Not memorialized", 14);
  dead.ghost_info->flags |= GHOST_FLAG_MADE_KNOWN;
  look("2 slabs engraved", 2, "Ghost", 12);

  // Without the figure's unit nothing is drawn.
  figure.unit_id = -1;
  draw(0, left + 4, e + 1);
  EXPECT_FALSE(shows("slabs engraved"));
  EXPECT_FALSE(shows("Ghost"));

  // The pointers leave the shared list first, because `slabs` frees the items when the test ends.
  for (const auto &slab : slabs) slab_list.erase(std::find(slab_list.begin(), slab_list.end(), slab.get()));
  for (death_recordst *d : plotinfo.dead_citizens) delete d;
  plotinfo.dead_citizens.clear();
  // The unit and the figure are locals of this test, so the world's lists are emptied and nothing
  // in them is deleted.
  world.units_all.clear();
  world.history.figures.clear();
}

}  // namespace
