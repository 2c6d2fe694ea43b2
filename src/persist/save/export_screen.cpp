/*
 * Drives a world export from a screen. create_export_screen stores the folder, title and follow-up
 * choice, and each logic() call runs one export stage on the shared progress record, which
 * render() reads for the label and bar. When the stages are done, or one fails, logic() sets the
 * state that removes the screen.
 */
#include "persist/save/export_screen.h"

#include "audio/musicsound.h"
#include "core/enabler.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "persist/progress_display.h"
#include "render/screen.h"
#include "screens/viewscreen_choose_game_type.h"
#include "screens/viewscreen_title.h"
#include "ui/modals.h"

viewscreen_export_regionst *create_export_screen(const std::string &folder, const std::string &title, bool follow_up)
{
    auto *screen = new viewscreen_export_regionst();
    screen->progress.folder = folder;
    screen->progress.title = title;
    screen->follow_up = follow_up;
    enabler.flags |= ENABLER_FLAG_RUN_CONTINUOUSLY;
    add_viewscreen(screen, VIEWSCREEN_ON_TOP, nullptr);
    return screen;
}

void viewscreen_export_regionst::logic()
{
    enabler.flags |= ENABLER_FLAG_RUN_CONTINUOUSLY;
    update_screen_music(MUSIC_SCREEN_MENUS);
    enabler.flags |= ENABLER_FLAG_RENDER;
    // Once a removal state is set, a further call must not run another stage or open the next
    // screen twice.
    if (state != VIEWSCREEN_RUNNING) return;

    std::string error;
    if (!run_world_export_stage(progress, error)) {
        warning_modal_ok_next_frame(error, {});
        state = VIEWSCREEN_REMOVE;
        return;
    }
    // Stages remain, so the next call carries on from the progress record.
    if (progress.stage < EXPORT_STAGE_DONE) return;
    if (follow_up) {
        // The world stays in memory for the game that follows.
        open_game_type_choice();
    } else {
        viewscreen_titlest *title = return_to_title(VIEWSCREEN_AT_BOTTOM);
        title->clean_pending = true;
        gamemode = GAMEMODE_NONE;
        gametype = GAMETYPE_NONE;
        gamemode_cansave = 0;
    }
    state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
}

// With 2500 units queued the total is 42. At position 1500 of the offload stage the value is the
// stage plus 1, and in later stages the stage plus 2, so the bar does not fall back.
int32_t export_progress_value(const world_export_stagest &progress)
{
    const int32_t queued = int32_t(progress.offload.units.size());
    if (progress.stage == EXPORT_STAGE_OFFLOAD_UNITS)
        return progress.stage + (progress.offload.position > 0 ? progress.offload.position / 1000 : 0);
    if (progress.stage > EXPORT_STAGE_OFFLOAD_UNITS) return progress.stage + queued / 1000;
    return progress.stage;
}

int32_t export_progress_total(const world_export_stagest &progress)
{
    return 40 + int32_t(progress.offload.units.size()) / 1000;
}

void viewscreen_export_regionst::render(uint32_t tick)
{
    (void)tick;
    draw_saving_progress("Saving world", world_export_stage_label(progress), export_progress_value(progress),
                         export_progress_total(progress));
}
