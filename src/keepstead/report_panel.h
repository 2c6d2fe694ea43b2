#pragma once
// The report panel: a framed box over the map listing announcements as
// wrapped text, each entry at least three lines with buttons beside its
// first line that recentre the view on what it concerns. In all mode it
// lists every announcement, in group mode the reports of one alert and a
// line per creature taking part, in unit mode the reports of one kind of
// one creature, reached from that creature's line.

#include <cstdint>
#include <string>
#include <vector>

struct report_alertst;
struct report_listsst;
struct reportst;
struct unitst;

struct report_panelst {
    uint8_t is_open = 0;
    const report_alertst *focused_group = nullptr;
    uint8_t show_all = 0;
    // Per line: the first line of an entry, its report (null on a creature
    // line), the creature of a creature line and its activity (-1 none).
    std::vector<uint8_t> first_line_flags;
    std::vector<const reportst *> line_reports;
    std::vector<const unitst *> line_units;
    std::vector<int16_t> line_activities;
    std::vector<std::string> lines;
    uint32_t wrap_width = 0;  // 80 once built; anything else rebuilds
    int32_t scroll = 0;
    uint8_t scroll_dragging = 0;
    // Unit mode: the creature (trusted only while the world finds its id),
    // which of its report lists (-1 none) and that list's own lines.
    const unitst *unit = nullptr;
    int32_t unit_id = -1;
    int16_t unit_report_list = -1;
    std::vector<uint8_t> unit_first_line_flags;
    std::vector<const reportst *> unit_line_reports;
    std::vector<std::string> unit_lines;
    int32_t unit_wrap_width = 0;
    int32_t unit_scroll = 0;
    uint8_t unit_scroll_dragging = 0;
};

void report_panel_reset(report_panelst &panel);
// Rebuilds the lines of all or group mode when they are not built for 80
// columns. `label` names a creature.
void build_report_panel_lines(report_panelst &panel, const report_listsst &reports,
                              std::string (*label)(const unitst *));
// Unit mode: rebuilds the creature's list of the chosen kind when it is not
// built for 80 columns; a creature the world no longer finds returns the
// panel to the mode it came from.
void build_report_panel_unit_lines(report_panelst &panel, const report_listsst &reports);
// Switches to unit mode on the creature and its report list.
void open_report_panel_unit(report_panelst &panel, const unitst &unit, int16_t report_list);

// The text area's last column: W-2, or W-4 with a scroll bar (30 lines or more).
int32_t report_panel_text_end(int32_t line_count, int32_t right);
// The hover help of a recenter button by its target's kind (0 a location,
// 1 an item, 2 a creature; another counts as a location).
int32_t report_recenter_help(int32_t target_kind);
// Whether an entry whose first line is on `row` gets its buttons.
bool report_panel_line_has_buttons(int32_t row);
void render_report_panel(report_panelst &panel, int32_t left);
