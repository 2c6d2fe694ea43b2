#pragma once
// The save side of the in-game menu (`game_menust`, held by the interface
// object `game`): the manual-save name with its reserved names and overwrite
// prompt, "Save and continue playing" run one save stage per frame and then
// copied into its folder, and the folder choice of "Save and return to title
// menu". Drawing the menu and its other items belong to the menu itself.

#include <cstdint>
#include <string>
#include <vector>

#include "core/compressed_file.h"
#include "persist/save/save_stage.h"
#include "ui/abstract_interface.h"
#include "ui/markup_text_box.h"

// Menu modes this part acts on.
enum : int32_t {
    GAME_MENU_SAVE_FOLDER = 3,            // choose the folder, save, back to the title
    GAME_MENU_SAVE_WORLD_FOLDER = 4,      // the same for exporting the world
    GAME_MENU_SAVE_FOLDER_ADVENTURE = 7,
    GAME_MENU_SAVE_WORLD_FOLDER_ADVENTURE = 8,
};

// Item ids of the menu that this part reads.
enum : int32_t {
    GAME_MENU_ITEM_RETURN_TO_GAME = 0,
    GAME_MENU_ITEM_SAVE_AND_TITLE = 1,
    GAME_MENU_ITEM_SAVE_AND_CONTINUE = 2,
    GAME_MENU_ITEM_SETTINGS = 3,
    GAME_MENU_ITEM_SUCCUMB = 4,
    GAME_MENU_ITEM_ABANDON = 5,
    GAME_MENU_ITEM_RETIRE_KEEPSTEAD = 6,
    GAME_MENU_ITEM_FINISH = 7,
    GAME_MENU_ITEM_RETIRE_ADVENTURER = 8,
    GAME_MENU_ITEM_QUIT = 9,
    GAME_MENU_ITEM_SAVE_WORLD_AND_TITLE = 10,
    GAME_MENU_ITEM_TIMELINE_FOLDER = 11,
    GAME_MENU_ITEM_NEW_TIMELINE = 12,
    GAME_MENU_ITEM_NEW_FOLDER = 13,
    GAME_MENU_ITEM_RETURN_TO_TITLE = 14,
    GAME_MENU_ITEM_CONTINUE = 15,
};

inline constexpr int32_t GAME_MENU_SAVE_DELAY = 5;

struct game_menust {
    bool open = false;
    int32_t mode = 0;
    std::vector<int32_t> item_ids;
    std::vector<int32_t> item_arguments;
    bool save_name_entry_open = false;
    std::string save_name;  // at most 40 characters
    bool overwrite_prompt_open = false;
    bool timeline_entry_open = false;
    std::string timeline_name;
    bool saving = false;  // while set the menu takes no input
    int32_t save_delay = 0;
    std::vector<std::string> timeline_folders;
    bool play_ended = false;
    // The message lines above the items (they move the items down), and the
    // item (4 to 9) whose confirmation prompt is open, -1 none.
    std::vector<std::string> text_lines;
    std::string title;  // the main box's title line
    int32_t prompt_item = -1;
    // "Information and guides": the two topic lists, each with its scroll
    // position and whether its slider is being dragged; the rows of the
    // view's text block (0 when it shows none) are set by whoever fills it.
    bool help_view = false;
    std::vector<int32_t> tutorial_topics;
    std::vector<int32_t> guide_topics;
    int32_t tutorial_first_row = 0;
    bool tutorial_slider_held = false;
    int32_t guide_first_row = 0;
    bool guide_slider_held = false;
    int32_t help_text_rows = 0;
    // The game-start advice above the guides' lists: filled (and its rows
    // counted in help_text_rows) only when the menu opens over the tutorial's
    // page that points to the guides.
    markup_text_boxst intro_text;
    // The columns the menu was last fed with (transient: the slider drag of
    // the logic step uses them).
    int32_t fed_left = 0, fed_right = 0;
    compressed_filest save_writer;
    save_stage_recordst save_progress;

    // The select key in the save-name entry: a reserved or empty name does
    // nothing; the name of an existing folder (in any letter case) opens the
    // overwrite prompt; any other starts the save at once.
    void submit_save_name();
    // Saving set, five frames of delay, the stage record back to stage 0.
    void start_save_and_continue();
    // One frame of save and continue: the delay, then one save stage; the
    // call that closes the file also copies save/current into the folder and
    // closes the menu. A failed stage or copy is reported and leaves the save
    // folder as it was.
    void logic();
    // The folder of items 11 to 13 and, in the folder modes, the save screen.
    void start_folder_action(int32_t item, int32_t argument);
    // A right click or leave key over the menu: closes it only when it has a
    // way back to the game ("Return to game" or "Continue").
    bool leave();
    // The keys and the mouse (cell x, y) for the menu centred between the
    // columns left and right: the open prompt or text entry first, else the
    // item under a click, else the leave input. True when the menu used the
    // input in a way that ends the frame's handling. Nothing while saving.
    bool feed(ui_key_set &keys, int32_t x, int32_t y, int32_t left, int32_t right);
    // The help view's share of feed: a right click or leave key closes the
    // menu; clicks on the lists scroll them or open the help popup.
    bool feed_help(ui_key_set &keys, int32_t x, int32_t y, int32_t left, int32_t right);
    // A held slider follows the mouse while the left button stays down.
    void help_logic();
    // The first grid row of the item at index i of the list.
    int32_t item_row(int32_t index, int32_t grid_rows) const;
};

// Where a list of the help view stands: columns x1 to x2, rows y1 to y2, its
// entries from y1 + 4, three rows each, `visible` of them at once.
struct help_list_layoutst {
    int32_t x1, x2, y1, y2, visible;
};
help_list_layoutst help_list_layout(bool guide, int32_t left, int32_t right, int32_t grid_rows, int32_t text_rows);
// The help popup's topic for a tutorial entry (the first steps of the
// tutorial are numbered apart from their list ids).
int32_t tutorial_popup_topic(int32_t id);

// "Save world and return to title menu" once the folder is chosen: play
// stops, the map's contents leave play into the world's stores, and the world
// export screen writes save/<folder> and then returns to the title (in an
// adventure the game cleaner removes the objects of play first).
void save_world_and_leave(const std::string &folder, const std::string &title);

// "current", "autosave 1" to "autosave 3", "." and "..".
bool reserved_save_folder_name(const std::string &name);
// The name under save/ of an existing folder that is `name` (the same folder,
// or the same name in other letter case), as spelled on disk; empty if none.
std::string existing_save_folder(const std::string &name);
// The first of region1, region2, ... that names no folder under either root.
std::string free_region_folder_name();
