#include "persist/save/save_screen.h"

#include <exception>

#include "audio/musicsound.h"
#include "core/enabler.h"
#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/init.h"
#include "persist/progress_display.h"
#include "persist/save/folder_sync.h"
#include "persist/save_folders.h"
#include "render/screen.h"
#include "screens/viewscreen_title.h"
#include "ui/modals.h"
#include "world/world.h"

namespace {

void hand_over_to_title()
{
    viewscreen_titlest *title = return_to_title(VIEWSCREEN_AT_BOTTOM);
    title->clean_pending = true;
    gamemode = GAMEMODE_NONE;
    gametype = GAMETYPE_NONE;
    gamemode_cansave = 0;
}

} // namespace

std::string failed_save_message(const char *reason)
{
    return std::string("Save failed. The save file may be corrupted. Exception message: ") +
           (reason && *reason ? reason : "Unknown exception");
}

void end_game_after_failed_save(const std::string &message)
{
    errorlog_write_string(message);
    hand_over_to_title();
    warning_modal_ok_next_frame(message, {});
}

viewscreen_savegamest::viewscreen_savegamest(const std::string &folder, const std::string &first_text,
                                             const std::string &second_text)
    : folder_name(folder), first_identity_text(first_text), second_identity_text(second_text)
{
}

viewscreen_savegamest::~viewscreen_savegamest()
{
    if (stream.is_open()) stream.close();
}

void viewscreen_savegamest::logic()
{
    enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
    enabler.flags |= ENABLER_FLAG_RENDER;
    update_screen_music(MUSIC_SCREEN_MENUS);

    try {
        if (progress.stage >= SAVE_STAGE_DONE) {
            sync_save_folder(folder_name, true);
            clear_working_folder("save/current");
            world.announcements_allowed = 0;
            hand_over_to_title();
            state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
            return;
        }
        run_save_stage(stream, save_path, progress, folder_name, first_identity_text, second_identity_text, kind);
    } catch (const std::exception &error) {
        if (stream.is_open()) stream.close();
        end_game_after_failed_save(failed_save_message(error.what()));
        state = VIEWSCREEN_REMOVE_ABOVE_BOTTOM;
    }
}

void viewscreen_savegamest::render(uint32_t tick)
{
    int32_t L = 0, R = 0;
    get_content_column_range(L, R);
    const int32_t H = gps.rows - 1;
    if (!screenst::graphics_mode()) draw_progress_frame(L, R, H);

    const int32_t left = L + 5, right = R - 6;
    const int32_t row = H / 5;
    if (right >= left)
        draw_progress_bar(row + 6, left, right,
                          progress_bar_fill_column(left, right, save_progress_value(progress),
                                                   save_progress_total(progress)));
    gps.set_color(7, 0, true);
    gps.set_cursor(row + 1, left);
    gps.print_string("Saving game");
    gps.set_cursor(row + 4, left);
    gps.print_string(save_stage_label(progress));
}
