// The test programs of the areas that draw and take input start every test
// with the mouse as the program starts with it: off the grid, no cell or
// pixel under it and no click pending. A test that moves the mouse sets where
// it is itself; one that leaves it over a panel cannot hand a click or a
// hover to the tests after it.
#include <gtest/gtest.h>

#include "core/enabler.h"
#include "render/screen.h"

namespace {

class mouse_at_rest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo &) override
    {
        gps.mouse_column = gps.mouse_row = -1;
        gps.mouse_pixel_x = gps.mouse_pixel_y = -1;
        enabler.mouse_in_grid = false;
        enabler.mouse_left_click = enabler.mouse_right_click = false;
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new mouse_at_rest);
    return true;
}();

} // namespace
