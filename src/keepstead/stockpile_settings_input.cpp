// The stockpile settings window's input and the tidy-up when it closes.

#include "keepstead/panel_drags.h"
#include "keepstead/stockpile_settings_input.h"

#include <algorithm>
#include <cstdint>

#include "audio/sound_events.h"
#include "core/enabler.h"
#include "input/interface_key_ids.h"
#include "keepstead/game.h"
#include "keepstead/stockpile_settings_editor.h"
#include "keepstead/stockpile_tools.h"
#include "objects/building_handler.h"
#include "objects/building_stockpile.h"
#include "objects/stockpile_settings.h"
#include "render/screen.h"
#include "screens/list_scroll.h"

namespace {

constexpr int32_t SOUND_LEAVE = 9002;

// Both ends of each range count, so columns x0 + 6 to x0 + 10 make a button five wide.
bool inside(int32_t col, int32_t row, int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
    return col >= x1 && col <= x2 && row >= y1 && row <= y2;
}

// The window's layout for one frame.
struct layoutst {
    // `x0` and `x1` are the frame's left and right columns, from which the window's columns are
    // offset, `h` is the grid's rows and `shown` the entries a column has room for. A grid of 46
    // rows gives (46 - 16) / 3 = 10 entries.
    int32_t x0 = 0, x1 = 0, h = 0, shown = 0;
    int32_t col = -1, row = -1;
    bool on_grid = false;

    // The last grid row of the entries, which start at row 9 and take three rows each: with 10
    // shown they cover rows 9 to 38.
    int32_t bar_bottom() const { return 8 + 3 * shown; }
    // The row index under the pointer in a column's rows, -1 off them.
    int32_t row_index() const
    {
        // Rows 9 to 11 give 0 and 12 to 14 give 1. When no entry fits, the range is empty and the
        // answer is -1 for every row.
        if (row < 9 || row > 8 + 3 * shown) return -1;
        return (row - 9) / 3;
    }
};

// The first shown entry of a column of `count` rows.
int32_t first_shown(int32_t scroll, int32_t count, int32_t shown)
{
    // The stored scroll may be past the end after a list gets shorter, so it is limited at each
    // use: 17 entries with 10 shown start at 7 at the latest. The inner max keeps the upper limit
    // from dropping below the lower one, which clamp does not allow.
    return std::clamp(scroll, 0, std::max(0, count - shown));
}

// Built afresh for each use, so it works with the current count and window height. The track runs
// from row 10 to 7 + 3 * shown, one row in from each end of the entry area: 10 to 37 when the
// entries cover 9 to 38.
list_scrollst column_scroll(int32_t &position, bool &dragging, int32_t count, const layoutst &l)
{
    return list_scrollst{position, dragging, count, l.shown, 10, 7 + 3 * l.shown};
}

// Sub-lists and option rows together, as an option row also has its place in `list_codes`, as -1.
int32_t middle_count(const stockpile_settings_interfacest &p) { return int32_t(p.list_codes.size()); }

// The one column whose slider is being dragged follows the pointer.
void follow_column_drag(stockpile_settings_interfacest &p, const layoutst &l)
{
    // The else chain moves one column at most. click_bars keeps to the same rule by clearing all
    // three flags before it hands a click to a bar.
    if (p.category_dragging) column_scroll(p.category_scroll, p.category_dragging, 17, l).continue_drag();
    else if (p.list_dragging) column_scroll(p.list_scroll, p.list_dragging, middle_count(p), l).continue_drag();
    else if (p.entry_dragging) column_scroll(p.entry_scroll, p.entry_dragging, p.visible_count, l).continue_drag();
}

// Selects the current category again after a change to the whole record, so that the columns are
// filled from the settings as they now stand.
void rebuild(stockpile_settings_interfacest &p) { stockpile_settings_select(p, p.category, p.category_bit); }

// The row in use that is the n-th visible one, -1 when there is none.
int32_t visible_row(const stockpile_settings_interfacest &p, int32_t n)
{
    // Rows past `row_count` are leftovers of a longer list and must not be reached.
    const int32_t count = std::min(p.row_count, int32_t(p.rows.size()));
    for (int32_t i = 0; i < count; ++i) {
        // Hidden rows do not use up `n`. With visible flags 1, 0, 1, 1 and n = 1, row 0 lowers n
        // to 0, row 1 is passed over and row 2 is the answer.
        if (!p.rows[size_t(i)]->visible) continue;
        if (n-- == 0) return i;
    }
    return -1;
}

bool click_bars(stockpile_settings_interfacest &p, const layoutst &l)
{
    // The references let one loop serve the three columns while still changing the panel's own
    // fields. `column` is the left one of the bar's two grid columns.
    struct barst {
        int32_t &scroll;
        bool &dragging;
        int32_t count;
        int32_t column;
    };
    barst bars[3] = {{p.category_scroll, p.category_dragging, 17, l.x0 + 39},
                     {p.list_scroll, p.list_dragging, middle_count(p), l.x0 + 74},
                     {p.entry_scroll, p.entry_dragging, p.visible_count, l.x1 - 31}};
    for (barst &b : bars) {
        // A column whose entries all fit has no bar. Its bar columns then belong to the entries,
        // so the click is left to the column's own handler.
        if (b.count <= l.shown || !inside(l.col, l.row, b.column, b.column + 1, 9, l.bar_bottom())) continue;
        enabler.mouse_left_click = false;
        p.category_dragging = p.list_dragging = p.entry_dragging = false;
        column_scroll(b.scroll, b.dragging, b.count, l).click(l.row);
        return true;
    }
    return false;
}

bool click_whole_record(stockpile_settings_interfacest &p, const layoutst &l)
{
    // Needs `settings` to be set, which the panel link checks before any click is passed on.
    stockpile_settingsst &s = *p.settings;
    if (inside(l.col, l.row, l.x0 + 6, l.x0 + 10, 5, 7)) {
        s.enable_category(19);
        rebuild(p);
        return true;
    }
    if (inside(l.col, l.row, l.x0 + 12, l.x0 + 17, 5, 7)) {
        // Goes through the seventeen category bits, 1 to 65536. The categories that end up empty
        // are dropped when the window closes, by tidy_stockpile_settings.
        for (int32_t bit = 0; bit < 17; ++bit) stockpile_group_forbid_all(s, 1u << bit);
        rebuild(p);
        return true;
    }
    if (inside(l.col, l.row, l.x0 + 27, l.x0 + 30, 5, 7)) {
        s.allow_organic = !s.allow_organic;
        return true;
    }
    if (inside(l.col, l.row, l.x0 + 32, l.x0 + 35, 5, 7)) {
        s.allow_inorganic = !s.allow_inorganic;
        return true;
    }
    return false;
}

bool click_category(stockpile_settings_interfacest &p, const layoutst &l)
{
    // With a bar present the entries end at x0 + 38, clear of the bar at x0 + 39 and x0 + 40.
    // Without one they take that space too.
    const int32_t right = 17 > l.shown ? l.x0 + 38 : l.x0 + 40;
    const int32_t k = l.row_index();
    if (k < 0 || !inside(l.col, l.row, l.x0 + 6, right, 9, l.bar_bottom())) return false;
    // The pointer's row counts from the first entry shown: with scroll 5, a click on grid row 16
    // gives k = 2 and so category 7 of the column.
    const int32_t i = first_shown(p.category_scroll, 17, l.shown) + k;
    if (i >= int32_t(p.category_codes.size())) return false;
    stockpile_settings_select(p, p.category_codes[size_t(i)], uint32_t(p.category_bits[size_t(i)]));
    return true;
}

bool click_middle(stockpile_settings_interfacest &p, const layoutst &l)
{
    if (p.list_codes.empty()) return false;
    stockpile_settingsst &s = *p.settings;
    if (inside(l.col, l.row, l.x0 + 44, l.x0 + 48, 5, 7)) {
        // Acts on the whole selected category, not just on the sub-list shown in the right column.
        stockpile_group_allow_all(s, p.category_bit);
        return true;
    }
    if (inside(l.col, l.row, l.x0 + 50, l.x0 + 55, 5, 7)) {
        stockpile_group_forbid_all(s, p.category_bit);
        return true;
    }
    const int32_t count = middle_count(p);
    const int32_t right = count > l.shown ? l.x0 + 73 : l.x0 + 75;
    const int32_t k = l.row_index();
    if (k < 0 || !inside(l.col, l.row, l.x0 + 44, right, 9, l.bar_bottom())) return false;
    const size_t i = size_t(first_shown(p.list_scroll, count, l.shown) + k);
    // A short list leaves blank space below its last entry, and a click there must not index past
    // the end.
    if (i >= p.list_codes.size()) return false;
    const int32_t code = p.list_codes[i];
    if (code != -1) {
        // Bit 0 marks the code as a sub-list rather than a category. A click on the sub-list
        // already shown is taken without filling the rows again.
        if (code != p.list) stockpile_settings_select(p, code, 0);
    } else {
        // An option row has no list to show, so the click switches its value directly. The target
        // sits at the same index because the middle column's vectors run parallel.
        p.list_flag_targets[i].flip();
    }
    return true;
}

bool click_entries(stockpile_settings_interfacest &p, const layoutst &l)
{
    // Tested before the count of visible rows, so the field can still be switched on or off when
    // the search matches nothing.
    if (inside(l.col, l.row, l.x0 + 92, l.x1 - 30, 5, 7)) {
        p.search_active = p.search_active ? 0 : 1;
        return true;
    }
    if (p.visible_count <= 0) return false;
    const bool all = inside(l.col, l.row, l.x0 + 79, l.x0 + 83, 5, 7);
    // `all` is both the test for the left button and the value to set: a hit on the right button
    // leaves it false, which forbids.
    if (all || inside(l.col, l.row, l.x0 + 85, l.x0 + 90, 5, 7)) {
        const int32_t count = std::min(p.row_count, int32_t(p.rows.size()));
        for (int32_t i = 0; i < count; ++i) {
            const stockpile_settings_rowst &row = *p.rows[size_t(i)];
            // Only visible rows change, so a search narrows what the two buttons do: if 5 of 200
            // rows match, the other 195 keep their values.
            if (row.visible && row.target.valid()) row.target.set(all);
        }
        return true;
    }
    const int32_t right = p.visible_count > l.shown ? l.x1 - 32 : l.x1 - 30;
    const int32_t k = l.row_index();
    if (k < 0 || !inside(l.col, l.row, l.x0 + 79, right, 9, l.bar_bottom())) return false;
    // The pointer gives a place among the visible rows, which is turned into an index into `rows`,
    // where hidden rows count as well.
    const int32_t at = visible_row(p, first_shown(p.entry_scroll, p.visible_count, l.shown) + k);
    if (at < 0) return false;
    p.rows[size_t(at)]->target.flip();
    return true;
}

// Whether a category keeps anything allowed, judged by what its lists show.
bool category_empty(const stockpile_settingsst &s, uint32_t bit)
{
    // A list state of 0 means that nothing in the list is allowed. The first list with another
    // state settles the answer.
    auto none = [&s](std::initializer_list<int32_t> codes) {
        for (int32_t code : codes)
            if (s.get_list_state(code) != 0) return false;
        return true;
    };
    auto none_range = [&s](int32_t first, int32_t last) {
        for (int32_t code = first; code <= last; ++code)
            if (s.get_list_state(code) != 0) return false;
        return true;
    };
    // Each case is true when nothing is left allowed. Option values such as `empty_cages` have no
    // list code, so they are tested beside the lists, and one of them alone keeps its category
    // enabled.
    switch (bit) {
    case STOCKPILE_CATEGORY_ANIMALS: return !s.animals.empty_cages && !s.animals.empty_traps && none({0});
    case STOCKPILE_CATEGORY_FOOD:
        // Codes 9 and 14 also count as empty when the vector tested with them has no entries,
        // whatever state the list reports.
        return !s.food.prepared_meals && none_range(2, 8) && none_range(10, 13) && none_range(15, 20) &&
               (s.get_list_state(9) == 0 || s.food.cheese_plant.empty()) &&
               (s.get_list_state(14) == 0 || s.food.powder_creature.empty());
    case STOCKPILE_CATEGORY_FURNITURE: return none_range(22, 27);
    case STOCKPILE_CATEGORY_CORPSES: return none({28});
    case STOCKPILE_CATEGORY_REFUSE: return none_range(30, 38);
    case STOCKPILE_CATEGORY_STONE: return none_range(40, 43);
    case STOCKPILE_CATEGORY_AMMO: return none_range(45, 49);
    case STOCKPILE_CATEGORY_COINS: return none({50});
    case STOCKPILE_CATEGORY_BARS_BLOCKS: return none_range(52, 56);
    case STOCKPILE_CATEGORY_GEMS: return none_range(58, 62);
    case STOCKPILE_CATEGORY_FINISHED_GOODS: return none_range(64, 71);
    case STOCKPILE_CATEGORY_LEATHER: return none({73, 74});
    case STOCKPILE_CATEGORY_CLOTH: return none_range(76, 84);
    case STOCKPILE_CATEGORY_WOOD: return none({85});
    case STOCKPILE_CATEGORY_WEAPONS: return !s.weapons.usable && !s.weapons.unusable && none_range(87, 93);
    case STOCKPILE_CATEGORY_ARMOR: return !s.armor.usable && !s.armor.unusable && none_range(95, 105);
    case STOCKPILE_CATEGORY_SHEETS: return none({107, 108});
    // An unknown bit counts as not empty, so the tidy-up leaves it alone.
    default: return false;
    }
}

void close_panel(stockpile_settings_interfacest &p, ui_key_set &keys)
{
    dispatchSoundEvent(SOUND_LEAVE);
    enabler.mouse_right_click = false;
    // The keys and the right click are used up here, so the press that closes this window does not
    // act on anything else in the same frame.
    keys.clear();
    p.open = 0;
    p.search_active = 0;
    gps.request_redraw(2);
    // The tidy-up works through `settings` and `owner`, so both must still be set at this point.
    tidy_stockpile_settings(p);
}

} // namespace

void tidy_stockpile_settings(stockpile_settings_interfacest &panel)
{
    if (!panel.settings) return;
    stockpile_settingsst &s = *panel.settings;
    // Runs before the container limits are worked out, so that a category dropped here no longer
    // asks for barrels or bins.
    for (int32_t b = 0; b < 17; ++b) {
        const uint32_t bit = 1u << b;
        if ((s.flags & bit) && category_empty(s, bit)) s.clear_categories(bit);
    }
    building_stockpilest *pile = panel.owner;
    // A hauling stop's settings have no stockpile, and so no container limits to fill in.
    if (!pile) return;
    const int16_t t = int16_t(stockpile_tile_count(*pile));
    const bool barrels = s.flags & STOCKPILE_CATEGORY_FOOD;
    const bool bins =
        s.flags & (STOCKPILE_CATEGORY_AMMO | STOCKPILE_CATEGORY_COINS | STOCKPILE_CATEGORY_BARS_BLOCKS |
                   STOCKPILE_CATEGORY_GEMS | STOCKPILE_CATEGORY_FINISHED_GOODS | STOCKPILE_CATEGORY_LEATHER |
                   STOCKPILE_CATEGORY_CLOTH | STOCKPILE_CATEGORY_WEAPONS | STOCKPILE_CATEGORY_ARMOR |
                   STOCKPILE_CATEGORY_SHEETS);
    if (barrels && bins) {
        // A limit of zero counts as not set, and one zero is enough to share out both again. 25
        // tiles give 12 barrels and 13 bins, the odd tile going to the bins.
        if (pile->max_barrels == 0 || pile->max_bins == 0) {
            pile->max_barrels = int16_t(t / 2);
            pile->max_bins = int16_t(t / 2 + t % 2);
        }
    } else if (barrels) {
        // With one kind of container in use, every tile may hold one, and the other kind gets
        // none. A limit that is already set is kept.
        if (pile->max_barrels == 0) {
            pile->max_barrels = t;
            pile->max_bins = 0;
        }
    } else if (bins) {
        if (pile->max_bins == 0) {
            pile->max_barrels = 0;
            pile->max_bins = t;
        }
    }
    // Independent of the barrels and bins above. A number already set is left as it is.
    if ((s.flags & STOCKPILE_CATEGORY_STONE) && pile->max_wheelbarrows == 0) pile->max_wheelbarrows = 1;
}

void follow_stockpile_settings_drag(const main_input_framest &frame)
{
    stockpile_settings_interfacest &p = game.main_interface.stockpile_settings_panel;
    // Only scroll positions and drag flags are passed on from here, not the settings, so the owner
    // is not looked up as it is in the panel link.
    if (!p.open || !p.settings) return;
    layoutst l;
    // The pointer's place stays at -1, since following a drag uses only the layout's height.
    l.x0 = frame.left_col;
    l.x1 = frame.right_col;
    l.h = frame.grid_rows;
    l.shown = stockpile_settings_rows_shown(l.h);
    follow_column_drag(p, l);
}

main_input_result stockpile_settings_panel_link(main_input_framest &frame, ui_key_set &keys)
{
    stockpile_settings_interfacest &p = game.main_interface.stockpile_settings_panel;
    if (!p.open) return MAIN_INPUT_GO_ON;
    // The stockpile may have been removed while the game ran: the window
    // closes rather than edit a freed record.
    if (!p.settings || (p.owner_id != -1 && find_building(p.owner_id) != p.owner)) {
        reset_stockpile_settings_panel(p);
        // The tidy-up is not run on this path, because it would write to settings that went away
        // with their stockpile.
        p.settings = nullptr;
        return MAIN_INPUT_GO_ON;
    }
    layoutst l;
    l.x0 = frame.left_col;
    l.x1 = frame.right_col;
    l.h = frame.grid_rows;
    l.shown = stockpile_settings_rows_shown(l.h);
    l.on_grid = enabler.mouse_in_grid;
    l.col = frame.mouse_col;
    l.row = frame.mouse_row;

    // Wheel and scroll keys, over the column they scroll.
    if (l.on_grid) {
        struct wheelst {
            int32_t &scroll;
            bool &dragging;
            int32_t count, left, right;
        };
        // The areas are wider than the entries and span the window's full height, so the wheel
        // also works over the buttons and the bars.
        wheelst wheels[3] = {{p.category_scroll, p.category_dragging, 17, l.x0 + 4, l.x0 + 41},
                             {p.list_scroll, p.list_dragging, middle_count(p), l.x0 + 43, l.x0 + 76},
                             {p.entry_scroll, p.entry_dragging, p.visible_count, l.x0 + 78, l.x1 - 28}};
        for (wheelst &w : wheels) {
            // A column that fits entirely takes no scroll keys and leaves them for others.
            if (w.count <= l.shown || !inside(l.col, l.row, w.left, w.right, 4, l.h - 4)) continue;
            if (column_scroll(w.scroll, w.dragging, w.count, l).feed_keys(keys)) return MAIN_INPUT_DONE;
        }
    }

    // A slider being dragged follows the pointer and takes nothing else.
    const bool dragging = p.category_dragging || p.list_dragging || p.entry_dragging;
    // `dragging` was read before this call, so a frame that began with a drag handles no click,
    // even if the drag ends in it.
    follow_column_drag(p, l);

    if (!dragging) {
        if (l.on_grid && enabler.mouse_left_click) {
            // Every left click on the grid is the window's, even one that hits nothing.
            enabler.mouse_left_click = false;
            // The first handler to take the click ends the chain, so one click has one effect.
            if (click_bars(p, l) || click_whole_record(p, l) || click_category(p, l) || click_middle(p, l) ||
                click_entries(p, l))
                return MAIN_INPUT_DONE;
        } else if ((l.on_grid && enabler.mouse_right_click) || keys.count(interface_key::LEAVESCREEN)) {
            close_panel(p, keys);
            return MAIN_INPUT_DONE;
        }
    }
    // Also covers frames spent dragging, when the branch above is skipped: clicks over the window
    // are used up and do not reach what lies beneath. Keys are left for the links that follow.
    if (l.on_grid && inside(l.col, l.row, l.x0 + 4, l.x1 - 28, 4, l.h - 4)) {
        enabler.mouse_left_click = false;
        enabler.mouse_right_click = false;
    }
    return MAIN_INPUT_GO_ON;
}
