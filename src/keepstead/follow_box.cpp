/*
 * Draws two overlays onto the grid in gps, each worked out afresh on every call from the global
 * interface state. The follow box passes a check that the screen is clear, then a lookup that
 * turns the followed ids into text, then the drawing. The size label starts as a rectangle
 * measured in map tiles, is scaled to grid cells and is then moved away from the grid's edges. The
 * text lookup also resets ids whose record is gone, so drawing the box can change plotinfo.
 */
#include "keepstead/follow_box.h"

#include <algorithm>
#include <cstdlib>

#include "defs/d_init.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/map_input.h"
#include "keepstead/plotinfo.h"
#include "keepstead/report.h"
#include "objects/building_kinds.h"
#include "objects/building_placement.h"
#include "objects/item.h"
#include "objects/job.h"
#include "render/screen.h"
#include "ui/box_frame.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

bool follow_box_allowed(bool alert_popup_requested)
{
    const game_interfacest &gi = game.main_interface;
    if (!world.reports.mega_announcements.empty()) return false;
    if (alert_popup_requested && !gi.report_panel.is_open) return false;
    if (gi.hover_help_index != -1 || gi.hover_help_shown) return false;
    // Both fields are 0, not -1, after game_interfacest::reset, so the box stays hidden until each
    // has been set to -1.
    if (gi.main_mode != MAIN_MODE_NONE || gi.designation_tool != -1) return false;
    // The shared base type lets one loop test these flags. A new panel that should hide the box
    // has to be added here or to the test after the loop.
    const interface_panelst *panels[] = {
        &gi.all_tasks_panel,      &gi.create_squad_panel,     &gi.squad_equipment_panel, &gi.squad_schedule_panel,
        &gi.meeting_panel,        &gi.trade_panel,            &gi.building_items_panel,  &gi.stocks_panel,
        &gi.display_items_panel,  &gi.stockpile_settings_panel, &gi.location_details_panel, &gi.location_assign_panel,
        &gi.vehicle_choice_panel, &gi.stockpile_links_panel,  &gi.storage_panel,
        &gi.defend_burrows_panel, &gi.image_designer,        &gi.decoration_spec};
    for (const interface_panelst *panel : panels)
        if (panel->open) return false;
    return !(gi.uniform_choice_open || gi.patrol_route_panel.open || gi.report_panel.is_open || gi.info_window.is_open || gi.view_sheet.open || gi.petitions_open ||
             gi.symbol_chooser.is_open || gi.naming_panel.open);
}

// The unit is resolved first and the item second, so when both are followed the item's name
// replaces the unit's, and the job and citizen flag are cleared again. If the item's record is
// gone, the unit's result stands.
bool follow_box_text(std::string &text, std::string &job, bool &citizen)
{
    text.clear();
    job.clear();
    citizen = false;
    bool found = false;
    if (plotinfo.followed_unit != -1) {
        const unitst *unit = find_unit_by_id(world.units_all, plotinfo.followed_unit);
        if (!unit) {
            plotinfo.followed_unit = -1;
        } else {
            std::string name;
            unit->get_name_with_training(name, false);
            text = "Following " + name;
            citizen = unit->is_player_civ_member();
            // A job whose lowest flag bit is set leaves the string empty, which makes
            // draw_follow_box show the activity label instead.
            if (citizen && unit->current_job && !(unit->current_job->flags & 1)) unit->current_job->get_name(job);
            found = true;
        }
    }
    if (plotinfo.followed_item != -1) {
        const itemst *item = find_item_by_id(world.items.all_items, plotinfo.followed_item);
        if (!item) {
            plotinfo.followed_item = -1;
        } else {
            std::string name;
            item->get_full_name(name, 0, 0);
            text = "Following " + name;
            job.clear();
            citizen = false;
            found = true;
        }
    }
    return found;
}

void draw_follow_box(int32_t area_left, bool alert_popup_requested)
{
    if (plotinfo.followed_unit == -1 && plotinfo.followed_item == -1) return;
    // This check comes before the lookup, so an id whose record is gone stays in plotinfo until
    // the screen is clear enough for the box.
    if (!follow_box_allowed(alert_popup_requested)) return;
    std::string text, job;
    bool citizen = false;
    if (!follow_box_text(text, job, citizen)) return;
    const int32_t n = int32_t(text.size());
    // The box is 34 cells wider than the text but at most 75: a text of 20 gives 54, one of 60
    // gives 75.
    const int32_t x0 = area_left + 4, x1 = x0 + std::min(n + 34, 75);
    const int32_t h = gps.rows;
    draw_box_frame(x0, x1, h - 7, h - 5);
    gps.set_color(7, 0, true);
    gps.set_cursor(h - 6, x0 + 2);
    gps.print_string(text);
    // At the full width of 75 a text of 68 still passes (75 - 2 - 68 = 5) and one of 69 does not,
    // so the job gives way to a long name. The citizen flag is true only when the text names the
    // unit, so looking up followed_unit below matches what is shown.
    if (x1 - x0 - 2 - n >= 5 && citizen) {
        const int32_t c = x0 + n + 4;
        if (!job.empty()) {
            gps.set_color(3, 0, true);
            gps.set_cursor(h - 6, c);
            gps.print_string(job, x1 - c);
        } else if (const unitst *unit = find_unit_by_id(world.units_all, plotinfo.followed_unit)) {
            // What an idle citizen is doing, cut to the box's width.
            const int32_t left = gps.clip_left, right = gps.clip_right, top = gps.clip_top, bottom = gps.clip_bottom;
            gps.set_clip(c, x1 - 1, top, bottom);
            gps.set_cursor(h - 6, c);
            unit->draw_activity_label(true, false);
            // The clip belongs to the shared grid; without putting the old bounds back, later
            // drawing would be cut to this strip.
            gps.set_clip(left, right, top, bottom);
        }
    }
}

namespace {

// Both end tiles count, hence the + 1: from x 10 to x 14 is 5 wide with fx true, and from 14 back
// to 10 is also 5 with fx false, which keeps the label outside the rectangle. Equal coordinates
// give false, so the label of a single tile goes left and above. Depth runs to the level in view,
// scrollz.
void measure_from(int32_t kx, int32_t ky, int32_t kz, int32_t tx, int32_t ty, selection_sizest &size)
{
    size.w = std::abs(kx - tx) + 1;
    size.h = std::abs(ky - ty) + 1;
    size.d = std::abs(kz - scrollz) + 1;
    size.ax = tx;
    size.ay = ty;
    size.fx = kx < tx;
    size.fy = ky < ty;
}

} // namespace

// The cases are tried in turn and write the same size, so a later one that applies replaces an
// earlier result.
bool measure_selection_size(bool mouse_in_window, bool mouse_tile, int32_t mx, int32_t my, selection_sizest &size)
{
    const game_interfacest &gi = game.main_interface;
    const bool keyboard = d_init.play_flag(D_INIT_PLAY_KEYBOARD_CURSOR);
    const bool point_set = point.x != -30000;
    bool found = false;
    // From the keyboard's own corner to the cursor when the keyboard has
    // one, else from the mouse's first corner to the mouse tile.
    auto from_corner = [&](bool use_keyboard) {
        if (use_keyboard && keyboard_selection_start.x != -30000) {
            measure_from(keyboard_selection_start.x, keyboard_selection_start.y, keyboard_selection_start.z, cursor.x,
                         cursor.y, size);
            found = true;
        } else if (point_set && mouse_tile) {
            measure_from(point.x, point.y, point.z, mx, my, size);
            found = true;
        }
    };
    // Tools 3 and 10 are measured as rectangles even while paint_rectangle_mode is off.
    if (gi.designation_tool != -1 &&
        (gi.paint_rectangle_mode || gi.designation_tool == 3 || gi.designation_tool == 10))
        from_corner(keyboard);
    const int32_t mode = gi.main_mode;
    if (mouse_in_window && ((mode == MAIN_MODE_STOCKPILE_PAINT && gi.stockpile_paint_rectangle) ||
                            (mode == MAIN_MODE_ZONE_PAINT && gi.zone_paint_rectangle) ||
                            (mode == MAIN_MODE_BURROW_PAINT && gi.burrow_paint_rectangle)))
        from_corner(false);
    // A keyboard corner is enough by itself here, while the mouse path also needs the rectangle
    // mode and the mouse on the grid.
    if (mode >= 12 && mode <= 16) {
        if (keyboard && keyboard_selection_start.x != -30000)
            from_corner(true);
        else if (mouse_in_window && gi.paint_rectangle_mode)
            from_corner(false);
    }
    if (mode == MAIN_MODE_BUILDING_PLACEMENT && buildreq.building_type == BUILDING_TYPE_CONSTRUCTION &&
        mouse_in_window && mouse_tile && buildreq.first_corner[0] != -30000 && buildreq.building_subtype != 21 &&
        !keyboard) {
        const int32_t x1 = std::min<int32_t>(buildreq.first_corner[0], mx);
        const int32_t x2 = std::max<int32_t>(buildreq.first_corner[0], mx);
        const int32_t y1 = std::min<int32_t>(buildreq.first_corner[1], my);
        const int32_t y2 = std::max<int32_t>(buildreq.first_corner[1], my);
        size.w = x2 - x1 + 1;
        size.h = y2 - y1 + 1;
        size.d = 1;
        size.ax = mx;
        size.ay = my;
        // Because of >= a single tile gets its label right and below, where measure_from would put
        // it left and above.
        size.fx = mx >= x2;
        size.fy = my >= y2;
        found = true;
    }
    return found && size.w >= 1 && size.h >= 1;
}

void draw_selection_size()
{
    if (!d_init.display_flag(D_INIT_DISPLAY_SHOW_RECTANGLE_DIMENSIONS)) return;
    int32_t mouse_col = -1, mouse_row = -1;
    gps.get_mouse_pos(mouse_col, mouse_row);
    int32_t mx = 0, my = 0, mz = 0;
    const bool mouse_tile = map_tile_under_mouse(mx, my, mz);
    selection_sizest size;
    if (!measure_selection_size(mouse_col >= 0 && mouse_row >= 0, mouse_tile, mx, my, size)) return;
    const std::string text = selection_size_text(size.w, size.h, size.d);
    const int32_t length = int32_t(text.size());
    // A label to the right or below starts one tile further on. Adding this before the scaling
    // shifts it by a whole map tile, however many cells that covers.
    const int32_t ax = size.ax + (size.fx ? 1 : 0);
    const int32_t ay = size.ay + (size.fy ? 1 : 0);
    int32_t cell_col = ax - scrollx, cell_row = ay - scrolly;
    if (screenst::graphics_mode()) {
        // Map tiles are larger than grid cells: the label goes on the cell
        // that shows the tile's corner.
        const int32_t tile = gps.map_zoom * 32 / 128;
        // Multiplying first loses less to integer division: map_zoom 128 makes tile 32, and with a
        // tile_width of 12 view column 5 lands on cell 160 / 12 = 13, not 5 * 2 = 10. The test
        // avoids dividing by zero.
        if (gps.tile_width >= 1) cell_col = cell_col * tile / gps.tile_width;
        if (gps.tile_height >= 1) cell_row = cell_row * tile / gps.tile_height;
    }
    int32_t col = 0, row = 0;
    place_selection_size(cell_col, cell_row, length, size.fx, size.fy, gps.columns, gps.rows, col, row);
    gps.set_color(7, 0, true);
    gps.set_cursor(row, col);
    gps.print_string(text);
}

std::string selection_size_text(int32_t w, int32_t h, int32_t d)
{
    std::string text = " " + std::to_string(w) + " x " + std::to_string(h);
    if (d >= 2) text += " x " + std::to_string(d);
    return text + " ";
}

void place_selection_size(int32_t cell_col, int32_t cell_row, int32_t length, bool fx, bool fy,
                          int32_t grid_cols, int32_t grid_rows, int32_t &col, int32_t &row)
{
    row = cell_row - (fy ? 0 : 1);
    // These two limits keep the row between 4 and grid_rows - 7; where they conflict on a short
    // grid, the second wins.
    row = std::max(row, 4);
    if (row >= grid_rows - 6) row = grid_rows - 7;
    col = cell_col - (fx ? 0 : length);
    col = std::max(col, 0);
    // On 80 columns a label of 8 starting at 76 moves back to 70, so it covers 70 to 77 and leaves
    // the last two columns free.
    if (col + length >= grid_cols - 1) col = grid_cols - length - 2;
    // Tests the column settled above: on 80 columns, a label with col + length of 52 or more goes
    // no higher than row 18.
    if (col + length >= grid_cols - 28) row = std::max(row, 18);
}
