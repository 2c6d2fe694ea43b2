#pragma once
// The nine-slice tables (row by row) of the interface art that the toolkit's
// own boxes are framed with, held by the settings object for the whole run.

#include <cstdint>

// Tooltips, warning and confirmation boxes.
const int32_t *dialog_border_textures();
// The OK and Yes buttons.
const int32_t *button_border_textures();
// The No button.
const int32_t *second_button_border_textures();
