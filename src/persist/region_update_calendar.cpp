/*
 * Draws the calendar shown while the world's clock runs forward. draw_region_update_calendar reads
 * the current time from the global clock, asks region_calendar_layout where the block goes, and
 * turns today and the target into day numbers counted from the calendar's first day.
 * calendar_day_look_of then picks the look of each day cell from those numbers.
 */
#include "persist/region_update_calendar.h"

#include <string>

#include "core/game_mode.h"
#include "core/init.h"
#include "defs/converters/calendar_words.h"
#include "persist/load/load_display.h"
#include "persist/progress_display.h"
#include "render/screen.h"
#include "world/calendar.h"
#include "render/print_text_at.h"

namespace {

constexpr int32_t DAYS_PER_YEAR = DAYS_PER_MONTH * MONTHS_PER_YEAR;
constexpr int32_t MONTHS_PER_SEASON = 3;
constexpr int32_t DAYS_PER_WEEK = 7;

} // namespace

region_calendar_layoutst region_calendar_layout(int32_t width, int32_t height)
{
  region_calendar_layoutst layout;
  const bool wide = width >= 100;
  layout.month_spacing = wide ? 32 : 25;
  layout.cell_width = wide ? 4 : 3;
  // A width of 120 gives a left edge of 10; a range narrower than 79 would go negative and is held
  // at 0.
  layout.left = wide ? (width - 100) / 2 : (width - 79) / 2;
  if (layout.left < 0) layout.left = 0;
  const bool tall = height >= 45;
  layout.row_spacing = tall ? 6 : 5;
  int32_t spare = tall ? height - 25 - 1 : height - 25;
  if (spare >= 3) spare -= 3;
  // A third of the spare rows goes above the block: at height 50 the spare is 24, less 3 is 21, so
  // the top is row 7.
  layout.top = spare > 0 ? spare / 3 : 0;
  return layout;
}

calendar_day_look calendar_day_look_of(int32_t day, int32_t today, int32_t target_day)
{
  // Tested first, so the target mark wins over the today look once the clock reaches that day.
  if (day == target_day) return calendar_day_look::target;
  if (day < today) return calendar_day_look::past;
  if (day == today) return calendar_day_look::today;
  return calendar_day_look::later;
}

void draw_region_update_calendar(int32_t target_year, int32_t target_tick)
{
  int32_t first = 0, last = 0;
  get_content_column_range(first, last);
  const int32_t rows = gps.rows;
  if (load_display_draws_frame(screenst::graphics_mode(), gametype)) draw_progress_frame(first, last, rows - 1);

  const region_calendar_layoutst layout = region_calendar_layout(last - first + 1, rows);
  const int32_t block_left = first + layout.left;
  // The title sits one row above the block (a block at the top row puts it
  // on the first row).
  const int32_t title_row = layout.top > 0 ? layout.top - 1 : 0;
  print_text_at(title_row, block_left + 1, REGION_UPDATE_TITLE, 7, true);

  // Days counted from the first day of the calendar's first month.
  const int32_t first_month = (season < 0 ? 0 : season) * MONTHS_PER_SEASON;
  const int32_t start_day = first_month * DAYS_PER_MONTH;
  const int32_t today = season_count / TICKS_PER_DAY - start_day;
  // The year difference keeps the target ahead of today across a year's end. In season 3 (start
  // day 252), tick 400000 is day 81 and tick 13600 of the next year is 11 + 336 - 252 = 95,
  // fourteen days on.
  const int32_t target = (target_year - ::year) * DAYS_PER_YEAR + target_tick / TICKS_PER_DAY - start_day;

  for (int32_t i = 0; i < MONTHS_PER_YEAR; ++i) {
    const int32_t month = (first_month + i) % MONTHS_PER_YEAR;
    // Months past the year's end take the next year: from month 9, the fourth one shown is month 0
    // of year + 1.
    const int32_t month_year = ::year + (first_month + i) / MONTHS_PER_YEAR;
    const int32_t column = block_left + (i % 3) * layout.month_spacing;
    const int32_t row = layout.top + (i / 3) * layout.row_spacing;
    std::string name;
    append_month_name(month, name);
    print_text_at(row, column, name + " " + std::to_string(month_year), 7, true);
    for (int32_t d = 0; d < DAYS_PER_MONTH; ++d) {
      const int32_t day = i * DAYS_PER_MONTH + d;
      const int32_t cell_row = row + 2 + d / DAYS_PER_WEEK;
      // Places the two-character number within its cell: one column in when cells are 4 wide, none
      // when 3.
      const int32_t cell_column = column + (d % DAYS_PER_WEEK) * layout.cell_width + (layout.cell_width - 2) / 2;
      const calendar_day_look look = calendar_day_look_of(day, today, target);
      if (look == calendar_day_look::target) {
        print_text_at(cell_row, cell_column, "><", 3, true);
        continue;
      }
      std::string number = std::to_string(d + 1);
      if (number.size() < 2) number = " " + number;
      if (look == calendar_day_look::past) print_text_at(cell_row, cell_column, number, 0, true);
      else if (look == calendar_day_look::today) print_text_at(cell_row, cell_column, number, 7, true);
      else print_text_at(cell_row, cell_column, number, 7, false);
    }
  }
}
