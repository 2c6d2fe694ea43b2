#pragma once
// The title screen `viewscreen_titlest`, the program's main menu: it lists the
// saved games and exported worlds found under save/, continues a save, starts
// a new game in an exported world, opens world or arena creation, the mods
// page, the settings window and the about page, deletes saves and worlds, and
// quits. Input and logic in viewscreen_title.cpp, drawing in
// title_render.cpp, the save and world lists in save_listing.cpp.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ui/viewscreen.h"

struct mod_headerst;
struct region_headerst;
struct save_game_headerst;

// Values of viewscreen_titlest::page.
enum title_page : uint16_t {
    TITLE_PAGE_MENU = 0,
    TITLE_PAGE_WORLDS = 1,         // exported worlds, for a new game
    TITLE_PAGE_ACTIVE_WORLDS = 2,  // one entry per world with saves
    TITLE_PAGE_WORLD_SAVES = 3,    // the saves of the chosen world
    TITLE_PAGE_ABOUT = 4,
};

// Codes of the main menu entries, in display order.
enum title_menu_code : int32_t {
    TITLE_MENU_CONTINUE = 0,
    TITLE_MENU_NEW_GAME_IN_WORLD = 1,
    TITLE_MENU_CREATE_WORLD = 2,
    TITLE_MENU_ARENA = 3,
    TITLE_MENU_MODS = 4,
    TITLE_MENU_SETTINGS = 5,
    TITLE_MENU_ABOUT = 6,
    TITLE_MENU_QUIT = 7,
};

// Kinds of the about page's lines.
enum title_credit_kind : int32_t {
    CREDIT_PLAIN = 0,
    CREDIT_HEADING = 1,
    CREDIT_MAJOR_HEADING = 2,
    CREDIT_SPACER = 3,
};

// Sort keys of the save and world lists.
enum title_sort_key : uint8_t {
    TITLE_SORT_WORLD_NAME = 0,
    TITLE_SORT_FOLDER = 1,
};

// The label of a main menu entry.
const char *title_menu_label(int32_t code);

class viewscreen_titlest : public viewscreenst {
public:
    viewscreen_titlest();
    ~viewscreen_titlest() override;

    void feed(ui_key_set &keys) override;
    void logic() override;
    void render(uint32_t tick) override;

    // ---- save and world lists (save_listing.cpp) -----------------------------
    // Sorts `worlds` and `saves` by the key (the same key again reverses the
    // direction) and rebuilds `active_worlds`.
    void sort_save_lists(uint8_t key);
    // `active_worlds`: the first save of each world in the current order.
    void rebuild_active_worlds();
    // Lists the exported worlds, leaving out every world whose folder also
    // holds a listed save.
    void load_worlds();
    // The menu entries the lists and settings allow, in code order.
    void build_menu_entries();

    // ---- layout shared by input and drawing -----------------------------------
    struct layoutst {
        int32_t H, W, L, R, Xc, Xg;
        int32_t Y0;  // top row of the menu and of every list
        int32_t V;   // entries a list page shows
        int32_t YA;  // about page
        int32_t S;   // mods page: list | details split column
        int32_t U;   // mods page: rows of mods
    };
    layoutst layout() const;

    std::string subtitle;
    bool clean_pending = false;
    uint16_t page = TITLE_PAGE_MENU;
    std::vector<int32_t> menu_entries;
    std::vector<std::unique_ptr<region_headerst>> worlds;
    int32_t worlds_scroll = 0;
    bool worlds_scroll_drag = false;
    std::vector<std::unique_ptr<save_game_headerst>> saves;
    std::vector<save_game_headerst *> active_worlds;
    int32_t active_scroll = 0;
    bool active_scroll_drag = false;
    std::vector<save_game_headerst *> world_saves;  // newest first
    int32_t saves_scroll = 0;
    bool saves_scroll_drag = false;
    std::string maker_line;
    std::string version_text;
    bool mods_open = false;
    std::vector<const mod_headerst *> mod_rows;
    int32_t mods_scroll = 0;
    bool mods_scroll_drag = false;
    std::vector<std::string> mod_text_lines;  // the hovered mod's wrapped description
    const mod_headerst *mod_text_owner = nullptr;
    bool confirm_world_delete = false;
    bool confirm_save_delete = false;
    bool confirm_active_world_delete = false;
    save_game_headerst *target_save = nullptr;
    region_headerst *target_world = nullptr;
    std::vector<std::string> credit_lines;
    std::vector<int32_t> credit_kinds;
    int32_t credits_scroll = 0;
    bool credits_scroll_drag = false;
    uint8_t sort_key = TITLE_SORT_WORLD_NAME;
    bool sort_descending = false;

private:
    void build_subtitle();
    void read_credits();
    // Rows the about page's credit lines take.
    int32_t credit_row_count() const;

    // Input of each page; true when it handled the frame.
    bool feed_mods_page(ui_key_set &keys, const layoutst &g);
    bool feed_dialog(ui_key_set &keys, const layoutst &g);
    bool feed_about_page(ui_key_set &keys, const layoutst &g);
    bool feed_list_page(ui_key_set &keys, const layoutst &g);
    void feed_menu(const layoutst &g);
    void choose_menu_entry(int32_t code);

    void open_world_saves(const save_game_headerst *chosen);
    void load_save(const save_game_headerst &entry);
    void adopt_world(const region_headerst &entry);
    void delete_target_world();
    void delete_target_save();
    void delete_target_active_world();
    // Removes a save or world folder; a failure keeps the entry and tells the player.
    bool remove_folder(const std::string &folder_name, const std::filesystem::path &folder_path);
    void drop_save(save_game_headerst *entry);
    void close_dialogs();
    void leave_to(uint16_t to_page);

    // Drawing (title_render.cpp).
    void render_title(const layoutst &g);
    void render_menu(const layoutst &g);
    void render_dialog(const layoutst &g);
    void render_about(const layoutst &g);
    void render_active_worlds(const layoutst &g);
    void render_world_saves(const layoutst &g);
    void render_worlds(const layoutst &g);
    void render_mods_page(const layoutst &g);
};

// Makes a title screen and adds it to the stack with the placement kind
// (callers that end a game pass VIEWSCREEN_AT_BOTTOM).
viewscreen_titlest *return_to_title(int32_t placement);
// The start screens' way back when the in-game menu asks for the title: the
// request is taken, announcements stop, a title that cleans the world comes
// back at the bottom, the game's mode and type are cleared, and `screen`
// goes with every screen above the bottom one. False when nothing asked.
bool leave_start_screen_for_title(viewscreenst &screen);

// A tick of the year and a year as the save lists show them:
// "1st Granite, early spring, 125". A tick outside the year wraps into it.
std::string title_date_text(int32_t year_tick, int32_t year);
