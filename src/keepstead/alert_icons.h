#pragma once
// The column of alert pictures at the left of the keepstead screen, newest
// lowest, and the popup of the hovered alert's reports and of what its units
// are doing.

#include <cstdint>
#include <functional>
#include <string>

struct game_interfacest;
struct report_alertst;
struct report_listsst;
struct unitst;

// The first alert shown of `count` on a grid of `grid_rows` rows: the oldest
// that do not fit are left out.
int32_t first_shown_alert(int32_t count, int32_t grid_rows);

// Rebuilds the popup's lines for the alert: each report's text (with " x" and
// its count of showings when repeated) and a sentence per unit ("Somebody"
// for a unit that is gone), wrapped at 80 columns. `label` gives a unit's
// profession label.
void build_alert_popup_lines(game_interfacest &gi, const report_alertst &alert, const report_listsst &reports,
                             const std::function<std::string(const unitst *)> &label);

// A unit's profession label for the alert and report lines.
std::string unit_profession_label(const unitst *unit);

// The popup's anchor row for an alert whose top row is y.
int32_t alert_popup_anchor_row(int32_t y, int32_t lines, int32_t grid_rows);

// Draws the column at column `left` and answers whether the popup was asked
// for (the anchor then in `hover_help_pos`).
bool draw_alert_icons(int32_t left, int32_t mouse_col, int32_t mouse_row);
// Draws the popup when asked for and nothing stands in its way.
bool draw_alert_icon_popup(bool requested);
