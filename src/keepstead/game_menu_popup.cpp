#include "keepstead/game_menu_popup.h"

#include <string>

#include "keepstead/game.h"
#include "render/screen.h"
#include "screens/front_end_art.h"
#include "ui/nineslice.h"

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
    if (mode == GAME_MENU_MODE_LEAVE_OR_CONTINUE) {
        add(GAME_MENU_ITEM_RETURN_TO_TITLE);
        add(GAME_MENU_ITEM_CONTINUE);
    }
    gps.request_redraw(2);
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
