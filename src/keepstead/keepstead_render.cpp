// The keepstead screen's render step: the main render, then over it the box
// of a running autosave (its stage label and bar) or the unit offload's line.

#include <string>

#include "core/game_mode.h"
#include "core/init.h"
#include "keepstead/callbacks.h"
#include "keepstead/game.h"
#include "keepstead/game_menu_popup.h"
#include "keepstead/keepstead_main_render.h"
#include "keepstead/keepstead_tick.h"
#include "keepstead/plotinfo.h"
#include "keepstead/viewscreen_stoutlingmode.h"
#include "persist/progress_display.h"
#include "persist/save/save_stage.h"
#include "render/screen.h"

namespace {

void draw_save_box()
{
    int32_t left = 0, right = 0;
    get_content_column_range(left, right);
    const int32_t middle = gps.rows / 2;
    draw_progress_frame(left + 5, right - 5, middle + 4, middle - 5);

    const save_stage_recordst &progress = plotinfo.autosave_scratch;
    const int32_t b0 = left + 10, b1 = right - 11;
    if (b1 >= b0)
        draw_progress_bar(middle + 2, b0, b1,
                          progress_bar_fill_column(b0, b1, save_progress_value(progress), save_progress_total(progress)));
    gps.set_color(7, 0, true);
    gps.set_cursor(middle - 3, left + 10);
    gps.print_string("Saving game");
    if (progress.stage > SAVE_STAGE_DONE) return;
    gps.set_cursor(middle, left + 10);
    gps.print_string(save_stage_label(progress));
}

void draw_offload_line()
{
    const unit_offload_queuest &queue = plotinfo.unit_offload_state;
    std::string text = "  Offloading units... ";
    if (queue.position != -1)
        text += std::to_string(queue.position) + "/" + std::to_string(queue.units.size()) + "  ";
    else
        text += " ";
    gps.set_color(3, 3, true);
    gps.set_cursor(12, 20);
    gps.print_string(text);
}

} // namespace

void keepstead_render_step(viewscreen_stoutlingmodest &screen, uint32_t tick)
{
    render_keepstead_main(screen, tick);
    // The in-game menu over the play area, where its input reads it; the
    // settings window opened from it takes its place while open.
    if (game.game_menu.open && !game.main_interface.settings.open) {
        int32_t left = 0, right = 0;
        get_content_column_range(left, right);
        render_game_menu(tick, left, right);
    }
    if (plotinfo.autosave_pending && gametype != 4)
        draw_save_box();
    else if (plotinfo.unit_offload_pending && gametype != 4)
        draw_offload_line();
}
