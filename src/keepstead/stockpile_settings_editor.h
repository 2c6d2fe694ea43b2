#pragma once
// The stockpile settings window's list model: three columns over one
// stockpile_settingsst edited in place (a stockpile's, a hauling stop's or
// none's). The left column holds the seventeen categories, the middle one the
// selected category's sub-lists and its option rows, the right one the
// entries of the shown sub-list, each row pointing at the yes/no value it
// switches. Categories and sub-lists share one numbering (0 to 108), the one
// `stockpile_settingsst::get_list_state` answers for. The group operations
// set a whole category's values at once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "keepstead/interface_panel.h"

struct building_stockpilest;
struct stockpile_settingsst;

// One yes/no value of the settings: an entry of a list (a byte) or a single
// option (a bool); both null for nothing.
struct stockpile_allow_ref {
    uint8_t *byte = nullptr;
    bool *flag = nullptr;

    bool valid() const { return byte || flag; }
    bool allowed() const { return byte ? *byte != 0 : flag && *flag; }
    void set(bool value) const;
    void flip() const { set(!allowed()); }
};

struct stockpile_settings_rowst {
    std::string label;
    std::string key;  // the label lower-cased, accents folded: what the search matches
    stockpile_allow_ref target;
    uint8_t visible = 1;
};

// Labels of the middle column's option rows, by number.
enum stockpile_settings_flag_row : int32_t {
    SETTINGS_FLAG_EMPTY_CAGES = 0,
    SETTINGS_FLAG_EMPTY_TRAPS = 1,
    SETTINGS_FLAG_PREPARED_MEALS = 2,
    SETTINGS_FLAG_USABLE_WEAPONS = 5,
    SETTINGS_FLAG_UNUSABLE_WEAPONS = 6,
    SETTINGS_FLAG_USABLE_ARMOR = 7,
    SETTINGS_FLAG_UNUSABLE_ARMOR = 8,
    SETTINGS_FLAG_UNDYED = 9,
    SETTINGS_FLAG_DYED = 10,
};

// The panel record (game_interfacest::stockpile_settings_panel); transient.
struct stockpile_settings_interfacest : interface_panelst {
    int32_t category_scroll = 0, list_scroll = 0, entry_scroll = 0;
    bool category_dragging = false, list_dragging = false, entry_dragging = false;
    std::string search;
    uint8_t search_active = 0;
    // The stockpile whose settings these are (null for a stop's or none's),
    // and its id, by which each frame checks it still exists.
    building_stockpilest *owner = nullptr;
    int32_t owner_id = -1;
    stockpile_settingsst *settings = nullptr;  // not owned
    int32_t category = -1;
    uint32_t category_bit = 0;
    int32_t list = -1;  // the code whose rows fill the right column
    std::vector<int32_t> category_codes;
    std::vector<int32_t> category_bits;
    // Middle column, parallel: a sub-list code or -1 on an option row; the
    // option row's label number or -1; the value an option row switches.
    std::vector<int32_t> list_codes;
    std::vector<int32_t> list_flag_ids;
    std::vector<stockpile_allow_ref> list_flag_targets;
    // Right column; only grows, rows past `row_count` kept for reuse.
    std::vector<std::unique_ptr<stockpile_settings_rowst>> rows;
    int32_t row_count = 0;
    int32_t visible_count = 0;
};

// The label of a middle-column option row; empty for an unknown number.
const char *stockpile_settings_flag_label(int32_t id);
// What the window shows for a list code (a category or sub-list); empty for
// a code without a list.
std::string stockpile_settings_list_label(int32_t code);
// The category code's bit, 0 when the code is no category.
uint32_t stockpile_settings_category_bit(int32_t code);
// The quality lists keep their own order (not sorted).
bool stockpile_settings_is_quality_list(int32_t code);

// Rows the category column shows on a grid of `grid_rows` rows.
inline int32_t stockpile_settings_rows_shown(int32_t grid_rows) { return (grid_rows - 16) / 3; }

// Every value of the category of `bit` (one STOCKPILE_CATEGORY_ bit) set to
// allowed or to forbidden.
void stockpile_group_allow_all(stockpile_settingsst &settings, uint32_t bit);
void stockpile_group_forbid_all(stockpile_settingsst &settings, uint32_t bit);

// Closes the panel and frees its rows.
void reset_stockpile_settings_panel(stockpile_settings_interfacest &panel);
// Opens the panel on `settings` (null leaves it closed): fills the category
// column, scrolls the first enabled category into view on a grid of
// `grid_rows` rows and selects it (Ammo when none is enabled).
void open_stockpile_settings(stockpile_settings_interfacest &panel, stockpile_settingsst *settings,
                             building_stockpilest *owner, int32_t grid_rows);
// Makes `code` the shown list. A category not yet enabled is enabled with
// everything in it forbidden.
void stockpile_settings_select(stockpile_settings_interfacest &panel, int32_t code, uint32_t bit);
void stockpile_settings_add_row(stockpile_settings_interfacest &panel, const std::string &label,
                                stockpile_allow_ref target);
int32_t stockpile_settings_row_order(const stockpile_settings_rowst &a, const stockpile_settings_rowst &b);
// Marks the rows the search text matches visible and counts them.
void stockpile_settings_filter(stockpile_settings_interfacest &panel);
