// The display item chooser: the types offered, which items may be shown,
// choosing by the check box, and the commit that every way of closing makes,
// taking an item from any other display.
#include <gtest/gtest.h>

#include <memory>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/display_items_panel.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "objects/building_handler.h"
#include "objects/building_kinds.h"
#include "objects/general_ref.h"
#include "objects/item_type_name.h"
#include "ui/support/unit_list_world.h"
#include "world/world.h"

namespace {

// A pedestal (id 80) and a display case (81); crowns 901 and 902 in play.
// On a 160 x 60 grid the item list's check boxes are columns 125 to 127, the
// crowns' group header rows 9 to 11 and the crowns rows 12 and 15 on.
struct display_panel : testing::Test {
  unit_list_world records;
  game_interfacest &gi = game.main_interface;
  item_holder_panelst &panel = game.main_interface.display_items_panel;
  // The world's building list holds plain addresses, while these pointers own the displays. They
  // are released after the destructor body has cleared that list.
  std::unique_ptr<building_display_furniturest> pedestal = std::make_unique<building_display_furniturest>();
  std::unique_ptr<building_display_furniturest> cabinet = std::make_unique<building_display_furniturest>();
  main_input_framest frame;
  ui_key_set keys;
  test_creature_item *crowns[2] = {};

  display_panel() {
    pedestal->id = 80;
    cabinet->id = 81;
    world.building_handler.all = {pedestal.get(), cabinet.get()};
    for (int32_t k = 0; k < 2; ++k) {
      crowns[k] = &records.add_item(901 + k, "crown", ITEM_TYPE_CROWN);
      world.items.play_items.push_back(crowns[k]);
    }
    frame.left_col = 0;
    frame.right_col = 159;
    frame.grid_rows = 60;
  }
  // The panel belongs to the global game and the mouse flags to the global enabler, so both are
  // reset here, or an open panel or a held button would carry over into the next test.
  ~display_panel() override {
    panel.open = 0;
    panel = item_holder_panelst{};
    world.items.play_items.clear();
    world.building_handler.all.clear();
    enabler.mouse_left_click = enabler.mouse_right_click = enabler.mouse_in_grid = false;
  }
  // The order matters: opening chooses the first type by itself, so the crown type is set
  // afterwards, and select_display_type then applies that choice.
  void open_on_crowns() {
    open_display_item_panel(panel, *pedestal);
    panel.selected_type = ITEM_TYPE_CROWN;
    select_display_type(panel);
  }
  // Raises one button flag and leaves the other as it is, so a test that goes on without a click
  // may first have to lower the flag itself.
  main_input_result click(int32_t col, int32_t row, bool right = false) {
    frame.mouse_col = col;
    frame.mouse_row = row;
    enabler.mouse_in_grid = true;
    (right ? enabler.mouse_right_click : enabler.mouse_left_click) = true;
    return display_item_panel_input(frame, keys);
  }
  // Being on display is recorded in three places that must agree: the building's list, the item's
  // reference to that building, and the flag that keeps the item in place.
  bool on_display_in(const building_display_furniturest &b, const itemst &item) const {
    return std::find(b.displayed_items.begin(), b.displayed_items.end(), item.id) != b.displayed_items.end() &&
           item.has_general_ref(GENERAL_REF_BUILDING_DISPLAY_FURNITURE, b.id) && (item.flags2 & ITEM_FLAG2_KEPT_IN_PLACE);
  }
};

TEST_F(display_panel, EveryTypeIsOfferedByNameAndTheFirstIsChosen) {
  open_display_item_panel(panel, *pedestal);
  ASSERT_EQ(panel.type_order.size(), size_t(ITEM_TYPE_COUNT));
  EXPECT_EQ(panel.shown_types, panel.type_order);
  EXPECT_EQ(panel.selected_type, panel.type_order.front());
  std::string previous;
  for (int16_t type : panel.type_order) {
    std::string name;
    get_item_type_name(name, type, -1, -1, -1, 2);
    // Names are compared in lower case, so capitals do not affect the order. The first comparison
    // is against an empty string and holds for any name.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    EXPECT_LE(previous, name);
    previous = name;
  }
  EXPECT_EQ(panel.free_count[ITEM_TYPE_CROWN], 2);
}

TEST_F(display_panel, MerchantsGoodsOwnedItemsAndShownItemsAreNotEligible) {
  EXPECT_TRUE(item_eligible_for_display(*crowns[0], *pedestal));
  crowns[0]->flags |= ITEM_FLAG_TRADER;
  EXPECT_FALSE(item_eligible_for_display(*crowns[0], *pedestal));
  // Assigns rather than adds, so the trader flag is gone and ownership alone has to refuse the
  // item.
  crowns[0]->flags = ITEM_FLAG_OWNED;
  EXPECT_FALSE(item_eligible_for_display(*crowns[0], *pedestal));
  crowns[0]->flags = 0;
  pedestal->displayed_items = {901};
  EXPECT_FALSE(item_eligible_for_display(*crowns[0], *pedestal));
  // Being shown in one display bars an item from that display only; another may still choose it,
  // which is how items are moved.
  EXPECT_TRUE(item_eligible_for_display(*crowns[0], *cabinet));
}

TEST_F(display_panel, ClickingAnItemTwiceChoosesNothing) {
  open_on_crowns();
  // Row 10 lies in the header rows 9 to 11, while rows 13 and 16 fall in the first and second
  // crown's three-row entries.
  EXPECT_EQ(click(126, 10), MAIN_INPUT_GO_ON) << "a group header takes no clicks";
  EXPECT_TRUE(panel.chosen_items.empty());
  EXPECT_EQ(click(126, 13), MAIN_INPUT_DONE);
  EXPECT_EQ(panel.chosen_items, std::vector<int32_t>{901});
  EXPECT_EQ(click(126, 13), MAIN_INPUT_DONE);
  EXPECT_TRUE(panel.chosen_items.empty());
  EXPECT_EQ(click(126, 16), MAIN_INPUT_DONE);
  EXPECT_EQ(click(126, 13), MAIN_INPUT_DONE);
  // Crown 902 was ticked before 901, yet the list reads 901, 902: chosen items are kept in id
  // order, not click order.
  EXPECT_EQ(panel.chosen_items, (std::vector<int32_t>{901, 902}));
}

TEST_F(display_panel, EveryWayOfClosingPutsTheChosenItemsOnDisplay) {
  for (int32_t way = 0; way < 3; ++way) {
    // The previous round left its crown on display, and a shown item is not eligible again, so the
    // list, references and flags are all undone first.
    pedestal->displayed_items.clear();
    for (test_creature_item *crown : crowns) {
      crown->remove_general_ref(GENERAL_REF_BUILDING_DISPLAY_FURNITURE, -1);
      crown->flags2 = 0;
    }
    open_on_crowns();
    click(126, 13);
    if (way == 0) {
      click(60, 30, true);
    } else if (way == 1) {
      // The tick above raised the left button; it is lowered so that the key press is what closes
      // the panel.
      enabler.mouse_left_click = false;
      keys.insert(interface_key::LEAVESCREEN);
      display_item_panel_input(frame, keys);
    } else {
      close_all_panels(0);
    }
    EXPECT_FALSE(panel.open) << way;
    EXPECT_EQ(pedestal->displayed_items, std::vector<int32_t>{901}) << way;
    EXPECT_TRUE(on_display_in(*pedestal, *crowns[0])) << way;
    EXPECT_FALSE(on_display_in(*pedestal, *crowns[1])) << way;
  }
}

TEST_F(display_panel, AnItemMovesFromAnotherDisplayAndDropsAStaleReference) {
  cabinet->displayed_items = {902};
  // Both halves of the old display are set up, the cabinet's list and the crown's reference,
  // because the move has to undo both.
  crowns[1]->add_general_ref(GENERAL_REF_BUILDING_DISPLAY_FURNITURE, 81);
  crowns[0]->add_general_ref(GENERAL_REF_BUILDING_DISPLAY_FURNITURE, 99);  // that display is gone
  open_on_crowns();
  // Fills the choice directly, without clicks, so only the commit made on closing is tested here.
  panel.chosen_items = {901, 902};
  close_item_holder_panel(panel);
  EXPECT_TRUE(cabinet->displayed_items.empty());
  EXPECT_FALSE(crowns[1]->has_general_ref(GENERAL_REF_BUILDING_DISPLAY_FURNITURE, 81));
  EXPECT_FALSE(crowns[0]->has_general_ref(GENERAL_REF_BUILDING_DISPLAY_FURNITURE, 99));
  EXPECT_EQ(pedestal->displayed_items, (std::vector<int32_t>{901, 902}));
  EXPECT_TRUE(on_display_in(*pedestal, *crowns[0]));
  EXPECT_TRUE(on_display_in(*pedestal, *crowns[1]));
}

}  // namespace
