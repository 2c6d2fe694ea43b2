#pragma once
// Two links of the keepstead's main-mode input that run on every frame: the
// alert column's geometry and the map dragged with the middle button.

#include <cstdint>

#include "keepstead/main_input.h"

// With `count` alerts and a grid of `rows` rows, (rows - 20) / 3 icons fit;
// the newest are shown, from this index on.
int32_t alert_column_first_shown(int32_t count, int32_t rows);
// The first row of the icon shown in place k (0, 1, ...): 9, 12, 15 ...
inline int32_t alert_icon_row(int32_t k) { return 9 + 3 * k; }

// While the middle button is held the map follows the mouse as if grabbed,
// relative to where the drag began; a drag never starts over the top strip.
main_input_result drag_scroll_link(main_input_framest &frame, ui_key_set &keys);
