#pragma once
// The progress bar of the save, load and adoption screens: which column the
// filled part reaches, and the bar drawn with the interface's six bar tiles.

#include <cstdint>
#include <string>

// The last filled column of a bar from column `left` to `right` for `value`
// of `total`: left + max(value, 0) x (right - left) / total, kept between
// left and right - 1, so the left end always shows filled and the right end
// never does. A total of 0 or less counts as 1.
int32_t progress_bar_fill_column(int32_t left, int32_t right, int32_t value, int32_t total);

// Draws the bar on the row from column left to right (nothing when right <
// left): filled tiles up to `fill`, empty ones after, each with its end tiles.
void draw_progress_bar(int32_t row, int32_t left, int32_t right, int32_t fill);

// Fills rows `top` to `bottom` of columns left to right with the interface's
// nine frame tiles in colour 6 on 0.
void draw_progress_frame(int32_t left, int32_t right, int32_t bottom, int32_t top = 0);

// The whole of a saving screen: the frame (text display), the title on the
// fifth of the height, the stage's label three rows under it and the bar for
// `value` of `total` two rows lower, over the content columns.
void draw_saving_progress(const std::string &title, const std::string &label, int32_t value, int32_t total);
