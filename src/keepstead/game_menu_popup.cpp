#include "keepstead/game_menu_popup.h"

#include <memory>
#include <string>
#include <vector>

#include "core/game_mode.h"
#include "core/word_wrap.h"
#include "keepstead/game.h"
#include "keepstead/keepstead_end_state.h"
#include "keepstead/plotinfo.h"
#include "persist/save_headers.h"
#include "screens/save_listing.h"
#include "world/site_departures.h"
#include "world/world.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "ui/nineslice.h"

namespace {

// The adventure arena, where an adventurer cannot retire or end the game.
constexpr int32_t GAMETYPE_ADVENTURE_ARENA = 5;

}  // namespace

void open_game_menu(game_menust &menu, uint32_t mode)
{
    menu.open = true;
    menu.mode = int32_t(mode);
    menu.help_view = false;
    menu.text_lines.clear();
    menu.prompt_item = -1;
    menu.item_ids.clear();
    menu.item_arguments.clear();
    menu.save_name_entry_open = false;
    menu.timeline_folders.clear();
    menu.overwrite_prompt_open = false;
    menu.timeline_entry_open = false;
    menu.saving = false;
    menu.play_ended = false;
    auto add = [&](int32_t code) {
        menu.item_ids.push_back(code);
        menu.item_arguments.push_back(-1);
    };
    menu.title.clear();
    menu.tutorial_topics.clear();
    menu.guide_topics.clear();
    auto wrap_into_lines = [&](const std::string &text) {
        owned_string_list wrapped;
        word_wrap_text(wrapped, text, 58);
        for (const std::string *line : wrapped) menu.text_lines.push_back(*line);
    };
    // A help page other than the guides' own gives way to the menu.
    auto minimise_help = [&]() {
        const help_popupst &help = game.main_interface.help_popup;
        if (help.open && help.topic != 0 && help.topic != 1 && help.topic != 11 && help.topic != 52) {
            game.main_interface.help_popup.flags |= 4u;
            gps.request_redraw(2);
        }
    };
    switch (mode) {
    case GAME_MENU_MODE_KEEPSTEAD:
        menu.title = "Delvenhall";
        add(GAME_MENU_ITEM_SAVE_AND_TITLE);
        add(GAME_MENU_ITEM_SAVE_AND_CONTINUE);
        if (gametype != GAMETYPE_ARENA) {
            if (find_current_link_id(plotinfo.invasions.list, true, true) != -1) {
                add(GAME_MENU_ITEM_SUCCUMB);
            } else {
                add(GAME_MENU_ITEM_RETIRE_KEEPSTEAD);
                add(GAME_MENU_ITEM_ABANDON);
            }
        }
        add(GAME_MENU_ITEM_QUIT);
        add(GAME_MENU_ITEM_SETTINGS);
        add(GAME_MENU_ITEM_RETURN_TO_GAME);
        minimise_help();
        break;
    case GAME_MENU_MODE_ADVENTURE:
        menu.title = "Delvenhall Adventure";
        add(GAME_MENU_ITEM_SAVE_AND_TITLE);
        add(GAME_MENU_ITEM_SAVE_AND_CONTINUE);
        if (gametype != GAMETYPE_ADVENTURE_ARENA)
            add(get_adventurer_retire_site(world) ? GAME_MENU_ITEM_RETIRE_ADVENTURER : GAME_MENU_ITEM_FINISH);
        add(GAME_MENU_ITEM_QUIT);
        add(GAME_MENU_ITEM_SETTINGS);
        add(GAME_MENU_ITEM_RETURN_TO_GAME);
        minimise_help();
        break;
    case GAME_MENU_MODE_KEEPSTEAD_ENDED:
        switch (plotinfo.section_values.end_kind) {
        case 1:
            menu.title = "Conquered";
            wrap_into_lines("Your strength has been broken.");
            break;
        case 2:
            menu.title = "Retired";
            wrap_into_lines("Your keepstead has settled into the rhythm of day-to-day living, beyond your meticulous "
                            "concern.");
            break;
        case 3:
            menu.title = "Abandoned";
            wrap_into_lines("Your settlement has been abandoned.");
            break;
        default:
            menu.title = "Withered";
            wrap_into_lines("Your settlement has crumbled to its end.");
            break;
        }
        add(GAME_MENU_ITEM_SAVE_WORLD_AND_TITLE);
        break;
    case GAME_MENU_MODE_ADVENTURER_RETIRED:
        menu.title = "Retired";
        wrap_into_lines("You settle in this location...");
        add(GAME_MENU_ITEM_SAVE_WORLD_AND_TITLE);
        break;
    case GAME_MENU_MODE_ADVENTURE_ENDED:
        menu.title = "Dead";
        wrap_into_lines("Your adventure has come to an end.");
        add(GAME_MENU_ITEM_SAVE_WORLD_AND_TITLE);
        break;
    case GAME_MENU_MODE_KEEPSTEAD_GUIDES:
        menu.help_view = true;
        menu.tutorial_topics = {3, 4, 5, 6, 7, 8, 9, 10};
        menu.guide_topics = {30, 31, 32, 33, 44, 34, 35, 46, 45, 36, 37, 38, 39, 40,
                             41, 42, 43, 47, 13, 14, 18, 17, 19, 15, 16, 21, 20, 12};
        break;
    case GAME_MENU_MODE_ADVENTURE_GUIDES:
        menu.help_view = true;
        menu.tutorial_topics = {49, 50, 51};
        menu.guide_topics = {70, 71, 72, 73, 74, 75, 76, 77, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69};
        break;
    case GAME_MENU_MODE_SAVE_FOLDER:
    case GAME_MENU_MODE_SAVE_FOLDER_FINAL:
    case GAME_MENU_MODE_SAVE_FOLDER_ADVENTURE:
    case GAME_MENU_MODE_SAVE_FOLDER_ADVENTURE_FINAL: {
        list_timeline_folders(menu.timeline_folders);
        for (size_t i = 0; i < menu.timeline_folders.size(); ++i) {
            menu.item_ids.push_back(GAME_MENU_ITEM_TIMELINE_FOLDER);
            menu.item_arguments.push_back(int32_t(i));
        }
        add(GAME_MENU_ITEM_NEW_TIMELINE);
        add(GAME_MENU_ITEM_NEW_FOLDER);
        if (mode == GAME_MENU_MODE_SAVE_FOLDER || mode == GAME_MENU_MODE_SAVE_FOLDER_ADVENTURE)
            add(GAME_MENU_ITEM_RETURN_TO_GAME);
        break;
    }
    case GAME_MENU_MODE_LEAVE_OR_CONTINUE:
        add(GAME_MENU_ITEM_RETURN_TO_TITLE);
        add(GAME_MENU_ITEM_CONTINUE);
        break;
    default: break;
    }
    gps.request_redraw(2);
}

void list_timeline_folders(std::vector<std::string> &folders)
{
    folders.clear();
    auto add_folder = [&](const std::string &name) {
        for (const std::string &known : folders)
            if (known == name) return;
        folders.push_back(name);
    };
    std::vector<std::unique_ptr<save_game_headerst>> saves;
    list_save_headers(saves);
    for (const auto &save : saves) {
        // Older saves and the manual and automatic copies belong to no timeline.
        if (save->identity.kind == WORLD_FILE_MANUAL_SAVE || save->identity.kind == WORLD_FILE_AUTOSAVE) continue;
        if (save->identity.same_world(world.identity)) add_folder(save->folder_name);
    }
    std::vector<std::unique_ptr<region_headerst>> worlds;
    list_world_headers(worlds);
    for (const auto &exported : worlds)
        if (exported->identity.same_world(world.identity)) add_folder(exported->folder_name);
}

const char *game_menu_entry_label(const game_menust &menu, int32_t code, int32_t)
{
    switch (code) {
    case GAME_MENU_ITEM_RETURN_TO_GAME: return "Return to game";
    case GAME_MENU_ITEM_SAVE_AND_TITLE: return "Save and return to title menu";
    case GAME_MENU_ITEM_SAVE_AND_CONTINUE: return "Save and continue playing";
    case GAME_MENU_ITEM_SETTINGS: return "Settings";
    case 4: return "Succumb to the invasion";
    case 5: return "Abandon the keepstead to ruin";
    case 6: return "Retire the keepstead (for the time being)";
    case GAME_MENU_ITEM_RETIRE_ADVENTURER: return "Retire at this location (or rest a while)";
    case GAME_MENU_ITEM_QUIT: return "Quit without saving";
    case GAME_MENU_ITEM_SAVE_WORLD_AND_TITLE: return "Save world and return to title menu";
    case GAME_MENU_ITEM_TIMELINE_FOLDER:
        return menu.timeline_folders.size() == 1 ? "Save to this timeline" : "Save to timeline folder: ";
    case GAME_MENU_ITEM_NEW_TIMELINE: return "Save to new timeline";
    case GAME_MENU_ITEM_NEW_FOLDER: return "Save to new folder (same timeline)";
    case GAME_MENU_ITEM_RETURN_TO_TITLE: return "Return to title menu";
    case GAME_MENU_ITEM_CONTINUE: return "Continue";
    default: return "";
    }
}

namespace {

void print_centred(int32_t row, int32_t middle, const std::string &text, int8_t fg, bool bright)
{
    print_text(row, middle - int32_t(text.size()) / 2, text, fg, bright);
}

// The note on an entry's bottom border, if it has one.
void entry_note(const game_menust &menu, int32_t code, std::string &note, int8_t &fg, bool &bright)
{
    const size_t folders = menu.timeline_folders.size();
    note.clear();
    if (code == GAME_MENU_ITEM_TIMELINE_FOLDER && folders == 1) {
        note = "Recommended!";
        fg = 2, bright = true;
    } else if (code == GAME_MENU_ITEM_TIMELINE_FOLDER && folders > 1) {
        note = "Multiple copies of the timeline found.";
        fg = 6, bright = true;
    } else if (code == GAME_MENU_ITEM_NEW_TIMELINE && folders >= 1) {
        note = "Do this if you want to keep the old save.";
        fg = 7, bright = false;
    } else if (code == GAME_MENU_ITEM_NEW_FOLDER && folders >= 1) {
        note = "May interfere with existing saves.";
        fg = 4, bright = true;
    }
}

} // namespace

void render_game_menu(uint32_t, int32_t left, int32_t right)
{
    const game_menust &menu = game.game_menu;
    if (!menu.open) return;
    const int32_t H = gps.rows, M = (left + right) / 2;
    const int32_t l = int32_t(menu.text_lines.size()), N = int32_t(menu.item_ids.size());
    const int32_t height = (l > 0 ? l + 7 : 6) + 3 * N;
    const int32_t G = H / 2 - height / 2;
    draw_nineslice(window_frame(), G, M - 31, G + height, M + 31, CLEAR_CELL_CHARACTERS);
    if (!menu.title.empty()) print_centred(G + 2, M, menu.title, 7, true);
    if (l == 1) {
        print_centred(G + 4, M, menu.text_lines[0], 7, true);
    } else {
        for (int32_t k = 0; k < l; ++k) print_text(G + 4 + k, M - 29, menu.text_lines[size_t(k)], 7, true);
    }
    for (int32_t j = 0; j < N; ++j) {
        // The rows the menu's input reads its clicks from.
        const int32_t row = menu.item_row(j, H);
        const int32_t code = menu.item_ids[size_t(j)];
        const int32_t argument = size_t(j) < menu.item_arguments.size() ? menu.item_arguments[size_t(j)] : -1;
        draw_nineslice(plain_button_frame(), row, M - 22, row + 2, M + 22, 0);
        std::string label = game_menu_entry_label(menu, code, argument);
        if (code == GAME_MENU_ITEM_TIMELINE_FOLDER && menu.timeline_folders.size() != 1 && argument >= 0 &&
            size_t(argument) < menu.timeline_folders.size())
            label += menu.timeline_folders[size_t(argument)];
        print_centred(row + 1, M, label, 7, true);
        std::string note;
        int8_t fg = 7;
        bool bright = true;
        entry_note(menu, code, note, fg, bright);
        if (!note.empty()) print_centred(row + 2, M, note, fg, bright);
    }
}
