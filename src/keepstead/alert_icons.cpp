/*
 * Draws the column of alert icons and the popup for the one under the mouse. draw_alert_icons
 * finds the hovered alert, has its text built into the shared main interface state and leaves the
 * popup's anchor there; draw_alert_icon_popup then draws from that state, so it has to run
 * afterwards. The built lines are kept until another alert is hovered or the mouse leaves the
 * icons.
 */
#include "keepstead/alert_icons.h"

#include <algorithm>
#include <cctype>

#include "core/word_wrap.h"
#include "keepstead/game.h"
#include "keepstead/report.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/box_frame.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

constexpr int32_t ALERT_POPUP_WIDTH = 80;
constexpr int32_t ALERT_KINDS = 37;

void add_wrapped(game_interfacest &gi, const std::string &text, uint8_t color, uint8_t bright)
{
    owned_string_list lines;
    word_wrap_text(lines, text, ALERT_POPUP_WIDTH);
    for (const std::string *line : lines) {
        // The three lists run in parallel and the popup reads them by one index, so each wrapped
        // line must add an entry to all of them.
        gi.alert_icon_popup_lines.push_back(*line);
        gi.alert_icon_popup_colors.push_back(color);
        gi.alert_icon_popup_brights.push_back(bright);
    }
}

} // namespace

std::string unit_profession_label(const unitst *unit)
{
    std::string label;
    if (unit) unit->get_name_for_label(label, true);
    return label;
}

int32_t first_shown_alert(int32_t count, int32_t grid_rows)
{
    // Each icon takes 3 rows, and 20 rows are kept free. With 15 alerts on 50 rows, 10 fit and
    // drawing starts at index 5; below 23 rows the result is at least count, so none are drawn.
    return std::max(0, count - (grid_rows - 20) / 3);
}

void build_alert_popup_lines(game_interfacest &gi, const report_alertst &alert, const report_listsst &reports,
                             const std::function<std::string(const unitst *)> &label)
{
    gi.alert_icon_popup_alert = alert.id;
    gi.alert_icon_popup_width = ALERT_POPUP_WIDTH;
    gi.alert_icon_popup_lines.clear();
    gi.alert_icon_popup_colors.clear();
    gi.alert_icon_popup_brights.clear();
    for (int32_t id : alert.report_ids) {
        const reportst *report = find_report_by_id(reports, id);
        if (!report) continue;
        std::string text = report->text;
        // The stored count leaves out the first showing: a repeat_count of 2 reads " x3".
        if (report->repeat_count >= 1) text += " x" + std::to_string(report->repeat_count + 1);
        add_wrapped(gi, text, uint8_t(report->color), report->bright);
    }
    for (size_t i = 0; i < alert.unit_ids.size(); ++i) {
        const unitst *unit = find_unit_by_id(world.units_all, alert.unit_ids[i]);
        std::string text = unit ? label(unit) : std::string();
        // Covers an empty label as well as a missing unit, so text[0] below has a character to
        // capitalize.
        if (!unit || text.empty()) text = "Somebody";
        text[0] = char(std::toupper(uint8_t(text[0])));
        text += " is ";
        // Activities pair with units by index; where that list is shorter, -1 matches no case and
        // the color stays 7.
        const int16_t activity = i < alert.unit_activities.size() ? alert.unit_activities[i] : -1;
        uint8_t color = 7;
        switch (activity) {
        case 0: text += "fighting!"; color = 4; break;
        case 1: text += "sparring."; color = 3; break;
        case 2: text += "hunting."; color = 2; break;
        default: break;
        }
        add_wrapped(gi, text, color, 1);
    }
    gps.request_redraw(2);
}

int32_t alert_popup_anchor_row(int32_t y, int32_t lines, int32_t grid_rows)
{
    // The anchor is the bottom row of the frame, placed so that its top lines up with the icon: y
    // 9 with 4 lines gives 16, and the frame spans rows 9 to 16. Near the bottom of the grid the
    // popup moves up instead, and the lower bound of 9 is applied last, so it wins on a small
    // grid.
    int32_t row = y + lines + 3;
    if (row > grid_rows - 12) row = grid_rows - 12;
    return std::max(row, 9);
}

bool draw_alert_icons(int32_t left, int32_t mouse_col, int32_t mouse_row)
{
    game_interfacest &gi = game.main_interface;
    const std::vector<report_alertst *> &alerts = world.reports.alerts;
    const int32_t count = int32_t(alerts.size());
    bool hovered = false;
    int32_t y = 9;
    for (int32_t i = first_shown_alert(count, gps.rows); i < count; ++i, y += 3) {
        const report_alertst &alert = *alerts[size_t(i)];
        // A kind outside the table falls back to picture 0, which keeps the texture index within
        // the alert pictures.
        const int32_t kind = alert.kind >= 0 && alert.kind < ALERT_KINDS ? alert.kind : 0;
        gps.set_cursor(y, left);
        gps.fill_layered_rect(TS_ANNOUNCEMENT_ALERT + kind, 0, 2, 4, 3, false);
        // The hit area is 4 columns by 3 rows, and y advances by 3, so at most one icon can be
        // hovered.
        if (mouse_col < left || mouse_col > left + 3 || mouse_row < y || mouse_row > y + 2) continue;
        hovered = true;
        // Compared by id only: the alert the lines were built for may be gone.
        if (gi.alert_icon_popup_alert != alert.id || gi.alert_icon_popup_width != ALERT_POPUP_WIDTH)
            build_alert_popup_lines(gi, alert, world.reports, unit_profession_label);
        gi.hover_help_pos[0] = left + 4;
        gi.hover_help_pos[1] = alert_popup_anchor_row(y, int32_t(gi.alert_icon_popup_lines.size()), gps.rows);
    }
    // Resetting to -1 forces a rebuild on the next hover, even of the same alert, and the check
    // keeps the redraw to the one moment the mouse leaves.
    if (!hovered && gi.alert_icon_popup_alert != -1) {
        gi.alert_icon_popup_alert = -1;
        gps.request_redraw(2);
    }
    return hovered;
}

bool draw_alert_icon_popup(bool requested)
{
    game_interfacest &gi = game.main_interface;
    if (!requested || gi.info_window.is_open || gi.main_mode != MAIN_MODE_NONE || gi.report_panel.is_open) return false;
    const int32_t n = int32_t(gi.alert_icon_popup_lines.size());
    const int32_t x = gi.hover_help_pos[0], y = gi.hover_help_pos[1];
    // Counting up from anchor y, the n text lines end at y - 1, with a blank row, the hint and the
    // frame's top edge above them.
    draw_box_frame(x, x + gi.alert_icon_popup_width + 4, y - n - 3, y);
    gps.set_color(7, 0, true);
    gps.set_cursor(y - n - 2, x + 2);
    gps.print_string("Left click for recenter and expand options.  Right click to dismiss.");
    for (int32_t i = 0; i < n && y - n + i < y; ++i) {
        gps.set_color(int8_t(gi.alert_icon_popup_colors[size_t(i)]), 0, gi.alert_icon_popup_brights[size_t(i)] != 0);
        gps.set_cursor(y - n + i, x + 2);
        gps.print_string(gi.alert_icon_popup_lines[size_t(i)]);
    }
    return true;
}
