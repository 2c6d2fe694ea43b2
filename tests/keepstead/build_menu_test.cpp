// The building menu: its layout over the bottom of the interface, the hot
// keys and clicks that choose entries, and the main-mode toolbar that opens it.
#include <gtest/gtest.h>

#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/build_menu.h"
#include "keepstead/game.h"
#include "keepstead/main_input.h"
#include "keepstead/toolbars.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"

namespace {

build_menu_panelst *panel_of(build_menust &menu, int32_t buttons, int32_t label_length, int32_t category = 0)
{
    auto *panel = new build_menu_panelst;
    panel->category = category;
    for (int32_t i = 0; i < buttons; ++i) {
        auto *button = new build_menu_buttonst;
        button->label = std::string(size_t(label_length), 'x');
        button->label_length = label_length;
        panel->buttons.push_back(button);
    }
    menu.panels.push_back(panel);
    return panel;
}

struct BuildMenuTest : testing::Test {
    BuildMenuTest()
    {
        game.main_interface.reset(0);
        game.main_interface.main_mode = MAIN_MODE_NONE;
        game.main_interface.designation_tool = -1;
    }
    ~BuildMenuTest() override
    {
        enabler.mouse_left_click = false;
        game.main_interface.reset(0);
        buildreq.start_building_kind(-1, -1, -1);
    }
};

TEST_F(BuildMenuTest, OnePanelOfSevenButtonsOnSixtyRows)
{
    build_menust menu;
    panel_of(menu, 7, 10);
    const build_menu_placest place = layout_build_menu(menu, 0, 159, 60);
    EXPECT_EQ(place.y0, 36);
    EXPECT_EQ(place.y1, 56);
    EXPECT_EQ(menu.rows, 6);
    EXPECT_EQ(menu.panels[0]->columns, 2);
    EXPECT_EQ(menu.panels[0]->column_width, 16);
    EXPECT_EQ(place.top, 39);
    // The seventh button heads the second column; the menu ends on row 56.
    int32_t p = -1, b = -1;
    ASSERT_TRUE(build_menu_button_at(menu, place, place.x + 16, 39, p, b));
    EXPECT_EQ(b, 6);
    EXPECT_FALSE(build_menu_button_at(menu, place, place.x + 16, 42, p, b));
    EXPECT_TRUE(build_menu_button_at(menu, place, place.x, 56, p, b));
    EXPECT_EQ(b, 5);
    EXPECT_FALSE(build_menu_button_at(menu, place, place.x, 57, p, b));
}

TEST_F(BuildMenuTest, PanelsThatDoNotFitCollapseThenDisappearFromTheFirst)
{
    // Widths: 3 panels of one column each, 20 + 1 + 20 + 1 + 20 = 62.
    struct casest {
        int32_t right;  // left is 0
        int32_t modes[3];
        int32_t width;
    };
    const casest cases[] = {
        {68, {0, 0, 0}, 62},   // available 62: fits
        {67, {1, 0, 0}, 47},   // first collapses to 5
        {40, {1, 1, 0}, 32},   // both earlier ones collapse
        {32, {2, 1, 0}, 26},   // then the first goes
        {10, {2, 2, 0}, 20},   // the current panel always stays whole
    };
    for (const casest &c : cases) {
        build_menust menu;
        for (int32_t i = 0; i < 3; ++i)
            panel_of(menu, 3, 14);
        layout_build_menu(menu, 0, c.right, 60);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(menu.panels[size_t(i)]->mode, c.modes[i]) << "right " << c.right << " panel " << i;
        EXPECT_EQ(menu.width, c.width) << "right " << c.right;
    }
}

TEST_F(BuildMenuTest, ANarrowPanelOfTwoColumnsCountsFiveButClicksOverTen)
{
    build_menust menu;
    panel_of(menu, 12, 14);  // two columns of six at 60 rows
    panel_of(menu, 3, 44);   // width 35
    layout_build_menu(menu, 0, 60, 60);
    ASSERT_EQ(menu.panels[0]->mode, BUILD_MENU_PANEL_COLLAPSED);
    ASSERT_EQ(menu.panels[0]->columns, 2);
    EXPECT_EQ(menu.width, 5 + 1 + 35);
    const build_menu_placest place = layout_build_menu(menu, 0, 60, 60);
    int32_t p = -1, b = -1;
    ASSERT_TRUE(build_menu_button_at(menu, place, place.x + 9, place.top, p, b));
    EXPECT_EQ(p, 0);
    EXPECT_EQ(b, 6);
    // The second panel starts after the ten columns and the divider.
    ASSERT_TRUE(build_menu_button_at(menu, place, place.x + 11, place.top, p, b));
    EXPECT_EQ(p, 1);
    EXPECT_EQ(b, 0);
}

TEST_F(BuildMenuTest, LaysOutAgainOnlyOnAChangeOrAResize)
{
    build_menust menu;
    panel_of(menu, 7, 10);
    EXPECT_TRUE(layout_build_menu(menu, 0, 159, 60).changed);
    EXPECT_FALSE(menu.relayout);
    // A width stored by hand survives a frame without change...
    menu.width = 3;
    EXPECT_FALSE(layout_build_menu(menu, 0, 159, 60).changed);
    EXPECT_EQ(menu.width, 3);
    // ...but a resize recomputes it though the flag is clear.
    EXPECT_TRUE(layout_build_menu(menu, 0, 159, 50).changed);
    EXPECT_EQ(menu.width, 32);
}

TEST_F(BuildMenuTest, HotKeysOfTheLastPanelOnlyAndClicksOnEarlierOnes)
{
    build_menust &menu = game.main_interface.build_menu;
    menu.open();
    ui_key_set keys{interface_key::HOTKEY_BUILDING_FURNITURE};
    ASSERT_TRUE(build_menu_input(keys, -1, -1, 0, 159, 60));
    EXPECT_TRUE(keys.empty());
    ASSERT_EQ(menu.panels.size(), 2u);
    EXPECT_EQ(menu.panels[1]->category, 5);
    // The top panel's keys are no longer read.
    keys = {interface_key::HOTKEY_BUILDING_WORKSHOP};
    EXPECT_FALSE(build_menu_input(keys, -1, -1, 0, 159, 60));

    // Clicking "Workshops" in the first panel drops the furniture panel.
    const build_menu_placest place = layout_build_menu(menu, 0, 159, 60);
    enabler.mouse_left_click = true;
    keys = {interface_key::SELECT};
    ASSERT_TRUE(build_menu_input(keys, place.x, place.top, 0, 159, 60));
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_EQ(keys.size(), 1u);
    ASSERT_EQ(menu.panels.size(), 2u);
    EXPECT_EQ(menu.panels[1]->category, 1);
    EXPECT_EQ(menu.panels[0]->chosen, menu.panels[0]->buttons[0]);
    // Choosing Furnaces adds a third; the chosen Workshops again reopens the
    // second afresh and drops the third.
    keys = {interface_key::HOTKEY_BUILDING_FURNACE};
    ASSERT_TRUE(build_menu_input(keys, -1, -1, 0, 159, 60));
    ASSERT_EQ(menu.panels.size(), 3u);
    const build_menu_placest again = layout_build_menu(menu, 0, 159, 60);
    int32_t p = -1, b = -1;
    ASSERT_TRUE(build_menu_button_at(menu, again, again.x, again.top, p, b));
    ASSERT_EQ(p, 0);
    enabler.mouse_left_click = true;
    ASSERT_TRUE(build_menu_input(keys, again.x, again.top, 0, 159, 60));
    ASSERT_EQ(menu.panels.size(), 2u);
    EXPECT_EQ(menu.panels[1]->category, 1);
    EXPECT_EQ(menu.panels[1]->chosen, nullptr);
}

TEST_F(BuildMenuTest, ChoosingAKindStartsItsPlacementAndAnEmptyEntrySwallowsTheKey)
{
    game_interfacest &gi = game.main_interface;
    gi.main_mode = MAIN_MODE_BUILDING_MENU;
    build_menust &menu = gi.build_menu;
    menu.open();
    auto *empty = new build_menu_buttonst;
    empty->hotkey = interface_key::SELECT;
    menu.panels[0]->buttons.push_back(empty);
    ui_key_set keys{interface_key::SELECT};
    EXPECT_TRUE(build_menu_input(keys, -1, -1, 0, 159, 60));
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(menu.panels.size(), 1u);
    EXPECT_EQ(gi.main_mode, MAIN_MODE_BUILDING_MENU);

    keys = {interface_key::HOTKEY_BUILDING_TRADEDEPOT};
    ASSERT_TRUE(build_menu_input(keys, -1, -1, 0, 159, 60));
    EXPECT_EQ(gi.main_mode, MAIN_MODE_BUILDING_PLACEMENT);
    EXPECT_EQ(buildreq.building_type, BUILDING_TYPE_TRADEDEPOT);
    EXPECT_EQ(buildreq.first_corner[0], -30000);
    EXPECT_EQ(menu.chosen_type, BUILDING_TYPE_TRADEDEPOT);
    EXPECT_EQ(menu.panels.size(), 1u);  // the menu stays for the next time
    // A reset frees the panels but keeps the chosen kind.
    menu.reset();
    EXPECT_TRUE(menu.panels.empty());
    EXPECT_EQ(menu.chosen_type, BUILDING_TYPE_TRADEDEPOT);
}

TEST_F(BuildMenuTest, TheMainModeToolbar)
{
    EXPECT_EQ(toolbar_anchor(0, 159), 55);
    EXPECT_EQ(toolbar_anchor(0, 100), 40);  // 26 - 28 < 12

    game_interfacest &gi = game.main_interface;
    main_input_framest frame;
    frame.left_col = 0;
    frame.right_col = 159;
    frame.grid_rows = 60;
    ui_key_set keys{interface_key::D_BUILDING};
    EXPECT_EQ(main_mode_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi.main_mode, MAIN_MODE_BUILDING_MENU);
    ASSERT_EQ(gi.build_menu.panels.size(), 1u);

    // While placing, the same key ends the placement.
    gi.main_mode = MAIN_MODE_BUILDING_PLACEMENT;
    buildreq.first_corner[0] = 10;
    keys = {interface_key::D_BUILDING};
    EXPECT_EQ(main_mode_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi.main_mode, MAIN_MODE_NONE);
    EXPECT_EQ(buildreq.first_corner[0], -30000);

    // A designation tool owns the keys, but the button still opens the menu.
    gi.designation_tool = 3;
    frame.tool_keys_active = true;
    keys = {interface_key::D_BUILDING};
    EXPECT_EQ(main_mode_toolbar_link(frame, keys), MAIN_INPUT_GO_ON);
    EXPECT_EQ(keys.size(), 1u);
    gi.info_window.is_open = 1;
    enabler.mouse_left_click = true;
    frame.mouse_col = 55 + 21 + 3;
    frame.mouse_row = 58;
    EXPECT_EQ(main_mode_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi.designation_tool, -1);
    EXPECT_EQ(gi.main_mode, MAIN_MODE_BUILDING_MENU);
    EXPECT_EQ(gi.info_window.is_open, 0);
}

} // namespace

namespace {

TEST(DesignationToolbar, EachButtonOpensOrClosesItsGroup)
{
    game_interfacest &gi = game.main_interface;
    gi.reset(0);
    gi.main_mode = MAIN_MODE_BUILDING_MENU;
    gi.designation_tool = -1;
    main_input_framest frame;
    frame.left_col = 0;
    frame.right_col = 159;
    frame.grid_rows = 60;
    ui_key_set keys{interface_key::D_DESIGNATE_TRAFFIC};
    EXPECT_EQ(designation_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi.designation_tool, 31);
    EXPECT_EQ(gi.main_mode, MAIN_MODE_NONE);  // opening a tool ends the other
    gi.designation_tool = 33;
    keys = {interface_key::D_DESIGNATE_TRAFFIC};
    EXPECT_EQ(designation_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi.designation_tool, -1);
    // The dig button by a click: a stairs tool belongs to the dig group.
    gi.designation_tool = 3;
    enabler.mouse_left_click = true;
    frame.mouse_col = 55 + 1;
    frame.mouse_row = 58;
    keys.clear();
    EXPECT_EQ(designation_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi.designation_tool, -1);
    EXPECT_TRUE(designation_tool_in_group(24, 0));
    EXPECT_FALSE(designation_tool_in_group(13, 9));
    gi.reset(0);
}

} // namespace

namespace {

TEST(StocksButton, TogglesTheStocksPanelAndLeavesItsKey)
{
    game_interfacest &gi = game.main_interface;
    gi.reset(0);
    gi.main_mode = MAIN_MODE_NONE;
    gi.designation_tool = -1;
    main_input_framest frame;
    frame.left_col = 0;
    frame.right_col = 159;
    ui_key_set keys{interface_key::D_STOCKS};
    EXPECT_EQ(stocks_button_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_TRUE(gi.stocks_panel.open);
    EXPECT_EQ(keys.size(), 1u);
    // On a narrow strip the button moves left: 159 - 37 - 16 = 106 is wide
    // enough; at right 100 the strip is 47, 33 short.
    frame.right_col = 100;
    enabler.mouse_left_click = true;
    frame.mouse_col = 65 - 33;
    frame.mouse_row = 1;
    keys.clear();
    EXPECT_EQ(stocks_button_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_FALSE(gi.stocks_panel.open);
    EXPECT_FALSE(enabler.mouse_left_click);
    gi.reset(0);
}

} // namespace

namespace {

// The tutorial's gates by topic: the pages to read hold every panel change
// suspended or not; the tool steps hold only while the tutorial runs.
TEST(TutorialGates, EachGateHoldsOnItsTopics)
{
    help_popupst help;
    help.topic = 3;
    EXPECT_FALSE(help.blocks_interface());  // closed: nothing is held
    help.open = 1;
    struct rowst {
        int32_t topic;
        bool panels, building, stockpiles, dig, chop;
    };
    const rowst rows[] = {
        {0, true, false, false, false, false},  {3, true, true, true, true, true},
        {4, true, true, true, false, true},     {5, true, true, false, false, true},
        {6, true, true, false, false, false},   {7, true, false, false, false, false},
        {8, false, false, false, false, false}, {21, true, false, false, false, false},
        {47, false, false, false, false, false}, {52, true, false, false, false, false},
        {55, false, false, false, false, false}, {69, true, false, false, false, false},
        {70, false, false, false, false, false},
    };
    for (const rowst &row : rows) {
        help.topic = row.topic;
        help.options = 0;
        EXPECT_EQ(help.blocks_interface(), row.panels) << row.topic;
        EXPECT_EQ(help.blocks_building(), row.building) << row.topic;
        EXPECT_EQ(help.blocks_stockpiles(), row.stockpiles) << row.topic;
        EXPECT_EQ(help.blocks_dig_tool(), row.dig) << row.topic;
        EXPECT_EQ(help.blocks_chop_tool(), row.chop) << row.topic;
        // Suspended: only the pages to read still hold.
        help.options = 0x2;
        const bool page = row.topic < 3 || row.topic > 7;
        EXPECT_EQ(help.blocks_interface(), row.panels && page) << row.topic;
        EXPECT_FALSE(help.blocks_building() || help.blocks_stockpiles() || help.blocks_dig_tool() ||
                     help.blocks_chop_tool())
            << row.topic;
    }
}

// A refused button still takes its click or key and changes nothing.
TEST(TutorialGates, ARefusedButtonConsumesTheClickOrKey)
{
    game_interfacest &gi = game.main_interface;
    gi.reset(0);
    gi.main_mode = MAIN_MODE_NONE;
    gi.designation_tool = -1;
    gi.help_popup.open = 1;
    gi.help_popup.topic = 3;
    main_input_framest frame;
    frame.left_col = 0;
    frame.right_col = 159;
    frame.grid_rows = 60;
    ui_key_set keys{interface_key::D_BUILDING, interface_key::D_PAUSE};
    EXPECT_EQ(main_mode_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(gi.main_mode, MAIN_MODE_NONE);
    keys = {interface_key::D_DESIGNATE_DIG};
    EXPECT_EQ(designation_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi.designation_tool, -1);
    enabler.mouse_left_click = true;
    frame.mouse_col = 0;
    frame.mouse_row = 58;
    EXPECT_EQ(info_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_FALSE(enabler.mouse_left_click);
    EXPECT_EQ(gi.info_window.is_open, 0);

    // The stairway step: digging starts with the up/down stairway and the
    // step counts as done; the building page marks its button as pressed.
    gi.help_popup.topic = 4;
    gi.help_popup.options = 0x2;
    keys = {interface_key::D_DESIGNATE_DIG};
    EXPECT_EQ(designation_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi.designation_tool, 3);
    EXPECT_EQ(gi.help_popup.flags & 0x1, 0x1u);
    gi.designation_tool = -1;
    // The building step itself lets the building menu open.
    gi.help_popup.topic = 7;
    gi.help_popup.options = 0;
    gi.help_popup.flags = 0;
    keys = {interface_key::D_BUILDING};
    EXPECT_EQ(main_mode_toolbar_link(frame, keys), MAIN_INPUT_DONE);
    EXPECT_EQ(gi.main_mode, MAIN_MODE_BUILDING_MENU);
    EXPECT_EQ(gi.help_popup.flags & 0x1, 0x1u);
    gi.reset(0);
}

} // namespace
