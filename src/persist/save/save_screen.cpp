/*
 * Drives a full save from a screen, one stage per logic call, and then leaves the game for the
 * title. The stage record and the stream belong to the screen and carry the save from call to
 * call. Success and failure both go through hand_over_to_title and then ask for the screens above
 * the bottom to be removed.
 */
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

// The new title goes beneath the screens still on the stack; the caller's removal state then
// uncovers it.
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
    // Covers a screen destroyed in the middle of a save, when the closing stage has not run.
    if (stream.is_open()) stream.close();
}

void viewscreen_savegamest::logic()
{
    enabler.flags &= ~uint32_t(ENABLER_FLAG_RUN_CONTINUOUSLY);
    enabler.flags |= ENABLER_FLAG_RENDER;
    update_screen_music(MUSIC_SCREEN_MENUS);

    try {
        // Finishing takes a call of its own after the last stage. The copy must precede the
        // clearing, which would otherwise empty its source; if the copy throws, save/current is
        // left uncleared.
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
    draw_saving_progress("Saving game", save_stage_label(progress), save_progress_value(progress),
                         save_progress_total(progress));
}
