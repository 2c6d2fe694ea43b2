// The panels shown while a building is positioned: the prompt's texts and
// layout, its material and keep-building buttons, and the settings buttons of
// the kinds that have them.
#include <gtest/gtest.h>

#include "core/enabler.h"
#include "keepstead/building_placement_panel.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "ui/support/grid_reading.h"

namespace {

// The tests set up the shared buildreq and then either ask for the prompt's texts and layout,
// click on grid cells or draw the panels and search the grid for text. Clicks go straight to
// building_placement_options_input(), whose result tells whether the frame's input ends there;
// whether the click flag is cleared is a separate matter. The view level is fixed at 10, since the
// stairway texts compare it with the level of the first corner. Material and keep-building choices
// are globals too, so the destructor clears them.
struct PlacementPanelTest : testing::Test {
    int32_t saved_z = scrollz;
    PlacementPanelTest() { scrollz = 10; }
    ~PlacementPanelTest() override
    {
        scrollz = saved_z;
        enabler.mouse_left_click = false;
        buildreq.start_building_kind(-1, -1, -1);
        buildreq.last_material_known = 0;
        buildreq.keep_building = 0;
        buildreq.use_closest_material = buildreq.use_last_material = 0;
    }
    static void placing(int32_t type, int16_t subtype = -1) { buildreq.start_building_kind(type, subtype, -1); }
    // The bar between lead and name lets one comparison check both where the text is split and
    // what each part says.
    static std::string prompt()
    {
        const char *lead = "";
        std::string name;
        placement_prompt_texts(lead, name);
        return std::string(lead) + "|" + name;
    }
    // A click on grid cell (col, row) with the interface from 0 to 159.
    static bool click(int32_t col, int32_t row)
    {
        enabler.mouse_left_click = true;
        return building_placement_options_input(col, row, 0, 159);
    }
};

// The wording depends on whether a first corner is set, and any column other than -30000 counts as
// set. Choosing another kind clears the corner, so the track asks for an end again.
TEST_F(PlacementPanelTest, ThePromptTellsWhatAClickDoes)
{
    placing(BUILDING_TYPE_FARMPLOT);
    EXPECT_EQ(prompt(), "Click a tile to be a corner of the |Farm Plot");
    buildreq.first_corner[0] = 5;
    EXPECT_EQ(prompt(), "Click a tile to place the |Farm Plot");

    placing(BUILDING_TYPE_CONSTRUCTION, 5);
    EXPECT_EQ(prompt(), "Click a tile to be one end of the |Stairs");
    buildreq.first_corner[0] = 5;
    // The corner lies on level 10, the one in view, where a stairway cannot end, so the warning
    // appears. With the corner on level 8 it goes away.
    buildreq.first_corner[2] = 10;
    EXPECT_TRUE(placement_prompt_layout().stair_warning);
    EXPECT_EQ(placement_prompt_layout().bottom, 19);
    buildreq.first_corner[2] = 8;
    EXPECT_FALSE(placement_prompt_layout().stair_warning);
    placing(BUILDING_TYPE_CONSTRUCTION, 21);
    EXPECT_EQ(prompt(), "Click a tile to be one end of the |Track");
}

// The last material is offered when it is known and matches the building's single requirement. The
// offer takes three rows, which moves the keep-building toggle from 14 to 17.
TEST_F(PlacementPanelTest, UseLastMaterialMovesTheToggleDown)
{
    placing(BUILDING_TYPE_CHAIR);
    ASSERT_EQ(buildreq.requirements.size(), 1u);
    buildreq.last_material_known = 1;
    // Assigning through the base type copies just the matching criteria; the two counts lie
    // outside it and have to be copied one by one.
    static_cast<item_match_criteriast &>(buildreq.last_material) = *buildreq.requirements[0];
    buildreq.last_material.min_count = buildreq.requirements[0]->min_count;
    buildreq.last_material.max_count = buildreq.requirements[0]->max_count;
    placement_prompt_layoutst layout = placement_prompt_layout();
    EXPECT_TRUE(layout.last_material);
    EXPECT_EQ(layout.toggle_top, 17);
    EXPECT_EQ(layout.reasons_top, 21);
    EXPECT_TRUE(click(10, 15));
    EXPECT_TRUE(buildreq.use_last_material);
    EXPECT_TRUE(click(7, 18));
    EXPECT_TRUE(buildreq.keep_building);

    // A second requirement takes the offer away.
    buildreq.requirements.push_back(new build_req_itemst(*buildreq.requirements[0]));
    layout = placement_prompt_layout();
    EXPECT_FALSE(layout.last_material);
    EXPECT_EQ(layout.toggle_top, 14);
    EXPECT_TRUE(click(10, 12));
    // The two material choices exclude each other: turning on the closest material turns off the
    // last one set above.
    EXPECT_TRUE(buildreq.use_closest_material);
    EXPECT_FALSE(buildreq.use_last_material);
    // An empty spot of the panel swallows the click and lets the chain go on.
    EXPECT_FALSE(click(50, 5));
    EXPECT_FALSE(enabler.mouse_left_click);
}

TEST_F(PlacementPanelTest, PressurePlateRanges)
{
    placing(BUILDING_TYPE_TRAP, 1);
    // The settings panel is anchored to the right edge of the interface, so its cells are given
    // relative to its top left corner, here column 82 and row 4.
    const int32_t x = 159 - 77, y = 4;
    buildreq.plate_flags |= 2;
    buildreq.plate_water_min = 3;
    buildreq.plate_water_max = 5;
    // Depth buttons are four columns apart, with depth n at offset 14 + 4n. Depth 4 lies inside 3
    // to 5, so the range narrows to 4 alone; depth 6 then lies above it and only the maximum
    // grows, giving 4 to 6.
    EXPECT_TRUE(click(x + 14 + 4 * 4, y + 4));
    EXPECT_EQ(buildreq.plate_water_min, 4);
    EXPECT_EQ(buildreq.plate_water_max, 4);
    EXPECT_TRUE(click(x + 14 + 4 * 6, y + 5));
    EXPECT_EQ(buildreq.plate_water_max, 6);
    EXPECT_EQ(buildreq.plate_water_min, 4);

    // Minecarts: raising the minimum past the maximum drags it along, and the
    // other way round.
    buildreq.plate_flags |= 32;
    buildreq.plate_track_weight_min = 100;
    buildreq.plate_track_weight_max = 100;
    // Each press moves a weight by 50. Raising the minimum from 100 gives 150 and pulls the
    // maximum up to it; lowering the maximum twice gives 50 and pulls the minimum down.
    EXPECT_TRUE(click(x + 22, y + 10));
    EXPECT_EQ(buildreq.plate_track_weight_min, 150);
    EXPECT_EQ(buildreq.plate_track_weight_max, 150);
    EXPECT_TRUE(click(x + 29, y + 11));
    EXPECT_TRUE(click(x + 29, y + 11));
    EXPECT_EQ(buildreq.plate_track_weight_max, 50);
    EXPECT_EQ(buildreq.plate_track_weight_min, 50);

    // Creature rows: inside the range it narrows to the row, above it grows,
    // capped only when it grows.
    buildreq.plate_flags |= 1;
    buildreq.plate_list_scroll = 0;
    // Rows are 1000 apart and the first stands for 1000, so the row at offset 9 is 10000.
    // Narrowing to it covers 10000 to 10999.
    EXPECT_TRUE(click(x + 5, y + 22 + 9));  // 10000, inside 5000..200000
    EXPECT_EQ(buildreq.plate_unit_weight_min, 10000);
    EXPECT_EQ(buildreq.plate_unit_weight_max, 10999);
    // The list has 200 rows and shows 15, so a scroll of 500 is held to 185. The page then runs
    // from 186000 at its top to 200000 at its bottom.
    buildreq.plate_list_scroll = 500;  // held to the last page
    EXPECT_TRUE(click(x + 5, y + 22 + 14));  // 200000
    EXPECT_EQ(buildreq.plate_unit_weight_max, 200000);
    EXPECT_TRUE(click(x + 5, y + 22));  // 186000, inside: 186000..186999
    EXPECT_EQ(buildreq.plate_unit_weight_min, 186000);
    EXPECT_EQ(buildreq.plate_unit_weight_max, 186999);
}

// Every kind with settings lays its own buttons over the same area, so the meaning of a cell
// depends on the kind being placed.
TEST_F(PlacementPanelTest, DirectionsDumpsAndTheEmptySettingsArea)
{
    placing(BUILDING_TYPE_SIEGEENGINE, 1);
    const int32_t x = 159 - 73, y = 4;
    EXPECT_TRUE(click(x + 2 + 4 * 5, y + 5));
    EXPECT_EQ(buildreq.direction, 5);
    placing(BUILDING_TYPE_BRIDGE);
    EXPECT_TRUE(click(x + 20, y + 7));
    EXPECT_EQ(buildreq.direction, -1);
    placing(BUILDING_TYPE_TRAP, 5);
    EXPECT_TRUE(click(x + 2, y + 8));
    // A track stop's dump is a flag plus an offset. The left button sets the flag with dx -1, and
    // the centre button, four columns further on, clears the flag.
    EXPECT_EQ(buildreq.stop_dump_flags & 1, 1);
    EXPECT_EQ(buildreq.stop_dump_dx, -1);
    EXPECT_TRUE(click(x + 6, y + 8));
    EXPECT_EQ(buildreq.stop_dump_flags & 1, 0);
    EXPECT_TRUE(click(x + 19 + 5 * 2, y + 9));
    EXPECT_EQ(buildreq.stop_friction, 500);
    // The settings panel's empty area ends the frame but keeps the click.
    EXPECT_TRUE(click(x + 40, y + 14));
    EXPECT_TRUE(enabler.mouse_left_click);
    placing(BUILDING_TYPE_CHAIR);
    EXPECT_FALSE(click(x + 40, y + 14));
}

// The third argument decides whether the prompt is drawn; the settings panel of a bridge appears
// without it.
TEST_F(PlacementPanelTest, ThePromptGoesWithTheMouseAndTheSettingsPanelStays)
{
    scoped_screen grid{160, 50};
    placing(BUILDING_TYPE_FARMPLOT);
    blank_grids();
    draw_building_placement(0, 159, true, 20, 20);
    EXPECT_TRUE(shows("Click a tile to be a corner of the Farm Plot."));
    EXPECT_TRUE(shows("Keep building after placement"));
    EXPECT_FALSE(shows("Use last material"));

    placing(BUILDING_TYPE_BRIDGE);
    blank_grids();
    draw_building_placement(0, 159, false, 0, 0);
    EXPECT_FALSE(shows("Click a tile"));
    // The blanked grid reads 0, so anything else at the panel's top left corner shows that the
    // panel was drawn.
    EXPECT_NE(seen_char(159 - 73, 4), 0);

    // A stair cornered two levels below the one shown spans three.
    placing(BUILDING_TYPE_CONSTRUCTION, 5);
    buildreq.first_corner[0] = 5;
    buildreq.first_corner[1] = 5;
    // Both end levels count: from 8 to the shown level 10 makes 10 - 8 + 1 = 3.
    buildreq.first_corner[2] = 8;
    blank_grids();
    draw_building_placement(0, 159, true, 20, 20);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(find_seen("(spans 3 levels)", x, y));
    EXPECT_EQ(y, 7);
}

} // namespace

namespace {

// Returns the index of the one lit button, -1 if none is lit and -2 if several are, so a single
// comparison also proves that no second button is lit.
int32_t lit_index(const std::vector<settings_buttonst> &buttons)
{
    int32_t lit = -1;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].lit) {
            if (lit != -1) return -2;  // more than one
            lit = int32_t(i);
        }
    return lit;
}

// The lit buttons must agree with what a click stores. For a bridge, direction -1 lights the
// button at index 4, whose offset of 20 is the column clicked in the directions test.
TEST_F(PlacementPanelTest, TheLitSettingsButtons)
{
    placing(BUILDING_TYPE_SIEGEENGINE, 1);
    buildreq.direction = 5;
    EXPECT_EQ(lit_index(orientation_buttons()), 5);
    placing(BUILDING_TYPE_BRIDGE);
    buildreq.direction = -1;
    const std::vector<settings_buttonst> bridge = orientation_buttons();
    ASSERT_EQ(lit_index(bridge), 4);
    EXPECT_EQ(bridge[4].dx, 20);
    placing(BUILDING_TYPE_ROLLERS);
    // This speed matches none of the buttons from index 4 on, so they all stay dark.
    buildreq.roller_speed = 25000;
    const std::vector<settings_buttonst> rollers = orientation_buttons();
    for (size_t i = 4; i < rollers.size(); ++i)
        EXPECT_FALSE(rollers[i].lit);
    // A track stop dumping diagonally lights neither a direction nor the centre.
    placing(BUILDING_TYPE_TRAP, 5);
    buildreq.stop_dump_flags = 1;
    buildreq.stop_dump_dx = buildreq.stop_dump_dy = 1;
    const std::vector<settings_buttonst> stop = orientation_buttons();
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FALSE(stop[i].lit) << i;

    EXPECT_EQ(plate_cart_weight_text(2000), "Any");
    EXPECT_EQ(plate_cart_weight_text(100), std::string("100") + char(226));
    // Fifteen rows just fit on one page, so there is nothing to scroll and a stored position of 7
    // is read as 0. With 200 rows the last possible first row is 200 - 15 = 185.
    EXPECT_FALSE(plate_list_scrolls(15));
    EXPECT_EQ(plate_list_first_row(7, 15), 0);
    EXPECT_EQ(plate_list_first_row(500, 200), 185);
}

TEST_F(PlacementPanelTest, ThePressurePlatePanelShowsItsDepths)
{
    scoped_screen grid{160, 50};
    placing(BUILDING_TYPE_TRAP, 1);
    // Water and minecarts are switched on while magma and creatures stay off. A section that is
    // off shows a line saying that it does not trigger.
    buildreq.plate_flags |= 2 | 32;
    buildreq.plate_water_min = 3;
    buildreq.plate_water_max = 5;
    blank_grids();
    draw_building_placement(0, 159, false, 0, 0);
    EXPECT_TRUE(shows("Water"));
    EXPECT_TRUE(shows("Magma does not trigger"));
    EXPECT_TRUE(shows("Any"));
    EXPECT_TRUE(shows("Creatures do not trigger"));
}

} // namespace
