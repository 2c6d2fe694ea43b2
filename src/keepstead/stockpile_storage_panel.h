#pragma once
// The stockpile storage panel's input: the most barrels, bins and
// wheelbarrows the stockpile may use, never more than the tiles it covers.

#include "keepstead/main_input.h"

// The link of the panel in the main input chain, while it is open.
main_input_result storage_panel_link(main_input_framest &frame, ui_key_set &keys);
// Draws the open panel from the area's left column: the three container
// limits of its stockpile, the one being typed with its cursor.
void render_storage_panel(int32_t left, uint32_t now);
