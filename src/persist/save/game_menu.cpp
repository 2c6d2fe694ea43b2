/*
 * Handles the in-game menu: its item list, prompts and name entries, and the ways of saving or
 * leaving they lead to. feed() turns clicks and keys into state such as prompt_item,
 * overwrite_prompt_open and saving, or opens another screen or menu mode. Once saving is set,
 * feed() ignores input and logic() writes the save over several frames, then copies it from the
 * working folder into the named save folder. Leaving with the world alone goes through
 * save_world_and_leave to the export screen.
 */
#include "persist/save/game_menu.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "core/errorlog.h"
#include "core/game_mode.h"
#include "core/paths.h"
#include "core/warning_window.h"
#include "persist/out_of_play.h"
#include "persist/save/export_screen.h"
#include "persist/save/folder_sync.h"
#include "persist/save/save_screen.h"
#include "persist/save_screens.h"
#include "persist/save_folders.h"
#include "persist/save_headers.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/game_menu_popup.h"
#include "keepstead/keepstead_end_state.h"
#include "keepstead/plotinfo.h"
#include "render/screen.h"
#include "screens/viewscreen_title.h"
#include "ui/text_entry.h"
#include "world/loaded_area.h"
#include "world/world.h"

namespace fs = std::filesystem;

namespace {

bool same_ignoring_case(const std::string &a, const std::string &b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. The
    // casts matter because tolower is undefined for negative char values.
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
    // "current" is the working folder the save is copied from, and the two dot names would point
    // at the save root itself or its parent.
    for (const char *reserved : {"current", "autosave 1", "autosave 2", "autosave 3", ".", ".."})
        if (name == reserved) return true;
    return false;
}

// Returns the name as spelled on disk, not as asked for: with a folder "keep" present, "Keep"
// yields "keep". The result is empty when nothing matches or the save root cannot be listed.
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

// Takes the lowest free number: with region1 and region3 present it returns region2. It only picks
// the name and creates nothing.
std::string free_region_folder_name()
{
    for (int32_t n = 1;; ++n) {
        const std::string name = "region" + std::to_string(n);
        if (!path_resolve_existing(relative_pathst("save/" + name)).found) return name;
    }
}

// An empty or reserved name is ignored, a taken one raises the overwrite prompt, and a free one
// starts the save. feed() looks at saving afterwards to learn whether the save began.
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

// Only arms the save; the writing happens in later logic() calls, once save_delay has run down.
// The progress must be reset, or a finished earlier save would make logic() close the menu at
// once.
void game_menust::start_save_and_continue()
{
    saving = true;
    save_delay = GAME_MENU_SAVE_DELAY;
    save_progress.reset();
}

// Each call does one small step: count down the delay, or run one save stage. The call that
// completes the last stage also copies the working folder to the save folder and closes the menu.
void game_menust::logic()
{
    if (!saving) {
        if (help_view) help_logic();
        return;
    }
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
    // Takes over the spelling on disk, so overwriting "keep" after typing "Keep" writes to the
    // existing folder.
    if (!on_disk.empty()) save_name = on_disk;
    try {
        run_save_stage(save_writer, "save/current/world.sav", save_progress, save_name, world.identity.world_title,
                       save_name, WORLD_FILE_MANUAL_SAVE);
    } catch (const std::exception &error) {
        const char *what = error.what();
        const std::string reason = what && *what ? what : "Unknown exception";
        // The writer is a member and outlives this call, so an interrupted file has to be closed
        // here.
        if (save_writer.is_open()) save_writer.close();
        show_warning_window("Failed to save active game; synchronization would likely result in corruption, so this "
                            "has not been done. Check for problems such as your storage being too full. Error is " +
                            reason);
        errorlog_write_string("Failed to save the active game at world.sav, no good! Error: " + reason);
        // Marks the save as finished without copying; the next call sees this stage and just
        // closes the menu.
        save_progress.stage = SAVE_STAGE_DONE;
        return;
    }
    // More stages remain, so the next call continues from save_progress.
    if (save_progress.stage < SAVE_STAGE_DONE) return;
    try {
        // The working copy goes only once the save folder holds it.
        if (sync_save_folder(save_name, true)) clear_working_folder("save/current");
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

// The item picks the folder and the menu's mode picks what is written there: the game in play or
// the world alone. The argument is an index into timeline_folders and counts only for the timeline
// folder item.
void game_menust::start_folder_action(int32_t item, int32_t argument)
{
    std::string folder;
    if (item == GAME_MENU_ITEM_TIMELINE_FOLDER) {
        // Also turns away the -1 that feed() passes for an item with no argument.
        if (argument < 0 || size_t(argument) >= timeline_folders.size()) return;
        folder = timeline_folders[size_t(argument)];
    } else {
        folder = free_region_folder_name();
    }
    // Only a new timeline takes the typed name as its title; the others keep the world's present
    // one.
    const std::string title = item == GAME_MENU_ITEM_NEW_TIMELINE ? timeline_name : world.identity.world_title;
    if (mode == GAME_MENU_SAVE_FOLDER || mode == GAME_MENU_SAVE_FOLDER_ADVENTURE) {
        add_viewscreen(new viewscreen_savegamest(folder, title, ""), VIEWSCREEN_ON_TOP, nullptr);
    } else if (mode == GAME_MENU_SAVE_WORLD_FOLDER || mode == GAME_MENU_SAVE_WORLD_FOLDER_ADVENTURE) {
        save_world_and_leave(folder, title);
        play_ended = true;
    }
}

void save_world_and_leave(const std::string &folder, const std::string &title)
{
    world.announcements_allowed = 0;
    // Everything on the map is filed into the world's stores first (the
    // keepstead's ending decides the citizens' fate), so the exported world
    // holds the keepstead or the adventurer's area as play left it.
    update_loaded_area(world, nullptr, true);
    // Without the follow-up flag, the finished export returns to the title instead of the game
    // type choice.
    create_export_screen(folder, title, false);
    // An adventure's objects of play go at once; the export then writes the
    // world without them.
    if (gamemode != GAMEMODE_KEEPSTEAD) viewscreen_game_cleanerst::create(GAME_CLEANER_PLAY_OBJECTS);
}

bool game_menust::leave()
{
    const bool has_way_back =
        std::find(item_ids.begin(), item_ids.end(), GAME_MENU_ITEM_RETURN_TO_GAME) != item_ids.end() ||
        std::find(item_ids.begin(), item_ids.end(), GAME_MENU_ITEM_CONTINUE) != item_ids.end();
    // A menu that offers no way back into play stays open, so the player has to choose one of its
    // items.
    if (!has_way_back) return false;
    close_menu(*this);
    return true;
}

// Centres the menu and gives the top row of an item's three-row button. Four items without text
// are 18 rows high, so on a 50-row grid the top is 25 - 9 = 16 and the items start at rows 20, 23,
// 26 and 29. feed() uses these rows to match clicks.
int32_t game_menust::item_row(int32_t index, int32_t grid_rows) const
{
    const int32_t n = int32_t(item_ids.size()), lines = int32_t(text_lines.size());
    const int32_t height = lines == 0 ? 3 * n + 6 : 3 * n + lines + 7;
    const int32_t top = grid_rows / 2 - height / 2;
    return top + (lines == 0 ? 4 : 5 + lines) + 3 * index;
}

// The checks run from the innermost layer outwards: help, overwrite prompt, name entry,
// confirmation prompt, then the items. An open layer returns before the ones below it, so a click
// cannot reach a button underneath.
bool game_menust::feed(ui_key_set &keys, int32_t x, int32_t y, int32_t left, int32_t right)
{
    if (saving) return false;
    const int32_t cx = (left + right) / 2, H = gps.rows;
    auto click = [&](int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
        if (!enabler.mouse_in_window || !enabler.mouse_left_click) return false;
        if (x < x1 || x > x2 || y < y1 || y > y2) return false;
        // Uses up the click so that one press works one button; the bounds are inclusive.
        enabler.mouse_left_click = false;
        return true;
    };
    const bool select = keys.count(interface_key::SELECT) || keys.count(interface_key::SEC_SELECT);
    fed_left = left;
    fed_right = right;
    if (help_view) return feed_help(keys, x, y, left, right);

    if (overwrite_prompt_open) {
        if (click(cx - 29, cx - 22, H / 2 + 2, H / 2 + 4)) {
            overwrite_prompt_open = false;
            save_name_entry_open = false;
            start_save_and_continue();
        } else if (click(cx + 20, cx + 29, H / 2 + 2, H / 2 + 4)) {
            // Declining leaves the name entry open with its text, so another name can be typed.
            overwrite_prompt_open = false;
            gps.request_redraw(2);
        }
        return false;
    }
    if (timeline_entry_open || save_name_entry_open) {
        const bool timeline = timeline_entry_open;
        // Both entries share this code, and the reference makes the edits land in the field being
        // typed into.
        std::string &name = timeline ? timeline_name : save_name;
        if (select && !name.empty()) {
            keys.clear();
            if (timeline) {
                timeline_entry_open = false;
                start_folder_action(GAME_MENU_ITEM_NEW_TIMELINE, -1);
                return true;
            }
            submit_save_name();
            // The entry stays open when the name was refused or the overwrite prompt came up
            // instead.
            if (saving) save_name_entry_open = false;
            return false;
        }
        // Cancelling closes the entry and starts nothing.
        if (click(cx + 20, cx + 29, H / 2 + 1, H / 2 + 3)) {
            timeline_entry_open = save_name_entry_open = false;
            gps.request_redraw(2);
            return false;
        }
        // A save name becomes a folder name and so may not hold path characters. A timeline name
        // serves only as a title, its folder coming from free_region_folder_name.
        const uint32_t flags = TEXT_ENTRY_LOWER | TEXT_ENTRY_SPACE | TEXT_ENTRY_DIGITS | TEXT_ENTRY_ANY |
                               (timeline ? 0u : uint32_t(TEXT_ENTRY_NO_PATH_CHARS));
        edit_text_field_typed(name, 40, flags, keys);
        return false;
    }
    if (prompt_item != -1) {
        const int32_t item = prompt_item;
        // The right edge of the confirming button depends on the item: it reaches cx - 22 for
        // quitting, cx - 20 for items 6 and 8, and cx - 19 for the rest.
        const int32_t yes_last = item == GAME_MENU_ITEM_QUIT ? cx - 22 : (item == 6 || item == 8) ? cx - 20 : cx - 19;
        if (click(cx + 20, cx + 29, H / 2 + 2, H / 2 + 4)) {
            prompt_item = -1;
            gps.request_redraw(2);
            return false;
        }
        if (!click(cx - 29, yes_last, H / 2 + 2, H / 2 + 4)) return false;
        prompt_item = -1;
        if (item == GAME_MENU_ITEM_QUIT) {
            // Back to the title without saving; the cleaner empties the world.
            leave_game_for_title();
            play_ended = true;
            close_menu(*this);
            return true;
        }
        // Retiring or abandoning the keepstead, finishing the game or
        // retiring the adventurer reopens the menu on its end texts.
        // The ending chosen here is what the world export files the citizens by.
        if (item == 6) set_keepstead_end_state(plotinfo, KEEPSTEAD_END_RETIRED);
        if (item == 4 || item == 5) set_keepstead_end_state(plotinfo, KEEPSTEAD_END_ABANDONED);
        // Finishing reopens the menu in mode 10, retiring the adventurer in mode 9, and items 4, 5
        // and 6 in mode 1.
        const int32_t next_mode = item == GAME_MENU_ITEM_FINISH ? 10 : item == GAME_MENU_ITEM_RETIRE_ADVENTURER ? 9 : 1;
        close_menu(*this);
        open_game_menu(*this, uint32_t(next_mode));
        return false;
    }

    for (size_t i = 0; i < item_ids.size(); ++i) {
        const int32_t row = item_row(int32_t(i), H);
        if (!click(cx - 22, cx + 22, row, row + 2)) continue;
        const int32_t id = item_ids[i];
        // An item without a stored argument gets -1, which is no valid index.
        const int32_t argument = i < item_arguments.size() ? item_arguments[i] : -1;
        switch (id) {
        case GAME_MENU_ITEM_SAVE_AND_TITLE:
        case GAME_MENU_ITEM_SAVE_WORLD_AND_TITLE: {
            const bool world_only = id == GAME_MENU_ITEM_SAVE_WORLD_AND_TITLE;
            // Chosen before the menu is reopened, because it depends on the mode the menu is in
            // now: mode 6 leads to the adventure variants.
            const int32_t next = mode == 6 ? (world_only ? GAME_MENU_SAVE_WORLD_FOLDER_ADVENTURE : GAME_MENU_SAVE_FOLDER_ADVENTURE)
                                           : (world_only ? GAME_MENU_SAVE_WORLD_FOLDER : GAME_MENU_SAVE_FOLDER);
            close_menu(*this);
            open_game_menu(*this, uint32_t(next));
            return true;
        }
        case GAME_MENU_ITEM_SETTINGS:
            game.main_interface.settings.open_window(gamemode == GAMEMODE_ADVENTURE ? SETTINGS_CONTEXT_ADVENTURE
                                                                                  : SETTINGS_CONTEXT_KEEPSTEAD);
            return false;
        case GAME_MENU_ITEM_SAVE_AND_CONTINUE:
            save_name_entry_open = true;
            save_name.clear();
            gps.request_redraw(2);
            return false;
        // These items only raise the confirmation prompt; the branch above acts on the answer in a
        // later call.
        case 4:
        case 5:
        case 6:
        case GAME_MENU_ITEM_FINISH:
        case GAME_MENU_ITEM_RETIRE_ADVENTURER:
        case GAME_MENU_ITEM_QUIT:
            prompt_item = id;
            gps.request_redraw(2);
            return false;
        case GAME_MENU_ITEM_TIMELINE_FOLDER:
        case GAME_MENU_ITEM_NEW_FOLDER:
            start_folder_action(id, argument);
            return false;
        case GAME_MENU_ITEM_NEW_TIMELINE:
            timeline_entry_open = true;
            timeline_name.clear();
            gps.request_redraw(2);
            return false;
        case GAME_MENU_ITEM_RETURN_TO_TITLE:
            game.return_to_title_requested = true;
            return true;
        // Items without a case of their own, such as returning to the game, simply close the menu.
        default:
            close_menu(*this);
            return true;
        }
    }

    const bool leave_input = (enabler.mouse_in_window && enabler.mouse_right_click) || keys.count(interface_key::LEAVESCREEN);
    if (!leave_input) return false;
    dispatchSoundEvent(SOUND_EVENT_TEXT_ENTRY_DONE);
    enabler.mouse_right_click = false;
    // The input is used up even when leave() then keeps the menu open.
    keys.clear();
    return leave();
}
