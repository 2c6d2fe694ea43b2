#pragma once
// What the unit sheet tells of a visitor: why it came, once a local has
// chatted with it, or that it is ready to leave.

#include <string>

struct unitst;
struct view_sheetst;

// The visitor information as one text; empty for a unit without a visit
// record.
std::string visitor_information_text(const unitst &unit);

// Fills `visitor_lines` (28 columns) once per opening of the sheet.
void refresh_visitor_lines(view_sheetst &sheet, const unitst &unit);
