#include "keepstead/follow_box.h"

#include <algorithm>

#include "keepstead/game.h"
#include "keepstead/plotinfo.h"
#include "objects/item.h"
#include "objects/job.h"
#include "render/screen.h"
#include "ui/box_frame.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

bool follow_box_allowed()
{
    const game_interfacest &gi = game.main_interface;
    if (gi.hover_help_index != -1 || gi.hover_help_shown) return false;
    if (gi.main_mode != MAIN_MODE_NONE || gi.designation_tool != -1) return false;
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

void draw_follow_box(int32_t area_left)
{
    if (plotinfo.followed_unit == -1 && plotinfo.followed_item == -1) return;
    if (!follow_box_allowed()) return;
    std::string text, job;
    bool citizen = false;
    if (!follow_box_text(text, job, citizen)) return;
    const int32_t n = int32_t(text.size());
    const int32_t x0 = area_left + 4, x1 = x0 + std::min(n + 34, 75);
    const int32_t h = gps.rows;
    draw_box_frame(x0, x1, h - 7, h - 5);
    gps.set_color(7, 0, true);
    gps.set_cursor(h - 6, x0 + 2);
    gps.print_string(text);
    if (x1 - x0 - 2 - n >= 5 && citizen && !job.empty()) {
        const int32_t c = x0 + n + 4;
        gps.set_color(3, 0, true);
        gps.set_cursor(h - 6, c);
        gps.print_string(job, x1 - c);
    }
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
    row = std::max(row, 4);
    if (row >= grid_rows - 6) row = grid_rows - 7;
    col = cell_col - (fx ? 0 : length);
    col = std::max(col, 0);
    if (col + length >= grid_cols - 1) col = grid_cols - length - 2;
    if (col + length >= grid_cols - 28) row = std::max(row, 18);
}
