#pragma once
// What the region update shows while it runs: "Passing a few weeks to get
// things ready..." over a calendar of the twelve months from the current
// season's first, three to a row, each with its name and year and its 28 days
// in rows of seven: past days dim, today bright, the rest grey, and the day
// the update runs to marked "><".

#include <cstdint>

inline constexpr const char *REGION_UPDATE_TITLE = "Passing a few weeks to get things ready...";

// Where the calendar goes in a content range `width` columns wide on a grid
// of `height` rows.
struct region_calendar_layoutst {
  int32_t left = 0;           // first column of the block, from the range's left
  int32_t top = 0;            // its first row
  int32_t month_spacing = 0;  // columns from one month to the next
  int32_t cell_width = 0;     // columns of one day
  int32_t row_spacing = 0;    // rows from one row of months to the next
};
region_calendar_layoutst region_calendar_layout(int32_t width, int32_t height);

// How a day of the calendar is shown, with the current day and the target
// day counted from the start of the year (0..335).
enum class calendar_day_look { past, today, later, target };
calendar_day_look calendar_day_look_of(int32_t day, int32_t today, int32_t target_day);

// Draws the background, the title and the calendar.
void draw_region_update_calendar(int32_t target_year, int32_t target_tick);
