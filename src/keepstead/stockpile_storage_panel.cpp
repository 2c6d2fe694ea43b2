/*
 * Turns clicks on the open storage panel into changes to one stockpile's container limits. The
 * panel holds a stockpile id rather than a pointer, so the building is looked up again at each
 * click on a row, and an id that no longer names a stockpile changes nothing. Left clicks are
 * handled before the leave key, and what neither branch takes goes on down the input chain.
 */
#include "keepstead/stockpile_storage_panel.h"

#include <algorithm>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/stockpile_tools.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "render/screen.h"

namespace {

constexpr int32_t SOUND_LEAVE = 9002;

void close_storage_panel()
{
    game.main_interface.storage_panel.open = 0;
    gps.request_redraw(2);
}

} // namespace

main_input_result storage_panel_link(main_input_framest &frame, ui_key_set &keys)
{
    storage_panelst &panel = game.main_interface.storage_panel;
    const int32_t x1 = frame.left_col + 46, x2 = frame.left_col + 86, y1 = 4, y2 = 18;
    const int32_t col = frame.mouse_col, row = frame.mouse_row;
    // Each left click on the grid is used up here, even one outside the panel, because all paths
    // through this branch return MAIN_INPUT_DONE.
    if (enabler.mouse_in_grid && enabler.mouse_left_click) {
        enabler.mouse_left_click = false;
        if (cell_in_region(col, row, x2 - 12, x2 - 1, y1 + 1, y1 + 3)) {
            close_storage_panel();
            return MAIN_INPUT_DONE;
        }
        buildingst *found = find_building(panel.stockpile_id);
        if (!found || found->get_type() != BUILDING_TYPE_STOCKPILE) return MAIN_INPUT_DONE;
        auto &pile = *static_cast<building_stockpilest *>(found);
        // Capped before the cast because the limits are int16_t. With 12 tiles the plus button
        // stops at 12, and a limit of 15 drops to 12 at its next press.
        const int16_t tiles = int16_t(std::min(stockpile_tile_count(pile), 32767));
        struct rowst {
            int16_t *limit;
            uint8_t *editing;
        };
        const rowst rows[3] = {{&pile.max_barrels, &panel.editing_barrels},
                               {&pile.max_bins, &panel.editing_bins},
                               {&pile.max_wheelbarrows, &panel.editing_wheelbarrows}};
        for (int32_t i = 0; i < 3; ++i) {
            // Rows are three cells high: barrels take rows 9 to 11, bins 12 to 14 and wheelbarrows
            // 15 to 17.
            const int32_t top = y1 + 5 + 3 * i;
            if (row < top || row > top + 2) continue;
            if (cell_in_region(col, row, x2 - 12, x2 - 9, top, top + 2)) {
                // Read before all three flags are cleared, so a second click on the same field
                // closes it and at most one field is left in editing.
                const uint8_t was = *rows[i].editing;
                panel.editing_barrels = panel.editing_bins = panel.editing_wheelbarrows = 0;
                *rows[i].editing = !was;
                panel.number_text.clear();
            } else if (cell_in_region(col, row, x2 - 8, x2 - 5, top, top + 2)) {
                *rows[i].limit = std::min<int16_t>(int16_t(*rows[i].limit + 1), tiles);
            } else if (cell_in_region(col, row, x2 - 4, x2 - 1, top, top + 2)) {
                *rows[i].limit = std::max<int16_t>(int16_t(*rows[i].limit - 1), 0);
            }
        }
        return MAIN_INPUT_DONE;
    }
    if (frame.leave_pressed(keys)) {
        dispatchSoundEvent(SOUND_LEAVE);
        enabler.mouse_right_click = false;
        keys.clear();
        close_storage_panel();
        return MAIN_INPUT_DONE;
    }
    if (enabler.mouse_in_grid && cell_in_region(col, row, x1, x2, y1, y2)) {
        enabler.mouse_left_click = false;
        enabler.mouse_right_click = false;
    }
    return MAIN_INPUT_GO_ON;
}
