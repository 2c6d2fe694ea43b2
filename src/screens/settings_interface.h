#pragma once
// The settings window `settings_interfacest`: one modal window with the tabs
// Video, Audio, Game, Keybindings, Announcements and, in keepstead play,
// Difficulty. Exactly one exists, in the global interface object; the screen
// that opened it (title, keepstead, adventure) hands it its input, logic and
// drawing while it is open. Closing it writes every preference file.
//
// Where each part lives: opening, input, logic and the shared entry list in
// settings_window.cpp; drawing in settings_render.cpp; the tabs in
// settings_keybindings.cpp, settings_audio.cpp and settings_announcements.cpp;
// the entry lists in settings_entries.cpp and difficulty_entries.cpp; the
// preference files in preference_writers.cpp.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/enabler_input.h"
#include "keepstead/difficulty.h"
#include "ui/widget.h"

class world_gen_param_basest;

namespace widgets {
class filter;
class table;
}

// Where the window was opened.
enum settings_context : int32_t {
    SETTINGS_CONTEXT_TITLE = 0,
    SETTINGS_CONTEXT_KEEPSTEAD = 1,
    SETTINGS_CONTEXT_ADVENTURE = 2,
};

enum settings_tab : int32_t {
    SETTINGS_TAB_VIDEO = 0,
    SETTINGS_TAB_AUDIO = 1,
    SETTINGS_TAB_GAME = 2,
    SETTINGS_TAB_KEYBINDINGS = 3,
    SETTINGS_TAB_ANNOUNCEMENTS = 4,
    SETTINGS_TAB_DIFFICULTY = 5,
};

// Key-binding categories; -1 is the macros page.
inline constexpr int32_t BINDING_CATEGORY_COUNT = 4;
inline constexpr int32_t BINDING_CATEGORY_MACROS = -1;

// Bits of a binding row's flags.
enum binding_row_flag : int32_t {
    BINDING_ROW_FIRST = 1,     // first row of its key: shows "Add" and the repeat mode
    BINDING_ROW_SEVERAL = 2,   // the key has two or more bindings: shows the remove button
    BINDING_ROW_LAST = 4,
};

// Display modes narrower or lower than these are not offered for fullscreen.
inline constexpr int32_t SETTINGS_MIN_FULLSCREEN_WIDTH = 912;
inline constexpr int32_t SETTINGS_MIN_FULLSCREEN_HEIGHT = 552;

struct settings_interfacest {
    // The frame of the window for its context (rows T..B, columns L..R).
    struct framest {
        int32_t T, B, L, R;
    };
    // One shown list of parameter entries: bands of three rows from `U`, `N`
    // of them shown, the list's right limit `E`, and `shift` columns added to
    // every zone (the custom difficulty list sits two columns further right).
    struct entry_layoutst {
        int32_t U, N, E, shift;
        bool scrolled;  // more entries than fit: a scroll bar in E + 1 and E + 2
        bool wide;      // the zones stand at fixed offsets from L
        int32_t left_arrow, value_first, value_last, right_arrow, reset;  // first columns
    };

    settings_interfacest();
    ~settings_interfacest();
    settings_interfacest(const settings_interfacest &) = delete;
    settings_interfacest &operator=(const settings_interfacest &) = delete;

    // ---- the window (settings_window.cpp) -------------------------------------
    void open_window(int32_t opened_in);
    // True when it closed the window or cancelled a key capture through a
    // leave request.
    bool feed(ui_key_set &keys);
    void logic();
    void clear();
    framest frame() const;
    entry_layoutst entry_layout() const;

    // ---- drawing (settings_render.cpp) ------------------------------------------
    void render();

    // ---- entry lists (settings_entries.cpp, difficulty_entries.cpp) ---------------
    void build_video_entries();
    void build_game_entries();
    void build_key_names();
    void build_binding_rows();

    // ---- announcements tab (settings_announcements.cpp) --------------------------
    void build_announcements_page(widgets::container &page);
    void add_announcement_row(int32_t type, const std::string &category, widgets::table &table,
                              widgets::filter &categories, widgets::filter &flag_group);
    static void refresh_row_tags(const std::shared_ptr<widgets::widget> &row, int32_t type,
                                 widgets::filter &flag_group);

    // ---- closing (preference_writers.cpp) ----------------------------------------
    void save_and_close();

    bool open = false;
    int32_t context = SETTINGS_CONTEXT_TITLE;
    int32_t tab = SETTINGS_TAB_VIDEO;
    widgets::container root;
    int32_t entry_scroll = 0;
    bool entry_scroll_drag = false;
    bool editing = false;
    int32_t editing_index = 0;
    std::string edit_text;
    std::vector<std::shared_ptr<world_gen_param_basest>> entries;
    bool resolution_list_open = false;
    std::vector<int32_t> fullscreen_widths;   // index 0 is 0 for "Detect" when any mode exists
    std::vector<int32_t> fullscreen_heights;
    int32_t resolution_scroll = 0;
    bool resolution_scroll_drag = false;
    std::vector<int32_t> binding_categories;
    int32_t binding_category = 0;
    int32_t category_scroll = 0;
    bool category_scroll_drag = false;
    std::vector<std::string> row_labels[BINDING_CATEGORY_COUNT];
    std::vector<int32_t> row_keys[BINDING_CATEGORY_COUNT];
    std::vector<input_matchst> row_bindings[BINDING_CATEGORY_COUNT];
    std::vector<std::string> row_binding_texts[BINDING_CATEGORY_COUNT];
    std::vector<int32_t> row_flags[BINDING_CATEGORY_COUNT];
    int32_t binding_scroll = 0;
    bool binding_scroll_drag = false;
    int32_t capture_row = -1;
    bool capture_adds = false;
    std::vector<std::string> macro_names;
    difficultyst difficulty;  // the working copy of the keepstead's
    bool custom_difficulty_open = false;

    // Display modes of display 0 as {width, height}, in the platform's order;
    // tests replace the source.
    static std::vector<std::pair<int32_t, int32_t>> (*display_modes)();

private:
    // The entry list of the Video, Game and custom Difficulty views.
    void feed_entry_list(ui_key_set &keys, int32_t mx, int32_t my);
    void run_entry_action(world_gen_param_basest &entry, int32_t index, int32_t zone);
    void drag_entry_list();
    void render_entry_list() const;
    void feed_video(ui_key_set &keys, int32_t mx, int32_t my);
    void feed_game_toggle(world_gen_param_basest &entry);
    void feed_video_toggle(world_gen_param_basest &entry);
    void feed_difficulty(ui_key_set &keys, int32_t mx, int32_t my);
    void prepare_tab(int32_t new_tab);
    void render_video() const;
    void render_difficulty() const;
    bool resolution_list_scrolled() const;
    int32_t resolution_rows() const;

    // Keybindings tab (settings_keybindings.cpp).
    void feed_keybindings(ui_key_set &keys, int32_t mx, int32_t my);
    void logic_keybindings();
    void render_keybindings() const;
    void end_capture();
    void restore_default_bindings();
    int32_t binding_rows_shown() const;
    bool feed_binding_rows(ui_key_set &keys, int32_t mx, int32_t my);
    bool feed_macros_page(ui_key_set &keys, int32_t mx, int32_t my);

    // Audio tab (settings_audio.cpp).
    void feed_audio(int32_t mx, int32_t my);
    void render_audio() const;
};

// The Audio tab's percentage of a volume setting: 1% for any volume above 0,
// 99% for any below 255.
std::string volume_percent_text(int32_t volume);
