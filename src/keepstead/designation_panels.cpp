/*
 * Draws the bottom toolbar, the option bar of the active designation tool above it, the title box
 * and the traffic cost sliders, from the state in game.main_interface and plotinfo. The tool's
 * group decides which toolbar button is open and which option bar appears; a toggle on that bar
 * unfolds the advanced part to its right. Buttons register their hover help and hotkey in the same
 * step that paints them, so both follow one layout. The caller's `now` drives the blinking of
 * tutorial hints and of the text cursor.
 */
#include "keepstead/designation_panels.h"

#include <vector>

#include "input/interface_key_ids.h"
#include "keepstead/designation_tools.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/mode_panel_kit.h"
#include "keepstead/plotinfo.h"
#include "keepstead/toolbars.h"
#include "render/interface_icons.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/interface_art.h"

namespace {

using icon = interface_icon;

// An icon whose inactive twin follows it.
icon twin(icon active, bool is_active) { return is_active ? active : icon(int32_t(active) + 1); }

// Paints an icon of 4 columns by 3 rows. The cursor takes the row first but the icon cell takes
// the column first; swapping either pair would scramble the picture.
void draw_bar_icon(int32_t row, int32_t column, icon kind)
{
    gps.set_color(7, 0, true);
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t r = 0; r < 3; ++r) {
            gps.set_cursor(row + r, column + c);
            gps.set_graphic_tile(interface_icon_cell(int32_t(kind), c, r), false);
        }
}

// One tool button in a bar's list. Offsets step by 4, the width of an icon, so neighbouring
// buttons touch without overlapping.
struct bar_buttonst {
    int32_t offset;  // from the bar's start
    icon kind;
    int32_t help;
    int32_t hotkey;
};

// The layout shared by the buttons of one option bar. `row` is the top of their three rows,
// `anchor_row` is where the help is placed, and the mouse cell is read once so that the whole bar
// tests the same position.
struct barst {
    int32_t start, row, anchor_row;
    int32_t mouse_col, mouse_row;

    // The help rectangle includes both ends, column to column + 3 and row to row + 2, which is the
    // area draw_bar_icon paints. Change the two together.
    void button(int32_t column, icon kind, int32_t help, int32_t hotkey) const
    {
        register_button_help(game.main_interface, mouse_col, mouse_row, column, column + 3, row, row + 2, help, column,
                             anchor_row, PANEL_GUARD_NONE, hotkey);
        draw_bar_icon(row, column, kind);
    }
};

// Both icons read the same flag, so exactly one of the pair is lit.
void paint_pair(const barst &bar, int32_t column, int32_t rect_help, int32_t free_help)
{
    const bool rectangle = game.main_interface.paint_rectangle_mode != 0;
    bar.button(column, twin(icon::BUTTON_PAINT_RECTANGLE_ACTIVE, rectangle), rect_help,
               interface_key::DESIGNATE_RECTANGLE);
    bar.button(column + 4, twin(icon::BUTTON_FREE_PAINT_ACTIVE, !rectangle), free_help,
               interface_key::DESIGNATE_FREE_DRAW);
}

// The priorities and blueprint buttons after the toggle.
void priority_and_blueprints(const barst &bar, int32_t first, int32_t priority_help, int32_t blueprint_help,
                             int32_t to_active_tool)
{
    const game_interfacest &gi = game.main_interface;
    // Active and inactive icons alternate, hence the step of 2 per priority. For i = 3 the button
    // stands at first + 12, uses the fourth icon pair and is lit at priority 4000.
    for (int32_t i = 0; i < 7; ++i)
        bar.button(first + 4 * i, twin(icon(int32_t(icon::BUTTON_PRIORITY_1_ACTIVE) + 2 * i),
                                       gi.designation_priority == (i + 1) * 1000),
                   priority_help + i, 0);
    // The seven priority buttons end at first + 27, so four empty columns separate them from the
    // blueprint buttons.
    const int32_t marks = first + 32;
    bar.button(marks, twin(icon::BUTTON_DES_BLUEPRINT_ACTIVE, gi.blueprint_mode != 0),
               gi.blueprint_mode ? blueprint_help : blueprint_help + 1, interface_key::DESIGNATE_TOGGLE_MARKER);
    // The two conversion tools have neighbouring numbers, from blueprint first and to blueprint
    // second: for digging, 23 and 24. The four blueprint help numbers are consecutive as well.
    bar.button(marks + 4, twin(icon::BUTTON_DES_FROM_BLUEPRINT_ACTIVE, gi.designation_tool == to_active_tool),
               blueprint_help + 2, interface_key::DESIGNATE_MARKER_TO_STANDARD);
    bar.button(marks + 8, twin(icon::BUTTON_DES_TO_BLUEPRINT_ACTIVE, gi.designation_tool == to_active_tool + 1),
               blueprint_help + 3, interface_key::DESIGNATE_STANDARD_TO_MARKER);
}

// Stretches a picture of `columns` columns over first to last: its first column on the left, its
// last on the right and its middle one repeated between. Cells are stored three per column, so the
// lowest cell of column 2 is 2 * 3 + 2 = 8. A strip one column wide shows the left piece alone.
void draw_strip(int32_t row, int32_t first, int32_t last, int32_t slot, int32_t columns)
{
    const int32_t *pieces = interface_graphic(slot);
    for (int32_t c = first; c <= last; ++c) {
        const int32_t piece = c == first ? 0 : c == last ? columns - 1 : columns / 2;
        for (int32_t r = 0; r < 3; ++r) {
            gps.set_cursor(row + r, c);
            gps.set_graphic_tile(pieces[piece * 3 + r], false);
        }
    }
}

// Stacks four sliders of three rows each, with the last level with the option bar. With B = 40
// their top rows are 31, 34, 37 and 40. P is the leftmost column; icon, slider and number box take
// 36 columns from there.
void traffic_cost_panel(const barst &bar, int32_t P, uint32_t now)
{
    game_interfacest &gi = game.main_interface;
    const int32_t B = bar.row;
    static const icon kinds[4] = {icon::BUTTON_DES_TRAFFIC_HIGH_ACTIVE, icon::BUTTON_DES_TRAFFIC_NORMAL_ACTIVE,
                                  icon::BUTTON_DES_TRAFFIC_LOW_ACTIVE, icon::BUTTON_DES_TRAFFIC_RESTRICTED_ACTIVE};
    for (int32_t k = 0; k < 4; ++k) {
        const int32_t top = B - 9 + 3 * k;
        // The icon just labels the row, so it stays inactive even when its traffic tool is
        // selected.
        draw_bar_icon(top, P, twin(kinds[k], false));
        draw_strip(top, P + 4, P + 29, TS_SLIDER_BACKGROUND, 3);
        const int32_t *left = interface_graphic(TS_BUTTON_FILTER);
        const int32_t *right = interface_graphic(TS_BUTTON_FILTER_NO_MAG_RIGHT);
        // The number box takes its left edge from cells 0 to 2, its repeated middle from cells 3
        // to 5 and its right edge from a separate graphic.
        for (int32_t c = P + 30; c <= P + 35; ++c)
            for (int32_t r = 0; r < 3; ++r) {
                gps.set_cursor(top + r, c);
                gps.set_graphic_tile(c == P + 35 ? right[r] : left[(c == P + 30 ? 0 : 3) + r], false);
            }
        // The knob is placed in eighths of a cell: x8 / 8 gives the column and x8 % 8 the shift
        // within it, so it moves more finely than whole cells allow.
        const int32_t x8 = traffic_knob_eighths(P + 4, plotinfo.path_cost[k]);
        // A dragged knob stays lit even when the mouse leaves its slider.
        const bool lit = gi.traffic_cost_dragging[k] ||
                         cell_in_region(bar.mouse_col, bar.mouse_row, P + 4, P + 29, top, top + 2);
        const int32_t *knob = interface_graphic(lit ? TS_SLIDER_HOVER : TS_SLIDER);
        for (int32_t c = 0; c < 2; ++c)
            for (int32_t r = 0; r < 3; ++r) {
                gps.set_cursor(top + r, x8 / 8 + c);
                gps.fill_layered_rect(knob[c * 3 + r], x8 % 8, 0, 1, 1, false);
            }
        std::string value;
        if (gi.traffic_cost_editing[k]) {
            // While the box is open it shows the typed text and not the stored cost, which changes
            // on SELECT. The underscore is shown for half of each 2000 steps of `now`: at 4300 it
            // is there, at 5300 it is not.
            value = gi.traffic_cost_entry[k];
            if (now % 2000 < 1000) value += "_";
        } else {
            value = std::to_string(plotinfo.path_cost[k]);
        }
        gps.set_color(7, 0, true);
        gps.set_cursor(B - 8 + 3 * k, P + 31);
        gps.print_string(value);
    }
    // One help rectangle covers the whole block of sliders, twelve rows from B - 9 to B + 2, and
    // it passes no hotkey.
    register_button_help(gi, bar.mouse_col, bar.mouse_row, P, P + 35, B - 9, B + 2, 103, P + 30, B - 14,
                         PANEL_GUARD_NONE);
}

// Fixed data for one toolbar button. The offset counts from the toolbar's anchor column, and the
// help number depends on whether the button's menu is open.
struct toolbar_buttonst {
    int32_t offset;
    icon kind;
    int32_t hotkey;
    int32_t help_inactive, help_active;
    int32_t topic;     // tutorial topic that blinks it; -1 none
    uint32_t set_bits, clear_bits;  // help popup progress bits the blink needs
};

// True while the popup shows the button's topic, all of set_bits are present and none of
// clear_bits is. Gathering has topic 32, set 0x1 and clear 0x2: it blinks from the moment 0x1 is
// set until 0x2 is. A set_bits of 0 asks for nothing.
bool tutorial_asks(const toolbar_buttonst &b)
{
    const help_popupst &help = game.main_interface.help_popup;
    return b.topic >= 0 && help.open && help.topic == b.topic && (help.flags & b.set_bits) == b.set_bits &&
           !(help.flags & b.clear_bits);
}

// Draws on the bottom three rows of the screen. An active button shows the lower-menu icon in
// place of its own, and its help moves up to active_anchor to clear the option bar opened above
// it.
void draw_toolbar_button(const toolbar_buttonst &b, int32_t A, bool active, uint32_t now, int32_t active_anchor)
{
    game_interfacest &gi = game.main_interface;
    const int32_t c = A + b.offset, H = gps.rows;
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    register_button_help(gi, mouse_col, mouse_row, c, c + 3, H - 3, H - 1, active ? b.help_active : b.help_inactive,
                         c, active ? active_anchor : H - 5, PANEL_GUARD_NONE, b.hotkey);
    draw_bar_icon(H - 3, c, active ? icon::BUTTON_LOWER_MENU : b.kind);
    // An open menu needs no hint, so the blink is for inactive buttons.
    if (active || !tutorial_asks(b)) return;
    const uint32_t t = now % 1000;
    for (int32_t col = 0; col < 4; ++col)
        for (int32_t r = 0; r < 3; ++r) {
            // The sweep table holds a start and an end time for each cell, three rows per column,
            // so a column takes six numbers. Column 2, row 1 reads entries 14 and 15. Both times
            // are included, and cells outside their window keep the icon.
            const int32_t *window = &game.light_sweep_button[col * 6 + r * 2];
            if (int32_t(t) < window[0] || int32_t(t) > window[1]) continue;
            gps.set_color(7, 0, true);
            gps.set_cursor(H - 3 + r, c + col);
            gps.put_char_top(219, 0);
        }
}

// A bar button the tutorial points at: its cells blink in the sweep.
void blink_bar_button(int32_t column, int32_t topic, uint32_t set_bits, uint32_t clear_bits, uint32_t now)
{
    // tutorial_asks reads just the topic and the two bit masks, so the other members are fillers
    // here.
    const toolbar_buttonst asked{0, icon::BUTTON_DIG, 0, 0, 0, topic, set_bits, clear_bits};
    if (!tutorial_asks(asked)) return;
    // This has to match the bar.row that draw_designation_options uses, or the blink would miss
    // its button.
    const int32_t row = gps.rows - 6;
    const uint32_t t = now % 1000;
    for (int32_t c = 0; c < 4; ++c)
        for (int32_t r = 0; r < 3; ++r) {
            const int32_t *window = &game.light_sweep_button[c * 6 + r * 2];
            if (int32_t(t) < window[0] || int32_t(t) > window[1]) continue;
            gps.set_color(7, 0, true);
            gps.set_cursor(row + r, column + c);
            gps.put_char_top(219, 0);
        }
}

// One border column over the toolbar's three rows.
void draw_border(int32_t column, int32_t top_slot, int32_t lower_slot)
{
    const int32_t H = gps.rows;
    gps.set_color(7, 0, true);
    for (int32_t r = 0; r < 3; ++r) {
        gps.set_cursor(H - 3 + r, column);
        // Only the first cell of each graphic is used: the top slot for the upper row and the
        // lower slot for the two rows beneath.
        gps.set_graphic_tile(interface_graphic(r == 0 ? top_slot : lower_slot)[0], false);
    }
}

} // namespace

// Shares its anchor and columns with draw_main_mode_buttons, whose buttons fill the gaps left here
// at offsets 21 to 32 and 34 to 41. A button moved in one function must not land on a button or
// border of the other.
void draw_designation_toolbar(int32_t area_left, int32_t area_right, uint32_t now)
{
    const game_interfacest &gi = game.main_interface;
    const int32_t A = toolbar_anchor(area_left, area_right), H = gps.rows;
    const designation_group group = group_of_designation_tool(gi.designation_tool);
    using namespace interface_key;
    struct entryst {
        toolbar_buttonst button;
        designation_group group;
    };
    static const entryst entries[] = {
        {{0, icon::BUTTON_DIG, D_DESIGNATE_DIG, 0, 1, 4, 0, 0}, DESIGNATION_GROUP_DIG},
        {{4, icon::BUTTON_DES_CHOP_INACTIVE, D_DESIGNATE_CHOP, 26, 28, 6, 0, 0x1}, DESIGNATION_GROUP_CHOP},
        {{8, icon::BUTTON_DES_GATHER_INACTIVE, D_DESIGNATE_GATHER, 44, 46, 32, 0x1, 0x2}, DESIGNATION_GROUP_GATHER},
        {{12, icon::BUTTON_DES_SMOOTH_INACTIVE, D_DESIGNATE_SMOOTH, 62, 67, -1, 0, 0}, DESIGNATION_GROUP_SMOOTH},
        {{47, icon::BUTTON_DES_ITEM_BUILDING, D_DESIGNATE_ITEMS, 83, 84, -1, 0, 0}, DESIGNATION_GROUP_ITEMS},
        {{42, icon::BUTTON_DES_TRAFFIC, D_DESIGNATE_TRAFFIC, 95, 96, -1, 0, 0}, DESIGNATION_GROUP_TRAFFIC},
        {{16, icon::BUTTON_DES_ERASE, D_DESIGNATE_ERASE, 106, 107, -1, 0, 0}, DESIGNATION_GROUP_ERASE},
    };
    for (const entryst &e : entries) {
        const bool active = group == e.group;
        // These are the same rows as bar.anchor_row in draw_designation_options: the bar starts at
        // H - 6, so H - 8 is two rows above it. The open traffic sliders reach up to H - 15, so
        // their help goes to H - 20.
        const int32_t anchor = e.group == DESIGNATION_GROUP_TRAFFIC && gi.advanced_options_shown ? H - 20 : H - 8;
        draw_toolbar_button(e.button, A, active, now, anchor);
    }
    draw_border(A - 1, TS_BOTTOM_BUTTON_BORDER_NW, TS_BOTTOM_BUTTON_BORDER_W);
    for (int32_t column : {A + 20, A + 33, A + 46})
        draw_border(column, TS_BOTTOM_BUTTON_BORDER_N, TS_BOTTOM_BUTTON_BORDER_INTERIOR);
}

void draw_main_mode_buttons(int32_t area_left, int32_t area_right, uint32_t now)
{
    const int32_t mode = game.main_interface.main_mode;
    const int32_t A = toolbar_anchor(area_left, area_right), H = gps.rows;
    using namespace interface_key;
    // The button counts as active for every mode from first_mode to last_mode, both included:
    // modes 5 and 6 both open the stockpile button.
    struct entryst {
        toolbar_buttonst button;
        int32_t first_mode, last_mode;
    };
    static const entryst entries[] = {
        {{21, icon::BUTTON_BUILDING_INACTIVE, D_BUILDING, 108, 109, 7, 0, 0x1}, 0, 2},
        {{25, icon::BUTTON_STOCKPILE_INACTIVE, D_STOCKPILES, 110, 111, 5, 0, 0x1}, 5, 6},
        {{29, icon::BUTTON_ZONE_INACTIVE, D_CIVZONE, 122, 123, 30, 0x1, 0x2}, 3, 4},
        {{34, icon::BUTTON_BURROW_INACTIVE, D_BURROWS, 164, 165, -1, 0, 0}, 7, 8},
        {{38, icon::BUTTON_HAULING_INACTIVE, D_HAULING, 175, 176, -1, 0, 0}, 9, 9},
    };
    for (const entryst &e : entries)
        draw_toolbar_button(e.button, A, mode >= e.first_mode && mode <= e.last_mode, now, H - 8);
    draw_border(A + 51, TS_BOTTOM_BUTTON_BORDER_NE, TS_BOTTOM_BUTTON_BORDER_E);
}

// The dig filter matters for tool 0 alone, and the blueprint flag for the titles made through
// `pick`. Conversion, item, traffic and erase tools have one title each. Tools 2, 4, 13 and 22
// have no case and give an empty title.
std::string designation_title(int32_t tool, int32_t dig_filter, bool blueprint)
{
    auto pick = [blueprint](const char *plain, const char *marked) { return std::string(blueprint ? marked : plain); };
    switch (tool) {
    case 0:
        if (dig_filter == 1) return pick("Automated vein and gem mining", "Automated vein and gem mining blueprint");
        if (dig_filter == 2) return pick("Vein and gem mining", "Vein and gem mining blueprint");
        if (dig_filter == 3) return pick("Gem mining", "Gem mining blueprint");
        return pick("Regular mining", "Regular mining blueprint");
    case 1: return "Removing stairs/ramp/constructions";
    case 3: return pick("Stair mining", "Stair mining blueprint");
    case 5: return pick("Ramp mining", "Ramp mining blueprint");
    case 6: return pick("Channel mining", "Channel mining blueprint");
    case 23: return "Converting mining blueprint to regular";
    case 24: return "Converting mining to blueprint";
    case 7: return pick("Chopping trees", "Chopping trees blueprint");
    case 25: return "Converting chopping blueprint to regular";
    case 26: return "Converting to chopping blueprint";
    case 8: return pick("Gathering fruit and leaves", "Gathering fruit and leaves blueprint");
    case 27: return "Converting gathering blueprint to regular";
    case 28: return "Converting to gathering blueprint";
    case 9: return pick("Smoothing rough floors and walls", "Smoothing blueprint");
    case 10: return pick("Carving tracks in floor", "Track carving blueprint");
    case 11: return pick("Engraving smoothed floors and walls", "Engraving blueprint");
    case 12: return pick("Carving fortifications through walls", "Fortification carving blueprint");
    case 29: return "Converting smoothing blueprint to regular";
    case 30: return "Converting to smoothing blueprint";
    case 14: return "Claiming forbidden items and buildings";
    case 15: return "Forbidding items and buildings";
    case 16: return "Designating items for melting";
    case 17: return "Removing melting designations";
    case 18: return "Designating items for dumping";
    case 19: return "Removing dumping designations";
    case 20: return "Hiding items from view";
    case 21: return "Revealing hidden items";
    case 31: return "Designating high traffic area";
    case 32: return "Removing traffic designations";
    case 33: return "Designating low traffic area";
    case 34: return "Designating restricted traffic area";
    case 35: return "Removing mining/chopping/gathering/smoothing orders";
    default: return "";
    }
}

// The knob's left edge in eighths of a cell, moving 189 eighths as the cost goes from 1 to 100. It
// multiplies before dividing to keep precision: slider_left 10 and cost 50 give 80 + 6 + 93 = 179,
// which is column 22 and 3 eighths.
int32_t traffic_knob_eighths(int32_t slider_left, int32_t cost)
{
    return slider_left * 8 + 6 + (cost * 189 - 189) / 99;
}

void draw_designation_title(int32_t area_left)
{
    const game_interfacest &gi = game.main_interface;
    if (gi.designation_tool < 0 || gi.designation_tool > 35) return;
    const std::string title = designation_title(gi.designation_tool, gi.dig_filter_mode, gi.blueprint_mode != 0);
    // An x of -30000 stands for no first corner. Once a corner is set, the warning shows as long
    // as the view is still on that corner's level, and the box grows by two rows to hold it.
    const bool stairs_refused = gi.designation_tool == 3 && point.x != -30000 && scrollz == point.z;
    draw_panel_box(8, stairs_refused ? 12 : 10, area_left + 8, area_left + 63);
    gps.set_color(7, 0, true);
    gps.set_cursor(9, area_left + 10);
    gps.print_string(title);
    if (stairs_refused) {
        gps.set_color(4, 0, true);
        gps.set_cursor(11, area_left + 10);
        gps.print_string("Must span multiple elevations");
    }
}

// The group's case draws its tool buttons and sets the help numbers for what follows; the toggle
// and the advanced part are then drawn in common code. Without a tool group nothing is drawn.
void draw_designation_options(int32_t area_left, int32_t area_right, uint32_t now)
{
    const game_interfacest &gi = game.main_interface;
    const int32_t tool = gi.designation_tool;
    const designation_group group = group_of_designation_tool(tool);
    if (group == DESIGNATION_GROUP_NONE) return;
    barst bar{};
    bar.start = designation_row_start(group, area_left, area_right);
    bar.row = gps.rows - 6;
    const bool advanced = gi.advanced_options_shown != 0;
    // The open slider panel rises nine rows above the bar, so its help anchor is moved up to clear
    // it.
    bar.anchor_row = group == DESIGNATION_GROUP_TRAFFIC && advanced ? bar.row - 14 : bar.row - 2;
    gps.get_mouse_pos(bar.mouse_col, bar.mouse_row);
    const int32_t S = bar.start;
    const int32_t toggle = designation_toggle_column(tool, S);
    auto tools = [&](const std::vector<bar_buttonst> &list) {
        for (const bar_buttonst &b : list) bar.button(S + b.offset, b.kind, b.help, b.hotkey);
    };
    using namespace interface_key;
    // A toggle_help left at -1 marks a group without advanced options, as for items and erasing,
    // and ends the drawing before the toggle.
    int32_t toggle_help = -1, priority_help = 0, blueprint_help = 0, to_active = 0;
    switch (group) {
    case DESIGNATION_GROUP_DIG:
        tools({{0, twin(icon::BUTTON_DIG_DIG_ACTIVE, tool == 0), 2, DESIGNATE_DIG},
               {4, twin(icon::BUTTON_DIG_STAIRS_ACTIVE, tool == 3), 4, DESIGNATE_STAIR_UPDOWN},
               {8, twin(icon::BUTTON_DIG_RAMP_ACTIVE, tool == 5), 5, DESIGNATE_RAMP},
               {12, twin(icon::BUTTON_DIG_CHANNEL_ACTIVE, tool == 6), 6, DESIGNATE_CHANNEL},
               {16, twin(icon::BUTTON_DIG_REMOVE_STAIRS_RAMPS_ACTIVE, tool == 1), 3,
                DESIGNATE_DIG_REMOVE_STAIRS_RAMPS}});
        if (tool != 3) paint_pair(bar, S + 24, 8, 7);
        // The mining tutorial points at the dig tool, then at the stairs.
        if (tool != 0) blink_bar_button(S, 4, 0x10, 0x20, now);
        if (tool != 3) blink_bar_button(S + 4, 4, 0x1, 0x4, now);
        // Help numbers run on from each base: priorities use 13 to 19, the blueprint buttons 20 to
        // 23 and the toggle 24, or 25 when open. to_active is a tool number and not a help number.
        toggle_help = 24, priority_help = 13, blueprint_help = 20, to_active = 23;
        break;
    case DESIGNATION_GROUP_CHOP:
        // The button goes dark while conversion tool 25 or 26 is selected, although the same bar
        // stays open.
        tools({{0, twin(icon::BUTTON_DES_CHOP_ACTIVE, tool == 7), 27, DESIGNATE_CHOP}});
        paint_pair(bar, S + 8, 30, 29);
        toggle_help = 42, priority_help = 31, blueprint_help = 38, to_active = 25;
        break;
    case DESIGNATION_GROUP_GATHER:
        tools({{0, twin(icon::BUTTON_DES_GATHER_ACTIVE, tool == 8), 44, DESIGNATE_PLANTS}});
        paint_pair(bar, S + 8, 48, 47);
        toggle_help = 60, priority_help = 49, blueprint_help = 56, to_active = 27;
        break;
    case DESIGNATION_GROUP_SMOOTH:
        tools({{0, twin(icon::BUTTON_DES_SMOOTH_SMOOTH_ACTIVE, tool == 9), 63, DESIGNATE_SMOOTH},
               {4, twin(icon::BUTTON_DES_SMOOTH_ENGRAVE_ACTIVE, tool == 11), 64, DESIGNATE_ENGRAVE},
               {8, twin(icon::BUTTON_DES_SMOOTH_TRACK_ACTIVE, tool == 10), 65, DESIGNATE_TRACK},
               {12, twin(icon::BUTTON_DES_SMOOTH_FORTIFY_ACTIVE, tool == 12), 66, DESIGNATE_FORTIFY}});
        // Tracks offer no rectangle or free draw choice; carve_track_line accepts nothing but a
        // straight line on one level.
        if (tool != 10) paint_pair(bar, S + 20, 69, 68);
        toggle_help = 81, priority_help = 70, blueprint_help = 77, to_active = 29;
        break;
    case DESIGNATION_GROUP_ITEMS:
        tools({{0, twin(icon::BUTTON_DES_CLAIM_ACTIVE, tool == 14), 85, DESIGNATE_CLAIM},
               {4, twin(icon::BUTTON_DES_FORBID_ACTIVE, tool == 15), 86, DESIGNATE_UNCLAIM},
               {8, twin(icon::BUTTON_DES_DUMP_ACTIVE, tool == 18), 87, DESIGNATE_DUMP},
               {12, twin(icon::BUTTON_DES_UNDUMP_ACTIVE, tool == 19), 88, DESIGNATE_NO_DUMP},
               {16, twin(icon::BUTTON_DES_MELT_ACTIVE, tool == 16), 89, DESIGNATE_MELT},
               {20, twin(icon::BUTTON_DES_UNMELT_ACTIVE, tool == 17), 90, DESIGNATE_NO_MELT},
               {24, twin(icon::BUTTON_DES_UNHIDE_ACTIVE, tool == 21), 91, DESIGNATE_NO_HIDE},
               {28, twin(icon::BUTTON_DES_HIDE_ACTIVE, tool == 20), 92, DESIGNATE_HIDE}});
        paint_pair(bar, S + 36, 94, 93);
        break;
    case DESIGNATION_GROUP_TRAFFIC:
        tools({{0, twin(icon::BUTTON_DES_TRAFFIC_HIGH_ACTIVE, tool == 31), 97, DESIGNATE_TRAFFIC_HIGH},
               {4, twin(icon::BUTTON_DES_TRAFFIC_NORMAL_ACTIVE, tool == 32), 98, DESIGNATE_TRAFFIC_NORMAL},
               {8, twin(icon::BUTTON_DES_TRAFFIC_LOW_ACTIVE, tool == 33), 99, DESIGNATE_TRAFFIC_LOW},
               {12, twin(icon::BUTTON_DES_TRAFFIC_RESTRICTED_ACTIVE, tool == 34), 100,
                DESIGNATE_TRAFFIC_RESTRICTED}});
        paint_pair(bar, S + 20, 102, 101);
        toggle_help = 104;
        break;
    case DESIGNATION_GROUP_ERASE: paint_pair(bar, S, 94, 93); break;
    default: break;
    }
    // Both must hold: a column for the toggle on this tool and a help number set by the group's
    // case.
    if (toggle < 0 || toggle_help < 0) return;
    bar.button(toggle, advanced ? icon::BUTTON_CLOSE_LEFT : icon::BUTTON_OPEN_RIGHT,
               advanced ? toggle_help + 1 : toggle_help, DESIGNATE_TOGGLE_ADVANCED_OPTIONS);
    if (!advanced) return;
    if (group == DESIGNATION_GROUP_TRAFFIC) {
        traffic_cost_panel(bar, toggle + 8, now);
        return;
    }
    // The four filters belong to plain digging, as the title does. The i-th is lit when
    // dig_filter_mode equals i, and its icon pair lies 2 * i after the first.
    if (group == DESIGNATION_GROUP_DIG && tool == 0) {
        static const int32_t keys[4] = {DESIGNATE_MINE_MODE_ALL, DESIGNATE_MINE_MODE_AUTO, DESIGNATE_MINE_MODE_ORE_GEM,
                                        DESIGNATE_MINE_MODE_GEM};
        for (int32_t i = 0; i < 4; ++i)
            bar.button(toggle + 8 + 4 * i,
                       twin(icon(int32_t(icon::BUTTON_DIG_MODE_ALL_ACTIVE) + 2 * i), gi.dig_filter_mode == i), 9 + i,
                       keys[i]);
    }
    // The dig group leaves room for the filters even when another dig tool hides them, so the
    // priorities do not jump when the tool changes. With the toggle at 50 the filters cover 58 to
    // 73 and the priorities start at 78; in other groups they start at 58.
    const int32_t priorities = toggle + (group == DESIGNATION_GROUP_DIG ? 28 : 8);
    priority_and_blueprints(bar, priorities, priority_help, blueprint_help, to_active);
}
