// The sheet, recenter and task details buttons: what a click or a key opens,
// where the view goes, and what a button whose unit, item or task is gone does.

#include <gtest/gtest.h>

#include "core/init.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/play_screens/decoration_screen.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "render/support/screen_fixture.h"
#include "support/ui_fixture.h"
#include "support/world_records.h"
#include "ui/layout.h"
#include "ui/record_buttons.h"

namespace {

// Gives the buttons a screen, a parent that covers it, and unit, item and job records. What a
// button does is read from globals: the view sheet, the scroll position, the cursor and the mouse
// click.
class record_buttons : public ui_fixture {
 protected:
  template <class B>
  void place(B &button, int32_t column = 5, int32_t row = 5) {
    button.parent = &parent;
    button.offset_left = column;
    button.offset_top = row;
    button.arrange();
  }

  // A left click on the button's top-left cell.
  static void click(widgets::widget &button) {
    click_at(button.rect.x1, button.rect.y1);
    // Left empty, so whatever the button does comes from the mouse alone.
    ui_key_set keys;
    button.feed(keys);
  }

  scoped_screen screen{80, 40};
  world_records records;
  fixed_parent parent{{0, 0, 79, 39}};
};

TEST_F(record_buttons, SheetButtonOpensTheSheetThenCentresOnTheUnit) {
  records.add_unit(7, 30, 25, 2);
  widgets::unit_sheet_button button(7);
  int used = 0;
  button.on_used = [&used] { ++used; };
  place(button);
  click(button);
  // The button uses the click up, so nothing fed after it can act on the same one.
  EXPECT_FALSE(enabler.mouse_left_click);
  const view_sheetst &sheet = game.main_interface.view_sheet;
  EXPECT_TRUE(sheet.open);
  EXPECT_EQ(sheet.kind, VIEW_SHEET_UNIT);
  EXPECT_EQ(sheet.id, 7);
  // The scroll position is the view's top-left corner, so centring subtracts half the grid from
  // the unit's position.
  EXPECT_EQ(scrollx, 30 - init.grid_columns / 2);
  EXPECT_EQ(scrolly, 25 - init.grid_rows / 2);
  EXPECT_EQ(scrollz, 2);
  EXPECT_EQ(cursor.x, 30);
  EXPECT_EQ(point.x, -30000);
  EXPECT_EQ(used, 1);
}

TEST_F(record_buttons, SheetButtonOfAGoneUnitUsesTheClickAndMovesNothing) {
  records.add_unit(7);
  records.add_unit(8);
  // The button keeps an id and not a pointer, so the unit may go away while the button still
  // exists.
  widgets::unit_sheet_button button(8);
  int used = 0;
  button.on_used = [&used] { ++used; };
  place(button);
  records.remove_unit(8);  // died and was cleaned up since the row was built
  // Recognisable values that any move of the view or cursor would overwrite.
  scrollx = 111;
  cursor.x = 222;
  click(button);
  EXPECT_FALSE(enabler.mouse_left_click);
  EXPECT_FALSE(game.main_interface.view_sheet.open);
  EXPECT_EQ(scrollx, 111);
  EXPECT_EQ(cursor.x, 222);
  // The click is gone but on_used did not run: it reports a sheet that opened, not a click that
  // was taken.
  EXPECT_EQ(used, 0);
}

TEST_F(record_buttons, ACagedUnitIsWhereItsCageIs) {
  unitst &unit = records.add_unit(7, 1, 1, 1);
  item_skin_tannedst &cage = records.add_item(50, 12, 6);
  // The reference says which item holds the unit, and the flag below marks it as caged. The unit's
  // own position stays at 1, 1, 1, so landing on 50, 12, 6 shows that the cage was followed.
  auto *ref = new general_ref_contained_in_itemst;
  ref->item_id = cage.id;
  unit.general_refs.push_back(ref);
  unit.flags1 |= UNIT_FLAGS1_CAGED;
  widgets::unit_sheet_button button(7);
  place(button);
  click(button);
  EXPECT_EQ(cursor.x, 50);
  EXPECT_EQ(cursor.y, 12);
  EXPECT_EQ(scrollz, 6);
}

TEST_F(record_buttons, ItemSheetButtonFollowsTheItemsHolders) {
  item_skin_tannedst &bin = records.add_item(60, 14, 2);
  item_skin_tannedst &hide = records.add_item(0, 0, 0);
  // The flag and the reference together put the hide in the bin. Its own position is 0, 0, 0, so a
  // cursor at 60 must come from the bin.
  hide.flags |= ITEM_FLAG_IN_CONTAINER;
  auto *in_bin = new general_ref_contained_in_itemst;
  in_bin->item_id = bin.id;
  hide.general_refs.push_back(in_bin);
  widgets::item_sheet_button button(hide.id);
  place(button);
  click(button);
  EXPECT_EQ(game.main_interface.view_sheet.kind, VIEW_SHEET_ITEM);
  EXPECT_EQ(game.main_interface.view_sheet.id, hide.id);
  EXPECT_EQ(cursor.x, 60);

  // An item out of play has no place: its sheet opens, the view stays.
  game.main_interface.view_sheet.open = false;
  cursor.x = 0;
  // The hide itself is still in play; it is its holder that no longer has a place, and that is
  // enough to leave it without one.
  bin.flags |= ITEM_FLAG_REMOVED;
  click(button);
  EXPECT_EQ(cursor.x, 0);
}

TEST_F(record_buttons, RecenterKeyMovesTheViewOnceForTheFirstButtonFed) {
  widgets::container row;
  row.parent = &parent;
  auto first = row.add_child<widgets::recenter_button>(int16_t(3), int16_t(4), int16_t(5));
  auto second = row.add_child<widgets::recenter_button>(int16_t(70), int16_t(30), int16_t(1));
  int used = 0;
  first->on_used = [&used] { ++used; };
  // Adds ten and not one, so the total tells the cases apart: 1 for the first button alone, 10 for
  // the second alone, 11 for both.
  second->on_used = [&used] { used += 10; };
  ui_key_set keys{interface_key::RECENTER, interface_key::SELECT};
  // The row passes one key set to its children in turn. The first button removes RECENTER, so the
  // second finds nothing to act on, and SELECT is left for others.
  row.feed(keys);
  EXPECT_EQ(used, 1);
  EXPECT_EQ(cursor.x, 3);
  EXPECT_EQ(scrollz, 5);
  EXPECT_EQ(keys, ui_key_set{interface_key::SELECT});
}

TEST_F(record_buttons, ButtonsAskForTheirHelpWhileHovered) {
  struct help_case {
    std::unique_ptr<widgets::widget> button;
    int32_t entry, hotkey;
  };
  help_case cases[3];
  cases[0] = {std::make_unique<widgets::recenter_button>(int16_t(1), int16_t(1), int16_t(1)), 234,
              interface_key::RECENTER};
  // No unit or item with id 1 is added in this test, so the help does not depend on the record
  // being there.
  cases[1] = {std::make_unique<widgets::unit_sheet_button>(1), 235, interface_key::OPEN_SHEET};
  cases[2] = {std::make_unique<widgets::item_sheet_button>(1), 237, interface_key::OPEN_SHEET};
  for (help_case &c : cases) {
    SCOPED_TRACE(c.entry);
    // Cleared for each case, so an entry set by the button before cannot pass for this one's.
    game.main_interface.hover_help_index = -1;
    c.button->parent = &parent;
    c.button->arrange();
    set_mouse(c.button->rect.x1 + 2, c.button->rect.y1 + 2);
    c.button->render(0);
    EXPECT_EQ(game.main_interface.hover_help_index, c.entry);
    EXPECT_EQ(game.main_interface.hover_help_hotkey, c.hotkey);
    EXPECT_EQ(game.main_interface.hover_help_in_corner, 1);
  }
}

TEST_F(record_buttons, JobDetailsButtonOpensOnAClickAndLeavesIt) {
  jobst &job = records.add_job(41);
  // A task waiting in a workshop; the screen does not stay open for others.
  building_workshopst shop;
  shop.id = 77;
  world.building_handler.all.push_back(&shop);
  // Ties the job to the workshop by id, which is how the button finds the shop to hand to the
  // screen.
  job.add_general_ref(GENERAL_REF_BUILDING_HOLDER, 77);
  widgets::job_details_button button(41, 1);
  button.bound_keys.insert(interface_key::SELECT);
  int used = 0;
  button.on_used = [&used] { ++used; };
  place(button);

  ui_key_set keys{interface_key::SELECT};
  // No click is pending, so the bound key is all the button gets; it neither opens the screen nor
  // uses the key up.
  button.feed(keys);
  // A reference to the global screen state, so the checks further down see each change without
  // fetching it again.
  const decoration_specificationst &screen = game.main_interface.decoration_spec;
  EXPECT_FALSE(screen.open);
  EXPECT_EQ(keys.size(), 1u);

  click(button);
  EXPECT_TRUE(screen.open);
  EXPECT_EQ(screen.job, &job);
  EXPECT_EQ(screen.workshop, &shop);
  EXPECT_EQ(screen.context, 1);
  EXPECT_EQ(used, 1);
  EXPECT_TRUE(enabler.mouse_left_click);  // still there for the widgets below

  // A task that ended since the row was built opens nothing.
  game.main_interface.decoration_spec.open = 0;
  records.end_job(job);
  click(button);
  EXPECT_FALSE(screen.open);
  EXPECT_EQ(used, 1);
  // Must happen before shop goes out of scope, or the global list would keep a pointer to a
  // destroyed building.
  std::erase(world.building_handler.all, &shop);
}

}  // namespace
