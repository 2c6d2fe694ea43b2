// Choosing the items of a placed building: picking, the done button, choose
// all, opening and closing groups, where the list stands, and the end of the
// placement.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "core/enabler.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/material_choice.h"
#include "keepstead/panel_text_entries.h"
#include "input/interface_key_ids.h"
#include "objects/build_req_choice.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "objects/item.h"
#include "ui/support/grid_reading.h"

namespace {

struct thing : itemst {
    int16_t get_type() const override { return 0; }
    void get_display_name(std::string &out, uint8_t) const override { out += "Thing"; }
};

struct MaterialChoiceTest : testing::Test {
    scoped_screen grid{160, 60};
    std::vector<std::unique_ptr<thing>> items;
    int32_t finished = 0;
    std::function<void(buildreqst &)> saved_hook = keepstead_hooks.finish_building_placement;
    int32_t saved_x = scrollx;

    MaterialChoiceTest()
    {
        game.main_interface.reset(0);
        keepstead_hooks.finish_building_placement = [this](buildreqst &) { ++finished; };
        scrollx = 0;
    }
    ~MaterialChoiceTest() override
    {
        keepstead_hooks.finish_building_placement = saved_hook;
        scrollx = saved_x;
        enabler.mouse_left_click = false;
        buildreq.start_building_kind(-1, -1, -1);
        buildreq.last_material_known = 0;
        buildreq.keep_building = 0;
        game.main_interface.reset(0);
    }

    // One requirement of `quantity` to `quantity_max` items, with `groups`
    // groups of `per_group` candidates each, the nearest first.
    void requirement(int16_t quantity, int16_t quantity_max, int32_t groups, int32_t per_group)
    {
        buildreq.start_building_kind(BUILDING_TYPE_CHAIR, -1, -1);
        buildreq.clear_requirements();
        auto *r = new build_req_itemst;
        r->min_count = quantity;
        r->max_count = quantity_max;
        for (int32_t g = 0; g < groups; ++g) {
            auto *group = new build_req_choice_genst;
            group->distance = g;
            group->name = "group";
            for (int32_t k = 0; k < per_group; ++k) {
                items.push_back(std::make_unique<thing>());
                group->candidates.push_back(int32_t(r->found_items.size()));
                r->found_items.push_back(items.back().get());
                r->found_distance.push_back(g * 10 + per_group - k);
            }
            buildreq.choices.push_back(group);
        }
        r->chosen.assign(r->found_items.size(), 0);
        buildreq.requirements.push_back(r);
        buildreq.current_requirement = 0;
        buildreq.position[0] = 10;
        game.main_interface.main_mode = MAIN_MODE_MATERIAL_CHOICE;
    }
    // A click on the row of the n-th shown choice (no scroll) at column col.
    static int32_t click(int32_t col, int32_t row)
    {
        enabler.mouse_left_click = true;
        ui_key_set keys;
        return material_choice_input(keys, col, row, 0, 159, 60);
    }
};

TEST_F(MaterialChoiceTest, TheListStandsAwayFromTheBuilding)
{
    requirement(1, 0, 1, 1);
    int32_t w = 0, h = 0;
    get_display_grid_size(w, h);
    material_choice_layoutst layout = material_choice_layout(0, 159, 60);
    const int32_t mid = (131 - 4 + 1) * 5 / 10 + 4;
    EXPECT_EQ(layout.list_left, mid + 2);
    EXPECT_EQ(layout.list_right, 129);
    buildreq.position[0] = int16_t(w / 2 + 1);
    layout = material_choice_layout(0, 159, 60);
    EXPECT_EQ(layout.list_left, 6);
    EXPECT_EQ(layout.list_right, mid - 2);
}

TEST_F(MaterialChoiceTest, WithoutAMaximumEnoughItemsFinishTheBuilding)
{
    requirement(2, 0, 1, 3);
    bool chose = false;
    EXPECT_FALSE(material_choose_one(0, chose));
    EXPECT_TRUE(chose);
    // The group's nearest unchosen candidate went first.
    EXPECT_EQ(buildreq.requirements[0]->chosen[2], 1);
    EXPECT_EQ(static_cast<build_req_choice_genst *>(buildreq.choices[0])->chosen, 1);
    EXPECT_TRUE(material_choose_one(0, chose));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(game.main_interface.main_mode, MAIN_MODE_NONE);
    EXPECT_TRUE(buildreq.choices.empty());
    EXPECT_TRUE(buildreq.last_material_known);
}

TEST_F(MaterialChoiceTest, AMaximumWaitsForTheDoneButtonAndChooseAllStopsAtIt)
{
    requirement(2, 3, 1, 5);
    const material_choice_layoutst layout = material_choice_layout(0, 159, 60);
    const int32_t c2 = layout.list_right;
    // Choose all takes three of the five and stops.
    EXPECT_EQ(click(c2 - 7, 14), 1);
    EXPECT_EQ(buildreq.requirements[0]->chosen_count, 3);
    EXPECT_EQ(game.main_interface.main_mode, MAIN_MODE_MATERIAL_CHOICE);
    // Unchoose all, then one by one up to the minimum: done is then offered.
    EXPECT_EQ(click(c2 - 2, 14), 1);
    EXPECT_EQ(buildreq.requirements[0]->chosen_count, 0);
    EXPECT_EQ(click(layout.list_left + 3, 13), 1);
    EXPECT_EQ(click(layout.panel_right - 4, 7), 0);  // not yet satisfied
    EXPECT_EQ(click(layout.list_left + 3, 13), 1);
    EXPECT_EQ(game.main_interface.main_mode, MAIN_MODE_MATERIAL_CHOICE);
    // Done finishes, and keep building starts the same kind again.
    buildreq.keep_building = 1;
    game.main_interface.build_menu.chosen_type = BUILDING_TYPE_TABLE;
    EXPECT_EQ(click(layout.panel_right - 4, 7), 2);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(game.main_interface.main_mode, MAIN_MODE_BUILDING_PLACEMENT);
    EXPECT_EQ(buildreq.building_type, BUILDING_TYPE_TABLE);
}

TEST_F(MaterialChoiceTest, OpeningAndClosingAGroup)
{
    requirement(1, 0, 14, 2);
    const material_choice_layoutst layout = material_choice_layout(0, 159, 60);
    ASSERT_EQ(layout.visible_rows, 42);  // 14 choices fill the view
    // Open the last group: its two items follow it, nearest first.
    EXPECT_EQ(click(layout.list_left, 13 + 13 * 3), 1);
    ASSERT_EQ(buildreq.choices.size(), 16u);
    EXPECT_EQ(buildreq.choices[14]->kind(), 1);
    EXPECT_EQ(static_cast<build_req_choice_specst *>(buildreq.choices[14])->candidate, 27);
    EXPECT_EQ(buildreq.choices[14]->name, "thing");
    // Scrolled to the end, closing it pulls the scroll back so that the list
    // still fills the view.
    game.main_interface.material_choice_scroll = 6;
    EXPECT_EQ(click(layout.list_left, 13 + 13 * 3 - 6), 1);
    EXPECT_EQ(buildreq.choices.size(), 14u);
    EXPECT_EQ(game.main_interface.material_choice_scroll, 0);
}

} // namespace

namespace {

TEST_F(MaterialChoiceTest, TheListIsDrawnWithCounts)
{
    requirement(2, 3, 2, 2);
    buildreq.choices[0]->name = "oak logs";
    buildreq.choices[1]->name = "pine logs";
    bool chose = false;
    material_choose_one(1, chose);
    material_choose_one(1, chose);
    blank_grids();
    render_building_material_choice(0, 159);
    EXPECT_TRUE(shows("oak logs"));
    EXPECT_TRUE(shows("0/2"));
    EXPECT_TRUE(shows("2/2"));
    EXPECT_TRUE(shows("Done"));
}

} // namespace

namespace {

TEST_F(MaterialChoiceTest, ALongListScrollsByKeysTheBarAndItsSlider)
{
    // Twenty groups take 60 rows; 42 are shown on a 60-row grid.
    requirement(1, 0, 20, 1);
    game_interfacest &gi = game.main_interface;
    const material_choice_layoutst layout = material_choice_layout(0, 159, 60);
    ASSERT_TRUE(layout.scrollable);
    ASSERT_EQ(layout.visible_rows, 42);
    enabler.mouse_in_grid = true;
    ui_key_set keys{interface_key::CONTEXT_SCROLL_DOWN};
    EXPECT_EQ(material_choice_input(keys, 100, 20, 0, 159, 60), 1);
    EXPECT_EQ(gi.material_choice_scroll, 1);
    keys = {interface_key::CONTEXT_SCROLL_PAGEDOWN};
    material_choice_input(keys, 100, 20, 0, 159, 60);
    EXPECT_EQ(gi.material_choice_scroll, 60 - 42);
    // Off the panel the keys are not the list's.
    keys = {interface_key::CONTEXT_SCROLL_UP};
    EXPECT_EQ(material_choice_input(keys, 10, 20, 0, 159, 60), 0);
    EXPECT_EQ(gi.material_choice_scroll, 18);

    // The bar's up arrow steps one row back.
    const int32_t bar = layout.list_right + 1;
    EXPECT_EQ(click(bar, 13), 1);
    EXPECT_EQ(gi.material_choice_scroll, 17);
    // A drag follows the held button and ends when it is let go; a click in
    // that frame reaches nothing.
    gi.material_choice_dragging = 1;
    enabler.mouse_left_held = true;
    keys.clear();
    EXPECT_EQ(material_choice_input(keys, bar, 14, 0, 159, 60), 0);
    EXPECT_EQ(gi.material_choice_scroll, 0);
    enabler.mouse_left_held = false;
    EXPECT_EQ(click(layout.list_left + 5, 14), 0);
    EXPECT_FALSE(gi.material_choice_dragging);
    EXPECT_EQ(buildreq.requirements[0]->chosen_count, 0);
    enabler.mouse_in_grid = false;
}

TEST_F(MaterialChoiceTest, TypingTheFilterNarrowsTheListAndKeepsTheScrollInside)
{
    requirement(1, 0, 20, 1);
    buildreq.choices[3]->name = "oak";
    game_interfacest &gi = game.main_interface;
    gi.material_choice_scroll = 18;
    gi.material_filter_open = 1;
    std::snprintf(enabler.last_text_input, sizeof enabler.last_text_input, "%s", "OAK");
    ui_key_set keys;
    EXPECT_TRUE(feed_panel_text_entries(keys));
    enabler.last_text_input[0] = 0;
    EXPECT_EQ(gi.material_filter, "OAK");  // search texts are kept upper-cased
    int32_t shown = 0;
    for (const build_req_choicest *c : buildreq.choices) shown += c->shown ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(gi.material_choice_scroll, 0);
}

} // namespace
