#include "screens/viewscreen_initial_prep.h"

#include "core/enabler.h"
#include "render/screen.h"

const uint8_t INITIAL_PREP_PICTURE[11][8] = {
    {0, 1, 1, 1, 1, 1, 1, 0}, {1, 0, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 1},
    {1, 0, 1, 0, 0, 1, 0, 1}, {2, 0, 0, 0, 0, 0, 0, 2}, {2, 2, 2, 2, 2, 2, 2, 2},
    {2, 2, 0, 1, 1, 0, 2, 2}, {2, 2, 2, 2, 2, 2, 2, 2}, {0, 2, 2, 2, 2, 2, 2, 0},
    {0, 0, 0, 2, 2, 2, 0, 0}, {0, 0, 0, 0, 2, 2, 0, 0},
};

namespace {

constexpr uint8_t FULL_BLOCK = 219;

} // namespace

viewscreen_initial_prepst::viewscreen_initial_prepst() = default;

void viewscreen_initial_prepst::logic()
{
    enabler.flags |= ENABLER_FLAG_RENDER;
    renders_since_logic = 0;
    viewscreenst::logic();
}

void viewscreen_initial_prepst::render(uint32_t tick)
{
    gps.show_logo = false;
    gps.background_image = -1;
    clear_screen_with_border(nullptr, -1);

    const int32_t w = gps.columns, h = gps.rows;
    gps.set_color(7, 0, true);
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y) {
            gps.set_cursor(y, x);
            gps.put_char(0, 1);
        }

    gps.set_color(7, 0, true);
    gps.set_cursor(h - 10, w / 2 - 5);
    gps.print_string("Loading...");

    // The picture fills in cell by cell as the table empties.
    const int32_t loaded = table_size - static_cast<int32_t>(pending_loads.size());
    for (int32_t k = 0; k < 88 && k <= loaded; ++k) {
        const int32_t r = k / 8, c = k % 8;
        const uint8_t value = INITIAL_PREP_PICTURE[r][c];
        if (value == 0)
            continue;
        gps.set_color(7, 0, value == 1);
        gps.set_cursor(h - 12 + r, w - 10 + c);
        gps.put_char(FULL_BLOCK, 1);
    }
    ++renders_since_logic;
    viewscreenst::render(tick);
}
