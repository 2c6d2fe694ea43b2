/*
 * Lays out, draws and handles input for the scrolling report panel, which shows all announcements,
 * one alert group, or one creature's own reports. Rendering builds the lines of the current mode
 * when its stored wrap width shows they are out of date, then draws them; input and drags work on
 * those same lines and wait until they exist. Drawing and clicking share one walk over the visible
 * lines, so a button is hit exactly where it is drawn. Picking a creature line in a group switches
 * to that creature's list, and leaving that list returns to the group.
 */
#include "keepstead/report_panel.h"
#include "keepstead/report_panel_input.h"

#include <algorithm>
#include <cctype>

#include "core/enabler.h"
#include "core/word_wrap.h"
#include "keepstead/alert_icons.h"
#include "keepstead/game.h"
#include "keepstead/main_view.h"
#include "keepstead/panel_drags.h"
#include "keepstead/report.h"
#include "render/screen.h"
#include "render/texture_indices.h"
#include "ui/box_frame.h"
#include "ui/interface_art.h"
#include "ui/nineslice.h"
#include "ui/scrollbar.h"
#include "units/unit.h"
#include "units/unit_lookup.h"
#include "world/world.h"

namespace {

// The button help entries of the panel's icon and recenter buttons.
constexpr int32_t BUTTON_HELP_OPEN_ANNOUNCEMENTS = 278;
constexpr int32_t BUTTON_HELP_RECENTER_REPORT_LOCATION = 346;
constexpr int32_t BUTTON_HELP_RECENTER_REPORT_CREATURE = 347;
constexpr int32_t BUTTON_HELP_RECENTER_REPORT_ITEM = 348;

// Doubles as the built marker: a mode whose stored wrap width equals this has its lines ready, and
// any other value makes the next build lay them out again.
constexpr uint32_t REPORT_WRAP = 80;
// Text rows run from 8 to 36.
constexpr int32_t SHOWN_LINES = 29;

// The lines of the mode shown: unit mode keeps its own, all and group modes
// share theirs (and only they have creature lines).
struct panel_linesst {
    // The members refer straight into the panel, so writing through this view changes the panel.
    // The line vectors run in parallel, one element per line, and must grow together.
    std::vector<uint8_t> &first_line_flags;
    std::vector<const reportst *> &line_reports;
    std::vector<const unitst *> *line_units;
    std::vector<int16_t> *line_activities;
    std::vector<std::string> &lines;
    int32_t &scroll;
    uint8_t &scroll_dragging;
};

panel_linesst mode_lines(report_panelst &panel)
{
    if (panel.unit)
        return {panel.unit_first_line_flags, panel.unit_line_reports, nullptr, nullptr, panel.unit_lines,
                panel.unit_scroll, panel.unit_scroll_dragging};
    return {panel.first_line_flags, panel.line_reports, &panel.line_units, &panel.line_activities, panel.lines,
            panel.scroll, panel.scroll_dragging};
}

// Adds one entry: its wrapped text padded to at least three lines.
void add_entry(const panel_linesst &view, const std::string &text, const reportst *report, const unitst *unit,
               int16_t activity)
{
    owned_string_list wrapped;
    word_wrap_text(wrapped, text, int32_t(REPORT_WRAP));
    std::vector<std::string> lines;
    for (const std::string *line : wrapped)
        lines.push_back(*line);
    // A recenter or view button is three rows high and starts on the entry's first line, so each
    // entry needs three lines to keep its button off the next one. A single line goes in the
    // middle, with a blank above and below.
    if (lines.size() == 1) {
        lines.insert(lines.begin(), std::string());
        lines.emplace_back();
    } else if (lines.size() == 2) {
        lines.emplace_back();
    } else if (lines.empty()) {
        lines.assign(3, std::string());
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        view.lines.push_back(lines[i]);
        view.first_line_flags.push_back(i == 0 ? 1 : 0);
        view.line_reports.push_back(report);
        if (view.line_units) view.line_units->push_back(unit);
        if (view.line_activities) view.line_activities->push_back(activity);
    }
}

std::string report_entry_text(const reportst &report)
{
    std::string text = report.text;
    // The count holds the repeats after the first showing, so 2 prints as "x3".
    if (report.repeat_count >= 1) text += " x" + std::to_string(report.repeat_count + 1);
    return text;
}

// Calls `line` for each shown line (its index and row) and `button` for each
// button of an entry's first line (its slot, first column, row, the report
// and which target: 0 first, 1 second, -1 a creature line, with the line).
template <class LineFn, class ButtonFn>
void for_each_shown_line(const panel_linesst &view, int32_t right, LineFn line, ButtonFn button)
{
    const int32_t n = int32_t(view.lines.size());
    const int32_t end = report_panel_text_end(n, right);
    // Keeps the start on an existing line: with 40 lines and a scroll of 50 it is 39. With no
    // lines it becomes 0 and the loop does not run.
    const int32_t s = std::max(0, std::min(view.scroll, n - 1));
    for (int32_t k = 0; k < SHOWN_LINES && s + k < n; ++k) {
        const size_t i = size_t(s + k);
        const int32_t row = 8 + k;
        line(i, row);
        if (!view.first_line_flags[i] || !report_panel_line_has_buttons(row)) continue;
        if (const reportst *report = view.line_reports[i]) {
            // An x of -30000 is the value a new report starts with and means there is no place to
            // go to.
            const bool first = report->pos.x != -30000, second = report->pos2.x != -30000;
            // With right at 100 and no scroll bar, end is 98: two buttons stand at columns 92 and
            // 95, a lone one at 95. A callback that returns true ends the whole walk.
            if (first && button(TS_STOCKS_RECENTER, second ? end - 6 : end - 3, row, report, 0, i)) return;
            if (second && button(TS_STOCKS_RECENTER, end - 3, row, report, 1, i)) return;
        } else if (view.line_units && (*view.line_units)[i]) {
            if (button(TS_STOCKS_VIEW_ITEM, end - 3, row, nullptr, -1, i)) return;
        }
    }
}

// The scroll bar of 30 lines or more: 29 lines a page, its track on rows 9
// to 35 right of the text area.
scrollbarst panel_scroll_bar(const panel_linesst &view)
{
    scrollbarst bar;
    bar.configure(view.scroll, 0, int32_t(view.lines.size()) - 1, SHOWN_LINES, 9, 35);
    return bar;
}

// The shown mode's lines are laid out for the panel's width; clicks and drags
// wait until they are.
bool lines_built(const report_panelst &panel)
{
    return panel.unit ? panel.unit_wrap_width == int32_t(REPORT_WRAP) : panel.wrap_width == REPORT_WRAP;
}

void put_button(int32_t slot, int32_t x, int32_t y)
{
    // Covers three columns and three rows from x, y; the hover and click tests use the same square
    // and must change with it.
    const int32_t *tiles = interface_graphic(slot);
    draw_nineslice_horizontal(tiles, y, x, y + 2, x + 2, 0);
}

} // namespace

void report_panel_reset(report_panelst &panel)
{
    panel = report_panelst{};
}

void open_report_panel_unit(report_panelst &panel, const unitst &unit, int16_t report_list)
{
    panel.unit = &unit;
    panel.unit_id = unit.id;
    panel.unit_report_list = report_list;
    // Marks the lines as out of date, so input ignores the previous creature's lines until the
    // next render has rebuilt them.
    panel.unit_wrap_width = 0;
    panel.unit_scroll = 0;
    panel.unit_scroll_dragging = 0;
}

void build_report_panel_unit_lines(report_panelst &panel, const report_listsst &reports)
{
    if (!panel.unit) return;
    // Looks the creature up by id and compares only the pointers, so a stale pointer is never
    // followed. This comes before the width test because the creature can go at any time, even
    // when its lines are already built.
    const unitst *unit = find_unit_by_id(world.units_all, panel.unit_id);
    if (unit != panel.unit) {
        // The creature left the world: back to the list it was picked from.
        panel.unit = nullptr;
        panel.unit_id = -1;
        return;
    }
    if (panel.unit_wrap_width == int32_t(REPORT_WRAP)) return;
    // Set before the list number is checked, so a number out of range gives an empty list that
    // counts as built instead of being retried each frame.
    panel.unit_wrap_width = int32_t(REPORT_WRAP);
    panel.unit_scroll = 0;
    panel.unit_scroll_dragging = 0;
    panel.unit_lines.clear();
    panel.unit_first_line_flags.clear();
    panel.unit_line_reports.clear();
    if (panel.unit_report_list < 0 || panel.unit_report_list >= UNIT_REPORT_KIND_COUNT) return;
    const panel_linesst view = mode_lines(panel);
    for (int32_t id : unit->reports[panel.unit_report_list].ids)
        if (const reportst *report = find_report_by_id(reports, id))
            add_entry(view, report_entry_text(*report), report, nullptr, -1);
}

void build_report_panel_lines(report_panelst &panel, const report_listsst &reports,
                              std::string (*label)(const unitst *))
{
    // A change of mode, group or reports does not show by itself: the lines stay as they are until
    // wrap_width is set to something else.
    if (panel.wrap_width == REPORT_WRAP) return;
    panel.wrap_width = REPORT_WRAP;
    panel.scroll = 0;
    panel.scroll_dragging = 0;
    panel.lines.clear();
    panel.first_line_flags.clear();
    panel.line_reports.clear();
    panel.line_units.clear();
    panel.line_activities.clear();
    // These are the lines of all and group modes whatever mode shows.
    const panel_linesst view{panel.first_line_flags, panel.line_reports, &panel.line_units, &panel.line_activities,
                             panel.lines,            panel.scroll,       panel.scroll_dragging};
    if (panel.show_all) {
        for (const reportst *report : reports.announcements)
            if (report) add_entry(view, report_entry_text(*report), report, nullptr, -1);
        return;
    }
    if (!panel.focused_group) return;
    const report_alertst &group = *panel.focused_group;
    for (int32_t id : group.report_ids)
        if (const reportst *report = find_report_by_id(reports, id))
            add_entry(view, report_entry_text(*report), report, nullptr, -1);
    // Creature lines follow the group's reports and carry a null report, which is how drawing and
    // clicking tell the two apart.
    for (size_t i = 0; i < group.unit_ids.size(); ++i) {
        const unitst *unit = find_unit_by_id(world.units_all, group.unit_ids[i]);
        if (!unit) continue;
        std::string text = label ? label(unit) : std::string();
        // The cast matters because toupper is undefined for negative char values. Only the first
        // byte changes.
        if (!text.empty()) text[0] = char(std::toupper(uint8_t(text[0])));
        text += " is ";
        // A unit without a matching activity gets -1. Opening its list then passes -1 as the list
        // number, which the unit build rejects, leaving that list empty.
        const int16_t activity = i < group.unit_activities.size() ? group.unit_activities[i] : -1;
        if (activity == 0) text += "fighting!";
        else if (activity == 1) text += "sparring.";
        else if (activity == 2) text += "hunting.";
        add_entry(view, text, nullptr, unit, activity);
    }
}

int32_t report_recenter_help(int32_t target_kind)
{
    // Every kind other than 1 and 2, 0 included, gets the location help.
    if (target_kind == 1) return BUTTON_HELP_RECENTER_REPORT_ITEM;
    if (target_kind == 2) return BUTTON_HELP_RECENTER_REPORT_CREATURE;
    return BUTTON_HELP_RECENTER_REPORT_LOCATION;
}

int32_t report_panel_text_end(int32_t line_count, int32_t right)
{
    // More than 29 lines need two more columns for the scroll bar: with right at 100, 29 lines
    // give 98 and 30 give 96, which puts the bar on columns 97 and 98.
    return line_count > SHOWN_LINES ? right - 4 : right - 2;
}

// A three-row button must end by row 36, the last text row, so an entry that starts on row 35 or
// 36 shows its text without buttons.
bool report_panel_line_has_buttons(int32_t row) { return row + 2 <= 36; }

void render_report_panel(report_panelst &panel, int32_t left)
{
    // report_panel_link works out the same right edge from its own left column; the two must agree
    // or clicks miss what is drawn.
    const int32_t right = left + 97;
    draw_nineslice_horizontal(interface_graphic(TS_HOVER_RECTANGLE), 4, left + 4, 38, right, CLEAR_CELL_CHARACTERS);
    // Goes first because it may clear panel.unit when the creature is gone; the test below then
    // builds the all or group lines in the same frame.
    build_report_panel_unit_lines(panel, world.reports);
    if (!panel.unit && (panel.show_all || panel.focused_group))
        build_report_panel_lines(panel, world.reports, unit_profession_label);
    const bool creatures =
        !panel.unit && !panel.show_all && panel.focused_group && !panel.focused_group->unit_ids.empty();
    gps.set_color(7, 0, true);
    gps.set_cursor(6, left + 6);
    gps.print_string(creatures ? "Select a report to view the full text.  Right click to close."
                               : "You can recenter on certain announcements.  Right click to close.");
    // Stays at -1 while the mouse is outside the window, so no button on the screen counts as
    // hovered.
    int32_t mouse_col = -1, mouse_row = -1;
    if (enabler.mouse_in_window) gps.get_mouse_pos(mouse_col, mouse_row);
    game_interfacest &gi = game.main_interface;
    auto mouse_on = [&](int32_t x, int32_t row) {
        return mouse_col >= x && mouse_col <= x + 2 && mouse_row >= row && mouse_row <= row + 2;
    };
    put_button(TS_ANNOUNCEMENT_OPEN_ALL_ANNOUNCEMENTS, right - 5, 5);
    if (mouse_on(right - 5, 5)) request_button_help(gi, BUTTON_HELP_OPEN_ANNOUNCEMENTS);
    const panel_linesst view = mode_lines(panel);
    for_each_shown_line(
        view, right,
        [&](size_t i, int32_t row) {
            gps.set_color(7, 0, true);
            if (const reportst *report = view.line_reports[i]) {
                gps.set_color(int8_t(report->color), 0, report->bright != 0);
            } else if (view.line_units && (*view.line_units)[i]) {
                const int16_t activity = (*view.line_activities)[i];
                // Fighting is 4 and sparring 3; hunting and an unknown activity share 2.
                gps.set_color(activity == 0 ? 4 : activity == 1 ? 3 : 2, 0, true);
            }
            gps.set_cursor(row, left + 6);
            gps.print_string(view.lines[i]);
        },
        [&](int32_t slot, int32_t x, int32_t row, const reportst *report, int32_t target, size_t) {
            put_button(slot, x, row);
            if (report && mouse_on(x, row))
                request_button_help(gi, report_recenter_help(target == 0 ? report->first_id : report->second_id));
            // False keeps the walk going, so every visible button gets drawn.
            return false;
        });
    const int32_t n = int32_t(view.lines.size());
    if (n > SHOWN_LINES) {
        scrollbarst::render(panel_scroll_bar(view), mouse_col, mouse_row, report_panel_text_end(n, right) + 1,
                            view.scroll_dragging != 0, 0);
    }
}

main_input_result report_panel_link(main_input_framest &frame, ui_key_set &keys)
{
    report_panelst &panel = game.main_interface.report_panel;
    // Leaving is handled before the built check, so the panel can be closed even while its lines
    // are waiting to be laid out.
    if (frame.leave_pressed(keys)) {
        enabler.mouse_right_click = false;
        keys.clear();
        // A creature's own list goes back to the list it was picked from.
        if (panel.unit) {
            panel.unit = nullptr;
            panel.unit_id = -1;
        } else {
            panel.is_open = 0;
        }
        gps.request_redraw(2);
        return MAIN_INPUT_DONE;
    }
    if (!lines_built(panel)) return MAIN_INPUT_GO_ON;
    const panel_linesst view = mode_lines(panel);
    const int32_t right = frame.left_col + 97;
    const bool over_box = frame.mouse_col >= frame.left_col + 4 && frame.mouse_col <= right &&
                          frame.mouse_row >= 4 && frame.mouse_row <= 38;
    const int32_t n = int32_t(view.lines.size());
    const bool scrolls = n > SHOWN_LINES;
    scrollbarst bar = panel_scroll_bar(view);
    bool dragging = view.scroll_dragging != 0;
    // Scrolling input counts only with the pointer over the box, and ends a drag in progress when
    // the bar uses it.
    if (scrolls && over_box && scrollbarst::feed(bar, keys, view.scroll, dragging)) {
        view.scroll_dragging = 0;
        return MAIN_INPUT_DONE;
    }
    // While the button is held, the drag owns the frame wherever the pointer is. Once it is
    // released, or the list no longer needs a bar, the drag ends and the code goes on to the click
    // tests.
    if (view.scroll_dragging) {
        if (scrolls && enabler.mouse_left_held) {
            scrollbarst::drag_to(bar, frame.mouse_row);
            // The bar is a local copy, so the moved position has to be written back to the panel.
            view.scroll = bar.position;
            return MAIN_INPUT_DONE;
        }
        view.scroll_dragging = 0;
    }
    if (!enabler.mouse_left_click) return MAIN_INPUT_GO_ON;
    bool used = false;
    for_each_shown_line(
        view, right, [](size_t, int32_t) {},
        [&](int32_t, int32_t x, int32_t row, const reportst *report, int32_t target, size_t line) {
            // Entry buttons are tested before the bar and the box, because the box test at the end
            // would take any click inside it.
            if (frame.mouse_col < x || frame.mouse_col > x + 2 || frame.mouse_row < row || frame.mouse_row > row + 2)
                return false;
            enabler.mouse_left_click = false;
            if (target == 0) {
                recenter_main_view(report->pos.x, report->pos.y, report->pos.z);
            } else if (target == 1) {
                recenter_main_view(report->pos2.x, report->pos2.y, report->pos2.z);
            } else if (const unitst *unit = (*view.line_units)[line]) {
                // The line's activity number serves as the list number, so a creature shown as
                // sparring (1) opens its report list 1.
                open_report_panel_unit(panel, *unit, (*view.line_activities)[line]);
                gps.request_redraw(2);
            }
            used = true;
            // Ends the walk, so one click triggers at most one button.
            return true;
        });
    if (used) return MAIN_INPUT_DONE;
    const int32_t bar_col = report_panel_text_end(n, right) + 1;
    // The bar is two columns wide and spans all the text rows, 8 to 36.
    if (scrolls && frame.mouse_col >= bar_col && frame.mouse_col <= bar_col + 1 && frame.mouse_row >= 8 &&
        frame.mouse_row <= 36) {
        enabler.mouse_left_click = false;
        // The click may move the scroll position, start a drag, or both; the drag state is kept in
        // the panel so that later frames can follow it.
        scrollbarst::click_at(bar, frame.mouse_row, view.scroll, dragging);
        view.scroll_dragging = dragging ? 1 : 0;
        return MAIN_INPUT_DONE;
    }
    // The box swallows clicks on itself.
    if (over_box) {
        enabler.mouse_left_click = false;
        return MAIN_INPUT_DONE;
    }
    return MAIN_INPUT_GO_ON;
}

void follow_report_panel_drag(const main_input_framest &frame)
{
    report_panelst &panel = game.main_interface.report_panel;
    // With lines still to be built the drag flag is left alone; the build itself resets it.
    if (!lines_built(panel)) return;
    const panel_linesst view = mode_lines(panel);
    if (!view.scroll_dragging) return;
    // A drag also ends when the pointer leaves the grid, unlike in report_panel_link, which looks
    // only at the button and the line count.
    if (!enabler.mouse_in_grid || !enabler.mouse_left_held || int32_t(view.lines.size()) <= SHOWN_LINES) {
        view.scroll_dragging = 0;
        return;
    }
    scrollbarst bar = panel_scroll_bar(view);
    scrollbarst::drag_to(bar, frame.mouse_row);
    view.scroll = bar.position;
}
