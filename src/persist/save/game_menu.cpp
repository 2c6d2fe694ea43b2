#include "persist/save/game_menu.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

#include "core/errorlog.h"
#include "core/paths.h"
#include "core/warning_window.h"
#include "persist/save/folder_sync.h"
#include "persist/save/save_screen.h"
#include "persist/save_folders.h"
#include "persist/save_headers.h"
#include "render/screen.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

bool same_ignoring_case(const std::string &a, const std::string &b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

void close_menu(game_menust &menu)
{
    menu.open = false;
    gps.request_redraw(2);
}

} // namespace

bool reserved_save_folder_name(const std::string &name)
{
    for (const char *reserved : {"current", "autosave 1", "autosave 2", "autosave 3", ".", ".."})
        if (name == reserved) return true;
    return false;
}

std::string existing_save_folder(const std::string &name)
{
    const fs::path save_root = path_preferred(relative_pathst("save"));
    const fs::path wanted = save_root / name;
    std::error_code ec;
    for (fs::directory_iterator it(save_root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string found = it->path().filename().string();
        std::error_code same_ec;
        // Folder names are matched in any letter case, as on the systems
        // whose file names ignore it, so a save never splits in two.
        if (fs::equivalent(it->path(), wanted, same_ec) || same_ignoring_case(found, name)) return found;
    }
    return {};
}

std::string free_region_folder_name()
{
    for (int32_t n = 1;; ++n) {
        const std::string name = "region" + std::to_string(n);
        if (!path_resolve_existing(relative_pathst("save/" + name)).found) return name;
    }
}

void game_menust::submit_save_name()
{
    if (save_name.empty() || reserved_save_folder_name(save_name)) return;
    if (!existing_save_folder(save_name).empty()) {
        overwrite_prompt_open = true;
        gps.request_redraw(2);
        return;
    }
    start_save_and_continue();
}

void game_menust::start_save_and_continue()
{
    saving = true;
    save_delay = GAME_MENU_SAVE_DELAY;
    save_progress.reset();
}

void game_menust::logic()
{
    if (!saving) return;
    if (save_delay > 0) {
        --save_delay;
        return;
    }
    if (save_progress.stage >= SAVE_STAGE_DONE) {
        // A failed save ends here, with nothing copied.
        close_menu(*this);
        return;
    }
    const std::string on_disk = existing_save_folder(save_name);
    if (!on_disk.empty()) save_name = on_disk;
    try {
        run_save_stage(save_writer, "save/current/world.sav", save_progress, save_name, world.identity.world_title,
                       save_name, WORLD_FILE_MANUAL_SAVE);
    } catch (const std::exception &error) {
        const char *what = error.what();
        const std::string reason = what && *what ? what : "Unknown exception";
        if (save_writer.is_open()) save_writer.close();
        show_warning_window("Failed to save active game; synchronization would likely result in corruption, so this "
                            "has not been done. Check for problems such as your storage being too full. Error is " +
                            reason);
        errorlog_write_string("Failed to save the active game at world.sav, no good! Error: " + reason);
        save_progress.stage = SAVE_STAGE_DONE;
        return;
    }
    if (save_progress.stage < SAVE_STAGE_DONE) return;
    try {
        sync_save_folder(save_name, true);
        clear_working_folder("save/current");
    } catch (const std::exception &error) {
        // The copy into the save folder failed: the folder keeps its old
        // contents, the player is told and play goes on.
        const char *what = error.what();
        const std::string message = failed_save_message(what);
        errorlog_write_string(message);
        show_warning_window(message);
    }
    close_menu(*this);
}

void game_menust::start_folder_action(int32_t item, int32_t argument)
{
    std::string folder;
    if (item == GAME_MENU_ITEM_TIMELINE_FOLDER) {
        if (argument < 0 || size_t(argument) >= timeline_folders.size()) return;
        folder = timeline_folders[size_t(argument)];
    } else {
        folder = free_region_folder_name();
    }
    const std::string title = item == GAME_MENU_ITEM_NEW_TIMELINE ? timeline_name : world.identity.world_title;
    if (mode == GAME_MENU_SAVE_FOLDER || mode == GAME_MENU_SAVE_FOLDER_ADVENTURE)
        add_viewscreen(new viewscreen_savegamest(folder, title, ""), VIEWSCREEN_ON_TOP, nullptr);
}

bool game_menust::leave()
{
    const bool has_way_back =
        std::find(item_ids.begin(), item_ids.end(), GAME_MENU_ITEM_RETURN_TO_GAME) != item_ids.end() ||
        std::find(item_ids.begin(), item_ids.end(), GAME_MENU_ITEM_CONTINUE) != item_ids.end();
    if (!has_way_back) return false;
    close_menu(*this);
    return true;
}
