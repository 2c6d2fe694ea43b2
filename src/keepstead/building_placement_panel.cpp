/*
 * Draws and handles the controls shown while a building is being positioned, with the global
 * buildreq as the state shared by both halves. Drawing puts up the settings panel for kinds that
 * have one and, with the pointer over the map, runs the placement check and lists its reasons in
 * the prompt box. Clicks go to the prompt box first, then to the settings buttons, and are written
 * into buildreq, where the next drawing reads them. Both halves take their rectangles from
 * placement_settings_panel and placement_prompt_layout, but button offsets are written out in
 * each, so a button moved in one must move in the other.
 */
#include "keepstead/building_placement_panel.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/enabler.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/plotinfo.h"
#include "objects/building_kinds.h"
#include "objects/building_names.h"
#include "objects/building_placement.h"
#include "objects/item_type_name.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/box_frame.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"

namespace {


bool is_construction(const buildreqst &req) { return req.building_type == BUILDING_TYPE_CONSTRUCTION; }
// An x of -30000 marks that no first corner has been chosen. The prompt wording, the stair warning
// and the level count all depend on this test.
bool corner_set(const buildreqst &req) { return req.first_corner[0] != -30000; }
bool is_pressure_plate(const buildreqst &req) { return req.building_type == BUILDING_TYPE_TRAP && req.building_subtype == 1; }
bool is_track_stop(const buildreqst &req) { return req.building_type == BUILDING_TYPE_TRAP && req.building_subtype == 5; }

// All four bounds are inclusive, so a button four cells wide at x spans x to x + 3.
bool in_cells(int32_t col, int32_t row, int32_t x1, int32_t x2, int32_t y1, int32_t y2)
{
    return col >= x1 && col <= x2 && row >= y1 && row <= y2;
}

// A four-column, three-row button whose first cell is (x, y).
bool on_button(int32_t col, int32_t row, int32_t x, int32_t y, int32_t width = 4)
{
    return in_cells(col, row, x, x + width - 1, y, y + 2);
}

void print_prompt_line(int32_t row, int32_t column, const std::string &text)
{
    gps.set_cursor(row, column);
    gps.print_string(text);
}

void draw_strip_at(int32_t x1, int32_t x2, int32_t row, bool chosen)
{
    const int32_t slot = chosen ? TS_BUTTON_CATEGORY_RECTANGLE_ON_SELECTED : TS_BUTTON_CATEGORY_RECTANGLE_ON;
    draw_nineslice_horizontal(interface_graphic(slot), row, x1, row + 2, x2, 0);
}

// The strip covers columns left + 6 to left + 57 and three rows, with the label on the middle one.
// building_placement_options_input tests the same cells as literal numbers.
void draw_strip(int32_t left, int32_t row, bool chosen, const char *label)
{
    draw_strip_at(left + 6, left + 57, row, chosen);
    gps.set_color(7, 0, true);
    print_prompt_line(row + 1, left + 8, label);
}

// A depth button click: inside the range narrows it to the depth, outside
// widens it to take the depth in.
void click_depth(int8_t &low, int8_t &high, int8_t depth)
{
    // From a range of 2 to 5, clicking 4 gives 4 to 4, and clicking 6 after that gives 4 to 6.
    if (depth >= low && depth <= high) {
        low = high = depth;
        return;
    }
    low = std::min(low, depth);
    high = std::max(high, depth);
}

// A value that is not among the steps gives -1. pressure_plate_input then does not step it down,
// while a step up lands on the first entry, since -1 + 1 is 0. With an empty list the count is 0,
// so neither direction indexes the vector.
int32_t step_position(const std::vector<int32_t> &steps, int32_t value)
{
    const auto at = std::find(steps.begin(), steps.end(), value);
    return at == steps.end() ? -1 : int32_t(at - steps.begin());
}

// Tests the controls from top to bottom and stops at the first one hit. Offsets are relative to
// the panel's top row 4, so y + 4 here is the row 8 where draw_settings_contents puts the water
// button. False means no control took the click, and the caller then leaves it unconsumed.
bool pressure_plate_input(buildreqst &req, int32_t col, int32_t row, int32_t x, int32_t y, int32_t right)
{
    auto press = [&](int32_t bx, int32_t by, int32_t width = 4) { return on_button(col, row, bx, by, width); };
    if (in_cells(col, row, x + 1, x + 10, y + 1, y + 3)) {
        // Bit 16 is shared by two strips: this one sets it and the next clears it, so pressing the
        // strip that is already lit changes nothing.
        req.plate_flags |= 16;
        return true;
    }
    if (in_cells(col, row, x + 12, x + 27, y + 1, y + 3)) {
        req.plate_flags &= ~16;
        return true;
    }
    // The limits are pointers into the request, so one loop serves both liquids and click_depth
    // writes its result straight back.
    struct depth_rowst {
        int32_t offset, bit;
        int8_t *low, *high;
    };
    const depth_rowst depths[] = {{4, 2, &req.plate_water_min, &req.plate_water_max},
                                  {7, 4, &req.plate_magma_min, &req.plate_magma_max}};
    for (const depth_rowst &d : depths) {
        if (press(x + 1, y + d.offset)) {
            req.plate_flags ^= d.bit;
            return true;
        }
        // The eight depth buttons answer only while the liquid's bit is set, because they are not
        // drawn otherwise. Depth 3 covers columns x + 26 to x + 29.
        if (req.plate_flags & d.bit)
            for (int8_t i = 0; i < 8; ++i)
                if (press(x + 14 + 4 * i, y + d.offset)) {
                    click_depth(*d.low, *d.high, i);
                    return true;
                }
    }
    if (press(x + 1, y + 10)) {
        req.plate_flags ^= 32;
        return true;
    }
    if (req.plate_flags & 32) {
        const std::vector<int32_t> &steps = req.plate_track_weight_steps;
        const int32_t count = int32_t(steps.size());
        const int32_t pmin = step_position(steps, req.plate_track_weight_min);
        const int32_t pmax = step_position(steps, req.plate_track_weight_max);
        if (press(x + 13, y + 10, 3)) {
            // As long as the steps rise, lowering the minimum cannot carry it past the maximum, so
            // no correction follows. At the first step nothing changes, but the press still counts
            // as used.
            if (pmin >= 1) req.plate_track_weight_min = steps[size_t(pmin - 1)];
            return true;
        }
        if (press(x + 22, y + 10, 3)) {
            if (pmin < count - 1) req.plate_track_weight_min = steps[size_t(pmin + 1)];
            // Raising the minimum past the maximum drags the maximum along. With steps of 100, 200
            // and 300 and both limits at 200, the press leaves 300 to 300. Lowering the maximum
            // pulls the minimum down in the same way.
            if (req.plate_track_weight_max < req.plate_track_weight_min)
                req.plate_track_weight_max = req.plate_track_weight_min;
            return true;
        }
        if (press(x + 29, y + 10, 3)) {
            if (pmax >= 1) req.plate_track_weight_max = steps[size_t(pmax - 1)];
            if (req.plate_track_weight_max < req.plate_track_weight_min)
                req.plate_track_weight_min = req.plate_track_weight_max;
            return true;
        }
        if (press(x + 38, y + 10, 3)) {
            if (pmax < count - 1) req.plate_track_weight_max = steps[size_t(pmax + 1)];
            return true;
        }
    }
    if (press(x + 1, y + 13)) {
        req.plate_flags ^= 1;
        return true;
    }
    // While bit 1 is off, the citizen button and the weight list are not drawn, so clicks on their
    // cells must not change anything.
    if (!(req.plate_flags & 1)) return false;
    if (press(x + 1, y + 16)) {
        req.plate_flags ^= 8;
        return true;
    }
    constexpr int32_t shown = 15;
    const int32_t rows = int32_t(req.plate_creature_weights.size());
    // The panel's own right edge is at right - 28. The list ends two columns inside it and gives
    // up two more once it has over 15 rows, the same condition as plate_list_scrolls.
    const int32_t list_right = rows > shown ? right - 32 : right - 30;
    // This has to agree with plate_list_first_row, or a click would pick a different weight from
    // the one drawn. The outer max handles a short list, where rows - shown is negative.
    const int32_t first = std::max(0, std::min(req.plate_list_scroll, rows - shown));
    for (int32_t k = 0; k < shown && first + k < rows; ++k) {
        if (!in_cells(col, row, x + 2, list_right, y + 22 + k, y + 22 + k)) continue;
        const int32_t w = req.plate_creature_weights[size_t(first + k)];
        // A weight inside the range narrows it to that weight and the 999 above it, while one
        // outside only stretches the nearer limit. From 5000 to 5999, clicking 8000 gives 5000 to
        // 8999, and clicking 2000 then gives 2000 to 8999. Stretching upward stops at 200000, so
        // 199500 gives 200000 and not 200499.
        if (w >= req.plate_unit_weight_min && w <= req.plate_unit_weight_max) {
            req.plate_unit_weight_min = w;
            req.plate_unit_weight_max = w + 999;
        } else if (w < req.plate_unit_weight_min) {
            req.plate_unit_weight_min = w;
        } else if (w > req.plate_unit_weight_max) {
            req.plate_unit_weight_max = std::min(w + 999, 200000);
        }
        return true;
    }
    return false;
}

// The settings buttons of the kind; true when one was pressed.
bool settings_input(buildreqst &req, int32_t col, int32_t row, int32_t x, int32_t y, int32_t right)
{
    auto press = [&](int32_t bx, int32_t by) { return on_button(col, row, bx, by); };
    // The same direction number stands for different sides in different kinds: the left button
    // stores 1 for a screw pump but 0 for a bridge. The codes stored here have to match the lit
    // tests in orientation_buttons.
    switch (req.building_type) {
    case BUILDING_TYPE_SIEGEENGINE:
        for (int32_t i = 0; i < 8; ++i)
            if (press(x + 2 + 4 * i, y + 5)) {
                req.direction = i;
                return true;
            }
        return false;
    case BUILDING_TYPE_AXLE_HORIZONTAL:
    case BUILDING_TYPE_WATER_WHEEL:
        if (press(x + 2, y + 5)) req.direction = 1;
        else if (press(x + 6, y + 5)) req.direction = 0;
        else return false;
        return true;
    case BUILDING_TYPE_SCREW_PUMP:
    case BUILDING_TYPE_ROLLERS:
        // The four buttons form a cross whose cells do not overlap, so the order of these tests
        // does not matter. Rollers go on to their speed buttons only when none of the four was
        // hit.
        if (press(x + 6, y + 5)) req.direction = 2;
        else if (press(x + 6, y + 8)) req.direction = 0;
        else if (press(x + 2, y + 7)) req.direction = 1;
        else if (press(x + 10, y + 7)) req.direction = 3;
        else if (req.building_type == BUILDING_TYPE_ROLLERS) {
            // The speed buttons start five columns apart but are four wide, so the column between
            // two of them hits nothing. For example, i = 2 covers x + 29 to x + 32 and stores
            // 30000.
            for (int32_t i = 0; i < 5; ++i)
                if (in_cells(col, row, x + 19 + 5 * i, x + 22 + 5 * i, y + 7, y + 9)) {
                    req.roller_speed = 10000 * (i + 1);
                    return true;
                }
            return false;
        } else {
            return false;
        }
        return true;
    case BUILDING_TYPE_BRIDGE:
        if (press(x + 6, y + 5)) req.direction = 2;
        else if (press(x + 6, y + 8)) req.direction = 3;
        else if (press(x + 2, y + 7)) req.direction = 0;
        else if (press(x + 10, y + 7)) req.direction = 1;
        else if (press(x + 20, y + 7)) req.direction = -1;
        else return false;
        return true;
    case BUILDING_TYPE_TRAP:
        if (is_pressure_plate(req)) return pressure_plate_input(req, col, row, x, y, right);
        if (is_track_stop(req)) {
            struct dumpst {
                int32_t bx, by, on, dx, dy;
            };
            // Each entry holds the button's offset, the dump bit and the direction as dx and dy.
            // The four outer buttons turn dumping on towards their side; the centre one turns it
            // off and resets the direction to 0, 0.
            const dumpst dumps[] = {{6, 5, 1, 0, -1}, {6, 11, 1, 0, 1}, {2, 8, 1, -1, 0}, {10, 8, 1, 1, 0}, {6, 8, 0, 0, 0}};
            for (const dumpst &d : dumps)
                if (press(x + d.bx, y + d.by)) {
                    // Only bit 1 changes, so the other bits of the flags survive.
                    req.stop_dump_flags = d.on ? (req.stop_dump_flags | 1) : (req.stop_dump_flags & ~1);
                    req.stop_dump_dx = d.dx;
                    req.stop_dump_dy = d.dy;
                    return true;
                }
            // orientation_buttons repeats this table to find the lit button, so both need the same
            // values in the same order.
            const int32_t frictions[] = {10, 50, 500, 10000, 50000};
            for (int32_t i = 0; i < 5; ++i)
                if (in_cells(col, row, x + 19 + 5 * i, x + 22 + 5 * i, y + 8, y + 10)) {
                    req.stop_friction = frictions[i];
                    return true;
                }
        }
        return false;
    default: return false;
    }
}

} // namespace

// Rows here are screen rows: the panel starts at row 4, so row 9 is the y + 5 tested in
// settings_input. That function does not read this list, so a new button needs an entry here and a
// test there. The pressure plate gets an empty list because it is drawn separately.
std::vector<settings_buttonst> orientation_buttons()
{
    const buildreqst &req = buildreq;
    const int32_t d = req.direction;
    std::vector<settings_buttonst> out;
    switch (req.building_type) {
    case BUILDING_TYPE_SIEGEENGINE:
        for (int32_t i = 0; i < 8; ++i)
            out.push_back({2 + 4 * i, 9, d == i});
        break;
    case BUILDING_TYPE_AXLE_HORIZONTAL:
    case BUILDING_TYPE_WATER_WHEEL:
        out = {{2, 9, d == 1}, {6, 9, d == 0}};
        break;
    case BUILDING_TYPE_SCREW_PUMP:
    case BUILDING_TYPE_ROLLERS:
        out = {{6, 9, d == 2}, {2, 11, d == 1}, {10, 11, d == 3}, {6, 12, d == 0}};
        if (req.building_type == BUILDING_TYPE_ROLLERS)
            for (int32_t i = 0; i < 5; ++i)
                out.push_back({19 + 5 * i, 11, req.roller_speed == 10000 * (i + 1)});
        break;
    case BUILDING_TYPE_BRIDGE:
        out = {{6, 9, d == 2}, {2, 11, d == 0}, {10, 11, d == 1}, {6, 12, d == 3}, {20, 11, d == -1}};
        break;
    case BUILDING_TYPE_TRAP: {
        if (!is_track_stop(req)) break;
        const bool dumping = req.stop_dump_flags & 1;
        // The bit is tested along with the direction, so with dumping off no side lights up,
        // whatever dx and dy hold, and only the centre button does.
        auto toward = [&](int32_t dx, int32_t dy) {
            return dumping && req.stop_dump_dx == dx && req.stop_dump_dy == dy;
        };
        out = {{6, 9, toward(0, -1)}, {2, 12, toward(-1, 0)}, {6, 12, !dumping}, {10, 12, toward(1, 0)},
               {6, 15, toward(0, 1)}};
        const int32_t frictions[] = {10, 50, 500, 10000, 50000};
        for (int32_t i = 0; i < 5; ++i)
            out.push_back({19 + 5 * i, 12, req.stop_friction == frictions[i]});
        break;
    }
    default: break;
    }
    return out;
}

// The lines are drawn from row 6 and the first buttons sit on row 9, so three lines are the most
// that fit.
std::vector<std::string> orientation_texts()
{
    const buildreqst &req = buildreq;
    switch (req.building_type) {
    case BUILDING_TYPE_SIEGEENGINE:
        if (req.building_subtype == 0) return {"A catapult's orientation cannot be changed", "once it is placed."};
        if (req.building_subtype == 1) return {"A ballista's orientation cannot be changed", "once it is placed."};
        return {"A bolt thrower can be freely turned by the", "operator.  Choose a resting orientation."};
    case BUILDING_TYPE_AXLE_HORIZONTAL: return {"Horizontal axles can vary in length.", "Set the orientation below."};
    case BUILDING_TYPE_WATER_WHEEL:
        return {"Water wheels are 1x3 or 3x1.", "The long side should align", "with the water's flow."};
    case BUILDING_TYPE_SCREW_PUMP:
        return {"Set the liquid flow direction below.", "Water flows from the adjacent input tile",
                "and from the tile below the input tile."};
    case BUILDING_TYPE_ROLLERS:
        return {"Minecart rollers can vary in length.", "Set the orientation and speed below."};
    case BUILDING_TYPE_BRIDGE: return {"Set the draw direction below.", "Then select the corners of the bridge."};
    case BUILDING_TYPE_TRAP:
        if (is_track_stop(req)) return {"Set the friction and auto-dump direction.", "Auto-dumping is not required."};
        return {};
    default: return {};
    }
}

std::string plate_cart_weight_text(int32_t weight)
{
    if (weight == 2000) return "Any";
    return std::to_string(weight) + char(226);
}

bool plate_list_scrolls(int32_t rows) { return rows > 15; }

// The scroll value is clamped for use without being written back. With 20 rows, a scroll of 9
// starts at row 5, so the last 15 rows fill the list.
int32_t plate_list_first_row(int32_t scroll, int32_t rows)
{
    if (!plate_list_scrolls(rows)) return 0;
    return std::max(0, std::min(scroll, rows - 15));
}

namespace {

void draw_settings_button(int32_t x, int32_t row, bool lit)
{
    draw_nineslice_horizontal(interface_graphic(lit ? TS_BUTTON_RECTANGLE_SELECTED : TS_BUTTON_RECTANGLE), row, x,
                              row + 2, x + 3, 0);
}

// Kinds other than the pressure plate are drawn entirely from orientation_texts and
// orientation_buttons. The plate's layout is written out here, with button rows 4 greater than the
// offsets in pressure_plate_input.
void draw_settings_contents(int32_t x)
{
    const buildreqst &req = buildreq;
    gps.set_color(7, 0, true);
    if (!is_pressure_plate(req)) {
        int32_t row = 6;
        for (const std::string &line : orientation_texts())
            print_prompt_line(row++, x + 2, line);
        for (const settings_buttonst &b : orientation_buttons())
            draw_settings_button(x + b.dx, b.row, b.lit);
        return;
    }
    draw_strip_at(x + 1, x + 10, 5, (req.plate_flags & 16) != 0);
    print_prompt_line(6, x + 3, "Resets");
    draw_strip_at(x + 12, x + 27, 5, !(req.plate_flags & 16));
    print_prompt_line(6, x + 14, "One use only");
    struct depth_rowst {
        int32_t row, bit;
        int8_t low, high;
        const char *name, *off;
    };
    const depth_rowst depths[] = {
        {8, 2, req.plate_water_min, req.plate_water_max, "Water", "Water does not trigger"},
        {11, 4, req.plate_magma_min, req.plate_magma_max, "Magma", "Magma does not trigger"}};
    for (const depth_rowst &d : depths) {
        draw_settings_button(x + 1, d.row, (req.plate_flags & d.bit) != 0);
        gps.set_color(7, 0, true);
        if (!(req.plate_flags & d.bit)) {
            print_prompt_line(d.row + 1, x + 6, d.off);
            continue;
        }
        print_prompt_line(d.row, x + 6, d.name);
        print_prompt_line(d.row + 1, x + 6, "Depth");
        // Each depth between the limits is lit, not just the two ends: 3 to 5 lights three
        // buttons.
        for (int32_t i = 0; i < 8; ++i)
            draw_settings_button(x + 14 + 4 * i, d.row, i >= d.low && i <= d.high);
    }
    draw_settings_button(x + 1, 14, (req.plate_flags & 32) != 0);
    gps.set_color(7, 0, true);
    if (req.plate_flags & 32) {
        print_prompt_line(14, x + 6, "Cart");
        print_prompt_line(15, x + 6, "Weight");
        // Roughly centres the label in five columns, counting the weight sign as a character. A
        // weight of 50 makes three characters and moves in by 2, 500 moves in by 1, and 1000 fills
        // the space.
        auto pad = [](const std::string &t) { return t.size() < 4 ? 2 : t.size() == 4 ? 1 : 0; };
        // The minimum is always a weight; only the maximum reads "Any".
        const std::string low = std::to_string(req.plate_track_weight_min) + char(226);
        const std::string high = plate_cart_weight_text(req.plate_track_weight_max);
        print_prompt_line(15, x + 16 + pad(low), low);
        print_prompt_line(15, x + 26, "to");
        print_prompt_line(15, x + 32 + pad(high), high);
    } else {
        print_prompt_line(15, x + 6, "Minecarts do not trigger");
    }
    draw_settings_button(x + 1, 17, (req.plate_flags & 1) != 0);
    gps.set_color(7, 0, true);
    if (!(req.plate_flags & 1)) {
        print_prompt_line(18, x + 6, "Creatures do not trigger");
        return;
    }
    print_prompt_line(18, x + 6, "Creature trigger settings");
    draw_settings_button(x + 1, 20, (req.plate_flags & 8) != 0);
    gps.set_color(7, 0, true);
    print_prompt_line(21, x + 6, (req.plate_flags & 8) ? "Citizens trigger" : "Citizens do not trigger");
    const int32_t rows = int32_t(req.plate_creature_weights.size());
    const int32_t first = plate_list_first_row(req.plate_list_scroll, rows);
    for (int32_t k = 0; k < 15 && first + k < rows; ++k) {
        const int32_t w = req.plate_creature_weights[size_t(first + k)];
        const bool inside = w >= req.plate_unit_weight_min && w <= req.plate_unit_weight_max;
        // A weight outside the range keeps its row and only changes colour, so row k stays the
        // same entry that the click test looks up.
        gps.set_color(inside ? 7 : 0, 0, true);
        print_prompt_line(26 + k, x + 3, "(" + std::to_string(w) + ")");
    }
}

} // namespace

// The rectangle is written only when the answer is true; on false the four outputs keep whatever
// the caller put in them.
bool placement_settings_panel(int32_t area_right, int32_t &x1, int32_t &x2, int32_t &y1, int32_t &y2)
{
    const buildreqst &req = buildreq;
    switch (req.building_type) {
    case BUILDING_TYPE_BRIDGE:
    case BUILDING_TYPE_SIEGEENGINE:
    case BUILDING_TYPE_SCREW_PUMP:
    case BUILDING_TYPE_AXLE_HORIZONTAL:
    case BUILDING_TYPE_WATER_WHEEL:
    case BUILDING_TYPE_ROLLERS: break;
    case BUILDING_TYPE_TRAP:
        if (is_pressure_plate(req) || is_track_stop(req)) break;
        return false;
    default: return false;
    }
    x1 = is_pressure_plate(req) ? area_right - 77 : area_right - 73;
    x2 = area_right - 28;
    y1 = 4;
    // The pressure plate's 15 list rows run from 26 to 40, which puts the bottom edge on 41. A
    // longer list or another row of buttons in a panel needs its number here raised.
    y2 = is_pressure_plate(req) ? 41 : is_track_stop(req) ? 20 : 16;
    return true;
}

// Counts the request's problems and notes, so the result is only as current as the last placement
// check. Drawing and clicks both call this, which keeps the tested rows equal to the drawn ones.
placement_prompt_layoutst placement_prompt_layout()
{
    const buildreqst &req = buildreq;
    placement_prompt_layoutst layout;
    layout.last_material = last_material_offered(req) != 0;
    layout.stair_warning = is_construction(req) && req.building_subtype == CONSTRUCTION_UP_DOWN_STAIR &&
                           corner_set(req) && req.first_corner[2] == scrollz;
    // The last-material strip takes rows 14 to 16, so everything below it moves down by three.
    const int32_t shift = layout.last_material ? 3 : 0;
    layout.toggle_top = 14 + shift;
    layout.reasons_top = 18 + shift;
    // With two problems, one note, the stair warning and the last-material strip this is 18 + 3 +
    // 1 + 3 = 25. The reasons then fill rows 21 to 24, just above the bottom edge.
    layout.bottom = 18 + int32_t(req.problems.size() + req.notes.size()) + (layout.stair_warning ? 1 : 0) + shift;
    return layout;
}

void placement_prompt_texts(const char *&lead, std::string &name)
{
    const buildreqst &req = buildreq;
    const int32_t sub = req.building_subtype;
    // These kinds are prompted for an end, not a corner. The construction subtypes 5, 21 and 36
    // also get a short name below in place of their full type name.
    const bool ends = req.building_type == BUILDING_TYPE_ROLLERS || req.building_type == BUILDING_TYPE_AXLE_HORIZONTAL ||
                      (is_construction(req) && (sub == 5 || sub == 21 || sub == 36));
    lead = "Click a tile to place the ";
    // Only the first click of an area kind gets the special wording. Once the corner is set, the
    // lead goes back to placing the building.
    if (is_area_placed_building(req.building_type) && !corner_set(req))
        lead = ends ? "Click a tile to be one end of the " : "Click a tile to be a corner of the ";
    if (is_construction(req) && (sub == 21 || sub == 36)) name = "Track";
    else if (is_construction(req) && sub == 5) name = "Stairs";
    else get_building_type_name(name, int16_t(req.building_type), int16_t(sub), plotinfo.race_id, req.custom_type);
}

void draw_building_placement(int32_t area_left, int32_t area_right, bool over_map, int32_t x, int32_t y)
{
    buildreqst &req = buildreq;
    int32_t sx1 = 0, sx2 = 0, sy1 = 0, sy2 = 0;
    if (placement_settings_panel(area_right, sx1, sx2, sy1, sy2)) {
        draw_box_frame(sx1, sx2, sy1, sy2);
        draw_settings_contents(sx1);
    }
    // Off the map there is no tile to check, so the request keeps the reasons from the last check.
    if (!over_map) return;

    // The check has to come before the layout, because the box's bottom row is computed from the
    // number of reasons.
    req.check_placement(int16_t(x), int16_t(y), int16_t(scrollz), req.direction);
    const placement_prompt_layoutst layout = placement_prompt_layout();
    draw_box_frame(area_left + 4, area_left + 59, 4, layout.bottom);

    const char *lead = "";
    std::string name;
    placement_prompt_texts(lead, name);
    gps.set_color(7, 0, true);
    print_prompt_line(6, area_left + 6, std::string(lead) + name + ".");
    if (is_construction(req) && corner_set(req) && req.first_corner[2] != scrollz) {
        // Both end levels count, so a corner on level 10 with level 13 shown spans 4 levels.
        const int32_t levels = std::abs(req.first_corner[2] - scrollz) + 1;
        gps.set_color(7, 0, false);
        print_prompt_line(7, area_left + 7, "(spans " + std::to_string(levels) + " levels)");
    }
    draw_strip(area_left, 8, !req.use_closest_material && !req.use_last_material, "Select material after placement");
    draw_strip(area_left, 11, req.use_closest_material != 0, "Use closest material");
    if (layout.last_material) {
        draw_strip(area_left, 14, req.use_last_material != 0, "Use last material");
        std::string material;
        get_item_type_name(material, req.last_material_item.item_type, req.last_material_item.item_subtype,
                           req.last_material_item.mat_type, req.last_material_item.mat_index, 1);
        // The empty test guards the access to element 0. The cast matters because toupper is
        // undefined for negative values other than EOF, which a plain char can hold for letters
        // beyond ASCII.
        if (!material.empty()) material[0] = char(std::toupper(uint8_t(material[0])));
        gps.set_color(6, 0, true);
        print_prompt_line(16, area_left + 9, material);
    }
    // The keep-building toggle.
    const int32_t toggle = req.keep_building ? TS_BUTTON_RECTANGLE_SELECTED : TS_BUTTON_RECTANGLE;
    draw_nineslice_horizontal(interface_graphic(toggle), layout.toggle_top, area_left + 6, layout.toggle_top + 2,
                              area_left + 9, 0);
    gps.set_color(7, 0, true);
    print_prompt_line(layout.toggle_top + 1, area_left + 12, "Keep building after placement");

    // The lines printed from here on are the ones counted in layout.bottom. A further kind of line
    // has to be added to that sum as well, or it would run over the frame.
    int32_t row = layout.reasons_top;
    if (layout.stair_warning) {
        gps.set_color(4, 0, true);
        print_prompt_line(row++, area_left + 6, "Must span multiple elevations");
    }
    gps.set_color(4, 0, true);
    for (const std::string &line : req.problems)
        print_prompt_line(row++, area_left + 6, line);
    gps.set_color(6, 0, true);
    for (const std::string &line : req.notes)
        print_prompt_line(row++, area_left + 6, line);
}

bool building_placement_options_input(int32_t col, int32_t row, int32_t left, int32_t right)
{
    buildreqst &req = buildreq;
    const placement_prompt_layoutst layout = placement_prompt_layout();
    const bool click = enabler.mouse_left_click;
    // The material panel: its buttons, and its own rectangle swallows clicks.
    if (click && in_cells(col, row, left + 4, left + 59, 4, layout.bottom)) {
        // The click is cleared before any button is tested, so handlers that run later do not see
        // it even when it hit an empty part of the box.
        enabler.mouse_left_click = false;
        if (in_cells(col, row, left + 6, left + 57, 8, 10)) {
            // Two flags encode three choices, with both at zero meaning that the material is asked
            // for after placement. Each strip writes both flags, so a press never leaves both set.
            req.use_closest_material = 0;
            req.use_last_material = 0;
        } else if (in_cells(col, row, left + 6, left + 57, 11, 13)) {
            req.use_closest_material = 1;
            req.use_last_material = 0;
        } else if (layout.last_material && in_cells(col, row, left + 6, left + 57, 14, 16)) {
            // Without a last material, rows 14 to 16 belong to the toggle. The test of
            // layout.last_material lets a click there fall through to it.
            req.use_closest_material = 0;
            req.use_last_material = 1;
        } else if (on_button(col, row, left + 6, layout.toggle_top)) {
            req.keep_building = !req.keep_building;
        } else {
            return false;  // an empty spot: the click is swallowed and the chain goes on
        }
        gps.request_redraw(2);
        return true;
    }
    int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    if (!placement_settings_panel(right, x1, x2, y1, y2)) return false;
    // The right edge of the area is passed along with the panel's corner because the pressure
    // plate's creature list is measured from it.
    if (click && settings_input(req, col, row, x1, y1, right)) {
        enabler.mouse_left_click = false;
        gps.request_redraw(2);
        return true;
    }
    // Over the settings panel the frame ends, the click left alone.
    return in_cells(col, row, x1, x2, y1, y2);
}
