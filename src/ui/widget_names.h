#pragma once
// Names under which widgets add and find their shared named children.
// "Unit List", "Portrait" and "Name" are one set, used wherever unit or item
// lists are built.

// The table that holds the rows of a unit list (and the creatures screen's
// unit table).
inline constexpr const char *WIDGET_NAME_UNIT_LIST = "Unit List";
// The portrait cell of a unit list row.
inline constexpr const char *WIDGET_NAME_PORTRAIT = "Portrait";
// The name cell of a row.
inline constexpr const char *WIDGET_NAME_NAME = "Name";
// The unit list that the unit selector makes for its list.
inline constexpr const char *WIDGET_NAME_UNIT_SELECTOR = "Unit selector";
// The container the report window adds when it opens a unit's reports.
inline constexpr const char *WIDGET_NAME_UNIT_REPORT_POPUP = "Unit report sheet popup";
