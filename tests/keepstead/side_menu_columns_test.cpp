// The keepstead layout's divider columns for each known menu layout.
#include <gtest/gtest.h>

#include "core/init.h"
#include "keepstead/side_menu_columns.h"

namespace {

// Checks the two divider columns worked out from the pair of menu positions and the grid width,
// here 200 columns with 199 as the last. The menu positions and the width are globals, so they are
// saved first and put back at the end.
TEST(SideMenuColumns, KnownLayoutsSetBothAndOthersLeaveThem)
{
    const int32_t saved_columns = init.grid_columns;
    const int8_t saved_layout[2] = {menuposition[0], menuposition[1]};
    init.grid_columns = 200;

    struct {
        int8_t menu, area;
        int16_t first, second;
    } cases[] = {
        {1, 2, 144, 175}, {1, 3, 144, 199}, {2, 3, 168, 199}, {2, 2, 199, 175}, {3, 3, 199, 199},
        {3, 2, -7, -7},   {0, 0, -7, -7},
    };
    for (const auto &c : cases) {
        menuposition[0] = c.menu;
        menuposition[1] = c.area;
        // -7 is no real column, so it shows when an unknown layout has left both outputs
        // untouched.
        int16_t first = -7, second = -7;
        get_side_menu_columns(first, second);
        EXPECT_EQ(first, c.first) << int(c.menu) << "," << int(c.area);
        EXPECT_EQ(second, c.second) << int(c.menu) << "," << int(c.area);
    }

    init.grid_columns = saved_columns;
    menuposition[0] = saved_layout[0];
    menuposition[1] = saved_layout[1];
}

} // namespace
